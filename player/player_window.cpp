// The player's main dialog: start-up, loading and the way the player ends.
#include "player_window.h"

#include <shellapi.h>

#include "about_box.h"
#include "centre_window.h"
#include "menu_loader.h"
#include "resource.h"
#include "win_files.h"

namespace {

// The iconSpot: where currentIcon is drawn, in client pixels.
constexpr RECT ICON_SPOT = {300, 10, 332, 42};
constexpr uint32_t NO_GROUP = 0xFFFFFFFF;

struct PlayerState {
    HWND mainWindow;
    HICON currentIcon;
    LoadedMenu menu;
    uint32_t selectedGroupItems;  // first record of the selected group; NO_GROUP while none is
    int focusedList;              // the list with the keyboard focus, 0 while neither has it
};
// All zero, so it lies in .bss: nothing runs static initialisers without the
// C runtime, and constinit makes the compiler refuse one.
constinit PlayerState player{};

HICON loadMainIcon() {
    HICON icon = reinterpret_cast<HICON>(LoadCursorFromFileA("ICON00.ICO"));
    // What LoadIconA does, through an import the player has anyway: its budget counts imports.
    if (icon == nullptr)
        icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PLAYER), IMAGE_ICON, 0,
                                             0, LR_DEFAULTSIZE | LR_SHARED));
    return icon;
}

void setCurrentIcon(HICON icon) {
    player.currentIcon = icon;
    InvalidateRect(player.mainWindow, &ICON_SPOT, TRUE);
}

HICON loadIconFile(unsigned number) {
    char name[11];
    iconFileName(number, name);
    return reinterpret_cast<HICON>(LoadCursorFromFileA(name));
}

