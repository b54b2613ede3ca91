// The disc check: what the finished disc will not open, found before it is
// burned. Every item is followed as the player on the disc follows it (the
// shared location rule, the player in the menu directory on drive D:), every
// icon and every name on the way is looked at, and the CD root is weighed.
// No window or file code: the glue hands in a DiscProbe for the author's disk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "disc_names.h"
#include "item_location.h"
#include "menu_document.h"
#include "path_rules.h"

enum class PathKind : uint8_t { Missing, File, Folder };

// A walk of a folder and all below it. It follows no link or junction and
// enters no folder twice, so it ends and counts each file once.
struct TreeWeight {
    uint64_t bytes;
    uint32_t links;  // folders not entered: links, junctions, or one met again
    char firstLink[PATH_WIDTH];  // full path of the first, as the walk met it
    // Names that Windows takes for another of their folder (see findCaseTwins).
    uint32_t caseTwins;
    char firstTwin[PATH_WIDTH];  // full path of the first
    char twinName[PATH_WIDTH];   // the name in the same folder it is taken for
};

// Windows compares names without case, a Joliet disc's too, which holds
// them in UTF-16 whatever the author's code page: the letters of the code
// pages (Latin, Greek, Cyrillic, full width) are one in either case.
// Like Windows, one unit for one, so "ß" stays itself.
uint16_t upperCaseUnit(uint16_t unit);

// One name of a folder, in UTF-16 as the file system lists it.
struct FolderName {
    const uint16_t* text;
    uint32_t length;
};

// The names of one folder that differ from another of them only in case:
// two files (or folders) on a disk that tells case apart, one on the disc.
// Counts each beyond the first of its kind; first and twin are the
// positions of one such pair. order (count entries) is the caller's scratch.
uint32_t findCaseTwins(const FolderName* names, uint32_t count, uint32_t* order, uint32_t& first, uint32_t& twin);

// What the check asks of the author's disk, always by full path (C:\CD\...).
class DiscProbe {
public:
    virtual PathKind kind(const char* path) const = 0;
    virtual void weighTree(const char* folder, TreeWeight& weight) const = 0;
    // Only Windows can tell: LoadCursorFromFileA gives an icon for it.
    virtual bool loadsAsIcon(const char* path) const = 0;
    // The files and folders in the folder (not below it) whose names
    // isBuildFileName takes, and the first of them by name; 0 for a probe of no disk.
    virtual uint32_t buildFiles(const char* folder, char (&first)[PATH_WIDTH]) const {
        (void)folder;
        first[0] = '\0';
        return 0;
    }
    // The ANSI code page the project's names are stored in (GetACP); 0 for
    // a probe of no computer.
    virtual uint32_t codePage() const { return 0; }

protected:
    ~DiscProbe() = default;
};

// 360,000 sectors of 2048 bytes: what a 700 MB CD holds.
constexpr uint64_t CD_BYTES = 360000ull * 2048;

// Any drive letter will do: the disc's is not known, its length is.
constexpr char DISC_DRIVE[] = "D:";

constexpr uint32_t NO_POSITION = UINT32_MAX;

// The names a build gives its own files beside the outputs: ~MB and five
// hex digits, its journals and its hold. Any case, as Windows compares names.
bool isBuildFileName(const char* name);

enum class DiscProblem : uint8_t {
    TargetMissing,         // nothing where the player looks
    LocationEmpty,
    LocationDrive,         // C:\... : the player puts its own directory before it
    LocationForwardSlash,  // the player takes it as part of a name
    LocationAboveRoot,     // ..\ climbs above the disc's root
    LocationTooLong,       // the path the player hands to the shell is longer than SHELL_PATH_MAX
    DeviceName,            // NUL, COM1, CON.TXT ...: Windows opens a device, never a file
    IconMissing,           // not a file
    IconNotAnIcon,
    NameTooLong,           // the disc image cuts a name on the way
    NameCharacter,         // ... replaces a character of it
    PathTooLong,           // ... leaves the path out
    LinkNotFollowed,       // a folder link in the CD root: not weighed, nor put on the disc as a folder
    DiscTooLarge,
    UnfinishedBuild,       // files of a build that did not finish, or named like them
    CodePage,              // bytes outside printable ASCII: another code page reads another name
    SameFile,              // names the file of an earlier item, spelled in another case
    CaseTwins,             // names in one folder of the CD root that differ only in case
};

enum class DiscSubject : uint8_t { Item, GroupIcon, MainIcon, MenuDirectory, CdRoot };

// The CD root's folder, then the rest of the disc path.
constexpr size_t RESOLVED_PATH_WIDTH = PATH_WIDTH + LAUNCH_BUFFER;

struct DiscFinding {
    DiscSubject subject;
    DiscProblem problem;
    uint32_t group;  // list position counted from 0; NO_POSITION for subjects without one
    uint32_t item;   // position within the group
    char groupName[NAME_WIDTH];
    char itemName[NAME_WIDTH];
    char location[PATH_WIDTH];  // as stored: item location, icon path, menu directory or CD root
    // Where the file the disc needs lies on the author's disk: the player's
    // full path with the disc's root put back to the CD root.
    char resolvedPath[RESOLVED_PATH_WIDTH];
    uint32_t nameStart;  // the name problems and DeviceName: the name at fault within resolvedPath
    uint32_t nameLength;
    // DiscTooLarge: bytes; LocationTooLong: characters of the player's path;
    // NameTooLong: characters of the name; NameCharacter: the character;
    // LinkNotFollowed: the links found (resolvedPath names the first);
    // UnfinishedBuild: files; CodePage: the code page of the author's computer;
    // SameFile: the earlier item, its group times 2^32 plus its position;
    // CaseTwins: the names (resolvedPath the first, location the name it is taken for).
    uint64_t figure;
};

// Each item, group icon, the main icon and the menu directory give at most
// one finding each (CodePage and SameFile only when they have no other), the CD root three (its links, its
// names that differ only in case, its size); the menu directory and the CD root one more each for the files of
// an unfinished build.
constexpr uint32_t MAX_DISC_FINDINGS = MAX_ITEMS + MAX_GROUPS + 5 + 2;

struct DiscCheck {
    uint64_t cdRootBytes;
    uint32_t count;
    uint32_t unlisted;  // findings past the list's room: only for a document beyond the limits
    DiscFinding findings[MAX_DISC_FINDINGS];
};

// About 1.3 MB: obtain it as the document's buffers are obtained, never on
// the stack. Findings come in the order the author reads the menu: menu
// directory, each group's icon and items, main icon, CD root.
// False, with nothing checked, while the setup has not passed its check.
bool checkDisc(const MenuDocument& doc, const PathCheckResults& results, const DiscProbe& probe, DiscCheck& check);

constexpr size_t DISC_LINE_WIDTH = 1536;

// One line for a finding: who, what is wrong, where. No line end.
void describeFinding(const DiscFinding& finding, char (&line)[DISC_LINE_WIDTH]);

// The number of findings and the CD root's size in MB and bytes.
void describeDiscCheck(const DiscCheck& check, char (&line)[DISC_LINE_WIDTH]);
