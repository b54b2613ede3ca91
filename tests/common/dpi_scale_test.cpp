#include <gtest/gtest.h>

#include "dpi_scale.h"

namespace {

// Layout positions at the scales Windows offers: what MulDiv(pixels, dpi, 96)
// gives, halves rounded up, so a painted spot and a measured one agree.
TEST(ScaleToDpi, RoundsAsMulDivDoes) {
    struct Case {
        int pixels;
        unsigned dpi;
        int scaled;
    } cases[] = {
        {300, 96, 300}, {215, 96, 215}, {0, 96, 0},       // 100 %: unchanged
        {300, 144, 450}, {10, 144, 15}, {32, 144, 48},    // 150 %
        {11, 144, 17}, {215, 144, 323}, {67, 144, 101},   // halves round up
        {155, 192, 310}, {32, 192, 64},                   // 200 %
        {32, 120, 40}, {11, 120, 14}, {15, 120, 19},      // 125 %: 13.75, 18.75
        {10, 168, 18}, {1, 143, 1}, {1, 144, 2},          // 175 %: 17.5; just under and at a half
        {2000, 480, 10000},                               // 500 % of a large window
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaleToDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " px at " << c.dpi << " DPI";
}

}  // namespace
