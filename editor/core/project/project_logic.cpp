/*
 * The window-free rules of opening and saving a project. They pick the project name out of the
 * command line and derive the companion data name and extension offsets. They list, in order, the
 * raw blocks and INI keys a save writes, take profile values into fixed fields, close every loaded
 * text with a terminator, and compose the line about the data file. Each function works only on
 * the buffers and document it is handed and never touches the disk.
 */
#include "project_logic.h"

namespace {

// Positions 0 to 259 of the command line are searched; an end beyond them
// means no name.
constexpr size_t COMMAND_LINE_SEARCH = 260;

// The shortest command-line name that leaves a character before the three
// taken as its extension.
constexpr size_t SHORTEST_COMMAND_LINE_NAME = 4;
constexpr size_t LONGEST_COMMAND_LINE_NAME = 258;

constexpr size_t TITLE_CHARACTERS = NAME_WIDTH - 1;

// Gives limit when no terminator lies within it, which callers read as too long.
size_t boundedLength(const char* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n] != '\0') ++n;
    return n;
}

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Stops at stop, at the end of the text, or at COMMAND_LINE_SEARCH, which callers take as no name.
size_t skipUntil(const char* line, size_t at, char stop) {
    while (at < COMMAND_LINE_SEARCH && line[at] != stop && line[at] != '\0') ++at;
    return at;
}

template <size_t W>
void terminate(char (&field)[W]) {
    if (!isTerminated(field)) field[W - 1] = '\0';
}

}  // namespace

char* commandLineFileName(char* line) {
    if (line == nullptr || line[0] == '\0') return nullptr;

    size_t at = 0;
    // The program's name is passed over, quoted up to its closing quote or else up to the first
    // space; a line holding only the program name gives null.
    if (line[0] == '"') {
        at = skipUntil(line, 1, '"');
        if (at == COMMAND_LINE_SEARCH || line[at] != '"') return nullptr;
        ++at;
    } else {
        at = skipUntil(line, 1, ' ');
        if (at == COMMAND_LINE_SEARCH || line[at] != ' ') return nullptr;
    }

    while (at < COMMAND_LINE_SEARCH && line[at] == ' ') ++at;
    if (at == COMMAND_LINE_SEARCH || line[at] == '\0') return nullptr;

    // For "C:\ed.exe" "my menu.TL2" the name starts at position 13, and the closing quote at 24 is
    // overwritten by the terminator.
    if (line[at] == '"') {
        const size_t start = at + 1;
        const size_t end = skipUntil(line, start, '"');
        if (end == COMMAND_LINE_SEARCH || line[end] != '"') return nullptr;
        // A closing quote followed by more text, as in "a"b, names no file.
        if (line[end + 1] != ' ' && line[end + 1] != '\0') return nullptr;
        // "" names nothing to open.
        if (end == start) return nullptr;
        line[end] = '\0';
        return line + start;
    }

    // An unquoted name ends at the next space; what follows is cut off by the terminator.
    const size_t end = skipUntil(line, at, ' ');
    if (end == COMMAND_LINE_SEARCH) return nullptr;
    line[end] = '\0';
    return line + at;
}

bool commandLineNameOutOfReach(const char* line) {
    // A line shorter than the search bound is searched whole by commandLineFileName, so only a
    // longer one can hold a name beyond it.
    if (line == nullptr || boundedLength(line, COMMAND_LINE_SEARCH) < COMMAND_LINE_SEARCH) return false;
    // Past the program's name, without the bound of the search.
    const char* at = line;
    if (*at == '"') {
        at = std::strchr(at + 1, '"');
        if (at == nullptr) return false;
        ++at;
    } else {
        while (*at != '\0' && *at != ' ') ++at;
    }
    while (*at == ' ') ++at;
    if (*at == '\0') return false;
    // "" names nothing, wherever it stands.
    return !(at[0] == '"' && at[1] == '"');
}

bool commandLineProjectName(const char* name, char (&fileName)[PATH_WIDTH], uint16_t& extensionOffset) {
    const size_t length = boundedLength(name, LONGEST_COMMAND_LINE_NAME + 1);
    // The last three characters are taken as the extension whatever they are: "A.TL2" gives offset
    // 2, and "ABCD" gives 1.
    if (length < SHORTEST_COMMAND_LINE_NAME || length > LONGEST_COMMAND_LINE_NAME) return false;
    std::memcpy(fileName, name, length + 1);
    extensionOffset = static_cast<uint16_t>(length - 3);
    return true;
}

