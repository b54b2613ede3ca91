/*
 * Copies the first icon of an executable or library out as an .ICO file and records that file's
 * path as a group's icon or the menu's main icon. firstIcon loads the module as data, takes the
 * first icon-group name, reads its directory with readIconGroup, finds each image resource and
 * joins them with icoFileSize and writeIcoFile into LocalAlloc memory. saveProgramIcon then tries
 * STEM.ICO and STEM~2.ICO onwards in the document's icon folder. It reuses a file that already
 * holds the same bytes and otherwise only ever creates new files. fromPrograms walks a list and
 * stops at the first program whose icon is placed.
 */
#include "program_icon_win.h"

#include <windows.h>

#include <cstring>

#include "file_title.h"
#include "icon_group.h"

namespace {

// The number of names tried per program: STEM.ICO first, then STEM~2.ICO through STEM~99.ICO.
constexpr unsigned ICON_NAMES = 99;
// RT_GROUP_ICON and RT_ICON for the wide calls (the plain names follow the ANSI build).
const LPCWSTR GROUP_ICON = MAKEINTRESOURCEW(14);
const LPCWSTR ICON_IMAGE = MAKEINTRESOURCEW(3);

// EnumResourceNamesW callback that writes the first group name into the 128-character buffer
// passed as `found`. Returning FALSE ends the enumeration after one name, so the caller checks
// whether name[0] was filled rather than the enumeration's result.
BOOL CALLBACK takeFirst(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    auto* first = reinterpret_cast<WCHAR*>(found);
    if (IS_INTRESOURCE(name)) {
        // "#123" is how FindResourceW takes a number as a string.
        wsprintfW(first, L"#%u", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    } else {
        // Cuts a longer name to 127 characters and always terminates it.
        lstrcpynW(first, name, 128);
    }
    return FALSE;
}

// The pointer is into the loaded module, so it is only usable until FreeLibrary. `size` is left
// untouched when the resource is not found.
const uint8_t* resource(HMODULE module, LPCWSTR name, LPCWSTR type, size_t& size) {
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    size = SizeofResource(module, found);
    return loaded != nullptr ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
}

// The .ICO bytes of the module's first icon group, in memory of LocalAlloc; null without one.
uint8_t* firstIcon(const WCHAR* program, size_t& size) {
    // Loading as an image resource is tried first; a plain data-file load is the fallback when
    // that flag is refused.
    HMODULE module =
        LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return nullptr;
    uint8_t* ico = nullptr;
    WCHAR name[128] = L"";
    EnumResourceNamesW(module, GROUP_ICON, takeFirst, reinterpret_cast<LONG_PTR>(name));
    size_t groupSize = 0;
    // An empty name means the module has no icon group, which leads to a count of 0 and a null
    // result.
    const uint8_t* group = name[0] != 0 ? resource(module, name, GROUP_ICON, groupSize) : nullptr;
    // These arrays are static, so every call reuses the same storage.
    static IconGroupEntry entries[ICON_GROUP_IMAGES];
    static IconImage images[ICON_GROUP_IMAGES];
    const size_t count = group != nullptr ? readIconGroup(group, groupSize, entries) : 0;
    for (size_t k = 0; k < count; ++k) {
        images[k].bytes = resource(module, MAKEINTRESOURCEW(entries[k].id), ICON_IMAGE, images[k].size);
        // An image that cannot be found keeps its entry, with size 0.
        if (images[k].bytes == nullptr) images[k].size = 0;
    }
    size = count > 0 ? icoFileSize(entries, count, images) : 0;
    if (size > 0) ico = static_cast<uint8_t*>(LocalAlloc(LMEM_FIXED, size));
    if (ico != nullptr) writeIcoFile(entries, count, images, ico);
    // The module is freed only after writeIcoFile, because the image pointers point into it.
    FreeLibrary(module);
    return ico;
}

// Whether the file holds exactly these bytes.
bool holds(const WCHAR* path, const uint8_t* bytes, size_t size) {
    // The size is compared first, then the bytes in 4096-byte chunks; for example, a 10000-byte
    // icon is read as 4096, 4096 and 1808. A short read or any difference gives false.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER length;
    bool same = GetFileSizeEx(file, &length) && static_cast<uint64_t>(length.QuadPart) == size;
    uint8_t chunk[4096];
    for (size_t at = 0; same && at < size;) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(size - at < sizeof chunk ? size - at : sizeof chunk);
        same = ReadFile(file, chunk, want, &got, nullptr) && got == want && std::memcmp(chunk, bytes + at, got) == 0;
        at += want;
    }
    CloseHandle(file);
    return same;
}

enum class Placed { Yes, Taken, Failed };

// CREATE_NEW refuses an existing file. That case returns Taken so the caller moves on to the next
// name, and a partly written file is deleted.
Placed writeNew(const WCHAR* path, const uint8_t* bytes, size_t size) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS ? Placed::Taken
                                                                                             : Placed::Failed;
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) && written == size;
    const bool closed = CloseHandle(file) != 0;
    if (whole && closed) return Placed::Yes;
    DeleteFileW(path);  // the file this call made, and nothing else
    return Placed::Failed;
}

