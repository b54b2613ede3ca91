// The player's main dialog: start-up, loading and the way the player ends.
#include "player_window.h"

#include <shellapi.h>

#include "about_box.h"
#include "centre_window.h"
#include "dpi_scale.h"
#include "menu_loader.h"
#include "resource.h"
#include "win_files.h"
#include "window_dpi.h"

namespace {

// The iconSpot's top left corner at 96 DPI: where currentIcon is drawn, in client pixels.
constexpr int ICON_SPOT_LEFT = 300;
constexpr int ICON_SPOT_TOP = 10;
constexpr uint32_t NO_GROUP = 0xFFFFFFFF;

struct PlayerState {
    HWND mainWindow;
    HICON currentIcon;
    unsigned currentIconNumber;  // 0 for the main icon, else the group's number plus one
    int iconSize;                // at the window's DPI
    RECT iconSpot;
    LoadedMenu menu;
    uint32_t selectedGroupItems;  // first record of the selected group; NO_GROUP while none is
    int focusedList;              // the list with the keyboard focus, 0 while neither has it
};
// All zero, so it lies in .bss: nothing runs static initialisers without the
// C runtime, and constinit makes the compiler refuse one.
constinit PlayerState player{};

// ICONnn.ICO at the icon size of the window's DPI; number 0 is the main icon,
// which falls back to the player's own. A group without its icon file shows
// none: no fallback to the main icon.
void setCurrentIcon(unsigned number) {
    char name[11];
    iconFileName(number, name);
    const int size = player.iconSize;
    // As a cursor, as LoadCursorFromFileA loads it, which picks the same image
    // of the file at 96 DPI.
    HANDLE icon = LoadImageA(nullptr, name, IMAGE_CURSOR, size, size, LR_LOADFROMFILE);
    // What LoadIconA does, through an import the player has anyway: its budget counts imports.
    if (icon == nullptr && number == 0)
        icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PLAYER), IMAGE_ICON, size, size, LR_SHARED);
    player.currentIcon = static_cast<HICON>(icon);
    player.currentIconNumber = number;
    InvalidateRect(player.mainWindow, &player.iconSpot, TRUE);
}

void takeDpi(unsigned dpi) {
    const int size = iconSizeForDpi(dpi);
    player.iconSize = size;
    // Member by member: an aggregate copy puts its source in a .data section of its own.
    RECT& spot = player.iconSpot;
    spot.left = scaleToDpi(ICON_SPOT_LEFT, dpi);
    spot.top = scaleToDpi(ICON_SPOT_TOP, dpi);
    spot.right = spot.left + size;
    spot.bottom = spot.top + size;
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
    setCurrentIcon(group + 1);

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
    setCurrentIcon(0);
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
    takeDpi(windowDpi(window));
    setCurrentIcon(0);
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
    const RECT& spot = player.iconSpot;
    if (player.currentIcon)
        DrawIconEx(dc, spot.left, spot.top, player.currentIcon, player.iconSize, player.iconSize, 0, nullptr,
                   DI_NORMAL);
    EndPaint(window, &paint);
}

// Onto a monitor of another scale: the suggested place, the icon at the new size.
void onDpiChanged(HWND window, WPARAM wParam, LPARAM lParam) {
    takeDpi(followDpiChange(window, wParam, lParam));
    setCurrentIcon(player.currentIconNumber);
}

}  // namespace

INT_PTR CALLBACK playerDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: onInitDialog(window); break;
    case WM_COMMAND: onCommand(wParam); break;
    case WM_SYSCOMMAND: onSysCommand(wParam); break;
    case WM_CLOSE:
    case WM_DESTROY: closePlayer();
    case WM_PAINT: onPaint(window); break;
    // Not handled, so that Windows goes on to scale the dialog's controls and font.
    case WM_DPICHANGED: onDpiChanged(window, wParam, lParam); break;
    }
    return 0;
}
