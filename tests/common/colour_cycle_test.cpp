#include <gtest/gtest.h>

#include "colour_cycle.h"

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// One row per case of the rule, with both steps.
TEST(CycleColour, EachCaseChangesAtMostOneComponent) {
    struct Case {
        uint32_t in, step0, step1;
    } cases[] = {
        {rgb(7, 7, 7), rgb(7, 7, 7), rgb(7, 7, 7)},                 // 1  B = G = R
        {rgb(9, 5, 5), rgb(9, 5, 5), rgb(9, 5, 6)},                 // 2  B = G < R
        {rgb(3, 5, 5), rgb(3, 5, 5), rgb(3, 5, 4)},                 // 3  B = G > R
        {rgb(8, 2, 8), rgb(8, 2, 8), rgb(7, 2, 8)},                 // 4  B > G, B = R
        {rgb(9, 2, 5), rgb(9, 2, 6), rgb(9, 2, 6)},                 // 5  G < B < R
        {rgb(3, 3, 9), rgb(3, 3, 9), rgb(3, 4, 9)},                 // 6  B > G = R
        {rgb(5, 2, 9), rgb(4, 2, 9), rgb(4, 2, 9)},                 // 7  G < R < B
        {rgb(2, 5, 9), rgb(2, 6, 9), rgb(2, 6, 9)},                 // 8  R < G < B
        {rgb(3, 8, 3), rgb(3, 8, 3), rgb(4, 8, 3)},                 // 9  B < G, B = R
        {rgb(2, 9, 5), rgb(2, 9, 4), rgb(2, 9, 4)},                 // 10 R < B < G
        {rgb(9, 9, 2), rgb(9, 9, 2), rgb(9, 8, 2)},                 // 11 B < G = R
        {rgb(5, 9, 2), rgb(6, 9, 2), rgb(6, 9, 2)},                 // 12 B < R < G
        {rgb(9, 5, 2), rgb(9, 4, 2), rgb(9, 4, 2)},                 // 13 B < G < R
        {rgb(255, 0, 255), rgb(255, 0, 255), rgb(254, 0, 255)},     // corners at the range ends
        {rgb(0, 255, 0), rgb(0, 255, 0), rgb(1, 255, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cycleColour(c.in, 0), c.step0) << std::hex << c.in;
        EXPECT_EQ(cycleColour(c.in, 1), c.step1) << std::hex << c.in;
    }
}

// The animation's schedule: ticks 1 to 255 ordinary, every 256th a step tick.
uint32_t afterTicks(uint32_t entry, unsigned ticks) {
    unsigned counter = 0;
    for (unsigned t = 0; t < ticks; ++t) {
        if (counter == 255) {
            entry = cycleColour(entry, 1);
            counter = 0;
        } else {
            entry = cycleColour(entry, 0);
            ++counter;
        }
    }
    return entry;
}

TEST(CycleColour, TheExampleWaitsAtTheCornerUntilTheStepTick) {
    const uint32_t start = rgb(200, 100, 50);
    EXPECT_EQ(afterTicks(start, 50), rgb(200, 50, 50));
    EXPECT_EQ(afterTicks(start, 255), rgb(200, 50, 50));
    EXPECT_EQ(afterTicks(start, 256), rgb(200, 50, 51)) << "then towards (200, 50, 200)";
    EXPECT_EQ(afterTicks(start, 256 + 149), rgb(200, 50, 200));
}

TEST(CycleColour, GreysNeverChangeAndEveryColourTurnsOnceIn1536Ticks) {
    for (uint32_t v : {0u, 1u, 128u, 255u}) EXPECT_EQ(afterTicks(rgb(v, v, v), 3000), rgb(v, v, v));

    // Starting at the step tick's schedule, a corner colour is back after a full turn.
    for (uint32_t c : {rgb(255, 0, 0), rgb(200, 50, 50), rgb(90, 10, 10)}) {
        const uint32_t afterFirstStep = afterTicks(c, 256);
        EXPECT_NE(afterFirstStep, c);
        EXPECT_EQ(afterTicks(c, 256 + 1536), afterFirstStep) << std::hex << c;
        EXPECT_NE(afterTicks(c, 256 + 768), afterFirstStep) << "half a turn is the opposite hue";
    }
    // Largest and smallest components are kept all the way round; the reserved byte stays zero.
    uint32_t e = rgb(230, 120, 40);
    for (unsigned t = 1; t <= 2000; ++t) {
        e = afterTicks(e, 1);
        const uint32_t parts[3] = {e & 0xFF, (e >> 8) & 0xFF, e >> 16};
        EXPECT_EQ(e >> 24, 0u);
        EXPECT_EQ(std::max({parts[0], parts[1], parts[2]}), 230u);
        EXPECT_EQ(std::min({parts[0], parts[1], parts[2]}), 40u);
    }
}

}  // namespace
