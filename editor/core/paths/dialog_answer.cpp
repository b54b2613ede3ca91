/*
 * Converts a Unicode file dialog's answer, either one path or a folder followed by names, into the
 * code page part by part. The whole answer is refused, leaving out empty, when any part or a
 * list's closing NUL does not fit.
 */
#include "dialog_answer.h"

namespace {

constexpr size_t LONGEST_PATH_UNITS = 32768;

size_t lengthOf(const wchar_t* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

}  // namespace

// With several, 900 bytes give 300 units; one path always gets the fixed maximum.
size_t dialogAnswerUnits(size_t size, bool several) { return several ? size / 3 : LONGEST_PATH_UNITS; }

AnswerFit answerInCodePage(const wchar_t* answer, size_t units, bool several, ToCodePage convert, char* out,
                           size_t size, bool* foreign, size_t parts) {
    // A list ends with a second NUL after its last part's.
    const size_t reserve = several ? 1 : 0;
    size_t at = 0, written = 0, part = 0;
    bool fits = size > reserve;
    // at == 0 lets an answer that starts with a NUL still convert as one empty part.
    while (fits && at < units && (answer[at] != 0 || at == 0)) {
        const size_t length = lengthOf(answer + at, units - at);
        if (length == units - at) {  // no NUL within the answer
            fits = false;
            break;
        }
        bool lost = false;
        // reserve keeps a byte for the list's second NUL: with size 10 and several, parts may use
        // at most 9 bytes.
        const size_t room = size - reserve - written;
        const size_t bytes = convert(answer + at, length + 1, out + written, room, &lost);
        if (bytes == 0 || bytes > room) {
            fits = false;
            break;
        }
        // Only the first parts entries of foreign are written; later parts are still converted.
        if (part < parts) foreign[part++] = lost;
        written += bytes;
        at += length + 1;
        if (!several) break;
    }
    if (!fits) {
        if (size > 0) out[0] = '\0';
        return AnswerFit::TooLong;
    }
    if (several) out[written] = '\0';
    return AnswerFit::Fits;
}

size_t bytesBefore(const wchar_t* answer, size_t offset, ToCodePage convert) {
    bool lost = false;
    // A null out asks the converter only to count.
    return offset == 0 ? 0 : convert(answer, offset, nullptr, 0, &lost);
}
