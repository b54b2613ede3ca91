#include "file_import.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "bounded_text.h"
#include "import_text.h"

namespace {

// ASCII letters upper-cased by a look-up, not by a range test on each byte:
// name compares run over every name of a listing, many times in a sort.
struct FoldTable {
    unsigned char c[256];
    constexpr FoldTable() : c() {
        for (int i = 0; i < 256; ++i) c[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 0x20 : i);
    }
};
constexpr FoldTable FOLD{};

using import_text::boundedLength;
using import_text::putCut;
using import_text::zeroedArray;

template <size_t W>
void copyPath(char (&field)[W], const char* text) {
    putCut(field, text, boundedLength(text, W));
}

// The last name of a path; a trailing backslash is no name of its own.
void lastName(const char* path, const char*& name, size_t& length) {
    size_t end = boundedLength(path, PATH_WIDTH);
    if (end > 0 && path[end - 1] == '\\') --end;
    size_t start = end;
    while (start > 0 && path[start - 1] != '\\') --start;
    name = path + start;
    length = end - start;
}

// A path that names no file: empty, or ending in a backslash as a drive's root does.
bool endsFolder(const char* path) {
    const size_t length = boundedLength(path, PATH_WIDTH);
    return length == 0 || path[length - 1] == '\\';
}

void itemName(const char* path, char (&name)[NAME_WIDTH]) {
    const char* file;
    size_t length;
    lastName(path, file, length);
    // A dot that starts the name begins no extension: ".PROFILE" keeps its name.
    for (size_t i = length; i-- > 1;)
        if (file[i] == '.') {
            length = i;
            break;
        }
    putCut(name, file, length);
}

bool sameName(const char* a, const char* b) {
    auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; };
    for (size_t i = 0; i < NAME_WIDTH; ++i) {
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

// What a file says of itself, as its item takes it.
struct Titled {
    char name[NAME_WIDTH];  // empty: the file's name
    char info[INFO_WIDTH];
    char stem[NAME_WIDTH];  // the file's name as the item would have it
    bool shared;
};

// The title cut to the name's field without a space at its end; the info
// the file's line, else the whole title when it was cut, when either fits.
void takeTitle(const FileTitle& title, Titled& out) {
    const size_t length = title.nameForeign ? 0 : boundedLength(title.name, FILE_TITLE_BYTES);
    size_t kept = length < NAME_WIDTH - 1 ? length : NAME_WIDTH - 1;
    while (kept > 0 && title.name[kept - 1] == ' ') --kept;
    putCut(out.name, title.name, kept);
    const size_t infoLength = title.infoForeign ? 0 : boundedLength(title.info, FILE_TITLE_BYTES);
    if (infoLength > 0 && infoLength < INFO_WIDTH) putCut(out.info, title.info, infoLength);
    else if (kept < length && length < INFO_WIDTH) putCut(out.info, title.name, length);
}

class Importer {
public:
    Importer(MenuDocument& doc, const PathCheckResults& results, ImportPlace& place, ImportReport& report,
             FileTitles* titles = nullptr)
        : doc(doc), results(results), place(place), report(report), titles(titles) {}

    // Each file's title is read before any is taken: a title that two of them
    // share names neither.
    // In a dropped folder, its folders are left out as such.
    void files(const ImportPath* list, size_t count, bool inFolder = false) {
        Titled* found = titles != nullptr && count > 0 ? zeroedArray<Titled>(count) : nullptr;
        if (found != nullptr) readTitles(list, count, found);
        for (size_t i = 0; i < count; ++i) {
            if (inFolder && list[i].folder) leaveOut(list[i].path, ImportRefusal::Subfolder);
            else file(list[i], found != nullptr ? &found[i] : nullptr);
        }
        std::free(found);
    }

    LeftOut* leaveOut(const char* path, ImportRefusal why) {
        const uint32_t n = report.leftOut;
        noteLeftOut(report, path, why);
        return n < LEFT_OUT_LISTED ? &report.listed[n] : nullptr;
    }

    // The disc's names on the way from its root to path (upper-cased, below
    // the CD root), but those shared with the menu directory, whose names
    // the disc check reports on the menu directory.
    bool keepsNames(const char* path, size_t length, ImportRefusal& why, LeftOut& found) const {
        const size_t rootLength = results.rootLength;
        const size_t skip = rootLength == 3 ? rootLength : rootLength + 1;
        if (length <= skip) return true;  // the CD root itself
        const char* below = path + skip;
        const size_t belowLength = length - skip;
        const char* menu = relativeMenuPath(*doc.setup, results);
        const size_t shared = sharedLeadingNames(below, belowLength, menu, std::strlen(menu), results.menuDepth);
        const DiscNameCheck names = checkDiscPath(below, belowLength, shared);
        if (names.problem == DiscNameProblem::None) return true;
        why = ImportRefusal::DiscName;
        found.discName = names.problem;
        found.character = names.character;
        found.nameStart = static_cast<uint16_t>(skip + names.nameStart);
        found.nameLength = static_cast<uint16_t>(names.nameLength);
        return false;
    }

    // Where a file goes when it is taken: the location Browse gives, or why not.
    bool placeFile(const char* path, char (&location)[LOCATION_WIDTH], ImportRefusal& why) const {
        switch (makeItemLocation(path, *doc.setup, results, location)) {
        case ItemLocationResult::SetupNeeded: why = ImportRefusal::SetupNeeded; return false;
        case ItemLocationResult::OutsideCdRoot: why = ImportRefusal::OutsideCdRoot; return false;
        case ItemLocationResult::TooLong: why = ImportRefusal::LocationTooLong; return false;
        case ItemLocationResult::BelowCdRoot: return true;
        }
        return false;
    }

    // The path of something below the CD root: whether the disc keeps its names.
    bool keepsPathNames(const char* path, size_t length, ImportRefusal& why, LeftOut& found) const {
        char upper[PATH_WIDTH];
        std::memcpy(upper, path, length);
        upper[length] = '\0';
        upperCaseAscii(upper, length);
        return keepsNames(upper, length, why, found);
    }

    // Whether an item of the group has this location, compared as Windows
    // compares names: two items of one file, or of two files whose names
    // differ only in case, which the disc holds as one.
    bool holds(uint32_t g, const char* location, LeftOut& found) const {
        const size_t length = boundedLength(location, LOCATION_WIDTH);
        const uint32_t first = firstItemOf(doc, g);
        const uint32_t count = itemCount(doc, g);
        for (uint32_t i = 0; i < count; ++i) {
            const char* other = itemRecordOf(doc.itemTable, first + i)->location;
            if (length < LOCATION_WIDTH && other[length] != '\0') continue;
            // From the end, where the names of one folder differ; a shorter
            // location meets its terminator against a character.
            size_t k = length;
            while (k > 0 && foldAscii(other[k - 1]) == foldAscii(location[k - 1])) --k;
            if (k == 0) {
                copyPath(found.itemName, itemRecordOf(doc.itemTable, first + i)->name);
                return true;
            }
        }
        return false;
    }

    // Locations are stored with their ASCII letters upper-cased; a typed one
    // may not be.
    static char foldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

    void leaveOut(const char* path, ImportRefusal why, const LeftOut& found) {
        if (LeftOut* out = leaveOut(path, why)) {
            std::memcpy(out->itemName, found.itemName, NAME_WIDTH);
            out->discName = found.discName;
            out->character = found.character;
            out->nameStart = found.nameStart;
            out->nameLength = found.nameLength;
        }
    }

    void file(const ImportPath& file, const Titled* titled = nullptr) {
        LeftOut found{};
        ImportRefusal why = ImportRefusal::NoGroupSelected;
        char location[LOCATION_WIDTH];
        AddItemRefusal room = checkAddItem(doc, place.group);
        bool taken = false;
        if (room == AddItemRefusal::NoGroupSelected) {
            why = ImportRefusal::NoGroupSelected;
        } else if (file.foreign) {
            why = ImportRefusal::NotInCodePage;
        } else if (file.folder || endsFolder(file.path)) {
            why = ImportRefusal::Folder;
        } else if (file.cut || boundedLength(file.path, PATH_WIDTH) == PATH_WIDTH) {
            why = ImportRefusal::PathTooLong;
        } else if (!placeFile(file.path, location, why) ||
                   !keepsPathNames(file.path, boundedLength(file.path, PATH_WIDTH), why, found)) {
            // why and found say it
        } else if (room != AddItemRefusal::None) {
            why = room == AddItemRefusal::GroupFull ? ImportRefusal::GroupFull : ImportRefusal::MenuFull;
        } else if (holds(static_cast<uint32_t>(place.group), location, found)) {
            why = ImportRefusal::AlreadyInGroup;
        } else {
            taken = true;
        }
        if (!taken) {
            leaveOut(file.path, why, found);
            return;
        }
        const uint32_t g = static_cast<uint32_t>(place.group);
        const uint32_t count = itemCount(doc, g);
        uint32_t p = addItemPosition(place.item);
        if (p > count) p = count;
        ItemRecord* record = insertItem(doc, g, p);
        if (titled != nullptr && titled->name[0] != '\0' && !titled->shared) copyPath(record->name, titled->name);
        else itemName(file.path, record->name);
        if (titled != nullptr) copyPath(record->infoText, titled->info);
        // The location's text only: the buffer behind its terminator is not the record's.
        copyPath(record->location, location);
        place.item = static_cast<int>(p);
        ++report.itemsTaken;
    }

    void folder(const ImportPath& folder, ImportName* entries, size_t count) {
        // Its '?' names no folder: not even the file system could say what it is.
        if (folder.foreign) {
            leaveOut(folder.path, ImportRefusal::NotInCodePage);
            return;
        }
        if (!folder.folder) {
            leaveOut(folder.path, ImportRefusal::NotAFolder);
            return;
        }
        const size_t length = boundedLength(folder.path, PATH_WIDTH);
        if (folder.cut || length == PATH_WIDTH) {
            leaveOut(folder.path, ImportRefusal::PathTooLong);
            return;
        }
        // Placed as a file in it would be; each file's own name is checked when it is taken.
        const size_t trimmed = length > 0 && folder.path[length - 1] == '\\' ? length - 1 : length;
        LeftOut found{};
        ImportRefusal why = ImportRefusal::LocationTooLong;
        char location[LOCATION_WIDTH];
        char probe[PATH_WIDTH];
        bool placed = trimmed + 2 < PATH_WIDTH;
        if (placed) {
            std::memcpy(probe, folder.path, trimmed);
            std::memcpy(probe + trimmed, "\\X", 3);
            placed = placeFile(probe, location, why) && keepsPathNames(folder.path, trimmed, why, found);
        }
        if (!placed) {
            leaveOut(folder.path, why, found);
            return;
        }
        placeGroup(folder, entries, count);
    }

private:
    static bool readable(const ImportPath& file) {
        return !file.foreign && !file.folder && !file.cut && !endsFolder(file.path) &&
               boundedLength(file.path, PATH_WIDTH) < PATH_WIDTH;
    }

    void readTitles(const ImportPath* list, size_t count, Titled* found) {
        for (size_t i = 0; i < count; ++i) {
            itemName(list[i].path, found[i].stem);
            if (!readable(list[i])) continue;
            FileTitle title{};
            if (titles->read(list[i].path, title)) takeTitle(title, found[i]);
        }
        const bool inGroup = place.group >= 0 && static_cast<uint32_t>(place.group) < groupCount(doc);
        const uint32_t items = inGroup ? itemCount(doc, static_cast<uint32_t>(place.group)) : 0;
        // A title two files share names neither; nor one an item of the group has.
        for (size_t i = 0; i < count; ++i) {
            if (found[i].name[0] == '\0') continue;
            for (size_t j = 0; j < count && !found[i].shared; ++j)
                found[i].shared = j != i && found[j].name[0] != '\0' && sameName(found[i].name, found[j].name);
            for (uint32_t k = 0; k < items && !found[i].shared; ++k)
                found[i].shared = sameName(found[i].name, item(doc, static_cast<uint32_t>(place.group), k)->name);
        }
        // A file named by its name (no title, or one that gave way) may take
        // another's title: that title gives way too, until every name stands.
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < count; ++i) {
                if (found[i].name[0] == '\0' || found[i].shared) continue;
                for (size_t j = 0; j < count && !found[i].shared; ++j)
                    found[i].shared = j != i && (found[j].name[0] == '\0' || found[j].shared) &&
                                      sameName(found[i].name, found[j].stem);
                changed = changed || found[i].shared;
            }
        }
    }