// "SETUP" from "M:\CD\setup.exe", upper-cased as the disc's names are.
void stemOf(const char* program, char (&stem)[PATH_WIDTH]) {
    const char* name = program;
    for (const char* p = program; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    size_t length = lstrlenA(name);
    // Stops before index 0, so a name that only begins with a dot keeps it.
    for (size_t i = length; i-- > 1;)
        if (name[i] == '.') {
            length = i;
            break;
        }
    if (length >= PATH_WIDTH) length = PATH_WIDTH - 1;
    std::memcpy(stem, name, length);
    stem[length] = '\0';
    CharUpperBuffA(stem, static_cast<DWORD>(length));
}

bool isProgram(const char* path) { return titledKindOf(path) == TitledKind::Program; }

bool fromPrograms(const MenuDocument& doc, const char* const* programs, uint32_t count, char (&icoPath)[PATH_WIDTH]) {
    char folder[PATH_WIDTH];
    if (!programIconFolder(doc, folder)) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (isProgram(programs[i]) && saveProgramIcon(programs[i], folder, icoPath) == ProgramIconResult::Written)
            return true;
    return false;
}

}  // namespace

// For "C:\MENU.PRJ" the last backslash follows ':' and is kept, giving "C:\". CharNextA steps over
// double-byte characters, so a trail byte equal to '\' is not taken as a separator.
bool programIconFolder(const MenuDocument& doc, char (&folder)[PATH_WIDTH]) {
    folder[0] = '\0';
    if (doc.fileName[0] != '\0') {
        lstrcpynA(folder, doc.fileName, PATH_WIDTH);
        char* slash = nullptr;
        for (char* p = folder; *p != '\0'; p = CharNextA(p))
            if (*p == '\\') slash = p;
        if (slash == nullptr) folder[0] = '\0';
        else slash[slash > folder && slash[-1] == ':' ? 1 : 0] = '\0';
    }
    // The menu directory is used when there is no project name, or the name has no backslash.
    if (folder[0] == '\0' && doc.setup != nullptr) lstrcpynA(folder, doc.setup->menudir, PATH_WIDTH);
    return folder[0] != '\0';
}

ProgramIconResult saveProgramIcon(const char* program, const char* folder, char (&icoPath)[PATH_WIDTH]) {
    WCHAR wide[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, program, -1, wide, MAX_PATH) == 0) return ProgramIconResult::NoIcon;
    size_t size = 0;
    uint8_t* ico = firstIcon(wide, size);
    if (ico == nullptr) return ProgramIconResult::NoIcon;
    char stem[PATH_WIDTH];
    stemOf(program, stem);
    const size_t folderLength = lstrlenA(folder);
    // A folder such as "C:\" already ends in a backslash, so no second one is added.
    const bool rooted = folderLength > 0 && folder[folderLength - 1] == '\\';
    ProgramIconResult result = ProgramIconResult::NotWritten;
    // Taken moves on to the next n; Written or a break ends the loop.
    for (unsigned n = 1; n <= ICON_NAMES && result == ProgramIconResult::NotWritten; ++n) {
        char name[PATH_WIDTH + 16];
        if (n == 1) wsprintfA(name, "%s%s%s.ICO", folder, rooted ? "" : "\\", stem);
        else wsprintfA(name, "%s%s%s~%u.ICO", folder, rooted ? "" : "\\", stem, n);
        // A name that icoPath could not hold whole ends the search.
        if (lstrlenA(name) >= static_cast<int>(PATH_WIDTH)) break;
        WCHAR path[MAX_PATH];
        if (MultiByteToWideChar(CP_ACP, 0, name, -1, path, MAX_PATH) == 0) break;
        // A file that already holds these bytes is reused as it is.
        Placed placed = holds(path, ico, size) ? Placed::Yes : writeNew(path, ico, size);
        if (placed == Placed::Failed) break;
        if (placed == Placed::Yes) {
            lstrcpynA(icoPath, name, PATH_WIDTH);
            result = ProgramIconResult::Written;
        }
    }
    LocalFree(ico);
    return result;
}

bool setGroupIconFromPrograms(MenuDocument& doc, uint32_t g, const char* const* programs, uint32_t count) {
    char icoPath[PATH_WIDTH];
    if (g >= MAX_GROUPS || !fromPrograms(doc, programs, count, icoPath)) return false;
    // Zeroing the whole field first leaves no bytes of an older path behind the new terminator.
    std::memset(groupIcon(doc, g), 0, PATH_WIDTH);
    lstrcpynA(groupIcon(doc, g), icoPath, PATH_WIDTH);
    return true;
}

bool setMainIconFromPrograms(MenuDocument& doc, const char* const* programs, uint32_t count) {
    char icoPath[PATH_WIDTH];
    if (!fromPrograms(doc, programs, count, icoPath)) return false;
    std::memset(doc.mainIconPath, 0, sizeof doc.mainIconPath);
    lstrcpynA(doc.mainIconPath, icoPath, sizeof doc.mainIconPath);
    return true;
}
