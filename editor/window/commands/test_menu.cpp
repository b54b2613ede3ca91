// Test Menu: the same build as Build Menu, then the player on a drive of its own.
#include "test_menu.h"

#include <windows.h>

#include "build_menu.h"
#include "editor_window.h"
#include "test_drive_win.h"

namespace {

// One per test player that may still run: a second Test Menu while one runs
// builds again, and the build refuses to replace the running player, unless
// Setup has moved the menu since.
constexpr int TEST_PLAYERS = 4;
TestPlayer players[TEST_PLAYERS];
volatile long taken[TEST_PLAYERS];

DWORD WINAPI removeDriveAfterPlayer(void* slot) {
    const int s = static_cast<int>(reinterpret_cast<INT_PTR>(slot));
    WaitForSingleObject(players[s].process, INFINITE);
    removeTestDrive(players[s]);
    CloseHandle(players[s].process);
    players[s].process = nullptr;
    InterlockedExchange(&taken[s], 0);
    return 0;
}

}  // namespace

void testMenu() {
    int s = 0;
    while (s < TEST_PLAYERS && InterlockedCompareExchange(&taken[s], 1, 0) != 0) ++s;
    if (s == TEST_PLAYERS) {
        MessageBoxA(editor.window, "Four menus started by Test Menu are running. Close one, then test again.",
                    CAPTION_TEST_MENU, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!buildMenu(false)) {
        InterlockedExchange(&taken[s], 0);
        return;
    }
    const SetupRecord& setup = *editor.document.setup;
    static char text[TEST_FAILED_WIDTH];
    if (startTestPlayer(setup.cdroot, setup.menudir, players[s], text) != TestStart::Started) {
        InterlockedExchange(&taken[s], 0);
        MessageBoxA(editor.window, text, CAPTION_TEST_MENU, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const HANDLE waiter =
        CreateThread(nullptr, 0, removeDriveAfterPlayer, reinterpret_cast<void*>(static_cast<INT_PTR>(s)), 0, nullptr);
    // Without the waiting thread the drive stays until the editor exits.
    if (waiter != nullptr) CloseHandle(waiter);
}

void endTestMenus() {
    for (TestPlayer& player : players) removeTestDrive(player);
}