    void placeGroup(const ImportPath& folder, ImportName* entries, size_t count) {
        if (!canAddGroup(doc)) {
            leaveOut(folder.path, ImportRefusal::GroupLimit);
            return;
        }
        const uint32_t g = addGroupPosition(doc, place.group);
        GroupRecord* record = insertGroup(doc, g);
        const char* name;
        size_t nameLength;
        lastName(folder.path, name, nameLength);
        putCut(record->name, name, nameLength);
        place = {static_cast<int>(g), NO_SELECTION};
        ++report.groupsTaken;

        // New Disc from Folder hands them in order already.
        if (!std::is_sorted(entries, entries + count, byName)) std::sort(entries, entries + count, byName);
        const size_t length = boundedLength(folder.path, PATH_WIDTH);
        const size_t trimmed = length > 0 && folder.path[length - 1] == '\\' ? length - 1 : length;
        // Without titles, or without room to read them first, each is taken as it comes.
        ImportPath* paths = titles != nullptr && count > 0 ? zeroedArray<ImportPath>(count) : nullptr;
        size_t listed = 0;
        const char* previous = nullptr;
        for (size_t i = 0; i < count; ++i) {
            // A folder's listing names the folder and its parent too.
            if (isNoName(entries[i].name)) continue;
            // Index.html beside index.html: Windows reaches one file through both names.
            const bool same = previous != nullptr && sameNameButCase(previous, entries[i].name);
            previous = entries[i].name;
            ImportPath one{};
            ImportPath& path = paths != nullptr && !same ? paths[listed++] : one;
            const size_t nameLength = boundedLength(entries[i].name, PATH_WIDTH);
            path.cut = trimmed + 1 + nameLength >= PATH_WIDTH;
            BoundedText text = BoundedText::in(path.path);
            text.put(folder.path, trimmed);
            text.put("\\");
            text.put(entries[i].name, nameLength);
            path.folder = entries[i].folder;
            path.foreign = entries[i].foreign;
            if (same) leaveOut(path.path, ImportRefusal::SameName);
            else if (paths == nullptr) files(&path, 1, true);
        }
        if (paths != nullptr) files(paths, listed, true);
        std::free(paths);
    }

public:
    static bool before(const ImportName& a, const ImportName& b) { return byName(a, b); }

private:
    // Letters compared without case, as the file manager lists names; then byte for byte.
    static bool byName(const ImportName& a, const ImportName& b) {
        const auto* x = reinterpret_cast<const unsigned char*>(a.name);
        const auto* y = reinterpret_cast<const unsigned char*>(b.name);
        // The common start is equal either way; the first byte that differs
        // breaks a tie, unless a letter further on differs without case.
        size_t i = 0;
        while (i < PATH_WIDTH && x[i] == y[i] && x[i] != '\0') ++i;
        if (i == PATH_WIDTH || x[i] == y[i]) return false;
        const bool exactBefore = x[i] < y[i];
        for (; i < PATH_WIDTH; ++i) {
            if (FOLD.c[x[i]] != FOLD.c[y[i]]) return FOLD.c[x[i]] < FOLD.c[y[i]];
            if (x[i] == '\0') break;
        }
        return exactBefore;
    }

