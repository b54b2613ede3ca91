// The about box logo's colour rule: one step of a hue circle per colour entry.
#pragma once

#include <cstdint>

// entry: blue in the lowest byte, then green, then red; step is 0 or 1.
uint32_t cycleColour(uint32_t entry, uint32_t step);
