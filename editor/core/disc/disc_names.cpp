#include "disc_names.h"

#include <cstring>

namespace {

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
