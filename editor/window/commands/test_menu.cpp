// Test Menu: the same build as Build Menu, then the player on a drive of its own.
#include "test_menu.h"

#include <windows.h>

#include "build_menu.h"
#include "editor_window.h"
#include "test_drive_win.h"

namespace {

// One per test player that may still run: a second Test Menu while one runs
// closes it first, as the build cannot replace a running player.
constexpr int TEST_PLAYERS = 4;
TestPlayer players[TEST_PLAYERS];
volatile long taken[TEST_PLAYERS];
// The thread that waits for each player and removes its drive; the main thread's alone.
HANDLE waiters[TEST_PLAYERS];
// Long enough for a player to close, short enough for a waiting author.
constexpr DWORD CLOSE_WAIT_MS = 10000;

DWORD WINAPI removeDriveAfterPlayer(void* slot) {
    const int s = static_cast<int>(reinterpret_cast<INT_PTR>(slot));
    WaitForSingleObject(players[s].process, INFINITE);
    removeTestDrive(players[s]);
    CloseHandle(players[s].process);
    players[s].process = nullptr;
    InterlockedExchange(&taken[s], 0);
    return 0;
}

BOOL CALLBACK askToClose(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(processId)) PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Asks the players this editor started to close, as their author would, and
// waits a while for them and their drives to go. One that stays makes the
// build say that the menu runs; no other program is touched.
void closeTestPlayers() {
    HANDLE running[TEST_PLAYERS];
    DWORD count = 0;
    for (int s = 0; s < TEST_PLAYERS; ++s) {
        if (waiters[s] == nullptr) continue;
        if (WaitForSingleObject(waiters[s], 0) == WAIT_OBJECT_0) {
            CloseHandle(waiters[s]);
            waiters[s] = nullptr;
            continue;
        }
        EnumWindows(askToClose, static_cast<LPARAM>(players[s].processId));
        running[count++] = waiters[s];
    }
    if (count > 0) WaitForMultipleObjects(count, running, TRUE, CLOSE_WAIT_MS);
    for (HANDLE& waiter : waiters)
        if (waiter != nullptr && WaitForSingleObject(waiter, 0) == WAIT_OBJECT_0) {
            CloseHandle(waiter);
            waiter = nullptr;
        }
}

}  // namespace

void testMenu() {
    closeTestPlayers();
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
    // Without the waiting thread the drive stays until the editor exits.
    waiters[s] =
        CreateThread(nullptr, 0, removeDriveAfterPlayer, reinterpret_cast<void*>(static_cast<INT_PTR>(s)), 0, nullptr);
}

void settleTestMenus() { settleTestDrives(); }

void endTestMenus() {
    for (TestPlayer& player : players) removeTestDrive(player);
}
