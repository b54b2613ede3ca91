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

// The open-file dialog in Unicode, so that a name this computer's code page
// cannot hold is known as such: the ANSI dialog would answer with '?' or a
// look-alike, perhaps another file's name. The answer comes back in the code
// page, part by part (the folder, then each name; or one full path), with
// foreign[k] set where the k-th part lost characters; at most `parts` parts
// are marked. The filter index is shared with the ANSI dialog's block.
bool runDialog(HWND owner, const char* filters, const char* title, const char* defaultExtension, char* answer,
               DWORD size, bool* foreign, DWORD parts, DWORD moreFlags) {
    answer[0] = '\0';
    const char* end = filters;
    while (end[0] != '\0' || end[1] != '\0') ++end;
    const int filterLength = static_cast<int>(end - filters) + 2;
    WCHAR wideTitle[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, title, -1, wideTitle, MAX_PATH);
    WCHAR wideExtension[4] = {};
    if (defaultExtension) MultiByteToWideChar(CP_ACP, 0, defaultExtension, -1, wideExtension, 4);
    // Several names: at most three bytes in the code page (UTF-8) for each
    // character, so that the answer fits. One: as many characters as the
    // ANSI dialog allows bytes; a longer path is no path the menu can hold.
    const DWORD wideSize = (moreFlags & OFN_ALLOWMULTISELECT) ? size / 3 : size;
    auto* wideFilters = static_cast<WCHAR*>(LocalAlloc(LPTR, filterLength * sizeof(WCHAR)));
    auto* wideAnswer = static_cast<WCHAR*>(LocalAlloc(LPTR, wideSize * sizeof(WCHAR)));
    bool chosen = false;
    if (wideFilters != nullptr && wideAnswer != nullptr) {
        MultiByteToWideChar(CP_ACP, 0, filters, filterLength, wideFilters, filterLength);
        OPENFILENAMEW d{};
        // The filter index stays from the last use; the initial directory stays unset,
        // so each dialog starts in the current directory the last one left.
        d.lStructSize = 76;  // the size every version of the dialog accepts
        d.hwndOwner = owner;
        d.hInstance = GetModuleHandleA(nullptr);
        d.lpstrFilter = wideFilters;
        d.nFilterIndex = fileDialogParams.dialog.nFilterIndex;
        d.lpstrFile = wideAnswer;
        d.nMaxFile = wideSize;
        d.lpstrTitle = wideTitle;
        d.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NONETWORKBUTTON | moreFlags;
        d.lpstrDefExt = defaultExtension ? wideExtension : nullptr;
        chosen = GetOpenFileNameW(&d) != 0;
        fileDialogParams.dialog.nFilterIndex = d.nFilterIndex;
    }
    DWORD at = 0, written = 0, part = 0;
    while (chosen && at < wideSize && (wideAnswer[at] != 0 || at == 0)) {
        const int length = lstrlenW(wideAnswer + at) + 1;
        BOOL lost = FALSE;
        // A code page without lost characters (UTF-8) refuses the question and keeps `lost` false.
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wideAnswer + at, length, nullptr, 0, nullptr, &lost);
        const int bytes = WideCharToMultiByte(CP_ACP, 0, wideAnswer + at, length, answer + written,
                                              static_cast<int>(size - written - 1), nullptr, nullptr);
        if (bytes == 0) chosen = false;
        if (part < parts) foreign[part++] = lost != FALSE;
        written += bytes;
        at += length;
    }
    answer[chosen ? written : 0] = '\0';
    if (wideFilters) LocalFree(wideFilters);
    if (wideAnswer) LocalFree(wideAnswer);
    return chosen;
}

}  // namespace

bool chooseFile(HWND owner, const char* filters, const char* title, const char* defaultExtension) {
    bool foreign = false;
    if (!runDialog(owner, filters, title, defaultExtension, fileDialogParams.path, MAX_PATH, &foreign, 1, 0))
        return false;
    if (!foreign) return true;
    MessageBoxA(owner, MESSAGE_NAME_NOT_IN_CODE_PAGE, "Error", MB_OK | MB_ICONINFORMATION);
    fileDialogParams.path[0] = '\0';
    return false;
}

bool chooseFiles(HWND owner, const char* filters, const char* title, char* answer, bool* foreign, DWORD size) {
    return runDialog(owner, filters, title, nullptr, answer, size, foreign, size,
                     OFN_ALLOWMULTISELECT | OFN_EXPLORER);
}
