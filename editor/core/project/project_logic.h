// The project file and its companion data file, apart from any window or file
// call: names, the bytes and keys a save writes, the checks an open makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "menu_document.h"
#include "menu_reader.h"

// One WriteFile each; a write counts only when all `size` bytes went out.
struct ByteBlock {
    const void* bytes;
    uint32_t size;
};

// ---------------------------------------------------------------------------
// Names

// The project named first after the program name, terminated in place; null
// when the line names none.
char* commandLineFileName(char* commandLine);

// True when the line names a project that commandLineFileName cannot reach,
// because it ends beyond the part of the line searched: such a start is
// answered with a message, not silence.
bool commandLineNameOutOfReach(const char* commandLine);

// The name an open from the command line keeps, with the last three
// characters as its extension. False, and fileName left alone, for a name
// that does not fit or is too short to have anything before its extension.
bool commandLineProjectName(const char* name, char (&fileName)[PATH_WIDTH], uint16_t& extensionOffset);

// The companion data file: the project name up to its extension, then "DAT".
// The project name itself is never altered. False for an offset that leaves
// no name before the extension or lies beyond it, a result that does not fit,
// and a result naming the project file itself (its extension is DAT).
bool companionDataName(const char* fileName, uint16_t extensionOffset, char (&dataName)[PATH_WIDTH]);

// The extension offset of a name once the system has made it long and full:
// as given when the name did not change, else just past the last dot of its
// last part (its end when there is none), as a file dialog gives it.
uint16_t longNameExtensionOffset(const char* given, uint16_t givenOffset, const char* longName);

// File names on the target compare without regard to case (ASCII letters;
// the names compared are long and full, as the system gives them).
bool sameFileName(const char* a, const char* b);

// ---------------------------------------------------------------------------
// Saving

// The head is written raw; the INI writer later ends its unterminated line.
constexpr char PROJECT_HEAD[] = "[MAIN]\r\ndatfile=";
constexpr uint32_t PROJECT_HEAD_BYTES = sizeof PROJECT_HEAD - 1;
static_assert(PROJECT_HEAD_BYTES == 16);

struct ProjectHeadWrites {
    ByteBlock head;
    ByteBlock dataPath;  // no terminator, no line end
};

ProjectHeadWrites projectHeadWrites(const char* dataName);

constexpr char SECTION_MAIN[] = "MAIN";
constexpr char SECTION_ICONS[] = "ICONS";
constexpr char KEY_DATFILE[] = "datfile";
constexpr char KEY_CDROOT[] = "cdroot";
constexpr char KEY_APPICON[] = "appicon";
constexpr char KEY_MENUDIR[] = "menudir";
constexpr char KEY_OPTIONS[] = "options";

constexpr size_t GROUP_KEY_WIDTH = 6;  // "grp" and two digits

// groupNumber counts from 1, as the keys do.
void groupIconKey(uint32_t groupNumber, char (&key)[GROUP_KEY_WIDTH]);

struct IniWrite {
    const char* section;
    const char* key;
    const char* value;
};

// The keys a save writes after the data file, in the order they are written.
// Values point into the document, keys and the options value into this
// object, which is therefore neither copied nor moved.
struct ProjectKeys {
    IniWrite writes[4 + MAX_GROUPS];
    uint32_t count;
    char optionsValue[2];
    char groupKeys[MAX_GROUPS][GROUP_KEY_WIDTH];

    ProjectKeys() = default;
    ProjectKeys(const ProjectKeys&) = delete;
    ProjectKeys& operator=(const ProjectKeys&) = delete;
};

// False when a path of the setup has no terminator within its buffer; worked
// out before any file is created, so such a save changes nothing.
bool projectKeys(const MenuDocument& doc, ProjectKeys& keys);

// ---------------------------------------------------------------------------
// The data file

enum class MenuDataResult { Ok, TooManyGroups, TooManyItems, WriteFailed };

struct MenuDataWrites {
    ByteBlock groupBlock;
    ByteBlock marker;
    ByteBlock itemTable;
};

