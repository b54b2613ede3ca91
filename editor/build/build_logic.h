// What the menu build writes, apart from any file call: AUTORUN.INF, the
// player's subsystem version, the icon copies. MENU.DAT is the project's
// data file (writeMenuBlocks).
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu_document.h"
#include "project_logic.h"

constexpr char AUTORUN_FILE[] = "AUTORUN.INF";
constexpr char PLAYER_FILE[] = "MENU.EXE";
constexpr char MENU_DATA_FILE[] = "MENU.DAT";

inline bool buildNeedsSetup(const SetupRecord& setup) { return setup.cdroot[0] == '\0'; }

// AUTORUN.INF

constexpr char AUTORUN_HEAD[] = "[autorun]\r\nOPEN=";
constexpr uint32_t AUTORUN_HEAD_BYTES = sizeof AUTORUN_HEAD - 1;
static_assert(AUTORUN_HEAD_BYTES == 16);

// Head, path, "\MENU.EXE", "\r\nICON=", path, "\", "ICON00.ICO".
constexpr uint32_t AUTORUN_MAX_BYTES = AUTORUN_HEAD_BYTES + (PATH_WIDTH - 1) + 9 + 7 + (PATH_WIDTH - 1) + 1 + 10;

struct AutorunFile {
    char bytes[AUTORUN_MAX_BYTES];
    uint32_t size;  // no terminator, no line end after the last line
};

// relativeMenuPath: the menu directory below the CD root, without leading or
// trailing backslash, empty for the CD root itself. False for a length that
// no path has or a path holding a NUL within it.
bool autorunFile(const char* relativeMenuPath, uint32_t relativeMenuLength, bool withMainIcon, AutorunFile& file);

// MENU.EXE

// The two 16-bit fields sit 72 and 74 bytes after the PE signature.
constexpr uint32_t SUBSYSTEM_VERSION_OFFSET = 72;

// Writes 4.0 with OPTION_WIN4_EXE, 3.99 without. False, and nothing written,
// for an image too short or whose headers do not lead to the fields.
bool setSubsystemVersion(uint8_t* image, uint32_t imageBytes, bool windows4);

// Icon files

constexpr size_t ICON_NAME_WIDTH = 11;  // "ICONgg.ICO" and a terminator

// 0 is the main icon; group g, counted from 0, has number g + 1.
void iconFileName(uint32_t number, char (&name)[ICON_NAME_WIDTH]);

struct IconCopy {
    const char* source;  // points into the document
    char target[ICON_NAME_WIDTH];
    bool failed;  // set by the build when the copy could not be made
};

// The copies in the order the build makes them: groups first to last, then
// the main icon. Groups and a main icon without a path have none.
struct IconCopies {
    IconCopy copies[MAX_GROUPS + 1];
    uint32_t count;
};

// False when a path has no terminator within its buffer.
bool iconCopies(const MenuDocument& doc, IconCopies& copies);

// Messages

constexpr char MESSAGE_ICONS_NOT_COPIED[] =
    "The menu was built, but these icon files could not be copied into the menu directory. The menu shows "
    "no icon, or one from an earlier build, in their place:";
// The heading, then a line for each copy: the icon file, the file it should have come from.
constexpr size_t ICON_WARNING_WIDTH = sizeof MESSAGE_ICONS_NOT_COPIED + (MAX_GROUPS + 1) * (2 + ICON_NAME_WIDTH + 6 + PATH_WIDTH);

// False, with text empty, when no copy failed.
bool iconCopyWarning(const IconCopies& copies, char (&text)[ICON_WARNING_WIDTH]);

constexpr char MESSAGE_BUILD_NEEDS_SETUP[] =
    "You need to run Setup from the Edit Menu (Ctrl+Q) before you can try Build.";
constexpr char MESSAGE_BUILD_FAILED[] =
    "Something went wrong during 'build'. Check your setup options and try again.";
constexpr char MESSAGE_BUILD_DONE[] = "You've just successfully created the best menu ever. Man, you're GOOD!";
constexpr char CAPTION_BUILD_DONE[] = "Warning, subliminal message";
