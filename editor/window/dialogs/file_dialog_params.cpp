#include "file_dialog_params.h"

#include <commdlg.h>

FileDialogParams fileDialogParams;

const char ITEM_FILE_FILTERS[] =
    "Executables, (*.EXE)\0*.EXE\0"
    "Text Files, (*.TXT)\0*.TXT\0"
    "Archives, (*.ZIP, *.RAR, *.ARJ)\0*.ZIP;*.RAR;*.ARJ\0"
    "Other Files, (*.PDF, *.MP3, *.DOC, *.WAV)\0*.PDF;*.MP3;*.DOC;*.WAV\0"
    "All Files, (*.*)\0*.*\0";

namespace {

bool runOpenDialog(HWND owner, const char* filters, const char* title, const char* defaultExtension, char* answer,
                   DWORD size, DWORD moreFlags) {
    OPENFILENAMEA& d = fileDialogParams.dialog;
    // The filter index stays from the last use; the initial directory stays unset,
    // so each dialog starts in the current directory the last one left.
    d.lStructSize = 76;  // the size every version of the dialog accepts
    d.hwndOwner = owner;
    d.hInstance = GetModuleHandleA(nullptr);
    d.lpstrFilter = filters;
    d.lpstrCustomFilter = nullptr;
    d.nMaxCustFilter = 0;
    answer[0] = '\0';
    d.lpstrFile = answer;
    d.nMaxFile = size;
    d.lpstrFileTitle = nullptr;
    d.nMaxFileTitle = 0;
    d.lpstrTitle = title;
    d.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NONETWORKBUTTON | moreFlags;
    d.lpstrDefExt = defaultExtension;
    d.lCustData = 0;
    d.lpfnHook = nullptr;
    d.lpTemplateName = nullptr;
    return GetOpenFileNameA(&d) != 0;
}

}  // namespace

bool chooseFile(HWND owner, const char* filters, const char* title, const char* defaultExtension) {
    return runOpenDialog(owner, filters, title, defaultExtension, fileDialogParams.path, MAX_PATH, 0);
}

bool chooseFiles(HWND owner, const char* filters, const char* title, char* answer, bool* foreign, DWORD size) {
    // The filters and title as the ANSI dialog has them; the filter index shared with it.
    const char* end = filters;
    while (end[0] != '\0' || end[1] != '\0') ++end;
    const int filterLength = static_cast<int>(end - filters) + 2;
    WCHAR wideTitle[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, title, -1, wideTitle, MAX_PATH);
    // At most three bytes in the code page (UTF-8) for each character of the answer.
    const DWORD wideSize = size / 3;
    auto* wideFilters = static_cast<WCHAR*>(LocalAlloc(LPTR, filterLength * sizeof(WCHAR)));
    auto* wideAnswer = static_cast<WCHAR*>(LocalAlloc(LPTR, wideSize * sizeof(WCHAR)));
    bool chosen = false;
    if (wideFilters != nullptr && wideAnswer != nullptr) {
        MultiByteToWideChar(CP_ACP, 0, filters, filterLength, wideFilters, filterLength);
        OPENFILENAMEW d{};
        d.lStructSize = 76;  // as the ANSI dialog's
        d.hwndOwner = owner;
        d.hInstance = GetModuleHandleA(nullptr);
        d.lpstrFilter = wideFilters;
        d.nFilterIndex = fileDialogParams.dialog.nFilterIndex;
        d.lpstrFile = wideAnswer;
        d.nMaxFile = wideSize;
        d.lpstrTitle = wideTitle;
        d.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NONETWORKBUTTON |
                  OFN_ALLOWMULTISELECT | OFN_EXPLORER;
        chosen = GetOpenFileNameW(&d) != 0;
        fileDialogParams.dialog.nFilterIndex = d.nFilterIndex;
    }
    // Part by part, each marked where the code page loses a character.
    DWORD at = 0, written = 0, part = 0;
    while (chosen && at < wideSize && (wideAnswer[at] != 0 || at == 0)) {
        const int length = lstrlenW(wideAnswer + at) + 1;
        BOOL lost = FALSE;
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wideAnswer + at, length, nullptr, 0, nullptr, &lost);
        const int bytes = WideCharToMultiByte(CP_ACP, 0, wideAnswer + at, length, answer + written,
                                              static_cast<int>(size - written - 1), nullptr, nullptr);
        if (bytes == 0) chosen = false;
        foreign[part++] = lost != FALSE;
        written += bytes;
        at += length;
    }
    if (chosen) answer[written] = '\0';
    if (!chosen) answer[0] = '\0';
    if (wideFilters) LocalFree(wideFilters);
    if (wideAnswer) LocalFree(wideAnswer);
    return chosen;
}
