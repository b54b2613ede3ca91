// The views of the document: the two lists, the info box with its binding, the icon spot.
#include "editor_window.h"

#include <cstring>
#include <initializer_list>

#include "file_dialog_params.h"
#include "resource.h"
#include "window_dpi.h"

namespace {

LRESULT listMessage(int list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(editor.window, list, message, wParam, lParam);
}

// Every view routine here binds through this, so takeBackInfoText writes the box back into the
// field the box was showing.
void bindInfoBox(char* field) {
    editor.infoBinding = field;
    SetDlgItemTextA(editor.window, IDC_INFO, field);  // also clears the box's change flag
}

// Filling a list entry by entry repaints it each time; one repaint at the end is enough.
void holdRedraw(int list, bool hold) {
    HWND control = GetDlgItem(editor.window, list);
    SendMessageA(control, WM_SETREDRAW, hold ? FALSE : TRUE, 0);
    // WM_SETREDRAW TRUE does not repaint on its own. The invalidate brings the filled list onto
    // the screen.
    if (!hold) InvalidateRect(control, nullptr, TRUE);
}

void enable(HMENU menu, int command, bool on) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void trackMenu(HMENU menu, LPARAM mousePosition, HWND list) {
    // The cast to short keeps negative screen coordinates, such as those of a monitor left of the
    // main one. -1 is the value WM_CONTEXTMENU sends when the keyboard opens the menu.
    int x = static_cast<short>(LOWORD(mousePosition));
    int y = static_cast<short>(HIWORD(mousePosition));
    if (mousePosition == -1) {  // from the keyboard: below the list's top left corner
        RECT r;
        GetWindowRect(list, &r);
        x = r.left + 8;
        y = r.top + 8;
    }
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, editor.window, nullptr);
}

}  // namespace

// LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected.
int selectedGroup() { return static_cast<int>(listMessage(IDC_GROUPS, LB_GETCURSEL)); }
int selectedItem() { return static_cast<int>(listMessage(IDC_ITEMS, LB_GETCURSEL)); }

HICON loadIconFile(const char* path) {
    // An empty path gives no icon rather than a failed load.
    if (path[0] == '\0') return nullptr;
    const int size = iconSizeForDpi(windowDpi(editor.window));
    // As a cursor, as LoadCursorFromFileA loads it: the same image of the file at 96 DPI.
    return static_cast<HICON>(LoadImageA(nullptr, path, IMAGE_CURSOR, size, size, LR_LOADFROMFILE));
}

HICON loadMainIcon() {
    // The document's main icon comes first. When it is empty or fails to load, the editor's own
    // resource icon is used at the same DPI size.
    HICON icon = loadIconFile(editor.document.mainIconPath);
    if (icon) return icon;
    const int size = iconSizeForDpi(windowDpi(editor.window));
    return static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_EDITOR), IMAGE_ICON, size, size, LR_SHARED));
}

void reloadCurrentIcon() {
    const int g = selectedGroup();
    // With a group selected, that group's icon is shown, or none when the group has no icon path.
    // Otherwise the main icon is shown.
    setCurrentIcon(g >= 0 ? loadIconFile(groupIcon(editor.document, g)) : loadMainIcon());
}

void fillGroupList() {
    holdRedraw(IDC_GROUPS, true);
    // LB_RESETCONTENT also drops the selection, so callers select a group again afterwards.
    listMessage(IDC_GROUPS, LB_RESETCONTENT);
    const MenuDocument& doc = editor.document;
    for (uint32_t g = 0; g < groupCount(doc); ++g)
        listMessage(IDC_GROUPS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group(doc, g)->name));
    holdRedraw(IDC_GROUPS, false);
}

void showSelectedGroup() {
    listMessage(IDC_ITEMS, LB_RESETCONTENT);
    const int g = selectedGroup();
    // The item list is already empty here. With no group selected, the info box and the icon keep
    // what they had.
    if (g < 0) return;
    MenuDocument& doc = editor.document;
    bindInfoBox(group(doc, g)->infoText);
    setCurrentIcon(loadIconFile(groupIcon(doc, g)));
    holdRedraw(IDC_ITEMS, true);
    for (uint32_t i = 0; i < itemCount(doc, g); ++i)
        listMessage(IDC_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item(doc, g, i)->name));
    holdRedraw(IDC_ITEMS, false);
}

