// Layouts are drawn up in pixels at 96 DPI; a screen of another scale gets
// them multiplied, rounded as MulDiv rounds.
#pragma once

constexpr unsigned BASE_DPI = 96;

// For positions and sizes, which are never negative. No 64-bit division:
// the player links no C runtime to do it.
constexpr int scaleToDpi(int pixels, unsigned dpi) {
    return static_cast<int>((static_cast<unsigned>(pixels) * dpi + BASE_DPI / 2) / BASE_DPI);
}