// Takes the title text (at most 47 characters; null keeps the title as it
// is), checks the sizes and, only when they pass, makes the item table's
// group count the menu's. The blocks are the document's bytes as they lie.
MenuDataResult prepareMenuData(MenuDocument& doc, const char* titleText, MenuDataWrites& writes);

// Sink: uint32_t write(const void* bytes, uint32_t size), giving the bytes
// written. Every block must be written whole, the item table too: a data file
// short of records would lose them without a word.
template <class Sink>
MenuDataResult writeMenuBlocks(MenuDocument& doc, const char* titleText, Sink& sink) {
    MenuDataWrites writes;
    const MenuDataResult prepared = prepareMenuData(doc, titleText, writes);
    if (prepared != MenuDataResult::Ok) return prepared;
    const ByteBlock blocks[] = {writes.groupBlock, writes.marker, writes.itemTable};
    for (const ByteBlock& block : blocks)
        if (sink.write(block.bytes, block.size) != block.size) return MenuDataResult::WriteFailed;
    return MenuDataResult::Ok;
}

// Both parts of the head must arrive: without the first the project file
// names no data file and cannot be opened again.
template <class Sink>
bool writeProjectHead(Sink& sink, const char* dataName) {
    const ProjectHeadWrites writes = projectHeadWrites(dataName);
    return sink.write(writes.head.bytes, writes.head.size) == writes.head.size &&
           sink.write(writes.dataPath.bytes, writes.dataPath.size) == writes.dataPath.size;
}

// ---------------------------------------------------------------------------
// Opening

// What the profile reader gives for a missing key.
constexpr char MISSING_VALUE[] = "*";

inline bool isMissingValue(const char* value) { return value[0] == '*'; }

// The profile reader cuts a value to its buffer and says only how many
// characters it copied. Read into this wider buffer, a value it may have cut
// is told apart from one that fills a path field.
constexpr size_t PROFILE_PATH_WIDTH = PATH_WIDTH + 2;

// A path value as the reader gave it (`copied` characters) into its field.
// False, with the field cleared, for a value too long for the field: a path
// cut short names another file.
bool takeProfilePath(const char (&value)[PROFILE_PATH_WIDTH], uint32_t copied, char (&field)[PATH_WIDTH]);

// The options key as the profile reader's integer; anything outside 0 to 7,
// negative numbers included, becomes a new document's value.
inline uint32_t optionsFromProfile(uint32_t value) { return value > 7 ? OPTION_AUTORUN : value; }

// File: uint32_t readAt(uint32_t offset, void* into, uint32_t bytes).
// The group count the icon keys are read for, before the blocks are.
template <class File>
bool readDataGroupCount(File& file, uint32_t& groupCount) {
    uint32_t count = 0;
    if (file.readAt(offsetof(MenuHeader, groupCount), &count, sizeof count) != sizeof count) return false;
    if (count > MAX_GROUPS) return false;
    groupCount = count;
    return true;
}

// After a successful read: counts and icon slots past the groups are cleared,
// as the record operations expect, and a text without its terminator gets one
// in its last byte, so that no text runs past its field.
void settleLoadedDocument(MenuDocument& doc);

namespace detail {
// The document's own buffers, cleared over the part a read fills, so that a
// file ending early reads as zeros there.
struct DocumentBlocks {
    MenuDocument& doc;
    uint8_t* groupBlock(uint32_t bytes) {
        if (bytes > GROUP_BLOCK_MAX) return nullptr;
        std::memset(doc.groupBlock, 0, bytes);
        return doc.groupBlock;
    }
    uint8_t* itemTable(uint32_t bytes) {
        if (bytes > ITEM_TABLE_MAX) return nullptr;
        std::memset(doc.itemTable, 0, bytes);
        return doc.itemTable;
    }
};
}  // namespace detail

// The data file into the document. False: not a data file the editor takes;
// the blocks may then be partly overwritten and the caller starts afresh.
template <class File>
bool readProjectData(File& file, MenuDocument& doc) {
    detail::DocumentBlocks blocks{doc};
    if (readMenuBlocks(file, EDITOR_READER, blocks) != ReadResult::Ok) return false;
    settleLoadedDocument(doc);
    return true;
}

