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

bool chooseFiles(HWND owner, const char* filters, const char* title, char* answer, DWORD size) {
    const bool chosen =
        runOpenDialog(owner, filters, title, nullptr, answer, size, OFN_ALLOWMULTISELECT | OFN_EXPLORER);
    // The next single choice writes its own buffer; this one is the caller's.
    fileDialogParams.dialog.lpstrFile = fileDialogParams.path;
    fileDialogParams.dialog.nMaxFile = MAX_PATH;
    return chosen;
}
