// The commands that add, edit, delete and move groups and items, with their checks.
#include "edit_group_dialog.h"
#include "edit_item_dialog.h"
#include "editor_window.h"
#include "resource.h"

namespace {

// Sends to a control of the main window by its id, with zeroes for parameters left out.
LRESULT listMessage(int list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(editor.window, list, message, wParam, lParam);
}

// LB_SETCURSEL sends no LBN_SELCHANGE, so each caller shows the selection itself with
// showSelectedGroup or showSelectedItem.
void selectGroupEntry(int g) { listMessage(IDC_GROUPS, LB_SETCURSEL, g); }
void selectItemEntry(int i) { listMessage(IDC_ITEMS, LB_SETCURSEL, i); }

}  // namespace

void addGroup() {
    MenuDocument& doc = editor.document;
    if (!canAddGroup(doc)) {
        refuse(MESSAGE_GROUP_LIMIT);
        return;
    }
    const uint32_t p = addGroupPosition(doc, selectedGroup());
    GroupRecord* record = insertGroup(doc, p);
    doc.modified = true;
    setCurrentIcon(nullptr);
    // The new group stays however the dialog is left.
    runEditGroupDialog(record, p);
    selectGroupEntry(static_cast<int>(p));
    showSelectedGroup();
}

void editGroup() {
    const int g = selectedGroup();
    if (g < 0) {
        refuse(MESSAGE_SELECT_GROUP_TO_EDIT);
        return;
    }
    // The document is marked modified before the dialog opens, so it stays marked even when the
    // dialog is cancelled.
    editor.document.modified = true;
    runEditGroupDialog(group(editor.document, static_cast<uint32_t>(g)), static_cast<uint32_t>(g));
    selectGroupEntry(g);
    showSelectedGroup();
}

void deleteGroupCommand() {
    const int g = selectedGroup();
    if (g < 0) return;
    MenuDocument& doc = editor.document;
    // The question comes only when deleteGroupNeedsConfirmation says so; any answer other than OK
    // leaves everything as it was.
    if (deleteGroupNeedsConfirmation(doc, g) &&
        MessageBoxA(editor.window, MESSAGE_DELETE_GROUP_WITH_ITEMS, "Warning", MB_OKCANCEL | MB_ICONEXCLAMATION) !=
            IDOK)
        return;
    doc.modified = true;
    listMessage(IDC_GROUPS, LB_DELETESTRING, g);
    deleteGroup(doc, static_cast<uint32_t>(g));
    showStartupState();
}

// direction -1: up, +1: down.
void moveGroup(int direction) {
    const int g = selectedGroup();
    MenuDocument& doc = editor.document;
    if (!(direction < 0 ? canMoveGroupUp(doc, g) : canMoveGroupDown(doc, g))) return;
    // upper is the lower index of the pair: g = 3 moving up gives upper 2, moving down gives upper
    // 3; either way records upper and upper + 1 trade places and the selection goes to g +
    // direction.
    const uint32_t upper = static_cast<uint32_t>(direction < 0 ? g - 1 : g);

    // The area is obtained before anything changes, so a failure leaves all as it was.
    const size_t areaBytes = swapGroupsAreaBytes(doc, upper);
    // When no bytes are needed, no memory is asked for and swapGroups gets null.
    uint8_t* area = areaBytes ? static_cast<uint8_t*>(LocalAlloc(LPTR, areaBytes)) : nullptr;
    const bool swapped = swapGroups(doc, upper, area);
    if (area) LocalFree(area);
    if (!swapped) {
        errorBox(MESSAGE_SWAP_NO_MEMORY);
        return;
    }

    // The upper entry goes out and comes back one place lower.
    listMessage(IDC_GROUPS, LB_DELETESTRING, upper);
    // After the swap, record upper + 1 holds the group that was at upper, so inserting its name
    // one place lower makes the list match.
    listMessage(IDC_GROUPS, LB_INSERTSTRING, upper + 1,
                reinterpret_cast<LPARAM>(groupRecordOf(doc.groupBlock, upper + 1)->name));
    const int moved = g + direction;
    selectGroupEntry(moved);
    // The moved group's record now lies at another offset, so the info box is bound to it again.
    editor.infoBinding = groupRecordOf(doc.groupBlock, moved)->infoText;
    SetDlgItemTextA(editor.window, IDC_INFO, editor.infoBinding);
    doc.modified = true;
}

void addItem() {
    MenuDocument& doc = editor.document;
    const int g = selectedGroup();
    const AddItemRefusal refusal = checkAddItem(doc, g);
    if (refusal != AddItemRefusal::None) {
        refuse(addItemRefusalMessage(refusal));
        return;
    }
    const uint32_t p = addItemPosition(selectedItem());
    ItemRecord* record = insertItem(doc, static_cast<uint32_t>(g), p);
    doc.modified = true;
    // The new item stays however the dialog is left.
    runEditItemDialog(record);
    selectItemEntry(static_cast<int>(p));
    showSelectedItem();
}

void editItem() {
    const int i = selectedItem();
    if (i < 0) {
        refuse(MESSAGE_SELECT_ITEM_TO_EDIT);
        return;
    }
    editor.document.modified = true;
    runEditItemDialog(item(editor.document, static_cast<uint32_t>(selectedGroup()), static_cast<uint32_t>(i)));
    selectItemEntry(i);
    showSelectedItem();
}

void deleteItemCommand() {
    const int g = selectedGroup();
    const int i = selectedItem();
    if (g < 0 || i < 0) return;
    editor.document.modified = true;
    deleteItem(editor.document, static_cast<uint32_t>(g), static_cast<uint32_t>(i));
    showSelectedGroup();
}

void moveItem(int direction) {
    const int g = selectedGroup();
    const int i = selectedItem();
    if (!(direction < 0 ? canMoveItemUp(editor.document, g, i) : canMoveItemDown(editor.document, g, i))) return;
    editor.document.modified = true;
    // As with groups, the lower index of the pair is passed: i = 2 moving up swaps items 1 and 2,
    // and item 1 is then selected.
    swapItems(editor.document, static_cast<uint32_t>(g), static_cast<uint32_t>(direction < 0 ? i - 1 : i));
    showSelectedGroup();
    selectItemEntry(i + direction);
    showSelectedItem();
}
