/*
 * Composes the warning shown after a build: failed icon copies, then the disc check's findings,
 * each line shortened, with a count of those not shown.
 */
#include "build_report.h"

#include <cstring>

#include "bounded_text.h"

void shortenLine(char* line, size_t width) {
    const size_t length = std::strlen(line);
    // Keeps the start and end around "..." so the line ends exactly width long; with width 11 and
    // length 20, head and tail are 4 each.
    if (length <= width || width < 5) return;
    const size_t head = (width - 3) / 2;
    const size_t tail = width - 3 - head;
    std::memcpy(line + head, "...", 3);
    std::memmove(line + head + 3, line + length - tail, tail + 1);
}

// Returns true when there is anything to warn about; a missing check counts as a finding.
bool buildWarningText(const IconCopies& copies, const DiscCheck* check, char (&text)[BUILD_WARNING_WIDTH]) {
    static char icons[ICON_WARNING_WIDTH];
    const bool iconsFailed = iconCopyWarning(copies, icons);
    const bool findings = check == nullptr || check->count > 0 || check->unlisted > 0;
    BoundedText out = BoundedText::in(text);
    if (iconsFailed) out.put(icons);
    if (!findings) return iconsFailed;
    if (iconsFailed) out.put("\r\n\r\n");
    if (check == nullptr) {
        out.put(MESSAGE_DISC_NOT_CHECKED);
        return true;
    }
    static char line[DISC_LINE_WIDTH];
    out.put(MESSAGE_DISC_FINDINGS);
    out.put("\r\n");
    describeDiscCheck(*check, line);
    out.put(line);
    const uint32_t shown = check->count < WARNING_SHOWN_FINDINGS ? check->count : WARNING_SHOWN_FINDINGS;
    for (uint32_t f = 0; f < shown; ++f) {
        describeFinding(check->findings[f], line);
        shortenLine(line, WARNING_LINE_MAX);
        out.put("\r\n");
        out.put(line);
    }
    // Unshown findings plus unlisted ones, summed in 64 bits.
    const uint64_t more = uint64_t{check->count} - shown + check->unlisted;
    if (more > 0) {
        out.put("\r\n... and ");
        out.number(more);
        out.put(" more");
    }
    return true;
}