    // No name of a file or folder in it: the folder itself, its parent, nothing.
    static bool isNoName(const char* name) {
        return name[0] == '\0' || (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')));
    }

    MenuDocument& doc;
    const PathCheckResults& results;
    ImportPlace& place;
    ImportReport& report;
    FileTitles* titles;
};

void describeRefusal(BoundedText& text, const LeftOut& out) {
    switch (out.why) {
    case ImportRefusal::NoGroupSelected: text.put("no group is selected"); return;
    case ImportRefusal::SetupNeeded: text.put("no CD root yet, run Setup (Ctrl+Q) first"); return;
    case ImportRefusal::OutsideCdRoot: text.put("outside the CD root"); return;
    case ImportRefusal::PathTooLong: text.put("its path is longer than 259 characters"); return;
    case ImportRefusal::LocationTooLong: text.put("its location would be longer than 255 characters"); return;
    case ImportRefusal::GroupFull: text.put("the group holds 255 items"); return;
    case ImportRefusal::MenuFull: text.put("the menu holds 1000 items"); return;
    case ImportRefusal::GroupLimit: text.put("the menu holds 99 groups"); return;
    case ImportRefusal::Folder: text.put("a folder: drop a folder on the Groups list"); return;
    case ImportRefusal::Subfolder: text.put("a folder in the dropped one: only its files are taken"); return;
    case ImportRefusal::NotAFolder: text.put("a file: drop files on the Items list"); return;
    case ImportRefusal::NotInCodePage:
        text.put("its path holds characters this computer's code page has not (shown as ? or a look-alike), so no "
                 "menu can name it: rename it");
        return;
    case ImportRefusal::SameName:
        text.put("another name in its folder differs from it only in case, and Windows reaches one of them "
                 "through both");
        return;
    case ImportRefusal::Link: text.put("a link to a folder, which is not followed"); return;
    case ImportRefusal::Unreadable: text.put("the folder cannot be read"); return;
    case ImportRefusal::AlreadyInGroup:
        text.put("the group has it already, as item ");
        text.quoted(out.itemName, boundedLength(out.itemName, NAME_WIDTH));
        text.put(" (Windows takes names that differ only in case for one file)");
        return;
    case ImportRefusal::DiscName: break;
    }
    const char* name = out.path + out.nameStart;
    switch (out.discName) {
    case DiscNameProblem::TooLong:
        describeDiscName(text, out.discName, name, out.nameLength, out.nameLength);
        return;
    case DiscNameProblem::Character:
        describeDiscName(text, out.discName, name, out.nameLength, static_cast<unsigned char>(out.character));
        return;
    case DiscNameProblem::PathTooLong:
    case DiscNameProblem::None: text.put("the path is too long for the disc, which leaves it out"); return;
    }
}

}  // namespace

