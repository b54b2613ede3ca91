// The about box's logo as the screen shows it, held against the colour-table
// entries of the bitmap the programs carry: the same check for both programs.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "gui_driver.h"

namespace about_logo {

// Where the box paints the logo, in its client pixels.
constexpr int LEFT = 11, TOP = 15, WIDTH = 215, HEIGHT = 67;

// The colour-table entry of every logo pixel, top row first.
inline std::vector<uint8_t> entries() {
    const std::string file = gui::readFile(gui::fromUnixPath(LOGO_BMP));
    constexpr size_t STRIDE = (WIDTH + 3) / 4 * 4;
    uint32_t offset = 0;
    if (file.size() >= 14) std::memcpy(&offset, file.data() + 10, 4);
    std::vector<uint8_t> at;
    if (file.size() < offset + STRIDE * HEIGHT) return at;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            at.push_back(static_cast<uint8_t>(file[offset + (HEIGHT - 1 - y) * STRIDE + x]));
    return at;
}

// The logo area in one copy from the screen, so that every pixel is of one frame.
inline std::vector<COLORREF> onScreen(HWND box) { return gui::clientPixels(box, LEFT, TOP, WIDTH, HEIGHT); }

// The colour each entry shows, how many pixels show another colour than the
// first pixel of their entry, and how many colours the entries show.
struct Reading {
    std::array<COLORREF, 256> colour{};
    int strayPixels = 0;
    size_t colours = 0;
};

inline Reading read(HWND box, const std::vector<uint8_t>& entries) {
    const std::vector<COLORREF> pixels = onScreen(box);
    Reading reading;
    std::array<bool, 256> seen{};
    if (pixels.size() != entries.size()) {
        reading.strayPixels = static_cast<int>(entries.size());
        return reading;
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t entry = entries[i];
        if (!seen[entry]) {
            seen[entry] = true;
            reading.colour[entry] = pixels[i];
        } else if (reading.colour[entry] != pixels[i]) {
            ++reading.strayPixels;
        }
    }
    std::vector<COLORREF> shown;
    for (int entry = 0; entry < 256; ++entry)
        if (seen[entry] && std::find(shown.begin(), shown.end(), reading.colour[entry]) == shown.end())
            shown.push_back(reading.colour[entry]);
    reading.colours = shown.size();
    return reading;
}

// The whole logo shows: every pixel of one colour-table entry shows one
// colour, nothing is painted over it, and the colours move on. The copies span
// two seconds; one may meet the box halfway through painting a frame, so most
// of them, not all, must be whole. The logo's 89 greys alone tell it from an
// area left blank.
inline void expectWholeTurningLogo(HWND box) {
    const std::vector<uint8_t> at = entries();
    ASSERT_EQ(at.size(), size_t{WIDTH} * HEIGHT) << "logo.bmp";
    constexpr int COPIES = 20;
    std::vector<std::array<COLORREF, 256>> wholeFrames;
    Reading last;
    for (int copy = 0; copy < COPIES; ++copy) {
        const Reading reading = read(box, at);
        if (reading.strayPixels == 0 && reading.colours >= 89) wholeFrames.push_back(reading.colour);
        else last = reading;
        Sleep(100);
    }
    EXPECT_GE(wholeFrames.size(), size_t{COPIES * 3 / 4})
        << "copies showing the whole logo; one that did not had " << last.strayPixels
        << " pixels unlike the rest of their entry and " << last.colours << " colours";
    EXPECT_TRUE(std::adjacent_find(wholeFrames.begin(), wholeFrames.end(), std::not_equal_to<>()) != wholeFrames.end())
        << "the logo's colours stand still";
}

}  // namespace about_logo
