#include "folder_listing_win.h"

namespace {

ImportName* obtainNames(size_t count) {
    return static_cast<ImportName*>(LocalAlloc(LPTR, (count > 0 ? count : 1) * sizeof(ImportName)));
}

// The pattern that lists folder; false when it does not fit.
bool searchPattern(const char* folder, WCHAR (&pattern)[MAX_PATH]) {
    const int length = MultiByteToWideChar(CP_ACP, 0, folder, -1, pattern, MAX_PATH) - 1;
    const bool rooted = length > 0 && pattern[length - 1] == L'\\';
    if (length < 0 || length + (rooted ? 1 : 2) >= MAX_PATH) return false;
    lstrcatW(pattern, rooted ? L"*" : L"\\*");
    return true;
}

// Counted, then read into an area of that size: a name that comes between
// the two is not taken. Read in Unicode, so that a name the code page
// cannot hold is known as such.
ImportName* readNames(const WCHAR* pattern, size_t& count) {
    WIN32_FIND_DATAW found;
    size_t capacity = 0;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do ++capacity;
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    ImportName* names = obtainNames(capacity);
    if (names == nullptr || capacity == 0) return names;
    search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // Room for a name of double-byte characters; the import sees a longer one as cut.
        char name[2 * MAX_PATH];
        WideCharToMultiByte(CP_ACP, 0, found.cFileName, -1, name, sizeof name, nullptr, nullptr);
        lstrcpynA(names[count].name, name, PATH_WIDTH);
        names[count].folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        names[count].foreign = !inCodePage(found.cFileName);
        names[count].link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        ++count;
    } while (count < capacity && FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

}  // namespace

bool inCodePage(const WCHAR* name) {
    BOOL lost = FALSE;
    // A code page without lost characters (UTF-8) refuses the question and keeps `lost` false.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, nullptr, 0, nullptr, &lost);
    return !lost;
}

ImportName* listFolder(const char* folder, size_t& count) {
    count = 0;
    WCHAR pattern[MAX_PATH];
    if (!searchPattern(folder, pattern)) return obtainNames(0);
    return readNames(pattern, count);
}

ImportName* WinFolderLister::list(const char* folder, size_t& count) {
    count = 0;
    WCHAR pattern[MAX_PATH];
    if (!searchPattern(folder, pattern)) return nullptr;
    // An empty folder still lists itself: nothing at all means it could not be read.
    ImportName* names = readNames(pattern, count);
    if (names != nullptr && count == 0) {
        LocalFree(names);
        return nullptr;
    }
    return names;
}

void WinFolderLister::release(ImportName* names) {
    if (names) LocalFree(names);
}
