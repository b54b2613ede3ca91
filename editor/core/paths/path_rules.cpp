/*
 * Checks and normalises the Setup dialog's CD root and menu directory, records where the menu
 * directory lies below the CD root, and turns a chosen file's full path into a location relative
 * to the menu directory. checkSetupPaths writes PathCheckResults; pathsAreChecked later confirms
 * that the record still matches them before makeItemLocation relies on rootLength,
 * relativeMenuStart and menuDepth. Paths are compared byte for byte after upper-casing ASCII
 * letters only.
 */
#include "path_rules.h"

#include <cstring>

namespace {

// Fields may come from a file or an edit control; never read past their width.
// The library's scan: a loop of our own would trace two compares a byte under the fuzzer.
size_t boundedLength(const char* text, size_t width) { return strnlen(text, width); }

// The length of a drive root such as C:\.
constexpr size_t DRIVE_ROOT_LENGTH = 3;

// Length of the path in normal form, 0 when its form is refused.
size_t normalLength(const char (&path)[PATH_WIDTH]) {
    const size_t length = boundedLength(path, PATH_WIDTH);
    if (length == PATH_WIDTH || length < DRIVE_ROOT_LENGTH) return 0;
    if (path[1] != ':' || path[2] != '\\') return 0;
    if (length == DRIVE_ROOT_LENGTH) return length;

    const size_t normal = path[length - 1] == '\\' ? length - 1 : length;
    if (std::memchr(path, '/', normal) != nullptr) return 0;
    size_t start = DRIVE_ROOT_LENGTH;
    // Running to i == normal treats the end as a separator, so the last component is checked too.
    for (size_t i = start; i <= normal; ++i) {
        if (i < normal && path[i] != '\\') continue;
        if (i == start) return 0;
        const char last = path[i - 1];
        if (last == '.' || last == ' ') return 0;
        start = i + 1;
    }
    return normal;
}

// Where the part of the menu directory below the CD root begins, or 0 when
// the menu directory is neither the CD root nor below it.
size_t relativeStart(const char* root, size_t rootLength, const char* menu, size_t menuLength) {
    if (menuLength < rootLength || std::memcmp(root, menu, rootLength) != 0) return 0;
    if (menuLength == rootLength) return rootLength;
    if (rootLength == DRIVE_ROOT_LENGTH) return rootLength;
    return menu[rootLength] == '\\' ? rootLength + 1 : 0;
}

uint32_t componentCount(const char* text, size_t length) {
    if (length == 0) return 0;
    uint32_t count = 1;
    // MENU\SUB gives 2.
    for (size_t i = 0; i < length; ++i) count += text[i] == '\\' ? 1 : 0;
    return count;
}

}  // namespace

void upperCaseAscii(char* buffer, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (buffer[i] >= 'a' && buffer[i] <= 'z') buffer[i] = static_cast<char>(buffer[i] - 0x20);
    }
}

SetupFieldProblem checkSetupField(const char (&field)[PATH_WIDTH]) {
    const size_t length = boundedLength(field, PATH_WIDTH);
    // 259 characters, or none with a terminator in the width, count as too long.
    if (length >= PATH_WIDTH - 1) return SetupFieldProblem::TooLong;
    if (length == 0) return SetupFieldProblem::Empty;
    return SetupFieldProblem::None;
}

const char* relativeMenuPath(const SetupRecord& setup, const PathCheckResults& results) {
    const size_t length = boundedLength(setup.menudir, PATH_WIDTH);
    // A start equal to the length also yields an empty text, as it points at the terminator.
    if (length == PATH_WIDTH || results.relativeMenuStart > length) return "";
    return setup.menudir + results.relativeMenuStart;
}

