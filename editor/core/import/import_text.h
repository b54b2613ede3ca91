// Text into the document's fixed fields, as the import and New Disc from
// Folder put it there.
#pragma once

#include <cstddef>
#include <cstring>

namespace import_text {

// The library's scan: a loop of our own would trace two compares a byte under the fuzzer.
inline size_t boundedLength(const char* text, size_t width) { return strnlen(text, width); }

// As an edit control limited to the field hands typed text back: the first
// W - 1 characters and a terminator; the rest of the field stays clear.
template <size_t W>
void putCut(char (&field)[W], const char* text, size_t length) {
    if (length > W - 1) length = W - 1;
    std::memset(field, 0, W);
    std::memcpy(field, text, length);
}

}  // namespace import_text
