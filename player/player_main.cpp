// Entry of the player: no C runtime, the dialog's own loop until it ends the process.
#include <windows.h>

#include "player_window.h"
#include "resource.h"

extern "C" void WINAPI playerStart() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PLAYER), nullptr, playerDialogProc, 0);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Escape closes nothing: the multi-line info box would take it for
        // a close of the whole window.
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) continue;
        if (IsDialogMessageA(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    ExitProcess(1);
}
