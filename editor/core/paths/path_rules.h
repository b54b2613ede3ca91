// The Setup dialog's path rules and the location rule of the Edit Item
// dialog's Browse, free of the window system so that they run under test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu_document.h"

// ASCII letters only: the stored paths must compare equal byte for byte with
// what the file dialogs return, whatever the code page does above 0x7F.
void upperCaseAscii(char* buffer, size_t n);

// What the Setup dialog's OK finds wrong with a path text before the check.
enum class SetupFieldProblem { None, TooLong, Empty };

// A text the edit control filled to the brim (259 characters) may have been
// cut, so it counts as too long; a field without terminator too.
SetupFieldProblem checkSetupField(const char (&field)[PATH_WIDTH]);

inline constexpr char MESSAGE_PATH_TOO_LONG[] =
    "One of your directory paths is too long. Try keeping it below 256 characters.";
inline constexpr char MESSAGE_CDROOT_EMPTY[] =
    "You didn't enter a path for the CD root. This is the directory where the files are you want to "
    "make a menu for.";
inline constexpr char MESSAGE_MENUDIR_EMPTY[] =
    "You didn't enter a path for your menu. This is the directory where your menu should be built.";
inline constexpr char MESSAGE_SETUP_CHANGE_WARNING[] =
    "WARNING: Changing paths in the Setup of Tessaloom (tm) once you started a menu, might render all "
    "previously browsed documents/items non-working. You'll have to either browse to them again to get "
    "the right path, or know EXACTLY what you are doing.";
inline constexpr char TITLE_BROWSE_CDROOT[] = "Select the root directory of your new CD";
inline constexpr char TITLE_BROWSE_MENUDIR[] = "Select in which directory you want your QUILLFERN menu";

// The two paths as the last successful check left them; stored in no file.
// relativeMenuPath is the part of menudir below the CD root, held as a
// position within menudir.
struct PathCheckResults {
    uint32_t rootLength;
    uint32_t relativeMenuStart;
    uint32_t relativeMenuLength;
    uint32_t menuDepth;  // components of relativeMenuPath; 0 when it is empty
};

// Empty when the menu directory is the CD root, and when stale results
// point beyond the text in menudir.
const char* relativeMenuPath(const SetupRecord& setup, const PathCheckResults& results);

enum class PathCheckResult : int {
    Accepted = 0,
    CdRootMalformed = 1,
    CdRootMissing = 2,
    MenuDirMalformed = 3,
    MenuDirMissing = 4,
    MenuDirOutsideCdRoot = 5,
};

inline constexpr char MESSAGE_CDROOT_MALFORMED[] =
    "The path you specified as your CD root has errors. Enter only fully qualified, existing paths, "
    "including driveletter. Use the browse button if you don't know what's wrong.";
inline constexpr char MESSAGE_CDROOT_MISSING[] =
    "The path you specified as your CD root doesn't exist. Check your spelling, or use the browse button.";
inline constexpr char MESSAGE_MENUDIR_MALFORMED[] =
    "The path you specified as Menu directory has errors. Enter only fully qualified, existing paths "
    "including driveletter. Use the browse button if you don't know what's wrong.";
inline constexpr char MESSAGE_MENUDIR_MISSING[] =
    "The path you specified as Menu directory doesn't exist. Check your spelling, or use the browse button.";
inline constexpr char MESSAGE_MENUDIR_OUTSIDE_CDROOT[] =
    "The path to your menu must be a subdirectory of the CD base directory, or the same as the CD base "
    "directory.";

// Null for Accepted.
const char* pathCheckMessage(PathCheckResult result);

// A non-owning reference to the glue's "does this folder exist" test, a
// callable object such as a lambda (on Windows: can the folder be made the
// current directory). A temporary passed straight to the check lives long
// enough.
class FolderExists {
public:
    template <class Test>
    FolderExists(const Test& test)
        : object(&test),
          call([](const void* o, const char* path) -> bool { return (*static_cast<const Test*>(o))(path); }) {}
    bool operator()(const char* path) const { return call(object, path); }

private:
    const void* object;
    bool (*call)(const void*, const char*);
};

// Checks cdroot and menudir in this order: form of the CD root, its
// existence, form of the menu directory, its existence, and that the menu
// directory is the CD root or lies below it. The folders are asked for in
// their normal form. Both fields are upper-cased whatever the outcome; on
// Accepted they are stored in normal form (no trailing backslash except on a
// drive root) and results are set, otherwise results are left alone.
// Besides drive, colon and backslash, a path must not hold an empty
// component, a component ending in a dot or a space, or a forward slash:
// Windows finds a folder for such a text, but the location rule counts and
// compares the components as written.
// The glue remembers the current directory around the tests and, on
// Accepted, makes the CD root current.
PathCheckResult checkSetupPaths(SetupRecord& setup, PathCheckResults& results, FolderExists folderExists);

// After the check found the menu directory missing: whether it lies below
// the CD root (both in normal form, so no ".." climbs out), where Setup may
// offer to make it. belowStart: where its part below the CD root begins.
bool menuDirBelowCdRoot(const SetupRecord& setup, size_t& belowStart);

// The question names the folder between these two.
inline constexpr char MESSAGE_MAKE_MENUDIR[] = "The menu directory ";
inline constexpr char MESSAGE_MAKE_MENUDIR_END[] = " doesn't exist yet. Do you want to create it?";

// Whether Browse may turn files into locations: Setup has been done and the
// results describe the paths now in the record. Checks more than an empty
// CD root, since a Setup dialog closed after a failed OK leaves rejected
// texts in the record beside the results of an older check.
bool pathsAreChecked(const SetupRecord& setup, const PathCheckResults& results);

enum class ItemLocationResult {
    BelowCdRoot,    // relative to the menu directory
    OutsideCdRoot,  // the path without its drive: warn before using it
    TooLong,        // more than an item's location holds; cut, it would name another file
    SetupNeeded,    // pathsAreChecked is false
};

// The location the player opens chosenPath by (its full path of at most 259
// characters, as a file dialog returns it). location holds the text for
// BelowCdRoot and OutsideCdRoot and is empty otherwise.
ItemLocationResult makeItemLocation(const char* chosenPath, const SetupRecord& setup,
                                    const PathCheckResults& results, char (&location)[LOCATION_WIDTH]);

inline constexpr char MESSAGE_RUN_SETUP_FIRST[] =
    "You need to run Setup from the Edit Menu (Ctrl+Q) for 'browse' to work.";
inline constexpr char MESSAGE_FILE_OUTSIDE_CDROOT[] =
    "You cannot have a file below the root of the CD. I'll give you the full path of the file, but keep "
    "in mind that this complete path MUST exist on your CD in order for this item to work.";
inline constexpr char MESSAGE_LOCATION_TOO_LONG[] =
    "The location of this file would be longer than 255 characters, so it cannot be stored. Move the "
    "file, or the menu directory, to a shorter path.";
