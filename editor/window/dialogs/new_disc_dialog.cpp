// New Disc from Folder's dialog: one folder, checked before the dialog closes.
#include "new_disc_dialog.h"

#include "centre_window.h"
#include "folder_browse.h"
#include "resource.h"

namespace {

// DialogBoxParamA's lParam carries this to WM_INITDIALOG, and DWLP_USER keeps it. `folder` points
// at the caller's PATH_WIDTH buffer, which OK fills.
struct Data {
    char* folder;
};

void browse(HWND dialog) {
    char chosen[MAX_PATH];
    if (browseForFolder(dialog, TITLE_BROWSE_NEW_DISC, chosen)) SetDlgItemTextA(dialog, IDC_NEW_DISC_FOLDER, chosen);
}

// An empty box skips GetFileAttributesA. A missing path, or one naming a file, brings a message
// and keeps the dialog open, so IDOK comes only with an existing folder.
void onOk(HWND dialog, Data& data) {
    GetDlgItemTextA(dialog, IDC_NEW_DISC_FOLDER, data.folder, PATH_WIDTH);
    const DWORD attributes = data.folder[0] != '\0' ? GetFileAttributesA(data.folder) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        MessageBoxA(dialog, MESSAGE_NEW_DISC_NO_FOLDER, "Error", MB_OK | MB_ICONSTOP);
        return;
    }
    EndDialog(dialog, IDOK);
}

// DWLP_USER reads as zero until WM_INITDIALOG stores the pointer. `data` is dereferenced only for
// IDOK, which comes after initialisation.
INT_PTR CALLBACK newDiscProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* data = reinterpret_cast<Data*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        centreWindow(dialog);
        // Typing stops one byte short of PATH_WIDTH, which leaves room for the NUL that
        // GetDlgItemTextA writes.
        SendDlgItemMessageA(dialog, IDC_NEW_DISC_FOLDER, EM_LIMITTEXT, PATH_WIDTH - 1, 0);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: onOk(dialog, *data); break;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
        case IDC_NEW_DISC_BROWSE: browse(dialog); break;
        }
        break;
    case WM_CLOSE: EndDialog(dialog, IDCANCEL); break;
    }
    return 0;
}

}  // namespace

bool chooseNewDiscFolder(HWND owner, char (&folder)[PATH_WIDTH]) {
    Data data{folder};
    // True only when onOk accepted a folder and ended the dialog with IDOK.
    folder[0] = '\0';
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_NEW_DISC), owner, newDiscProc,
                           reinterpret_cast<LPARAM>(&data)) == IDOK;
}