void noteLeftOut(ImportReport& report, const char* path, ImportRefusal why) {
    const uint32_t n = report.leftOut++;
    if (n >= LEFT_OUT_LISTED) return;
    LeftOut& out = report.listed[n];
    std::memset(&out, 0, sizeof out);
    out.why = why;
    copyPath(out.path, path);
}

bool importNameBefore(const ImportName& a, const ImportName& b) { return Importer::before(a, b); }

bool sameNameButCase(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (size_t i = 0; i < PATH_WIDTH; ++i) {
        if (FOLD.c[x[i]] != FOLD.c[y[i]]) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

void beginImport(ImportReport& report) {
    report.groupsTaken = 0;
    report.itemsTaken = 0;
    report.leftOut = 0;
}

void importFiles(MenuDocument& doc, const PathCheckResults& results, ImportPlace& place, const ImportPath* files,
                 size_t count, ImportReport& report, FileTitles* titles) {
    Importer(doc, results, place, report, titles).files(files, count);
}

void importFolder(MenuDocument& doc, const PathCheckResults& results, ImportPlace& place, const ImportPath& folder,
                  ImportName* entries, size_t count, ImportReport& report, FileTitles* titles) {
    Importer(doc, results, place, report, titles).folder(folder, entries, count);
}

size_t splitChosenFiles(const char* answer, size_t size, ImportPath* files, size_t capacity) {
    const size_t first = boundedLength(answer, size);
    if (first == 0 || first == size) return 0;
    size_t at = first + 1;
    if (at == size || answer[at] == '\0') {
        if (capacity > 0) {
            files[0] = {};
            copyPath(files[0].path, answer);
            files[0].cut = first >= PATH_WIDTH;
        }
        return 1;
    }
    const bool rooted = answer[first - 1] == '\\';
    size_t count = 0;
    while (at < size && answer[at] != '\0') {
        const size_t length = boundedLength(answer + at, size - at);
        if (at + length == size) break;  // not ended: no name
        if (count < capacity) {
            ImportPath& file = files[count];
            file = {};
            BoundedText text = BoundedText::in(file.path);
            text.put(answer, first);
            if (!rooted) text.put("\\");
            text.put(answer + at, length);
            file.cut = first + (rooted ? 0 : 1) + length >= PATH_WIDTH;
        }
        ++count;
        at += length + 1;
    }
    return count;
}

void describeLeftOut(const ImportReport& report, char (&line)[IMPORT_MESSAGE_WIDTH]) {
    BoundedText text = BoundedText::in(line);
    text.number(report.leftOut, true);
    text.put(" left out (what was taken stays):");
    const uint32_t listed = report.leftOut < LEFT_OUT_LISTED ? report.leftOut : LEFT_OUT_LISTED;
    for (uint32_t i = 0; i < listed; ++i) {
        text.put("\n");
        text.put(report.listed[i].path);
        text.put(": ");
        describeRefusal(text, report.listed[i]);
    }
    if (report.leftOut > listed) {
        text.put("\nand ");
        text.number(report.leftOut - listed, true);
        text.put(" more");
    }
}
