// The DPI of a window and what depends on it, on systems with and without
// per-monitor scaling.
#pragma once
#include <windows.h>

// The DPI of the monitor the window is on; the screen's where Windows cannot tell monitors apart.
unsigned windowDpi(HWND window);
// The side of a standard icon at this DPI.
int iconSizeForDpi(unsigned dpi);
// Moves the window onto the rectangle WM_DPICHANGED suggests; the new DPI.
unsigned followDpiChange(HWND window, WPARAM wParam, LPARAM lParam);
