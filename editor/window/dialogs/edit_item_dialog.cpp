// Edit Item: the texts and the location are taken by Done only.
#include "edit_item_dialog.h"

#include "centre_window.h"
#include "editor_window.h"
#include "file_dialog_params.h"
#include "path_rules.h"
#include "resource.h"

namespace {

// The item under edit, set by runEditItemDialog before the modal dialog; Done writes its three
// texts straight into it.
ItemRecord* editing;

void onInitDialog(HWND dialog) {
    centreWindow(dialog);
    SetDlgItemTextA(dialog, IDC_EDIT_NAME, editing->name);
    SetDlgItemTextA(dialog, IDC_EDIT_INFO, editing->infoText);
    SetDlgItemTextA(dialog, IDC_EDIT_LOCATION, editing->location);
    SendDlgItemMessageA(dialog, IDC_EDIT_NAME, EM_LIMITTEXT, NAME_WIDTH - 1, 0);
    SendDlgItemMessageA(dialog, IDC_EDIT_INFO, EM_LIMITTEXT, INFO_WIDTH - 1, 0);
    SendDlgItemMessageA(dialog, IDC_EDIT_LOCATION, EM_LIMITTEXT, LOCATION_WIDTH - 1, 0);
}

// Browse only fills the location field from the chosen file; the record changes only if Done
// follows.
void browse(HWND dialog) {
    const SetupRecord& setup = *editor.document.setup;
    // Without a CD root no location can be made, so the author is told before any file dialog
    // opens.
    if (setup.cdroot[0] == '\0') {
        MessageBoxA(dialog, MESSAGE_RUN_SETUP_FIRST, "Error", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!chooseFile(dialog, ITEM_FILE_FILTERS, "Select item to add to your menu", nullptr)) return;
    char location[LOCATION_WIDTH];
    // The chosen full path becomes a location by the project's setup and path rules; each refused
    // case returns with the field as it was.
    switch (makeItemLocation(fileDialogParams.path, setup, editor.pathCheck, location)) {
    case ItemLocationResult::SetupNeeded:
        MessageBoxA(dialog, MESSAGE_RUN_SETUP_FIRST, "Error", MB_OK | MB_ICONINFORMATION);
        return;
    case ItemLocationResult::TooLong:
        // Cut to fit, a location would name another file.
        MessageBoxA(dialog, MESSAGE_LOCATION_TOO_LONG, "Error", MB_OK | MB_ICONINFORMATION);
        return;
    // A file outside the CD root is only warned about: the break still puts its location into the
    // field.
    case ItemLocationResult::OutsideCdRoot:
        MessageBoxA(dialog, MESSAGE_FILE_OUTSIDE_CDROOT, "Warning", MB_OK | MB_ICONEXCLAMATION);
        break;
    case ItemLocationResult::BelowCdRoot: break;
    }
    SetDlgItemTextA(dialog, IDC_EDIT_LOCATION, location);
}

void done(HWND dialog) {
    // The widths here match the edit limits set in onInitDialog.
    GetDlgItemTextA(dialog, IDC_EDIT_NAME, editing->name, NAME_WIDTH);
    GetDlgItemTextA(dialog, IDC_EDIT_INFO, editing->infoText, INFO_WIDTH);
    GetDlgItemTextA(dialog, IDC_EDIT_LOCATION, editing->location, LOCATION_WIDTH);
    EndDialog(dialog, 0);
}

INT_PTR CALLBACK editItemProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: onInitDialog(dialog); break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_BROWSE_ITEM) browse(dialog);
        if (LOWORD(wParam) == IDOK) done(dialog);
        break;
    case WM_CLOSE:
    // Closing without Done leaves the record as it was.
    case WM_DESTROY: EndDialog(dialog, 0); break;
    }
    return 0;
}

}  // namespace

void runEditItemDialog(ItemRecord* record) {
    editing = record;
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_EDIT_ITEM), editor.window, editItemProc, 0);
    // The selected group is shown again so a changed item appears in its list.
    showSelectedGroup();
}
