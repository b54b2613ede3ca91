#pragma once
#include <windows.h>

// The main dialog's procedure; the player ends inside it.
INT_PTR CALLBACK playerDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