// Runs until both names end; a terminator set against a character differs, so names of different
// lengths are unequal and neither is read past its end.
bool sameFileName(const char* a, const char* b) {
    for (; *a != '\0' || *b != '\0'; ++a, ++b)
        if (upperAscii(*a) != upperAscii(*b)) return false;
    return true;
}

uint16_t longNameExtensionOffset(const char* given, uint16_t givenOffset, const char* longName) {
    const size_t length = boundedLength(longName, PATH_WIDTH);
    // An unchanged name keeps its offset, so a command-line name keeps the three characters it was
    // given.
    if (std::strcmp(given, longName) == 0 && givenOffset <= length) return givenOffset;
    size_t offset = length;
    // Scanning back stops at the first separator, so a dot in a folder is not taken:
    // "C:\x\MENU.TL2" gives 10, and "C:\a.b\menu" gives its length, 11.
    for (size_t at = length; at-- > 0;) {
        if (longName[at] == '\\' || longName[at] == '/' || longName[at] == ':') break;
        if (longName[at] == '.') {
            offset = at + 1;
            break;
        }
    }
    return static_cast<uint16_t>(offset);
}

bool companionDataName(const char* fileName, uint16_t extensionOffset, char (&dataName)[PATH_WIDTH]) {
    const size_t length = boundedLength(fileName, PATH_WIDTH);
    if (length == PATH_WIDTH) return false;
    if (extensionOffset == 0 || extensionOffset > length) return false;
    // Leaves room for "DAT" and its terminator after the offset.
    if (extensionOffset + 3u > PATH_WIDTH - 1) return false;

    char name[PATH_WIDTH];
    std::memcpy(name, fileName, extensionOffset);
    // The terminator goes with "DAT", so nothing after the old extension survives: "C:\M\A.TL2" at
    // offset 7 gives "C:\M\A.DAT".
    std::memcpy(name + extensionOffset, "DAT", 4);
    // Creating the data file would otherwise truncate the project file.
    if (sameFileName(name, fileName)) return false;
    std::memcpy(dataName, name, extensionOffset + 4u);
    return true;
}

ProjectHeadWrites projectHeadWrites(const char* dataName) {
    return {{PROJECT_HEAD, PROJECT_HEAD_BYTES},
            {dataName, static_cast<uint32_t>(boundedLength(dataName, PATH_WIDTH - 1))}};
}

void groupIconKey(uint32_t groupNumber, char (&key)[GROUP_KEY_WIDTH]) {
    const uint32_t n = groupNumber % 100;
    key[0] = 'g';
    key[1] = 'r';
    key[2] = 'p';
    key[3] = static_cast<char>('0' + n / 10);
    key[4] = static_cast<char>('0' + n % 10);
    key[5] = '\0';
}

bool projectKeys(const MenuDocument& doc, ProjectKeys& keys) {
    const SetupRecord& setup = *doc.setup;
    // Capped at MAX_GROUPS so that groupIcons and the key arrays are indexed within their bounds.
    const uint32_t groups = groupCount(doc) < MAX_GROUPS ? groupCount(doc) : MAX_GROUPS;

    // Checked before count is reset, so a false result leaves keys as they were.
    if (!isTerminated(setup.cdroot) || !isTerminated(setup.menudir) || !isTerminated(doc.mainIconPath))
        return false;
    for (uint32_t g = 0; g < groups; ++g)
        if (!isTerminated(setup.groupIcons[g])) return false;

    keys.count = 0;
    auto add = [&keys](const char* section, const char* key, const char* value) {
        keys.writes[keys.count++] = {section, key, value};
    };
    add(SECTION_MAIN, KEY_CDROOT, setup.cdroot);
    if (doc.mainIconPath[0] != '\0') add(SECTION_MAIN, KEY_APPICON, doc.mainIconPath);
    add(SECTION_MAIN, KEY_MENUDIR, setup.menudir);
    // Only the three option bits are stored, as one digit.
    keys.optionsValue[0] = static_cast<char>('0' + (setup.options & 7));
    keys.optionsValue[1] = '\0';
    add(SECTION_MAIN, KEY_OPTIONS, keys.optionsValue);
    // Group keys go from the highest number down; four fixed keys plus at most MAX_GROUPS icons
    // fill at most the writes array.
    for (uint32_t number = groups; number >= 1; --number) {
        const char* icon = setup.groupIcons[number - 1];
        if (icon[0] == '\0') continue;
        groupIconKey(number, keys.groupKeys[number - 1]);
        add(SECTION_ICONS, keys.groupKeys[number - 1], icon);
    }
    return true;
}

