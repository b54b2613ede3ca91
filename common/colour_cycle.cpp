/*
 * Moves one colour entry a single step around a hue circle by changing just one of its components,
 * picked by how blue, green and red compare.
 */
#include "colour_cycle.h"

uint32_t cycleColour(uint32_t entry, uint32_t step) {
    uint32_t b = entry & 0xFF;
    uint32_t g = (entry >> 8) & 0xFF;
    uint32_t r = entry >> 16;
    // Each change moves one component towards another, so none leaves 0 to 255.
    if (b == g) {
        // Pure red, 0x00FF0000, lands here, so only a step of 1 starts blue rising; a grey, with
        // all three equal, never changes.
        if (g < r) b += step;
        else if (g > r) b -= step;
    } else if (b > g) {
        if (b == r) r -= step;
        else if (b < r) b += 1;
        else if (g == r) g += step;
        else if (g < r) r -= 1;
        else g += 1;
    } else {
        if (b == r) r += step;
        else if (b > r) b -= 1;
        else if (g == r) g -= step;
        else if (g > r) r += 1;
        else g -= 1;
    }
    return (r << 16) | (g << 8) | b;
}