const char* pathCheckMessage(PathCheckResult result) {
    switch (result) {
    case PathCheckResult::Accepted: return nullptr;
    case PathCheckResult::CdRootMalformed: return MESSAGE_CDROOT_MALFORMED;
    case PathCheckResult::CdRootMissing: return MESSAGE_CDROOT_MISSING;
    case PathCheckResult::MenuDirMalformed: return MESSAGE_MENUDIR_MALFORMED;
    case PathCheckResult::MenuDirMissing: return MESSAGE_MENUDIR_MISSING;
    case PathCheckResult::MenuDirOutsideCdRoot: return MESSAGE_MENUDIR_OUTSIDE_CDROOT;
    }
    return nullptr;
}

PathCheckResult checkSetupPaths(SetupRecord& setup, PathCheckResults& results, FolderExists folderExists) {
    // Done before any test, so even rejected fields come back upper-cased.
    upperCaseAscii(setup.cdroot, PATH_WIDTH);
    upperCaseAscii(setup.menudir, PATH_WIDTH);

    // The fields keep their texts until everything has passed.
    char root[PATH_WIDTH];
    const size_t rootLength = normalLength(setup.cdroot);
    if (rootLength == 0) return PathCheckResult::CdRootMalformed;
    std::memcpy(root, setup.cdroot, rootLength);
    root[rootLength] = '\0';
    // The test gets a copy in normal form; the field keeps any trailing backslash until everything
    // has passed.
    if (!folderExists(root)) return PathCheckResult::CdRootMissing;

    char menu[PATH_WIDTH];
    const size_t menuLength = normalLength(setup.menudir);
    if (menuLength == 0) return PathCheckResult::MenuDirMalformed;
    std::memcpy(menu, setup.menudir, menuLength);
    menu[menuLength] = '\0';
    if (!folderExists(menu)) return PathCheckResult::MenuDirMissing;

    const size_t start = relativeStart(root, rootLength, menu, menuLength);
    if (start == 0) return PathCheckResult::MenuDirOutsideCdRoot;

    setup.cdroot[rootLength] = '\0';
    setup.menudir[menuLength] = '\0';
    results.rootLength = static_cast<uint32_t>(rootLength);
    results.relativeMenuStart = static_cast<uint32_t>(start);
    // 0 when the menu directory is the CD root, and menuDepth is then 0 too.
    results.relativeMenuLength = static_cast<uint32_t>(menuLength - start);
    results.menuDepth = componentCount(menu + start, menuLength - start);
    return PathCheckResult::Accepted;
}

// Works on copies, so the record is not changed; a menu directory no longer than the CD root is
// never below it.
bool menuDirBelowCdRoot(const SetupRecord& setup, size_t& belowStart) {
    const size_t rootLength = normalLength(setup.cdroot);
    const size_t menuLength = normalLength(setup.menudir);
    if (rootLength == 0 || menuLength <= rootLength) return false;
    char root[PATH_WIDTH];
    char menu[PATH_WIDTH];
    std::memcpy(root, setup.cdroot, rootLength);
    std::memcpy(menu, setup.menudir, menuLength);
    upperCaseAscii(root, rootLength);
    upperCaseAscii(menu, menuLength);
    belowStart = relativeStart(root, rootLength, menu, menuLength);
    return belowStart != 0 && belowStart < menuLength;
}

bool pathsAreChecked(const SetupRecord& setup, const PathCheckResults& results) {
    const size_t rootLength = boundedLength(setup.cdroot, PATH_WIDTH);
    const size_t menuLength = boundedLength(setup.menudir, PATH_WIDTH);
    if (rootLength == 0 || normalLength(setup.cdroot) != rootLength) return false;
    if (menuLength == 0 || normalLength(setup.menudir) != menuLength) return false;
    for (size_t i = 0; i < rootLength; ++i) {
        if (setup.cdroot[i] >= 'a' && setup.cdroot[i] <= 'z') return false;
    }
    for (size_t i = 0; i < menuLength; ++i) {
        if (setup.menudir[i] >= 'a' && setup.menudir[i] <= 'z') return false;
    }
    const size_t start = relativeStart(setup.cdroot, rootLength, setup.menudir, menuLength);
    return start != 0 && results.rootLength == rootLength && results.relativeMenuStart == start &&
           results.relativeMenuLength == menuLength - start &&
           results.menuDepth == componentCount(setup.menudir + start, menuLength - start);
}

