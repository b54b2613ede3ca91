#include "file_dialog_params.h"

#include <commdlg.h>

FileDialogParams fileDialogParams;

bool chooseFile(HWND owner, const char* filters, const char* title, const char* defaultExtension) {
    OPENFILENAMEA& d = fileDialogParams.dialog;
    // The filter index stays from the last use; the initial directory stays unset,
    // so each dialog starts in the current directory the last one left.
    d.lStructSize = 76;  // the size every version of the dialog accepts
    d.hwndOwner = owner;
    d.hInstance = GetModuleHandleA(nullptr);
    d.lpstrFilter = filters;
    d.lpstrCustomFilter = nullptr;
    d.nMaxCustFilter = 0;
    fileDialogParams.path[0] = '\0';
    d.lpstrFile = fileDialogParams.path;
    d.nMaxFile = MAX_PATH;
    d.lpstrFileTitle = nullptr;
    d.nMaxFileTitle = 0;
    d.lpstrTitle = title;
    d.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NONETWORKBUTTON;
    d.lpstrDefExt = defaultExtension;
    d.lCustData = 0;
    d.lpfnHook = nullptr;
    d.lpTemplateName = nullptr;
    return GetOpenFileNameA(&d) != 0;
}
