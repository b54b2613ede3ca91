#pragma once
#include <windows.h>

// The about box with its colour-cycling logo; modal, owned by `owner`. Returns 0.
int showAboutBox(HWND owner);

// Inserts "About..." with `commandId` at position 6 of the window's system menu, if it has one.
void addAboutToSystemMenu(HWND window, UINT commandId);