namespace {

// The part of a full path below its root: after the drive letter and colon,
// or after the server and share of a network path.
const char* withoutRoot(const char* path, size_t length) {
    // \\SERVER\SHARE\DIR\F.EXE gives \DIR\F.EXE; a network path without a share falls through to
    // dropping two bytes, as D:\X\F.EXE gives \X\F.EXE.
    if (length >= 2 && path[0] == '\\' && path[1] == '\\') {
        const char* server = std::strchr(path + 2, '\\');
        const char* share = server != nullptr ? std::strchr(server + 1, '\\') : nullptr;
        if (share != nullptr) return share;
    }
    return path + (length < 2 ? length : 2);
}

size_t componentLength(const char* text) {
    const char* slash = std::strchr(text, '\\');
    return slash != nullptr ? static_cast<size_t>(slash - text) : std::strlen(text);
}

}  // namespace

ItemLocationResult makeItemLocation(const char* chosenPath, const SetupRecord& setup,
                                    const PathCheckResults& results, char (&location)[LOCATION_WIDTH]) {
    location[0] = '\0';
    if (!pathsAreChecked(setup, results)) return ItemLocationResult::SetupNeeded;
    const size_t length = boundedLength(chosenPath, PATH_WIDTH);
    if (length == PATH_WIDTH) return ItemLocationResult::TooLong;
    char path[PATH_WIDTH];
    std::memcpy(path, chosenPath, length + 1);
    upperCaseAscii(path, length);

    const size_t rootLength = results.rootLength;
    const bool driveRoot = rootLength == DRIVE_ROOT_LENGTH;
    // Unless the CD root is a drive root, the next byte must be a backslash, so C:\CDX\F is not
    // below C:\CD, and the CD root itself (next byte NUL) is not either.
    const bool below = length >= rootLength && std::memcmp(path, setup.cdroot, rootLength) == 0 &&
                       (driveRoot || path[rootLength] == '\\');
    if (!below) {
        const char* rest = withoutRoot(path, length);
        const size_t restLength = std::strlen(rest);
        if (restLength >= LOCATION_WIDTH) return ItemLocationResult::TooLong;
        std::memcpy(location, rest, restLength + 1);
        return ItemLocationResult::OutsideCdRoot;
    }

    // Step up from the menu directory to the deepest folder it shares with
    // the file, then down to the file. Whole components only, and never the
    // file name itself.
    const char* rest = path + rootLength + (driveRoot ? 0 : 1);
    const char* menu = relativeMenuPath(setup, results);
    const uint32_t depth = results.menuDepth;
    uint32_t shared = 0;
    while (shared < depth) {
        const size_t menuPart = componentLength(menu);
        const size_t filePart = componentLength(rest);
        // rest[filePart] must be a backslash, so only a folder of the file's path can be shared,
        // never its name.
        if (rest[filePart] != '\\' || menuPart != filePart || std::memcmp(menu, rest, menuPart) != 0) break;
        // The menu's last component has no backslash after it.
        menu += menuPart + (menu[menuPart] == '\\' ? 1 : 0);
        rest += filePart + 1;
        ++shared;
    }
    // Root C:\CD, menu C:\CD\MENU\SUB (depth 2), file C:\CD\MENU\DOCS\A.TXT: MENU is shared, one
    // step up, location ..\DOCS\A.TXT.
    const size_t steps = depth - shared;
    const size_t restLength = std::strlen(rest);
    if (3 * steps + restLength >= LOCATION_WIDTH) return ItemLocationResult::TooLong;
    char* out = location;
    for (size_t i = 0; i < steps; ++i, out += 3) std::memcpy(out, "..\\", 3);
    std::memcpy(out, rest, restLength + 1);
    return ItemLocationResult::BelowCdRoot;
}
