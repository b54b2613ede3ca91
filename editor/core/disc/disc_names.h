// Whether the disc image keeps a name as it is: the rules of
// tools/disc-names.txt, which tools/make-iso.sh applies too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "disc_name_rules.h"

enum class DiscNameProblem : uint8_t {
    None,
    TooLong,      // the disc cuts the name
    Character,    // the disc replaces one of its characters
    PathTooLong,  // the disc leaves the path out, with all below it
};

struct DiscNameCheck {
    DiscNameProblem problem;
    size_t nameStart;   // the name at fault within the path;
    size_t nameLength;  // for PathTooLong the last name
    char character;     // for Character: the first one replaced
};

// path: names from the disc's root down, one backslash between them, none
// before the first; one character per byte, as the ANSI code page has them.
// The names of the first `skippedNames` are taken as checked already.
DiscNameCheck checkDiscPath(const char* path, size_t length, size_t skippedNames = 0);
