// Lines of text for the author, written into a fixed buffer: what does not
// fit is cut, and the buffer always holds a terminated string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct BoundedText {
    char* at;
    char* end;  // the terminator's place

    template <size_t W>
    static BoundedText in(char (&buffer)[W]) {
        buffer[0] = '\0';
        return BoundedText{buffer, buffer + W - 1};
    }

    void put(const char* text, size_t length) {
        if (length > static_cast<size_t>(end - at)) length = static_cast<size_t>(end - at);
        std::memcpy(at, text, length);
        at += length;
        *at = '\0';
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    // grouped: thousands set apart by commas, as sizes are read.
    void number(uint64_t value, bool grouped = false) {
        char digits[32];
        size_t n = 0;
        size_t inGroup = 0;
        do {
            if (grouped && inGroup == 3) {
                digits[n++] = ',';
                inGroup = 0;
            }
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
            ++inGroup;
        } while (value != 0);
        while (n > 0) put(&digits[--n], 1);
    }
    void quoted(const char* text, size_t length) {
        put("\"");
        put(text, length);
        put("\"");
    }
};
