// Files and folders taken into the menu at once: dropped from the file
// manager or chosen through Add Files. Which records they become, and what
// is left out and why. No window or file code: the glue hands in the paths
// and, for a folder, the names in it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "disc_names.h"
#include "file_title.h"
#include "menu_document.h"
#include "path_rules.h"

// A full path as the shell hands it, in the ANSI code page.
struct ImportPath {
    char path[PATH_WIDTH];
    bool folder;
    bool cut;  // the shell's path was longer than path holds: only its start is here
    // The shell's path holds characters this computer's code page has not;
    // path has '?' or a look-alike for them and names no such file.
    bool foreign;
};

// A name found in a dropped folder (not below it).
struct ImportName {
    char name[PATH_WIDTH];
    bool folder;
    bool foreign;  // as ImportPath's
    bool link;     // a link or other reparse point: a folder behind it is not walked
};

enum class ImportRefusal : uint8_t {
    NoGroupSelected,
    SetupNeeded,      // no checked CD root: Browse could not place the file either
    OutsideCdRoot,    // Browse would warn and keep a path from the drive's root
    PathTooLong,      // the path does not fit 259 characters
    LocationTooLong,  // Browse refuses it too
    DiscName,         // the disc would change a name on the way (see discName)
    GroupFull,
    MenuFull,
    GroupLimit,
    Folder,     // a folder dropped on the item list
    Subfolder,  // a folder inside a folder dropped on the group list
    NotAFolder, // a file dropped on the group list
    NotInCodePage,  // see ImportPath::foreign
    SameName,       // another name in its folder differs from it only in case
    Link,           // a folder link, not followed
    Unreadable,     // a folder whose names could not be listed
    AlreadyInGroup, // an item of the group has its location, case aside: Windows opens one file for both
};

struct LeftOut {
    ImportRefusal why;
    DiscNameProblem discName;  // for DiscName
    char character;            // for DiscName's Character: the first one the disc replaces
    uint16_t nameStart;        // for DiscName: the name at fault within path
    uint16_t nameLength;
    char itemName[NAME_WIDTH];  // for AlreadyInGroup: the item that has the location
    char path[PATH_WIDTH];
};

constexpr uint32_t LEFT_OUT_LISTED = 20;

struct ImportReport {
    uint32_t groupsTaken;
    uint32_t itemsTaken;
    uint32_t leftOut;
    LeftOut listed[LEFT_OUT_LISTED];  // the first that were left out, in the order met
};

void beginImport(ImportReport& report);

// One path left out, listed as the import lists its own.
void noteLeftOut(ImportReport& report, const char* path, ImportRefusal why);

// The order a folder's names are taken in: letters compared without case, as
// the file manager lists names; then byte for byte.
bool importNameBefore(const ImportName& a, const ImportName& b);
// Whether two names are one to Windows, which compares them without case.
bool sameNameButCase(const char* a, const char* b);

// Where the next record goes: below this group and this item, NO_SELECTION
// for the top. Each record taken becomes the place, so that what follows
// lands below it and the lists can select the last one.
struct ImportPlace {
    int group;
    int item;
};

// Files dropped on the item list, or chosen through Add Files: items of the
// place's group below its item, in the order given. An item's name is the
// title the file gives (through `titles`, when there are any), else the
// file's name without its extension, cut to the field as the dialogs cut
// typed text. A title that another file of the import or an item of the group
// has too (letters without case), or that the code page cannot hold, gives
// way to the file's name. The item's info text is the file's line about
// itself, or its title when that was cut, when it fits; else empty. Its
// location is what Browse gives for the file. A file whose location the group
// holds already (in any case, or given twice) is left out.
void importFiles(MenuDocument& doc, const PathCheckResults& results, ImportPlace& place, const ImportPath* files,
                 size_t count, ImportReport& report, FileTitles* titles = nullptr);

// One path dropped on the group list. A folder becomes a group named after
// it, below the place's group, with its files as items sorted by name (the
// entries are sorted in place); its folders are left out. A folder outside
// the CD root, or one whose own name the disc would change, is left out
// whole; an empty folder is an empty group. Its items are named as
// importFiles names them.
void importFolder(MenuDocument& doc, const PathCheckResults& results, ImportPlace& place, const ImportPath& folder,
                  ImportName* entries, size_t count, ImportReport& report, FileTitles* titles = nullptr);

// The answer of a file dialog that lets several files be chosen: the
// folder, then each name, every one ended by a NUL and the list by a second;
// or one full path alone. Puts at most `capacity` full paths into files and
// returns how many the answer holds. `size` bounds the reading.
size_t splitChosenFiles(const char* answer, size_t size, ImportPath* files, size_t capacity);

constexpr size_t IMPORT_MESSAGE_WIDTH = 8192;

// The one message after a drop that left something out: each one listed with
// why, then how many more.
void describeLeftOut(const ImportReport& report, char (&text)[IMPORT_MESSAGE_WIDTH]);

inline constexpr char MESSAGE_DROP_ON_A_LIST[] =
    "Drop files on the Items list, or a folder on the Groups list.";
inline constexpr char MESSAGE_TOO_MANY_FILES[] =
    "Too many files were chosen at once. Choose fewer files, or drop them on the Items list.";
