// Text into the document's fixed fields, as the import and New Disc from
// Folder put it there.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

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

// Zeroed scratch space, given back with std::free. Not new (std::nothrow):
// linked statically, the library's operator brings its exception handling,
// demangler and printf into every program, 170 KB for nothing.
template <class T>
T* zeroedArray(size_t count) {
    static_assert(std::is_trivial_v<T>);
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

}  // namespace import_text