// Profile: the profile reader's two calls on the project file,
//   uint32_t text(const char* section, const char* key, char* value, uint32_t size)
//     the value, or MISSING_VALUE for a missing key, cut to size - 1
//     characters and terminated; gives the characters copied;
//   uint32_t number(const char* section, const char* key, uint32_t missing)
//     the value as an integer.

// A file named by the project; false, with the field empty, for a missing
// key and for a value longer than a path, which would name another file cut.
template <class Profile>
bool readFileKey(Profile& profile, const char* section, const char* key, char (&field)[PATH_WIDTH]) {
    char value[PROFILE_PATH_WIDTH];
    const uint32_t copied = profile.text(section, key, value, sizeof value);
    if (takeProfilePath(value, copied, field) && !isMissingValue(field)) return true;
    std::memset(field, 0, PATH_WIDTH);
    return false;
}

// Which data file an open reads. A save writes the menu beside the project
// file, under the project's name, and records that name (datfile=). A
// project copied or moved keeps the name of the folder it came from, whose
// data file is another project's: the companion beside the opened project
// wins, and the recorded name is read only when there is no companion.
enum class DataFile {
    Companion,            // the recorded name is the companion
    CompanionOverStored,  // the recorded name is another file; the companion is read
    StoredElsewhere,      // no companion: the recorded file is read, a save writes the companion
    Missing,              // neither file is there: nothing is read
    StoredOnly,           // the project's name leaves no companion: the recorded file, as before
};

struct DataFileChoice {
    DataFile which;
    char read[PATH_WIDTH];       // the file to read (the companion when Missing)
    char companion[PATH_WIDTH];  // empty for StoredOnly
};

// project: the opened project's long, full name; stored: the recorded name in
// the same form where it names a file. isFile(const char*) says whether a
// file (not a folder) lies under a name.
template <class IsFile>
DataFileChoice chooseDataFile(const char* project, uint16_t extensionOffset, const char* stored, IsFile isFile) {
    DataFileChoice choice = {};
    auto take = [](char (&field)[PATH_WIDTH], const char* name) {
        const size_t length = strnlen(name, PATH_WIDTH - 1);
        std::memcpy(field, name, length);
        field[length] = '\0';
    };
    if (!companionDataName(project, extensionOffset, choice.companion)) {
        choice.which = DataFile::StoredOnly;
        take(choice.read, stored);
        return choice;
    }
    const bool storedIsCompanion = sameFileName(stored, choice.companion);
    if (isFile(choice.companion)) {
        choice.which = storedIsCompanion ? DataFile::Companion : DataFile::CompanionOverStored;
        take(choice.read, choice.companion);
    } else if (!storedIsCompanion && stored[0] != '\0' && isFile(stored)) {
        choice.which = DataFile::StoredElsewhere;
        take(choice.read, stored);
    } else {
        choice.which = DataFile::Missing;
        take(choice.read, choice.companion);
    }
    return choice;
}

constexpr size_t DATA_FILE_TEXT_WIDTH = 3 * PATH_WIDTH + 256;

// The one line that tells the author which data file was read, or that it is
// missing; empty when the file read is where the project names it.
void dataFileMessage(const DataFileChoice& choice, const char* stored, char (&text)[DATA_FILE_TEXT_WIDTH]);

// An icon that does not load is left out of the document; what the project
// named, and why it went, is kept for the disc check (dropped may be null).
template <class Icons>
void takeIcon(bool named, char (&slot)[PATH_WIDTH], DroppedIcon* dropped, Icons& icons) {
    if (named && icons.loadsAsIcon(slot)) return;
    if (named && dropped != nullptr) {
        dropped->why = icons.isFile(slot) ? IconDrop::NotAnIcon : IconDrop::Missing;
        std::memcpy(dropped->path, slot, PATH_WIDTH);
    }
    std::memset(slot, 0, PATH_WIDTH);
}

