#pragma once
#include <windows.h>

// Centres a window on the desktop, size unchanged, without repainting.
void centreWindow(HWND window);
