// What every title a reader gives must be, whatever the file held.
#pragma once

#include "title_text.h"

inline void checkTitle(bool found, const TitleText& title) {
    if (found != (title.length > 0)) __builtin_trap();
    if (title.length > TITLE_UNITS - 1 || title.text[title.length] != 0) __builtin_trap();
    for (size_t i = 0; i < title.length; ++i) {
        const char16_t c = title.text[i];
        // No control character, one space between words, none at either end.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) __builtin_trap();
        if (c == u' ' && (i == 0 || i + 1 == title.length || title.text[i + 1] == u' ')) __builtin_trap();
        // Surrogates only in pairs.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= title.length || title.text[i + 1] < 0xDC00 || title.text[i + 1] > 0xDFFF) __builtin_trap();
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            __builtin_trap();
        }
    }
}
