/*
 * Produces, in memory and with no file call, what a menu build writes or shows: the AUTORUN.INF
 * text, the subsystem version patch of the player image, the icon copies with their target names,
 * temporary and output paths, and the failure and icon messages. Every writer appends through
 * Text, which checks no bounds, so each buffer is sized in the header for the longest text it can
 * receive, and the length checks here keep inputs within those sizes.
 */
#include "build_logic.h"

#include <cstring>

namespace {

constexpr char PLAYER_IN_MENU_DIRECTORY[] = "\\MENU.EXE";
constexpr char ICON_LINE[] = "\r\nICON=";
constexpr char MAIN_ICON_FILE[] = "ICON00.ICO";

constexpr uint32_t DOS_HEADER_BYTES = 64;
constexpr uint32_t NEW_HEADER_OFFSET_AT = 60;  // e_lfanew
constexpr uint32_t OPTIONAL_HEADER_SIZE_AT = 20;  // after the signature
// The optional header follows the 4-byte signature and the 20-byte file header, so 72 + 4 - 24
// gives the 52 bytes it must declare for both version fields to lie inside it.
constexpr uint32_t OPTIONAL_HEADER_AT = 24;
// The minor version field ends 52 bytes into the optional header.
constexpr uint32_t OPTIONAL_HEADER_NEEDED = SUBSYSTEM_VERSION_OFFSET + 4 - OPTIONAL_HEADER_AT;

// Writes no terminator; the callers add one where they need it.
struct Text {
    char* at;
    void put(const char* bytes, size_t size) {
        std::memcpy(at, bytes, size);
        at += size;
    }
    template <size_t N>
    void put(const char (&literal)[N]) {
        put(literal, N - 1);
    }
};

// memcpy reads a field at any alignment, in host byte order, which matches the little-endian PE
// fields on a little-endian host.
uint32_t readU32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

uint16_t readU16(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void writeU16(uint8_t* at, uint16_t value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

bool autorunFile(const char* relativeMenuPath, uint32_t relativeMenuLength, bool withMainIcon, AutorunFile& file) {
    // The header allows PATH_WIDTH - 1 bytes for each copy of the path, so a longer length would
    // run past AUTORUN_MAX_BYTES.
    if (relativeMenuLength >= PATH_WIDTH) return false;
    if (relativeMenuLength > 0 && std::memchr(relativeMenuPath, '\0', relativeMenuLength) != nullptr) return false;

    Text text{file.bytes};
    text.put(AUTORUN_HEAD);
    // With path MENU and a main icon the lines are OPEN=MENU\MENU.EXE and ICON=MENU\ICON00.ICO;
    // with an empty path they are OPEN=MENU.EXE and ICON=ICON00.ICO.
    if (relativeMenuLength > 0) {
        text.put(relativeMenuPath, relativeMenuLength);
        text.put(PLAYER_IN_MENU_DIRECTORY);
    } else {
        text.put(PLAYER_FILE, sizeof PLAYER_FILE - 1);
    }
    if (withMainIcon) {
        text.put(ICON_LINE);
        if (relativeMenuLength > 0) {
            text.put(relativeMenuPath, relativeMenuLength);
            text.put("\\");
        }
        text.put(MAIN_ICON_FILE);
    }
    file.size = static_cast<uint32_t>(text.at - file.bytes);
    return true;
}

bool setSubsystemVersion(uint8_t* image, uint32_t imageBytes, bool windows4) {
    if (imageBytes < DOS_HEADER_BYTES || image[0] != 'M' || image[1] != 'Z') return false;
    const uint32_t peAt = readU32(image + NEW_HEADER_OFFSET_AT);
    // Widened to 64 bits so that a huge e_lfanew cannot wrap around. Passing this check also puts
    // the signature and the size field at peAt + 20 inside the image, so every check returns
    // before the two writes and a false result leaves the image unchanged.
    if (uint64_t{peAt} + SUBSYSTEM_VERSION_OFFSET + 4 > imageBytes) return false;
    if (std::memcmp(image + peAt, "PE\0\0", 4) != 0) return false;
    if (readU16(image + peAt + OPTIONAL_HEADER_SIZE_AT) < OPTIONAL_HEADER_NEEDED) return false;

    writeU16(image + peAt + SUBSYSTEM_VERSION_OFFSET, windows4 ? 4 : 3);
    writeU16(image + peAt + SUBSYSTEM_VERSION_OFFSET + 2, windows4 ? 0 : 99);
    return true;
}

void iconFileName(uint32_t number, char (&name)[ICON_NAME_WIDTH]) {
    std::memcpy(name, MAIN_ICON_FILE, sizeof MAIN_ICON_FILE);
    // Only the two digits change: 7 gives ICON07.ICO, and numbers from 100 up keep only their last
    // two digits.
    name[4] = static_cast<char>('0' + number % 100 / 10);
    name[5] = static_cast<char>('0' + number % 10);
}

bool iconCopies(const MenuDocument& doc, IconCopies& copies) {
    const uint32_t groups = groupCount(doc) < MAX_GROUPS ? groupCount(doc) : MAX_GROUPS;
    // All paths are checked before count is reset, so on false the copies are left as they were,
    // and no later strlen on a source runs past its field.
    if (!isTerminated(doc.mainIconPath)) return false;
    for (uint32_t g = 0; g < groups; ++g)
        if (!isTerminated(doc.setup->groupIcons[g])) return false;

    copies.count = 0;
    auto add = [&copies](const char* source, uint32_t number) {
        IconCopy& copy = copies.copies[copies.count++];
        copy.source = source;
        copy.failed = false;
        iconFileName(number, copy.target);
    };
    for (uint32_t g = 0; g < groups; ++g)
        if (groupIcon(doc, g)[0] != '\0') add(groupIcon(doc, g), g + 1);
    if (doc.mainIconPath[0] != '\0') add(doc.mainIconPath, 0);
    return true;
}

void temporaryName(uint32_t number, char (&name)[TEMPORARY_NAME_WIDTH]) {
    constexpr char HEX[] = "0123456789ABCDEF";
    std::memcpy(name, TEMPORARY_PREFIX, sizeof TEMPORARY_PREFIX - 1);
    // These are the low 20 bits, high digit first: 26 gives ~MB0001A.
    for (size_t i = 0; i < 5; ++i) name[sizeof TEMPORARY_PREFIX - 1 + i] = HEX[number >> (4 * (4 - i)) & 0xF];
    name[TEMPORARY_NAME_WIDTH - 1] = '\0';
}

bool outputPath(const char* folder, const char* name, char (&path)[OUTPUT_PATH_WIDTH]) {
    const void* end = std::memchr(folder, '\0', PATH_WIDTH);
    if (end == nullptr || end == folder) return false;
    const size_t folderLength = static_cast<size_t>(static_cast<const char*>(end) - folder);
    const size_t nameLength = std::strlen(name);
    const bool slash = folder[folderLength - 1] != '\\';
    if (folderLength + (slash ? 1 : 0) + nameLength >= OUTPUT_PATH_WIDTH) return false;
    Text out{path};
    out.put(folder, folderLength);
    if (slash) out.put("\\");
    out.put(name, nameLength + 1);
    return true;
}

const char* buildRefusalText(BuildRefusal reason) {
    switch (reason) {
    case BuildRefusal::None: return nullptr;
    case BuildRefusal::InUse: return MESSAGE_BUILD_IN_USE;
    case BuildRefusal::PlayerRunning: return MESSAGE_BUILD_PLAYER_RUNNING;
    case BuildRefusal::EarlierBuild: return MESSAGE_BUILD_EARLIER;
    case BuildRefusal::AnotherBuild: return MESSAGE_BUILD_RUNNING;
    case BuildRefusal::NameTaken: return MESSAGE_BUILD_NAME_TAKEN;
    case BuildRefusal::ForeignJournal: return MESSAGE_BUILD_FOREIGN_JOURNAL;
    case BuildRefusal::JournalDamaged: return MESSAGE_BUILD_JOURNAL_DAMAGED;
    }
    return nullptr;
}

// BUILD_FAILED_WIDTH adds up the message, two separators, the widest path and the widest reason,
// so these puts stay inside text. A path with no terminator within OUTPUT_PATH_WIDTH is cut to
// OUTPUT_PATH_WIDTH - 1 bytes.
void buildFailedText(const char* outputPath, char (&text)[BUILD_FAILED_WIDTH], BuildRefusal reason) {
    Text out{text};
    out.put(MESSAGE_BUILD_FAILED);
    if (outputPath != nullptr && outputPath[0] != '\0') {
        const void* end = std::memchr(outputPath, '\0', OUTPUT_PATH_WIDTH);
        out.put("\n\n");
        out.put(outputPath, end ? static_cast<size_t>(static_cast<const char*>(end) - outputPath) : OUTPUT_PATH_WIDTH - 1);
    }
    if (const char* why = buildRefusalText(reason)) {
        out.put("\n\n");
        out.put(why, std::strlen(why));
    }
    *out.at = '\0';
}

// Each failed copy adds a line with its target, " from " and its source, and the heading comes
// before the first of them only. ICON_WARNING_WIDTH allows such a line for every copy.
bool iconCopyWarning(const IconCopies& copies, char (&text)[ICON_WARNING_WIDTH]) {
    Text out{text};
    bool any = false;
    for (uint32_t c = 0; c < copies.count; ++c) {
        const IconCopy& copy = copies.copies[c];
        if (!copy.failed) continue;
        if (!any) out.put(MESSAGE_ICONS_NOT_COPIED);
        any = true;
        out.put("\r\n");
        out.put(copy.target, std::strlen(copy.target));
        out.put(" from ");
        // Sources are terminated within their fields (iconCopies checks it).
        out.put(copy.source, std::strlen(copy.source));
    }
    *out.at = '\0';
    // When no copy failed, only the terminator was written, so text is empty.
    return any;
}
