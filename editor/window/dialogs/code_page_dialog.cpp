#include "code_page_dialog.h"

#include "dialog_answer.h"

namespace {

// The length of a list that ends in two NULs, both counted.
int listLength(const char* list) {
    const char* end = list;
    while (end[0] != '\0' || end[1] != '\0') ++end;
    return static_cast<int>(end - list) + 2;
}

// WideCharToMultiByte as the answer's conversion: no room is no count.
size_t toCodePage(const wchar_t* text, size_t length, char* out, size_t room, bool* lost) {
    if (out != nullptr && room == 0) return 0;
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), out, static_cast<int>(room),
                                          nullptr, nullptr);
    if (out != nullptr && bytes > 0) {
        BOOL replaced = FALSE;
        // A code page without lost characters (UTF-8) refuses the question and keeps `replaced` false.
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, static_cast<int>(length), nullptr, 0, nullptr,
                            &replaced);
        *lost = replaced != FALSE;
    }
    return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

// Where a dialog without an initial folder starts: the current directory.
// Told outright, since Wine starts such a dialog in the last folder any run
// of this program chose a file from (it keeps one per program name in the
// registry), and lists that folder, loading the icon of every file that
// matches, on this thread before the dialog shows: a folder of 2,000 icons
// that an earlier run chose from held a fresh editor unanswering for seconds.
const WCHAR* startFolder(WCHAR (&folder)[MAX_PATH]) {
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    return length > 0 && length < MAX_PATH ? folder : nullptr;
}

FileChoice run(OPENFILENAMEA& ansi, bool save, bool* foreign, DWORD parts) {
    const bool several = (ansi.Flags & OFN_ALLOWMULTISELECT) != 0;
    const DWORD wideSize = static_cast<DWORD>(dialogAnswerUnits(ansi.nMaxFile, several));
    const int filterLength = ansi.lpstrFilter ? listLength(ansi.lpstrFilter) : 0;
    WCHAR title[MAX_PATH] = {};
    if (ansi.lpstrTitle) MultiByteToWideChar(CP_ACP, 0, ansi.lpstrTitle, -1, title, MAX_PATH);
    WCHAR extension[4] = {};
    if (ansi.lpstrDefExt) MultiByteToWideChar(CP_ACP, 0, ansi.lpstrDefExt, -1, extension, 4);
    auto* filters = static_cast<WCHAR*>(LocalAlloc(LPTR, (filterLength + 1) * sizeof(WCHAR)));
    auto* answer = static_cast<WCHAR*>(LocalAlloc(LPTR, (wideSize + 1) * sizeof(WCHAR)));
    WCHAR folder[MAX_PATH];
    FileChoice choice = FileChoice::Cancelled;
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
        wide.lpstrInitialDir = startFolder(folder);
        wide.lpstrTitle = ansi.lpstrTitle ? title : nullptr;
        wide.Flags = ansi.Flags;
        wide.lpstrDefExt = ansi.lpstrDefExt ? extension : nullptr;
        if ((save ? GetSaveFileNameW(&wide) : GetOpenFileNameW(&wide)) != 0)
            choice = FileChoice::Chosen;
        else if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            choice = FileChoice::TooLong;
        ansi.nFilterIndex = wide.nFilterIndex;
    }
    if (choice == FileChoice::Chosen &&
        answerInCodePage(answer, wideSize + 1, several, toCodePage, ansi.lpstrFile, ansi.nMaxFile, foreign, parts) ==
            AnswerFit::TooLong)
        choice = FileChoice::TooLong;
    if (choice == FileChoice::Chosen) {
        ansi.nFileOffset = static_cast<WORD>(bytesBefore(answer, wide.nFileOffset, toCodePage));
        ansi.nFileExtension = static_cast<WORD>(bytesBefore(answer, wide.nFileExtension, toCodePage));
    } else {
        ansi.lpstrFile[0] = '\0';
    }
    if (filters) LocalFree(filters);
    if (answer) LocalFree(answer);
    return choice;
}

}  // namespace

FileChoice openFileNameInCodePage(OPENFILENAMEA& ansi, bool* foreign, DWORD parts) {
    return run(ansi, false, foreign, parts);
}

FileChoice saveFileNameInCodePage(OPENFILENAMEA& ansi, bool* foreign) { return run(ansi, true, foreign, 1); }
