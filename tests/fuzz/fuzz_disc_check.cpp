// The disc check on a small described menu and a described disk: it runs
// only on checked paths, gives at most one finding per item, icon and
// folder, in the order the author reads the menu, every text within its
// field, and looks for an item's file where the player on the disc will
// look (the shared location rule, from the menu directory on D:).
//
// Input: a flag byte (bits 0-1: the disk holds the listed paths, or every
// path is a file, missing, or a folder), the CD root, the menu directory,
// a byte of groups (up to 4), per group a byte of items (up to 4), its
// icon and its items' names and locations, the main icon, a byte of the CD
// root's size (in units of 16 MB), then up to 8 paths the disk holds. The
// paths' bytes, taken two by two as UTF-16, are also the names of one
// folder of the CD root, looked at for names that differ only in case.
#include "disc_check.h"
#include "fuzz_input.h"
#include "fuzz_paths.h"
#include "test_document.h"

namespace {

constexpr uint32_t MAX_FUZZ_GROUPS = 4;
constexpr uint32_t MAX_FUZZ_ITEMS = 4;
constexpr uint32_t MAX_PATHS = 8;

class DescribedDisk final : public DiscProbe {
public:
    uint8_t mode = 0;
    char paths[MAX_PATHS][PATH_WIDTH];
    uint32_t count = 0;
    uint64_t bytes = 0;
    uint32_t links = 0;
    uint16_t units[MAX_PATHS][PATH_WIDTH / 2];
    FolderName names[MAX_PATHS];

    PathKind kind(const char* path) const override {
        FUZZ_CHECK(std::strlen(path) < RESOLVED_PATH_WIDTH);
        if (mode == 1) return PathKind::File;
        if (mode == 2) return PathKind::Missing;
        if (mode == 3) return PathKind::Folder;
        for (uint32_t p = 0; p < count; ++p)
            if (std::strcmp(paths[p], path) == 0) return PathKind::File;
        return PathKind::Missing;
    }
    void weighTree(const char*, TreeWeight& weight) const override {
        weight = {};
        weight.bytes = bytes;
        weight.links = links;
        if (links != 0) std::strcpy(weight.firstLink, "D:\\LOOP");
        uint32_t order[MAX_PATHS];
        uint32_t first = 0, twin = 0;
        weight.caseTwins = findCaseTwins(names, count, order, first, twin);
        FUZZ_CHECK(weight.caseTwins == bruteCaseTwins());
        if (weight.caseTwins == 0) return;
        FUZZ_CHECK(first < twin && twin < count && sameFolded(names[first], names[twin]) &&
                   !sameUnits(names[first], names[twin]));
        std::strcpy(weight.firstTwin, "D:\\TWIN");
        std::strcpy(weight.twinName, "twin");
    }

