// Files and folders taken in at once (drops, Add Files): whatever the shell
// or the file dialog hands over, the menu stays within its limits, every
// path is either taken or named once, the records already there keep their
// order, and each item taken carries its file's name and Browse's location
// with nothing behind their terminators.
//
// Input: the CD root and the menu directory (checked as Setup checks them;
// a refusal leaves no CD root), the groups already there (a count, then
// each one's items), the location every item already there has, the
// selection, then how the paths come: 0 files on the
// item list, 1 a folder on the group list with its names, 2 the answer of
// the multi-select file dialog; the same byte says whether the files give
// titles (made from their names: short ones shared, long ones cut, some
// outside the code page), which may name an item but never two alike.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "file_import.h"
#include "fuzz_input.h"
#include "test_document.h"

namespace {

// Existing items carry their place in the menu as a tag, so that what a
// drop moves can be followed. A backslash: no name taken from a path has one.
// The items lie in one table in menu order, so a walk of it visits them all.
void tagItems(MenuDocument& doc) {
    const uint32_t total = totalItems(doc);
    for (uint32_t n = 0; n < total; ++n) {
        char* name = itemRecordOf(doc.itemTable, n)->name;
        name[0] = '\\';
        name[1] = static_cast<char>(1 + n % 200);
        name[2] = static_cast<char>(1 + n / 200);
        name[3] = '\0';
    }
}

struct Tags {
    uint16_t at[MAX_ITEMS];
    uint32_t count;
    bool operator==(const Tags& other) const {
        return count == other.count && std::memcmp(at, other.at, count * sizeof at[0]) == 0;
    }
};

void readTags(const MenuDocument& doc, Tags& found) {
    found.count = 0;
    const uint32_t total = totalItems(doc);
    for (uint32_t n = 0; n < total; ++n) {
        const char* name = itemRecordOf(doc.itemTable, n)->name;
        if (name[0] == '\\')
            found.at[found.count++] = static_cast<uint16_t>((static_cast<uint8_t>(name[1]) - 1) +
                                                            (static_cast<uint8_t>(name[2]) - 1) * 200);
    }
}

// A title made from the file's name: its first three characters (so that
// files share them), or the name twice when it is long (so that it is cut);
// a '?' in it stands for a character the code page has not.
std::string titleOf(const char* path) {
    const char* name = std::strrchr(path, '\\');
    name = name != nullptr ? name + 1 : path;
    const std::string file(name);
    return file.size() > 20 ? file + " " + file : file.substr(0, 3);
}

struct PathTitles final : FileTitles {
    bool read(const char* path, FileTitle& title) override {
        const std::string text = titleOf(path);
        if (text.empty()) return false;
        std::memcpy(title.name, text.c_str(), std::min(text.size() + 1, sizeof title.name - 1));
        title.nameForeign = text.find('?') != std::string::npos;
        const size_t length = strnlen(path, PATH_WIDTH);
        if (length % 2 == 0) std::memcpy(title.info, path, length);  // a line about itself, now and then
        return true;
    }
};

// The name a title gives an item: cut to the field, no space at the cut.
std::string titledName(const std::string& path) {
    std::string name = titleOf(path.c_str()).substr(0, NAME_WIDTH - 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

bool sameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

bool clearBehind(const char* field, size_t width) {
    const size_t length = strnlen(field, width);
    for (size_t k = length; k < width; ++k)
        if (field[k] != '\0') return false;
    return length < width;
}

// Whether a record is the item a path becomes: Browse's location, the
// file's name without its extension cut to the field.
bool isItemOf(const MenuDocument& doc, const PathCheckResults& results, const ItemRecord& record,
              const std::string& path, bool titled, bool& byTitle) {
    char location[LOCATION_WIDTH];
    if (path.size() >= PATH_WIDTH ||
        makeItemLocation(path.c_str(), *doc.setup, results, location) != ItemLocationResult::BelowCdRoot ||
        std::strcmp(location, record.location) != 0)
        return false;
    const std::string file = path.substr(path.rfind('\\') + 1);
    const size_t dot = file.rfind('.');
    const std::string name = (dot != std::string::npos && dot > 0 ? file.substr(0, dot) : file).substr(0, NAME_WIDTH - 1);
    byTitle = titled && name != record.name && titledName(path) == record.name;
    return name == record.name || byTitle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    static TestDocument test;
    MenuDocument& doc = test.doc;
    setDefaultDocument(doc);
    in.text(doc.setup->cdroot, PATH_WIDTH);
    in.text(doc.setup->menudir, PATH_WIDTH);
    PathCheckResults results{};
    if (checkSetupPaths(*doc.setup, results, [](const char*) { return true; }) != PathCheckResult::Accepted)
        setDefaultDocument(doc);

    const uint32_t groups = in.byte() % (MAX_GROUPS + 1);
    for (uint32_t g = 0; g < groups; ++g) {
        insertGroup(doc, g);
        uint32_t items = in.byte();
        if (items > MAX_ITEMS_PER_GROUP) items = MAX_ITEMS_PER_GROUP;
        if (items > MAX_ITEMS - totalItems(doc)) items = MAX_ITEMS - totalItems(doc);
        itemHeader(doc)->itemCount[g] = static_cast<uint8_t>(items);
    }
    tagItems(doc);
    char held[LOCATION_WIDTH] = {};
    in.text(held, LOCATION_WIDTH);
    const size_t heldBytes = std::strlen(held) + 1;
    const uint32_t there = totalItems(doc);
    for (uint32_t n = 0; n < there; ++n) std::memcpy(itemRecordOf(doc.itemTable, n)->location, held, heldBytes);
    static Tags before, after;
    readTags(doc, before);
    const uint32_t groupsBefore = groupCount(doc);
    const uint32_t itemsBefore = totalItems(doc);
    ImportPlace place{static_cast<int8_t>(in.byte()), static_cast<int16_t>(in.u16())};
    const ImportPlace start = place;

    static ImportReport report;
    beginImport(report);
    static ImportPath paths[16];
    static ImportName names[16];
    const uint8_t how = in.byte();
    const uint8_t mode = how % 3;
    static PathTitles pathTitles;
    FileTitles* titles = (how / 3) & 1 ? &pathTitles : nullptr;
    size_t count = 0;
    size_t expected = 0;  // paths the report must account for
    size_t foreign = 0;   // of them, those whose names this computer's code page has not
    if (mode == 1) {
        paths[0] = {};
        in.field(paths[0].path, PATH_WIDTH);
        const uint8_t flags = in.byte();
        paths[0].folder = flags & 1;
        paths[0].cut = flags & 2;
        paths[0].foreign = flags & 4;
        count = in.byte() % 16;
        size_t steps = 0;
        for (size_t k = 0; k < count; ++k) {
            names[k] = {};
            in.text(names[k].name, PATH_WIDTH);
            const uint8_t nameFlags = in.byte();
            names[k].folder = nameFlags & 1;
            names[k].foreign = nameFlags & 2;
            const bool step = names[k].name[0] == '\0' || std::strcmp(names[k].name, ".") == 0 ||
                              std::strcmp(names[k].name, "..") == 0;
            steps += step;
            foreign += names[k].foreign && !names[k].folder && !step;
        }
        importFolder(doc, results, place, paths[0], names, count, report, titles);
        expected = report.groupsTaken == 1 ? count - steps : 1;
        if (report.groupsTaken != 1) foreign = 0;
        FUZZ_CHECK(report.groupsTaken == 1 || report.itemsTaken == 0);
        FUZZ_CHECK(!paths[0].foreign || report.groupsTaken == 0);
    } else {
        if (mode == 0) {
            count = in.byte() % 16;
            for (size_t k = 0; k < count; ++k) {
                paths[k] = {};
                in.field(paths[k].path, PATH_WIDTH);
                const uint8_t flags = in.byte();
                paths[k].folder = flags & 1;
                paths[k].cut = flags & 2;
                paths[k].foreign = flags & 4;
                foreign += paths[k].foreign;
            }
        } else {
            const size_t answerSize = in.left();
            const char* answer = reinterpret_cast<const char*>(in.take(answerSize));
            const size_t total = splitChosenFiles(answer, answerSize, nullptr, 0);
            count = splitChosenFiles(answer, answerSize, paths, 16);
            FUZZ_CHECK(count == total);
            count = count < 16 ? count : 16;
            for (size_t k = 0; k < count; ++k) FUZZ_CHECK(paths[k].cut || strnlen(paths[k].path, PATH_WIDTH) < PATH_WIDTH);
        }
        importFiles(doc, results, place, paths, count, report, titles);
        expected = count;
        FUZZ_CHECK(report.groupsTaken == 0);
    }

    // Within the limits, everything accounted for, nothing lost or moved out of order.
    FUZZ_CHECK(groupCount(doc) <= MAX_GROUPS && totalItems(doc) <= MAX_ITEMS);
    for (uint32_t g = 0; g < groupCount(doc); ++g) FUZZ_CHECK(itemCount(doc, g) <= MAX_ITEMS_PER_GROUP);
    FUZZ_CHECK(report.itemsTaken + report.leftOut == expected);
    FUZZ_CHECK(report.itemsTaken + foreign <= expected);  // a '?' standing for a name is never taken for it
    FUZZ_CHECK(groupCount(doc) == groupsBefore + report.groupsTaken);
    FUZZ_CHECK(totalItems(doc) == itemsBefore + report.itemsTaken);
    readTags(doc, after);
    FUZZ_CHECK(after == before);
    for (uint32_t k = 0; k < report.leftOut && k < LEFT_OUT_LISTED; ++k)
        FUZZ_CHECK(strnlen(report.listed[k].path, PATH_WIDTH) < PATH_WIDTH);

    // The records taken lie together where the place ended, the items of
    // the paths given (a folder's: its names, sorted), in their order.
    std::vector<std::string> offered;
    std::string folder(paths[0].path, strnlen(paths[0].path, PATH_WIDTH));
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();  // a drive's root
    for (size_t k = 0; k < count; ++k) {
        if (mode != 1) offered.emplace_back(paths[k].path, strnlen(paths[k].path, PATH_WIDTH));
        else if (!names[k].folder) offered.push_back(folder + "\\" + names[k].name);
    }
    if (report.itemsTaken > 0) {
        FUZZ_CHECK(place.group >= 0 && static_cast<uint32_t>(place.group) < groupCount(doc));
        FUZZ_CHECK(place.item >= 0 && static_cast<uint32_t>(place.item) < itemCount(doc, place.group));
        FUZZ_CHECK(mode == 1 || place.group == start.group);
        uint32_t k = static_cast<uint32_t>(place.item) + 1 - report.itemsTaken;
        const uint32_t first = k;
        const uint32_t end = static_cast<uint32_t>(place.item) + 1;
        for (const std::string& path : offered) {
            if (k == end) break;
            const ItemRecord& record = *item(doc, place.group, k);
            bool byTitle = false;
            if (!isItemOf(doc, results, record, path, titles != nullptr, byTitle)) continue;
            FUZZ_CHECK(clearBehind(record.name, NAME_WIDTH) && clearBehind(record.location, LOCATION_WIDTH));
            FUZZ_CHECK(clearBehind(record.infoText, INFO_WIDTH) && (titles != nullptr || record.infoText[0] == '\0'));
            // A name from a title is no other item's of this import.
            if (byTitle) {
                FUZZ_CHECK(std::strchr(record.name, '?') == nullptr);
                for (uint32_t other = first; other < end; ++other)
                    FUZZ_CHECK(other == k || !sameLetters(record.name, item(doc, place.group, other)->name));
            }
            ++k;
        }
        FUZZ_CHECK(k == end);
    }

    // No group holds two items of one location, case aside, unless they were there before.
    auto same = [](const char* a, const char* b) {
        auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        size_t k = 0;
        for (; k < LOCATION_WIDTH && a[k] != '\0' && b[k] != '\0'; ++k)
            if (fold(a[k]) != fold(b[k])) return false;
        return k == LOCATION_WIDTH || a[k] == b[k];
    };
    if (report.itemsTaken > 0) {
        const uint32_t g = static_cast<uint32_t>(place.group);
        const uint32_t first = firstItemOf(doc, g);
        const uint32_t last = static_cast<uint32_t>(place.item);
        for (uint32_t i = last + 1 - report.itemsTaken; i <= last; ++i) {
            const ItemRecord& taken = *itemRecordOf(doc.itemTable, first + i);
            for (uint32_t j = 0; j < itemCount(doc, g); ++j)
                FUZZ_CHECK(j == i || !same(taken.location, itemRecordOf(doc.itemTable, first + j)->location));
        }
    }
    for (uint32_t k = 0; k < report.leftOut && k < LEFT_OUT_LISTED; ++k) {
        const LeftOut& out = report.listed[k];
        if (out.why != ImportRefusal::AlreadyInGroup) continue;
        // An item of the group holds the location the path would have had.
        char location[LOCATION_WIDTH];
        FUZZ_CHECK(place.group >= 0 && isTerminated(out.itemName));
        FUZZ_CHECK(makeItemLocation(out.path, *doc.setup, results, location) == ItemLocationResult::BelowCdRoot);
        bool held = false;
        const uint32_t first = firstItemOf(doc, place.group);
        for (uint32_t i = 0; i < itemCount(doc, place.group) && !held; ++i)
            held = same(location, itemRecordOf(doc.itemTable, first + i)->location);
        FUZZ_CHECK(held);
    }

    static char message[IMPORT_MESSAGE_WIDTH];
    describeLeftOut(report, message);
    FUZZ_CHECK(strnlen(message, IMPORT_MESSAGE_WIDTH) < IMPORT_MESSAGE_WIDTH);
    return 0;
}
