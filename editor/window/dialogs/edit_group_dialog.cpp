// Edit Group: the texts are taken by Done only; Set Icon stores its path at once.
#include "edit_group_dialog.h"

#include <cstring>

#include "centre_window.h"
#include "dpi_scale.h"
#include "editor_window.h"
#include "file_dialog_params.h"
#include "resource.h"
#include "window_dpi.h"

namespace {

// The preview's top left corner at 96 DPI, in client pixels.
constexpr int ICON_PREVIEW_LEFT = 11;
constexpr int ICON_PREVIEW_TOP = 155;

// The one square where the icon preview sits, at the dialog's current DPI; holdPreview, onPaint
// and setIcon all ask it, so the size check, the drawing and the repaint cover the same pixels.
RECT iconPreview(HWND dialog) {
    const unsigned dpi = windowDpi(dialog);
    const int left = scaleToDpi(ICON_PREVIEW_LEFT, dpi);
    const int top = scaleToDpi(ICON_PREVIEW_TOP, dpi);
    const int size = iconSizeForDpi(dpi);
    return {left, top, left + size, top + size};
}

// The record under edit and its group slot, set by runEditGroupDialog before the modal dialog
// starts, since the dialog is given 0 as its parameter; one Edit Group dialog at a time.
struct EditGroup {
    GroupRecord* record;
    uint32_t g;
};
EditGroup editing;

// Dialog units grow less than pixels from one scale to the next: where the
// preview would leave the dialog, the dialog grows to hold it.
void holdPreview(HWND dialog) {
    const RECT preview = iconPreview(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    // The shortfall between the preview's bottom plus a 4-pixel margin at 96 DPI and the client's
    // bottom: with the preview ending at 200, the margin at 4 and the client at 190, it is 14, and
    // the frame grows by those 14 with its width kept.
    const int missing = preview.bottom + scaleToDpi(4, windowDpi(dialog)) - client.bottom;
    if (missing <= 0) return;
    RECT frame;
    GetWindowRect(dialog, &frame);
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + missing,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog grows before it is centred, so the centring uses its final size.
void onInitDialog(HWND dialog) {
    holdPreview(dialog);
    centreWindow(dialog);
    SetDlgItemTextA(dialog, IDC_EDIT_NAME, editing.record->name);
    SetDlgItemTextA(dialog, IDC_EDIT_INFO, editing.record->infoText);
    // One less than the widths that Done reads back with, leaving room for the terminating NUL, so
    // nothing typed is cut when taken.
    SendDlgItemMessageA(dialog, IDC_EDIT_NAME, EM_LIMITTEXT, NAME_WIDTH - 1, 0);
    SendDlgItemMessageA(dialog, IDC_EDIT_INFO, EM_LIMITTEXT, INFO_WIDTH - 1, 0);
}

void onPaint(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    const RECT preview = iconPreview(dialog);
    // Without a current icon the preview stays blank.
    if (editor.currentIcon)
        DrawIconEx(dc, preview.left, preview.top, editor.currentIcon, preview.right - preview.left,
                   preview.bottom - preview.top, 0, nullptr, DI_NORMAL);
    EndPaint(dialog, &paint);
}

// The path goes into the group's slot at once, not at Done, so a dialog closed without Done keeps
// the new icon while its texts are dropped; the editor's current icon becomes the new one.
void setIcon(HWND dialog) {
    if (!chooseIconFile(dialog, editor.document, "Select an Icon for this group...")) return;
    editor.currentIcon = loadIconFile(fileDialogParams.path);
    const RECT preview = iconPreview(dialog);
    InvalidateRect(dialog, &preview, TRUE);
    std::memcpy(groupIcon(editor.document, editing.g), fileDialogParams.path, MAX_PATH);
}

INT_PTR CALLBACK editGroupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: onInitDialog(dialog); break;
    case WM_PAINT: onPaint(dialog); break;
    // A move to another DPI is sized by followDpiChange first; holdPreview then grows the dialog
    // again where the preview would fall outside it.
    case WM_DPICHANGED:
        followDpiChange(dialog, wParam, lParam);
        holdPreview(dialog);
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_SET_ICON) setIcon(dialog);
        if (LOWORD(wParam) == IDOK) {
            GetDlgItemTextA(dialog, IDC_EDIT_NAME, editing.record->name, NAME_WIDTH);
            GetDlgItemTextA(dialog, IDC_EDIT_INFO, editing.record->infoText, INFO_WIDTH);
            EndDialog(dialog, 0);
        }
        break;
    case WM_CLOSE:
    // Closing ends the dialog without reading the texts, so the record keeps its old name and info
    // text.
    case WM_DESTROY: EndDialog(dialog, 0); break;
    }
    return 0;
}

}  // namespace

void runEditGroupDialog(GroupRecord* record, uint32_t g) {
    editing = {record, g};
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_EDIT_GROUP), editor.window, editGroupProc, 0);
    // The list is refilled so it shows a name changed by Done.
    fillGroupList();
}
