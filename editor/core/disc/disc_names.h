// Whether the disc image keeps a name as it is: the rules of
// tools/disc-names.txt, which tools/make-iso.sh applies too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bounded_text.h"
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

// How many of the first `menuNames` names of the menu directory (below the
// CD root, as path is) a path starts with: the menu directory's names have a
// finding of their own, so the path's check skips them.
size_t sharedLeadingNames(const char* path, size_t length, const char* menu, size_t menuLength, size_t menuNames);

// What the disc does to a name, as the check's findings and a refused drop
// both say it: figure is the name's length for TooLong, the character's code
// for Character. Nothing for the other problems.
void describeDiscName(BoundedText& text, DiscNameProblem problem, const char* name, size_t nameLength,
                      uint64_t figure);
