#include "code_page_dialog.h"

namespace {

// The length of a list that ends in two NULs, both counted.
int listLength(const char* list) {
    const char* end = list;
    while (end[0] != '\0' || end[1] != '\0') ++end;
    return static_cast<int>(end - list) + 2;
}

// The byte offset in the code page of the character at `offset`.
WORD bytesBefore(const WCHAR* text, WORD offset) {
    if (offset == 0) return 0;
    return static_cast<WORD>(WideCharToMultiByte(CP_ACP, 0, text, offset, nullptr, 0, nullptr, nullptr));
}

bool run(OPENFILENAMEA& ansi, bool save, bool* foreign, DWORD parts) {
    const bool several = (ansi.Flags & OFN_ALLOWMULTISELECT) != 0;
    // Several names: at most three bytes in the code page (UTF-8) for each
    // character, so that the answer fits. One: as many characters as the
    // ANSI dialog allows bytes; a longer path is none the editor can use.
    const DWORD wideSize = several ? ansi.nMaxFile / 3 : ansi.nMaxFile;
    const int filterLength = ansi.lpstrFilter ? listLength(ansi.lpstrFilter) : 0;
    WCHAR title[MAX_PATH] = {};
    if (ansi.lpstrTitle) MultiByteToWideChar(CP_ACP, 0, ansi.lpstrTitle, -1, title, MAX_PATH);
    WCHAR extension[4] = {};
    if (ansi.lpstrDefExt) MultiByteToWideChar(CP_ACP, 0, ansi.lpstrDefExt, -1, extension, 4);
    auto* filters = static_cast<WCHAR*>(LocalAlloc(LPTR, (filterLength + 1) * sizeof(WCHAR)));
    auto* answer = static_cast<WCHAR*>(LocalAlloc(LPTR, (wideSize + 1) * sizeof(WCHAR)));
    bool chosen = false;
    OPENFILENAMEW wide{};
    if (filters != nullptr && answer != nullptr) {
        if (filterLength > 0) MultiByteToWideChar(CP_ACP, 0, ansi.lpstrFilter, filterLength, filters, filterLength);
        // The initial name, when the answer's buffer holds one that fits.
        if (ansi.lpstrFile[0] != '\0' && MultiByteToWideChar(CP_ACP, 0, ansi.lpstrFile, -1, answer, wideSize) == 0)
            answer[0] = 0;
        wide.lStructSize = 76;  // the size every version of the dialog accepts
        wide.hwndOwner = ansi.hwndOwner;
        wide.hInstance = ansi.hInstance;
        wide.lpstrFilter = ansi.lpstrFilter ? filters : nullptr;
        wide.nFilterIndex = ansi.nFilterIndex;
        wide.lpstrFile = answer;
        wide.nMaxFile = wideSize;
        wide.lpstrTitle = ansi.lpstrTitle ? title : nullptr;
        wide.Flags = ansi.Flags;
        wide.lpstrDefExt = ansi.lpstrDefExt ? extension : nullptr;
        chosen = (save ? GetSaveFileNameW(&wide) : GetOpenFileNameW(&wide)) != 0;
        ansi.nFilterIndex = wide.nFilterIndex;
    }
    // Part by part into the caller's buffer, each marked where the code page loses a character.
    const DWORD size = ansi.nMaxFile;
    DWORD at = 0, written = 0, part = 0;
    while (chosen && at < wideSize && (answer[at] != 0 || at == 0)) {
        const int length = lstrlenW(answer + at) + 1;
        const bool lost = !inCodePage(answer + at);
        const int bytes = WideCharToMultiByte(CP_ACP, 0, answer + at, length, ansi.lpstrFile + written,
                                              static_cast<int>(size - written - 1), nullptr, nullptr);
        if (bytes == 0) chosen = false;
        if (part < parts) foreign[part++] = lost;
        written += bytes;
        at += length;
    }
    if (chosen) {
        ansi.lpstrFile[written] = '\0';
        ansi.nFileOffset = bytesBefore(answer, wide.nFileOffset);
        ansi.nFileExtension = bytesBefore(answer, wide.nFileExtension);
    } else {
        ansi.lpstrFile[0] = '\0';
    }
    if (filters) LocalFree(filters);
    if (answer) LocalFree(answer);
    return chosen;
}

}  // namespace

bool openFileNameInCodePage(OPENFILENAMEA& ansi, bool* foreign, DWORD parts) { return run(ansi, false, foreign, parts); }

bool saveFileNameInCodePage(OPENFILENAMEA& ansi, bool* foreign) { return run(ansi, true, foreign, 1); }