MenuDataResult prepareMenuData(MenuDocument& doc, const char* titleText, MenuDataWrites& writes) {
    MenuHeader* header = menuHeader(doc);
    if (titleText != nullptr) {
        // As the title box hands its text over: the characters and one NUL,
        // the older bytes behind them left alone.
        const size_t length = boundedLength(titleText, TITLE_CHARACTERS);
        // memmove lets the text overlap the title field.
        std::memmove(header->title, titleText, length);
        header->title[length] = '\0';
    }

    const uint32_t groups = header->groupCount;
    const uint64_t groupBytes = groupBlockSize(groups);
    // Both checks come before the item header is changed, so a failed prepare leaves only the
    // title set.
    if (groups > MAX_GROUPS || groupBytes > GROUP_BLOCK_MAX) return MenuDataResult::TooManyGroups;
    const uint64_t tableBytes = itemTableSize(totalItems(itemHeader(doc)->itemCount, groups));
    if (tableBytes > ITEM_TABLE_MAX) return MenuDataResult::TooManyItems;

    itemHeader(doc)->groupCount = groups;
    writes.groupBlock = {doc.groupBlock, static_cast<uint32_t>(groupBytes)};
    writes.marker = {BLOCK_MARKER_TEXT, sizeof(BlockMarker)};
    writes.itemTable = {doc.itemTable, static_cast<uint32_t>(tableBytes)};
    return MenuDataResult::Ok;
}

bool takeProfilePath(const char (&value)[PROFILE_PATH_WIDTH], uint32_t copied, char (&field)[PATH_WIDTH]) {
    // The count alone could disagree with the text; the terminator decides too.
    std::memset(field, 0, PATH_WIDTH);
    // The field is cleared first, so false leaves it all zeros; a value of PATH_WIDTH characters
    // or more, or one whose text and count disagree, is refused.
    if (copied >= PATH_WIDTH || boundedLength(value, PATH_WIDTH) != copied) return false;
    std::memcpy(field, value, copied);
    return true;
}

void settleLoadedDocument(MenuDocument& doc) {
    clearSurplusCounts(doc);
    const uint32_t groups = groupCount(doc);
    for (uint32_t g = groups; g < MAX_GROUPS; ++g) std::memset(groupIcon(doc, g), 0, PATH_WIDTH);

    MenuHeader* header = menuHeader(doc);
    terminate(header->title);
    terminate(header->startupText);
    for (uint32_t g = 0; g < groups; ++g) {
        terminate(group(doc, g)->name);
        terminate(group(doc, g)->infoText);
    }
    const uint32_t items = totalItems(doc);
    for (uint32_t r = 0; r < items; ++r) {
        ItemRecord* record = itemRecordOf(doc.itemTable, r);
        terminate(record->name);
        terminate(record->infoText);
        terminate(record->location);
    }
}

void dataFileMessage(const DataFileChoice& choice, const char* stored, char (&text)[DATA_FILE_TEXT_WIDTH]) {
    size_t at = 0;
    auto add = [&](const char* part) {
        const size_t length = std::strlen(part);
        // add never fills the last byte, so a long name is cut and the closing terminator always
        // fits.
        const size_t room = sizeof text - 1 - at;
        const size_t n = length < room ? length : room;
        std::memcpy(text + at, part, n);
        at += n;
    };
    switch (choice.which) {
    // Read from where the project names it, as ever; the save writes the companion.
    case DataFile::StoredElsewhere:
    case DataFile::Companion:
    case DataFile::StoredOnly: break;
    case DataFile::Missing:
        add(MESSAGE_DATA_MISSING), add(choice.companion);
        // The recorded name is added only when it is not empty and differs from the companion.
        if (!sameFileName(stored, choice.companion) && stored[0] != '\0')
            add(MESSAGE_DATA_MISSING_STORED), add(stored), add(")");
        add(MESSAGE_DATA_MISSING_END);
        break;
    case DataFile::CompanionOverStored:
        add(MESSAGE_DATA_OVER_STORED), add(stored), add(MESSAGE_DATA_OVER_STORED_MIDDLE), add(choice.companion),
            add(MESSAGE_DATA_OVER_STORED_END);
        break;
    }
    text[at] = '\0';
}
