#include "centre_window.h"

// Halves round down, also for a window larger than the desktop.
static int halfRoundedDown(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

void centreWindow(HWND window) {
    RECT own;
    RECT desktop;
    GetWindowRect(window, &own);
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    MoveWindow(window, halfRoundedDown(desktop.right - width), halfRoundedDown(desktop.bottom - height),
               width, height, FALSE);
}
