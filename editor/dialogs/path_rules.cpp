#include "path_rules.h"

#include <cstring>

namespace {

// Fields may come from a file or an edit control; never read past their width.
size_t boundedLength(const char* text, size_t width) {
    size_t length = 0;
    while (length < width && text[length] != '\0') ++length;
    return length;
}

}  // namespace

void upperCaseAscii(char* buffer, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (buffer[i] >= 'a' && buffer[i] <= 'z') buffer[i] = static_cast<char>(buffer[i] - 0x20);
    }
}

SetupFieldProblem checkSetupField(const char (&field)[PATH_WIDTH]) {
    const size_t length = boundedLength(field, PATH_WIDTH);
    if (length >= PATH_WIDTH - 1) return SetupFieldProblem::TooLong;
    if (length == 0) return SetupFieldProblem::Empty;
    return SetupFieldProblem::None;
}
