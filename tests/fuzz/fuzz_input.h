// What every fuzz target shares: an input read as a compact description
// (numbers and short texts taken in turn, zeros once the bytes run out), and
// a check that stops the run on a broken property, saying which.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool empty() const { return at >= size; }
    size_t left() const { return at < size ? size - at : 0; }

    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
    uint32_t u24() { return byte() | uint32_t{byte()} << 8 | uint32_t{byte()} << 16; }
    uint32_t u32() { return u24() | uint32_t{byte()} << 24; }

    // The next n bytes where they lie (fewer if the input ends first).
    const uint8_t* take(size_t n) {
        const uint8_t* bytes = data + at;
        at += n < left() ? n : left();
        return bytes;
    }

    // Characters up to a NUL (taken) or the end of the input, at most
    // width - 1 of them, then a terminator; the rest of the field is left
    // as it was. Gives the characters written.
    size_t text(char* field, size_t width) {
        size_t n = 0;
        while (at < size && data[at] != 0 && n + 1 < width) field[n++] = static_cast<char>(data[at++]);
        if (at < size && data[at] == 0) ++at;
        field[n] = '\0';
        return n;
    }

    // Like text, but a field filled to its last byte keeps no terminator:
    // what a damaged file or a full edit control may hand over.
    size_t field(char* field, size_t width) {
        size_t n = 0;
        while (at < size && data[at] != 0 && n < width) field[n++] = static_cast<char>(data[at++]);
        if (at < size && data[at] == 0) ++at;
        if (n < width) field[n] = '\0';
        return n;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};
