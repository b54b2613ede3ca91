// The one warning Build Menu shows after its success message: the icon files
// it could not copy, then what the disc check found. No window code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "build_logic.h"
#include "disc_check.h"

// A box taller than the screen hides its OK button: the rest is counted.
constexpr uint32_t WARNING_SHOWN_FINDINGS = 20;
// A finding names up to two paths; longer lines lose their middle.
constexpr size_t WARNING_LINE_MAX = 160;

constexpr char MESSAGE_DISC_FINDINGS[] = "The disc check found what will not work on the finished disc:";
constexpr char MESSAGE_DISC_NOT_CHECKED[] = "The disc was not checked: there was not enough memory for the check.";

constexpr size_t BUILD_WARNING_WIDTH = ICON_WARNING_WIDTH + 4 + sizeof MESSAGE_DISC_FINDINGS + 2 + DISC_LINE_WIDTH +
                                       WARNING_SHOWN_FINDINGS * (2 + WARNING_LINE_MAX) + 64;

// check null: the check could not be run. False, with text empty, when no
// icon copy failed and the check found nothing.
bool buildWarningText(const IconCopies& copies, const DiscCheck* check, char (&text)[BUILD_WARNING_WIDTH]);

// Cuts a line longer than width characters to width: its start (who and
// what) and its end (the file's name) stay, "..." stands between.
void shortenLine(char* line, size_t width);
