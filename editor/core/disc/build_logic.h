// What the menu build writes, apart from any file call: AUTORUN.INF, the
// player's subsystem version, the icon copies. MENU.DAT is the project's
// data file (writeMenuBlocks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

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

// Replacing the outputs

// Each output is written under a temporary name in its target's folder and
// renamed over the target only once every output is written, so that a build
// that fails or is cut short leaves no output half written and no player
// beside data of another build.
constexpr char TEMPORARY_PREFIX[] = "~MB";
// The prefix and five hex digits: no longer than the shortest output name, so
// a folder that takes an output takes its temporary file too.
constexpr size_t TEMPORARY_NAME_WIDTH = 9;
static_assert(TEMPORARY_NAME_WIDTH - 1 <= sizeof PLAYER_FILE - 1 && sizeof PLAYER_FILE == sizeof MENU_DATA_FILE);

// Names for numbers 0 to 0xFFFFF differ; beyond, they repeat.
void temporaryName(uint32_t number, char (&name)[TEMPORARY_NAME_WIDTH]);

// The longest output name is AUTORUN.INF.
constexpr size_t OUTPUT_PATH_WIDTH = PATH_WIDTH + 1 + sizeof AUTORUN_FILE - 1;
static_assert(ICON_NAME_WIDTH <= sizeof AUTORUN_FILE);

// A folder as Setup stores it (only a drive root ends in a backslash), then
// the name. False for an empty folder or one without terminator in a path's width.
bool outputPath(const char* folder, const char* name, char (&path)[OUTPUT_PATH_WIDTH]);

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

// Why a build stopped with nothing replaced, beyond a file that could not be written.
enum class BuildRefusal : uint8_t {
    None,
    InUse,          // another program holds the file
    PlayerRunning,  // MENU.EXE is in use: the menu runs from the menu directory
    EarlierBuild,   // what an interrupted build left could not be put in order
    AnotherBuild,   // another build of this menu directory is running
    NameTaken,      // a journal's or the hold's name is taken by a folder or a file of other bytes
    ForeignJournal, // a whole journal that names files outside this build's folders
    JournalDamaged, // an interrupted build's journal does not read whole: its files are sorted out by hand
};
constexpr char MESSAGE_BUILD_IN_USE[] =
    "Another program is using this file. Close that program, then build again; nothing was replaced.";
constexpr char MESSAGE_BUILD_PLAYER_RUNNING[] =
    "The menu is running from the menu directory. Close the menu, then build again; nothing was replaced.";
constexpr char MESSAGE_BUILD_EARLIER[] =
    "An earlier build was interrupted, and its files could not be put in order. Close any program that "
    "uses the menu's files, then build again.";
constexpr char MESSAGE_BUILD_RUNNING[] =
    "Another build of this menu is running, in the editor or in CDMENU. Wait until it has finished, then "
    "build again; nothing was replaced.";
constexpr char MESSAGE_BUILD_NAME_TAKEN[] =
    "This name is kept for the build's own files (its journal, or its hold on the menu directory), but what "
    "lies there is no file of a build: a folder, or a file of other bytes. Rename it or move it out of the "
    "menu directory, then build again; nothing was replaced.";
constexpr char MESSAGE_BUILD_FOREIGN_JOURNAL[] =
    "This build journal names files outside this menu's directory and CD root: it was not written for this "
    "menu (a CD tree copied from elsewhere can carry one) and was left as it is, with every file it names. "
    "Move it out of the menu directory, then build again; nothing was replaced.";
constexpr char MESSAGE_BUILD_JOURNAL_DAMAGED[] =
    "The journal of an interrupted build is damaged, so no build can tell which of the files it left are old "
    "and which are new. Nothing was replaced. Keep what you need of the build's files (~MB and a number) in "
    "the menu directory and the CD root, remove them and the journal by hand, then build again.";
// The longest of them.
constexpr size_t longest(std::initializer_list<size_t> sizes) {
    size_t most = 0;
    for (size_t size : sizes) most = size > most ? size : most;
    return most;
}
constexpr size_t BUILD_REASON_WIDTH =
    longest({sizeof MESSAGE_BUILD_NAME_TAKEN, sizeof MESSAGE_BUILD_FOREIGN_JOURNAL, sizeof MESSAGE_BUILD_JOURNAL_DAMAGED});
static_assert(sizeof MESSAGE_BUILD_IN_USE <= BUILD_REASON_WIDTH && sizeof MESSAGE_BUILD_PLAYER_RUNNING <= BUILD_REASON_WIDTH &&
              sizeof MESSAGE_BUILD_EARLIER <= BUILD_REASON_WIDTH && sizeof MESSAGE_BUILD_RUNNING <= BUILD_REASON_WIDTH &&
              sizeof MESSAGE_BUILD_FOREIGN_JOURNAL <= BUILD_REASON_WIDTH &&
              sizeof MESSAGE_BUILD_JOURNAL_DAMAGED <= BUILD_REASON_WIDTH);

// Null for None.
const char* buildRefusalText(BuildRefusal reason);

constexpr size_t BUILD_FAILED_WIDTH = sizeof MESSAGE_BUILD_FAILED + 2 + OUTPUT_PATH_WIDTH + 2 + BUILD_REASON_WIDTH;

// The build error, then the output that could not be written on a line of its
// own; the message alone without one (null or empty). A reason follows in a
// paragraph of its own.
void buildFailedText(const char* outputPath, char (&text)[BUILD_FAILED_WIDTH], BuildRefusal reason = BuildRefusal::None);
constexpr char MESSAGE_BUILD_DONE[] = "You've just successfully created the best menu ever. Man, you're GOOD!";
constexpr char CAPTION_BUILD_DONE[] = "Warning, subliminal message";
