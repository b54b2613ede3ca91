// The <title> of an HTML page, from the page's first bytes: its charset
// sniffed as browsers do (byte-order mark, then <meta> in the first 1,024
// bytes, else windows-1252), entities decoded, white space collapsed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "title_text.h"

// What the glue reads of a page: a title further in is not looked for.
constexpr size_t HTML_TITLE_BYTES = 64 * 1024;

// False when the bytes hold no whole, non-empty title, or name a charset
// this reader cannot decode (the caller keeps the file's name then).
// Looks at no more than `size` bytes, and at most HTML_TITLE_BYTES of them.
bool readHtmlTitle(const uint8_t* bytes, size_t size, TitleText& title);