// SetDlgItemTextA is this message; one import fewer in the player's budget.
void setItemText(HWND window, int id, const char* text) {
    SendDlgItemMessageA(window, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

LRESULT listSelection(int list) { return SendDlgItemMessageA(player.mainWindow, list, LB_GETCURSEL, 0, 0); }

void showSelectedGroup() {
    HWND window = player.mainWindow;
    SendDlgItemMessageA(window, IDC_ITEMS, LB_RESETCONTENT, 0, 0);
    const LRESULT selection = listSelection(IDC_GROUPS);
    const MenuHeader* header = menuHeaderOf(player.menu.groupBlock);
    if (selection < 0 || player.menu.groupBlock == nullptr ||
        static_cast<uint32_t>(selection) >= header->groupCount) {
        player.selectedGroupItems = NO_GROUP;
        return;
    }
    const auto group = static_cast<uint32_t>(selection);
    setItemText(window, IDC_INFO, groupRecordOf(player.menu.groupBlock, group)->infoText);
    // A group without its icon file shows none: no fallback to the main icon.
    setCurrentIcon(loadIconFile(group + 1));

    const ItemTableHeader* items = itemHeaderOf(player.menu.itemTable);
    player.selectedGroupItems = firstItemOf(items->itemCount, group);
    for (uint32_t i = 0; i < items->itemCount[group]; ++i)
        SendDlgItemMessageA(window, IDC_ITEMS, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(
                                itemRecordOf(player.menu.itemTable, player.selectedGroupItems + i)->name));
}

const ItemRecord* selectedItem() {
    const LRESULT selection = listSelection(IDC_ITEMS);
    if (player.selectedGroupItems == NO_GROUP || selection < 0) return nullptr;
    return itemRecordOf(player.menu.itemTable, player.selectedGroupItems + static_cast<uint32_t>(selection));
}

void showSelectedItem() {
    if (const ItemRecord* item = selectedItem()) setItemText(player.mainWindow, IDC_INFO, item->infoText);
}

void launchItem() {
    const ItemRecord* item = selectedItem();
    if (item == nullptr) return;
    char fullPath[LAUNCH_BUFFER];
    char workingDirectory[LAUNCH_BUFFER];
    // A launch that cannot be made, like one that fails, shows nothing.
    if (!launchTarget(item->location, player.menu.programDirectory, player.menu.drivePrefix, fullPath,
                      workingDirectory))
        return;
    // The whole path: given the bare name, the shell searches other folders
    // when the item's own is missing, and opens a file of that name there.
    ShellExecuteA(player.mainWindow, nullptr, fullPath, nullptr, workingDirectory, SW_SHOWNORMAL);
}

void showStartupState() {
    HWND window = player.mainWindow;
    SendDlgItemMessageA(window, IDC_ITEMS, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(window, IDC_GROUPS, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendDlgItemMessageA(window, IDC_ITEMS, LB_SETCARETINDEX, static_cast<WPARAM>(-1), 0);
    SendDlgItemMessageA(window, IDC_GROUPS, LB_SETCARETINDEX, static_cast<WPARAM>(-1), 0);
    setItemText(window, IDC_INFO, menuHeaderOf(player.menu.groupBlock)->startupText);
    setCurrentIcon(loadMainIcon());
}

void onCommand(WPARAM wParam) {
    int control = LOWORD(wParam);
    int notification = HIWORD(wParam);
    // The lists say when they gain and lose the focus; asking for it would
    // cost the player two imports.
    if (notification == LBN_SETFOCUS || notification == LBN_KILLFOCUS)
        player.focusedList = notification == LBN_SETFOCUS ? control : 0;
    // Return reaches the dialog as IDOK: it opens the item in focus as a
    // double click does and shows the group in focus as a click does.
    if (control == IDOK) {
        control = player.focusedList;
        notification = control == IDC_ITEMS ? LBN_DBLCLK : LBN_SELCHANGE;
    }
    if (control == IDC_GROUPS && notification == LBN_SELCHANGE) showSelectedGroup();
    else if (control == IDC_ITEMS && notification == LBN_SELCHANGE) showSelectedItem();
    else if (control == IDC_ITEMS && notification == LBN_DBLCLK) launchItem();
}

void onSysCommand(WPARAM command) {
    if (command != ID_ABOUT_SYSMENU) return;
    showStartupState();
    showAboutBox(player.mainWindow);
}

[[noreturn]] void closePlayer() {
    if (player.menu.groupBlock) LocalFree(player.menu.groupBlock);
    if (player.menu.itemTable) LocalFree(player.menu.itemTable);
    player.menu.groupBlock = nullptr;
    player.menu.itemTable = nullptr;
    EndDialog(player.mainWindow, 0);
    ExitProcess(1);
}

void onInitDialog(HWND window) {
    player.mainWindow = window;
    player.selectedGroupItems = NO_GROUP;
    player.currentIcon = loadMainIcon();
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(player.currentIcon));
    centreWindow(window);
    addAboutToSystemMenu(window, ID_ABOUT_SYSMENU);

    // One character more than the path may have, so that a cut path is seen as too long.
    char programPath[PATH_BUFFER + 2] = {};
    GetModuleFileNameA(nullptr, programPath, PATH_BUFFER + 1);
    WinFiles files;
    const LoadError error = loadMenuData(programPath, files, player.menu);
    if (error != LoadError::None) {
        MessageBoxA(window, loadErrorText(error), "Error", MB_OK | MB_ICONSTOP);
        closePlayer();
    }

    const MenuHeader* header = menuHeaderOf(player.menu.groupBlock);
    setItemText(window, IDC_TITLE, header->title);
    setItemText(window, IDC_INFO, header->startupText);
    for (uint32_t g = 0; g < header->groupCount; ++g)
        SendDlgItemMessageA(window, IDC_GROUPS, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(groupRecordOf(player.menu.groupBlock, g)->name));
    SetCurrentDirectoryA(player.menu.programDirectory);
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (player.currentIcon) DrawIcon(dc, ICON_SPOT.left, ICON_SPOT.top, player.currentIcon);
    EndPaint(window, &paint);
}

}  // namespace

INT_PTR CALLBACK playerDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: onInitDialog(window); break;
    case WM_COMMAND: onCommand(wParam); break;
    case WM_SYSCOMMAND: onSysCommand(wParam); break;
    case WM_CLOSE:
    case WM_DESTROY: closePlayer();
    case WM_PAINT: onPaint(window); break;
    }
    return 0;
}