// The project's values and its data file into the document, once the data
// file is open. Icons: bool loadsAsIcon(const char* path) and bool
// isFile(const char* path); only a file that loads as an icon stays named.
// False: the project names no CD root or the data file is not one the editor
// takes; the document may then be partly overwritten. The Setup paths are
// taken as read (cut to their fields) and checked by the caller.
template <class Profile, class File, class Icons>
bool readProjectValues(Profile& profile, File& data, MenuDocument& doc, Icons& icons) {
    SetupRecord& setup = *doc.setup;
    if (doc.dropped) std::memset(doc.dropped, 0, sizeof *doc.dropped);
    takeIcon(readFileKey(profile, SECTION_MAIN, KEY_APPICON, doc.mainIconPath), doc.mainIconPath,
             doc.dropped ? &doc.dropped->main : nullptr, icons);
    profile.text(SECTION_MAIN, KEY_CDROOT, setup.cdroot, PATH_WIDTH);
    if (isMissingValue(setup.cdroot)) return false;
    profile.text(SECTION_MAIN, KEY_MENUDIR, setup.menudir, PATH_WIDTH);
    setup.options = optionsFromProfile(profile.number(SECTION_MAIN, KEY_OPTIONS, 1));

    uint32_t groups = 0;
    if (!readDataGroupCount(data, groups)) return false;
    for (uint32_t g = 0; g < groups; ++g) {
        char key[GROUP_KEY_WIDTH];
        groupIconKey(g + 1, key);
        char (&slot)[PATH_WIDTH] = setup.groupIcons[g];
        takeIcon(readFileKey(profile, SECTION_ICONS, key, slot), slot, doc.dropped ? &doc.dropped->groups[g] : nullptr,
                 icons);
    }
    return readProjectData(data, doc);
}

// ---------------------------------------------------------------------------
// Texts of the file dialogs and messages

constexpr char PROJECT_FILTER[] = "Tessaloom Files, (*.TL2)\0*.TL2\0";  // ends in two NULs
constexpr char PROJECT_EXTENSION[] = "TL2";
constexpr char SAVE_DIALOG_TITLE[] = "Save Tessaloom File as...";
constexpr char OPEN_DIALOG_TITLE[] = "Select Menu to load...";
constexpr uint32_t SAVE_DIALOG_FLAGS = 0x2080E;
constexpr uint32_t OPEN_DIALOG_FLAGS = 0x21804;

constexpr char MESSAGE_NEW_NO_MEMORY[] = "Cannot get memory. You'd better exit the program.";
constexpr char MESSAGE_SAVE_FAILED[] =
    "Error saving Tessaloom and Menu data file. Check the destination directory for read-only files.";
constexpr char MESSAGE_OPEN_FAILED[] = "Could not open the file or not a valid Tessaloom file.";
constexpr char MESSAGE_OPEN_ELSEWHERE[] =
    "This project is open in another editor as well. You can work on it here, but a save here replaces what is "
    "saved there, so the editor asks before each save.";
constexpr char MESSAGE_SAVE_OVER_ELSEWHERE[] =
    "This project is open in another editor, which may have saved it since it was opened here. Replace what is "
    "saved with the menu of this editor?";
constexpr char MESSAGE_OPEN_WHILE_SAVING[] =
    "Another editor has this project open, and files of a save lie beside it: that editor may be saving it now. "
    "Open the project again once it has saved or been closed.";
// Each followed by names, as dataFileMessage puts them together.
constexpr char MESSAGE_DATA_MISSING[] = "The data file of this project is missing: ";
constexpr char MESSAGE_DATA_MISSING_STORED[] = " (the project names ";
constexpr char MESSAGE_DATA_MISSING_END[] = ". It belongs beside the project file, under the project's name.";
constexpr char MESSAGE_DATA_OVER_STORED[] = "The project names its data file as ";
constexpr char MESSAGE_DATA_OVER_STORED_MIDDLE[] = ", but the data file beside it is read: ";
constexpr char MESSAGE_DATA_OVER_STORED_END[] = ". A save keeps the menu there.";

constexpr char MESSAGE_SETUP_UNREADABLE[] =
    "Error reading Menu options. You must run Setup again, and you need to check all your items for valid "
    "paths!";