    static uint16_t fold(uint16_t u) { return upperCaseUnit(u); }
    static bool sameUnits(const FolderName& a, const FolderName& b) {
        return a.length == b.length && std::memcmp(a.text, b.text, a.length * 2) == 0;
    }
    static bool sameFolded(const FolderName& a, const FolderName& b) {
        if (a.length != b.length) return false;
        for (uint32_t k = 0; k < a.length; ++k)
            if (fold(a.text[k]) != fold(b.text[k])) return false;
        return true;
    }
    // Each name met first (not listed before) that an earlier such name equals but for case.
    uint32_t bruteCaseTwins() const {
        uint32_t twins = 0;
        for (uint32_t n = 0; n < count; ++n) {
            bool again = false, twin = false;
            for (uint32_t m = 0; m < n; ++m) again = again || sameUnits(names[m], names[n]);
            for (uint32_t m = 0; m < n && !again; ++m) twin = twin || sameFolded(names[m], names[n]);
            twins += twin ? 1 : 0;
        }
        return twins;
    }
    bool loadsAsIcon(const char* path) const override { return std::strstr(path, ".ICO") != nullptr; }
};

uint32_t rank(const DiscFinding& f) {
    switch (f.subject) {
    case DiscSubject::MenuDirectory: return 0;
    case DiscSubject::GroupIcon: return 1 + f.group * (MAX_ITEMS_PER_GROUP + 2);
    case DiscSubject::Item: return 2 + f.group * (MAX_ITEMS_PER_GROUP + 2) + f.item;
    case DiscSubject::MainIcon: return UINT32_MAX - 1;
    case DiscSubject::CdRoot: return UINT32_MAX;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TestDocument* t = new TestDocument();
    static DiscCheck* check = new DiscCheck;
    static DescribedDisk* disk = new DescribedDisk;
    MenuDocument& doc = t->doc;
    FuzzInput in(data, size);
    disk->mode = in.byte() % 4;
    in.text(doc.setup->cdroot, PATH_WIDTH);
    in.text(doc.setup->menudir, PATH_WIDTH);
    PathCheckResults results{};
    const bool checked =
        checkSetupPaths(*doc.setup, results, [](const char*) { return true; }) == PathCheckResult::Accepted;

    const uint32_t groups = in.byte() % (MAX_FUZZ_GROUPS + 1);
    menuHeader(doc)->groupCount = groups;
    itemHeader(doc)->groupCount = groups;
    std::memset(itemHeader(doc)->itemCount, 0, sizeof itemHeader(doc)->itemCount);
    uint32_t record = 0;
    for (uint32_t g = 0; g < groups; ++g) {
        const uint32_t items = in.byte() % (MAX_FUZZ_ITEMS + 1);
        itemHeader(doc)->itemCount[g] = static_cast<uint8_t>(items);
        std::snprintf(group(doc, g)->name, NAME_WIDTH, "G%u", g);
        in.text(groupIcon(doc, g), PATH_WIDTH);
        for (uint32_t i = 0; i < items; ++i, ++record) {
            ItemRecord* r = itemRecordOf(doc.itemTable, record);
            in.text(r->name, NAME_WIDTH);
            in.field(r->location, LOCATION_WIDTH);
        }
    }
    in.text(doc.mainIconPath, PATH_WIDTH);
    const uint8_t weight = in.byte();
    disk->bytes = uint64_t{weight} << 24;
    disk->links = weight & 3u;
    disk->count = 0;
    while (!in.empty() && disk->count < MAX_PATHS) {
        in.text(disk->paths[disk->count], PATH_WIDTH);
        const size_t length = std::strlen(disk->paths[disk->count]);
        std::memcpy(disk->units[disk->count], disk->paths[disk->count], length & ~size_t{1});
        disk->names[disk->count] = {disk->units[disk->count], static_cast<uint32_t>(length / 2)};
        upperCaseAscii(disk->paths[disk->count], length);
        ++disk->count;
    }

    if (!checkDisc(doc, results, *disk, *check)) {
        FUZZ_CHECK(!checked && check->count == 0);
        return 0;
    }
    FUZZ_CHECK(checked && check->unlisted == 0);
    FUZZ_CHECK(check->count <= 1 + groups + record + 4);  // the CD root: its links, its names and its size
    const std::string root = doc.setup->cdroot;
    const std::string programDirectory = std::string("D:\\") + relativeMenuPath(*doc.setup, results);
    uint32_t itemsFound = 0;
    char line[DISC_LINE_WIDTH];
    for (uint32_t f = 0; f < check->count; ++f) {
        const DiscFinding& finding = check->findings[f];
        FUZZ_CHECK(f == 0 || rank(check->findings[f - 1]) < rank(finding) ||
                   (finding.subject == DiscSubject::CdRoot && rank(check->findings[f - 1]) == rank(finding)));
        FUZZ_CHECK(isTerminated(finding.groupName) && isTerminated(finding.itemName) &&
                   isTerminated(finding.location) && isTerminated(finding.resolvedPath));
        if (finding.problem == DiscProblem::NameTooLong || finding.problem == DiscProblem::NameCharacter)
            FUZZ_CHECK(finding.nameStart + finding.nameLength <= std::strlen(finding.resolvedPath));
        describeFinding(finding, line);
        FUZZ_CHECK(isTerminated(line));
        if (finding.problem == DiscProblem::CaseTwins) FUZZ_CHECK(finding.figure == disk->bruteCaseTwins());
        if (finding.subject != DiscSubject::Item) continue;

        ++itemsFound;
        FUZZ_CHECK(finding.group < groups && finding.item < itemHeader(doc)->itemCount[finding.group]);
        if (finding.problem == DiscProblem::SameFile) {
            // An earlier item, whose location is another spelling of this one's path.
            const uint32_t g = static_cast<uint32_t>(finding.figure >> 32);
            const uint32_t i = static_cast<uint32_t>(finding.figure);
            FUZZ_CHECK(g < groups && i < itemHeader(doc)->itemCount[g]);
            FUZZ_CHECK(g < finding.group || (g == finding.group && i < finding.item));
        }
        const char* location = item(doc, finding.group, finding.item)->location;
        const size_t length = strnlen(location, LOCATION_WIDTH);
        FUZZ_CHECK((finding.problem == DiscProblem::LocationEmpty) == (length == 0));
        if (finding.problem != DiscProblem::TargetMissing) continue;
        // Where the player looks: its directory on the disc, the CD root on the author's disk.
        char launch[LAUNCH_BUFFER];
        const std::string stored(location, std::min<size_t>(length, LOCATION_WIDTH - 1));
        FUZZ_CHECK(resolveLocation(stored.c_str(), programDirectory.c_str(), "D:", launch));
        const std::string onDisc = canonical(launch);
        FUZZ_CHECK(!onDisc.empty());
        std::string expected = root;
        if (onDisc.size() > 3) expected += (root.size() > 3 ? "\\" : "") + onDisc.substr(3);
        FUZZ_CHECK(expected == finding.resolvedPath);
    }
    if (disk->mode == 2) FUZZ_CHECK(itemsFound == record);
    describeDiscCheck(*check, line);
    FUZZ_CHECK(isTerminated(line));
    return 0;
}
