// A title as the readers of files find it, in UTF-16: white space collapsed,
// no control characters, cut at a whole character when it is longer than
// anything the menu can show.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t TITLE_UNITS = 512;

struct TitleText {
    char16_t text[TITLE_UNITS] = {};  // terminated
    size_t length = 0;

    void clear() {
        length = 0;
        text[0] = 0;
        spacePending = false;
        full = false;
    }

    // One character as decoded. White space and control characters become a
    // single space between words; an unpaired surrogate or a value past the
    // last is the replacement character.
    void put(uint32_t c) {
        if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            spacePending = length > 0;
            return;
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        const size_t units = (c >= 0x10000 ? 2 : 1) + (spacePending ? 1 : 0);
        if (length + units > TITLE_UNITS - 1) {
            full = true;
            return;
        }
        if (spacePending) text[length++] = u' ';
        spacePending = false;
        if (c >= 0x10000) {
            c -= 0x10000;
            text[length++] = static_cast<char16_t>(0xD800 + (c >> 10));
            text[length++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            text[length++] = static_cast<char16_t>(c);
        }
        text[length] = 0;
    }

    // UTF-16 text, pairs joined; at most TITLE_UNITS units of it are looked at.
    void put(const char16_t* s) {
        for (size_t i = 0; s != nullptr && i < TITLE_UNITS && s[i] != 0; ++i) {
            uint32_t c = s[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < TITLE_UNITS && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            put(c);
        }
    }

    bool isFull() const { return full; }

private:
    bool spacePending = false;
    bool full = false;
};

// Windows-1252 as browsers decode it (0x81, 0x8D, 0x8F, 0x90 and 0x9D are C1 controls).
inline uint32_t fromWindows1252(uint8_t b) {
    static constexpr uint16_t HIGH[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return b >= 0x80 && b <= 0x9F ? HIGH[b - 0x80] : b;
}
