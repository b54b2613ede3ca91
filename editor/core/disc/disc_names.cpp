/*
 * Checks a disc path name by name against the disc image's limits and words what it finds.
 * sharedLeadingNames tells checkDiscPath how many leading names the menu directory's own finding
 * already covers, and describeDiscName turns a TooLong or Character result into a finding's text.
 */
#include "disc_names.h"

#include <cstring>

namespace {

// A NUL never counts, and the search length leaves out the set's own terminator.
bool replacedOnDisc(char c) {
    return c != '\0' && std::memchr(DISC_REPLACED_CHARACTERS, c, sizeof DISC_REPLACED_CHARACTERS - 1) != nullptr;
}

}  // namespace

DiscNameCheck checkDiscPath(const char* path, size_t length, size_t skippedNames) {
    DiscNameCheck check{DiscNameProblem::None, 0, 0, '\0'};
    if (length == 0) return check;  // the disc's root has no name
    size_t names = 0;
    size_t weight = 0;
    size_t start = 0;
    // i runs up to length itself so that the last name, which no backslash ends, is handled too.
    // Skipped names are not checked but still add to the weight, only the first problem is kept,
    // and the weight is judged only at the end. Example: "MENU\A.EXE" weighs (1 + 8) + (1 + 10) =
    // 20.
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && path[i] != '\\') continue;
        const size_t nameLength = i - start;
        weight += 1 + 2 * nameLength;
        if (names++ >= skippedNames && check.problem == DiscNameProblem::None) {
            if (nameLength > DISC_NAME_MAX) {
                check = {DiscNameProblem::TooLong, start, nameLength, '\0'};
            } else {
                for (size_t k = start; k < i; ++k) {
                    if (!replacedOnDisc(path[k])) continue;
                    check = {DiscNameProblem::Character, start, nameLength, path[k]};
                    break;
                }
            }
        }
        if (i == length && check.problem == DiscNameProblem::None && weight > DISC_PATH_WEIGHT_MAX)
            check = {DiscNameProblem::PathTooLong, start, nameLength, '\0'};
        start = i + 1;
    }
    return check;
}

size_t sharedLeadingNames(const char* path, size_t length, const char* menu, size_t menuLength, size_t menuNames) {
    size_t shared = 0;
    size_t at = 0;
    while (shared < menuNames && at <= menuLength) {
        size_t end = at;
        while (end < menuLength && menu[end] != '\\') ++end;
        const size_t nameLength = end - at;
        // Names compare byte for byte at the same offset, and the path's name must end at the same
        // place: a menu of "MENU" shares no name with "MENUX\A".
        if (at + nameLength > length || std::memcmp(path + at, menu + at, nameLength) != 0) break;
        if (at + nameLength < length && path[at + nameLength] != '\\') break;
        ++shared;
        at = end + 1;
    }
    return shared;
}

void describeDiscName(BoundedText& text, DiscNameProblem problem, const char* name, size_t nameLength,
                      uint64_t figure) {
    if (problem == DiscNameProblem::TooLong) {
        text.put("the disc cuts the name ");
        text.quoted(name, nameLength);
        text.put(" (");
        text.number(figure);
        text.put(" characters, at most ");
        text.number(DISC_NAME_MAX);
        text.put(")");
    } else if (problem == DiscNameProblem::Character) {
        text.put("the disc changes the name ");
        text.quoted(name, nameLength);
        // Control characters are given by their code, not written into the line.
        if (figure >= 0x20) {
            const char character = static_cast<char>(figure);
            text.put(" (it holds ");
            text.put(&character, 1);
            text.put(")");
        } else {
            text.put(" (it holds character ");
            text.number(figure);
            text.put(")");
        }
    }
}
