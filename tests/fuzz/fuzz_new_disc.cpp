// New Disc from Folder on a tree the input describes: up to 48 entries, each
// a kind (file, folder, folder link, a name the code page cannot hold), the
// folder it lies in and a name from a small table of names that collide
// without case, that the disc changes, and that the walk leaves out. What
// must hold: the report counts what the menu holds, no group is empty, no
// file is taken twice (not even under a name that differs only in case),
// nothing of the menu directory is taken, and the menu folder chosen is new
// or an empty folder.
#include <cstring>

#include "fuzz_input.h"
#include "new_disc.h"

namespace {

constexpr size_t MOST = 48;
const char* const NAMES[] = {"a.txt", "A.TXT", "Docs", "DOCS", "menu", "MENU", "x;y.txt", "~MB1.TMP",
                             "AUTORUN.INF", "n.~SR", "Sub", "MENU1", "b", "B", "sub", "c d.exe",
                             "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN.txt", ".", "..", "Menu2"};
constexpr size_t NAME_COUNT = sizeof NAMES / sizeof NAMES[0];

struct Entry {
    ImportName name;
    int parent;  // -1: the root
    char path[PATH_WIDTH];
    size_t pathLength;
};

// The harness's own compares, in its own untraced code: strcasecmp and
// strcmp would hand each of them to the fuzzer's hooks too.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }
bool sameCaseless(const char* a, const char* b) {
    for (; lower(*a) == lower(*b); ++a, ++b)
        if (*a == '\0') return true;
    return false;
}
bool same(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b)
        if (*a == '\0') return true;
    return false;
}

Entry entries[MOST];
size_t entryCount;
// The walk holds its parents' listings while it lists a folder, and gives
// them back the other way round: one block per level, nothing allocated.
ImportName blocks[MOST + 1][MOST + 2];

class NestedTree final : public FolderLister {
public:
    int open = 0;
    ImportName* list(const char* folder, size_t& count) override {
        int at = -2;
        if (sameCaseless(folder, "M:\\D")) at = -1;
        const size_t length = std::strlen(folder);
        for (size_t e = 0; e < entryCount && at == -2; ++e)
            if (entries[e].name.folder && !entries[e].name.link && entries[e].pathLength == length &&
                sameCaseless(folder, entries[e].path))
                at = static_cast<int>(e);
        if (at == -2) return nullptr;
        FUZZ_CHECK(open <= static_cast<int>(MOST));
        ImportName* names = blocks[open++];
        names[0] = names[1] = ImportName{};
        std::strcpy(names[0].name, ".");
        std::strcpy(names[1].name, "..");
        names[0].folder = names[1].folder = true;
        count = 2;
        for (size_t e = 0; e < entryCount; ++e)
            if (entries[e].parent == at) names[count++] = entries[e].name;
        return names;
    }
    void release(ImportName* names) override {
        FUZZ_CHECK(open > 0 && names == blocks[open - 1]);
        --open;
    }
};

uint8_t groupBlock[GROUP_BLOCK_MAX];
uint8_t itemTable[ITEM_TABLE_MAX];
SetupRecord setup;
ImportReport report;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    entryCount = 0;
    while (!in.empty() && entryCount < MOST) {
        Entry& e = entries[entryCount];
        e = {};
        const uint8_t kind = in.byte();
        const size_t parentPick = in.byte();
        const char* name = NAMES[in.byte() % NAME_COUNT];
        if (same(name, ".") || same(name, "..")) continue;
        // Folders only as parents: the root or an earlier plain folder.
        int folders[MOST + 1];
        size_t folderCount = 0;
        folders[folderCount++] = -1;
        for (size_t p = 0; p < entryCount; ++p)
            if (entries[p].name.folder && !entries[p].name.link) folders[folderCount++] = static_cast<int>(p);
        e.parent = folders[parentPick % folderCount];
        // One name once in a folder, as a file system holds it.
        bool twice = false;
        for (size_t p = 0; p < entryCount; ++p)
            twice = twice || (entries[p].parent == e.parent && same(entries[p].name.name, name));
        if (twice) continue;
        std::strcpy(e.name.name, name);
        e.name.folder = (kind & 1) != 0;
        e.name.link = e.name.folder && (kind & 6) == 6;
        e.name.foreign = (kind & 0x18) == 0x18;
        const char* parentPath = e.parent < 0 ? "M:\\D" : entries[e.parent].path;
        if (std::strlen(parentPath) + 1 + std::strlen(name) >= PATH_WIDTH) continue;
        e.pathLength = static_cast<size_t>(std::snprintf(e.path, PATH_WIDTH, "%s\\%s", parentPath, name));
        ++entryCount;
    }

    NestedTree tree;
    MenuDocument doc{};
    doc.groupBlock = groupBlock;
    doc.itemTable = itemTable;
    doc.setup = &setup;
    setDefaultDocument(doc);
    char menu[MENU_FOLDER_WIDTH];
    const MenuFolderChoice choice = chooseMenuFolder(tree, "M:\\D", menu);
    FUZZ_CHECK(tree.open == 0);
    for (size_t e = 0; e < entryCount; ++e) {
        if (entries[e].parent != -1 || !sameCaseless(entries[e].name.name, menu)) continue;
        FUZZ_CHECK(choice == MenuFolderChoice::Use && entries[e].name.folder && !entries[e].name.link);
        for (size_t c = 0; c < entryCount; ++c) FUZZ_CHECK(entries[c].parent != static_cast<int>(e));
    }
    if (choice == MenuFolderChoice::None) return 0;
    FUZZ_CHECK(prepareNewDisc(doc, "M:\\D", menu));
    PathCheckResults results{};
    FUZZ_CHECK(checkSetupPaths(setup, results, [](const char*) { return true; }) == PathCheckResult::Accepted);
    beginImport(report);
    fillNewDisc(doc, results, tree, nullptr, 0, report);
    FUZZ_CHECK(tree.open == 0);

    FUZZ_CHECK(report.groupsTaken == groupCount(doc) && report.itemsTaken == totalItems(doc));
    FUZZ_CHECK(groupCount(doc) <= MAX_GROUPS);
    for (uint32_t g = 0; g < groupCount(doc); ++g) {
        FUZZ_CHECK(itemCount(doc, g) > 0);
        for (uint32_t i = 0; i < itemCount(doc, g); ++i) {
            const char* location = item(doc, g, i)->location;
            // Reached from the menu directory one level up: never inside it.
            FUZZ_CHECK(std::strncmp(location, "..\\", 3) == 0);
            for (uint32_t h = 0; h <= g; ++h)
                for (uint32_t j = 0; j < (h == g ? i : itemCount(doc, h)); ++j)
                    FUZZ_CHECK(!sameCaseless(location, item(doc, h, j)->location));
        }
    }
    return 0;
}
