// The player's main dialog: start-up, loading and the way the player ends.
#include "player_window.h"

#include "centre_window.h"
#include "menu_loader.h"
#include "resource.h"
#include "win_files.h"

namespace {

struct PlayerState {
    HWND mainWindow;
    HICON currentIcon;
    LoadedMenu menu;
};
PlayerState player;

HICON loadMainIcon() {
    HICON icon = reinterpret_cast<HICON>(LoadCursorFromFileA("ICON00.ICO"));
    if (icon == nullptr) icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PLAYER));
    return icon;
}

void addAboutToSystemMenu(HWND window) {
    HMENU systemMenu = GetSystemMenu(window, FALSE);
    if (systemMenu == nullptr) return;
    char text[] = "About...";
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_TYPE;
    item.fType = MFT_STRING;
    item.wID = ID_ABOUT_SYSMENU;
    item.dwTypeData = text;
    item.cch = 8;
    InsertMenuItemA(systemMenu, 6, TRUE, &item);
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
    player.currentIcon = loadMainIcon();
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(player.currentIcon));
    centreWindow(window);
    addAboutToSystemMenu(window);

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
    SetDlgItemTextA(window, IDC_TITLE, header->title);
    SetDlgItemTextA(window, IDC_INFO, header->startupText);
    for (uint32_t g = 0; g < header->groupCount; ++g)
        SendDlgItemMessageA(window, IDC_GROUPS, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(groupRecordOf(player.menu.groupBlock, g)->name));
    SetCurrentDirectoryA(player.menu.programDirectory);
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (player.currentIcon) DrawIcon(dc, 300, 10, player.currentIcon);
    EndPaint(window, &paint);
}

}  // namespace

INT_PTR CALLBACK playerDialogProc(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: onInitDialog(window); break;
    case WM_CLOSE:
    case WM_DESTROY: closePlayer();
    case WM_PAINT: onPaint(window); break;
    }
    return 0;
}
