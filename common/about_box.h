#pragma once
#include <windows.h>

// The about box with its colour-cycling logo; modal, owned by `owner`. Returns 0.
int showAboutBox(HWND owner);