void showSelectedItem() {
    const int g = selectedGroup();
    const int i = selectedItem();
    // Without both selections, the info box keeps whatever binding it had.
    if (g < 0 || i < 0) return;
    bindInfoBox(item(editor.document, g, i)->infoText);
}

void showStartupState() {
    listMessage(IDC_ITEMS, LB_RESETCONTENT);
    // -1 clears the group selection. selectedGroup then reports -1, and reloadCurrentIcon chooses
    // the main icon.
    listMessage(IDC_GROUPS, LB_SETCURSEL, static_cast<WPARAM>(-1));
    bindInfoBox(menuHeader(editor.document)->startupText);
    setCurrentIcon(loadMainIcon());
}

void takeBackInfoText() {
    // Nothing is taken without a binding, or when the box is unchanged since the last bind or
    // take-back. The SetDlgItemTextA in bindInfoBox clears that flag.
    if (editor.infoBinding == nullptr || !SendDlgItemMessageA(editor.window, IDC_INFO, EM_GETMODIFY, 0, 0)) return;
    GetDlgItemTextA(editor.window, IDC_INFO, editor.infoBinding, INFO_WIDTH);
    // Taken: Ctrl+Z now undoes it as a step of the document.
    SendDlgItemMessageA(editor.window, IDC_INFO, EM_SETMODIFY, FALSE, 0);
    editor.document.modified = true;
}

void showListMenu(HWND control, LPARAM mousePosition) {
    const int id = GetDlgCtrlID(control);
    const int g = selectedGroup();
    if (id == IDC_ITEMS) {
        HMENU menu = editor.itemMenu;
        const int i = selectedItem();
        // `last` is the index of the bottom entry, -1 on an empty list. Down needs i below it, so
        // with 3 items, i=2 greys Down.
        const int last = static_cast<int>(listMessage(IDC_ITEMS, LB_GETCOUNT)) - 1;
        enable(menu, CMD_ADD_ITEM, g >= 0);
        enable(menu, CMD_DELETE_ITEM, g >= 0 && i >= 0);
        enable(menu, CMD_EDIT_ITEM, g >= 0 && i >= 0);
        enable(menu, CMD_ITEM_UP, g >= 0 && i > 0);
        enable(menu, CMD_ITEM_DOWN, g >= 0 && i >= 0 && i < last);
        // TrackPopupMenu returns once the menu is dismissed. The commands are then greyed until
        // the next showing enables them again from the selection.
        trackMenu(menu, mousePosition, control);
        for (int command : {CMD_ADD_ITEM, CMD_DELETE_ITEM, CMD_ITEM_UP, CMD_ITEM_DOWN, CMD_EDIT_ITEM})
            enable(menu, command, false);
    } else if (id == IDC_GROUPS) {
        HMENU menu = editor.groupMenu;
        const int last = static_cast<int>(listMessage(IDC_GROUPS, LB_GETCOUNT)) - 1;
        // Up needs a group above (g > 0), Down a group below: with 3 groups `last` is 2, so g=2
        // greys Down.
        enable(menu, CMD_GROUP_UP, g > 0);
        enable(menu, CMD_GROUP_DOWN, g >= 0 && g < last);
        enable(menu, CMD_DELETE_GROUP, g >= 0);
        enable(menu, CMD_EDIT_GROUP, g >= 0);
        trackMenu(menu, mousePosition, control);
        for (int command : {CMD_DELETE_GROUP, CMD_GROUP_UP, CMD_GROUP_DOWN, CMD_EDIT_GROUP})
            enable(menu, command, false);
    }
}

void setMainIcon() {
    if (!chooseIconFile(editor.window, editor.document, "Select the Main Icon for this Menu...")) return;
    HICON icon = loadIconFile(fileDialogParams.path);
    // A file the chooser accepted but LoadImageA cannot read leaves the document and the window
    // icon untouched.
    if (icon == nullptr) return;
    editor.document.modified = true;
    SendMessageA(editor.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    // The path is stored only after the icon has loaded, copied at the field's full size.
    std::memcpy(editor.document.mainIconPath, fileDialogParams.path, sizeof editor.document.mainIconPath);
    // The icon spot shows the main icon only when no group is selected. With a group selected,
    // that group's icon stays.
    if (selectedGroup() < 0) setCurrentIcon(icon);
}
