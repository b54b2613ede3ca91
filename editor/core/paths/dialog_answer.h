// The answer of a Unicode file dialog put where the ANSI dialog would have
// put it: into the caller's buffer, in this computer's code page. Free of the
// window system, so that the sizes are tried under test.
#pragma once

#include <cstddef>

// Converts `length` units of `text` into the code page: into `out`, which
// has room for `room` bytes, or only counted when `out` is null. Returns the
// bytes, 0 when they do not fit; sets `lost` when a character has no form
// in the code page ('?' or a look-alike stands for it).
using ToCodePage = size_t (*)(const wchar_t* text, size_t length, char* out, size_t room, bool* lost);

// The units the Unicode dialog's buffer gets for an answer of `size` bytes.
// One path: more than the bytes, so that a path too long for them still
// comes back and can be named too long, instead of a dialog that closes
// without a word. Several: at most three bytes (UTF-8) per character.
size_t dialogAnswerUnits(size_t size, bool several);

enum class AnswerFit { Fits, TooLong };

// `answer` holds `units` units: one full path ended by a NUL; or, with
// `several`, the folder then each name, each ended by a NUL, the list by a
// second (one full path, when one file was chosen). Fits: `out` holds it
// in the code page, every part with its NUL, a list with its second NUL,
// in `size` bytes; foreign[k] (k < parts) says whether part k lost
// characters. TooLong: `out` is empty.
AnswerFit answerInCodePage(const wchar_t* answer, size_t units, bool several, ToCodePage convert, char* out,
                           size_t size, bool* foreign, size_t parts);

// The bytes in the code page before the unit at `offset` (for the dialog's
// offsets of the name and of the extension).
size_t bytesBefore(const wchar_t* answer, size_t offset, ToCodePage convert);
