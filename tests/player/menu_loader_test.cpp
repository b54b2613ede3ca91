/*
 * Tests loadMenuData, which derives the data file from the program's path, reads it through the
 * in-memory MemoryFiles, and fills a LoadedMenu or returns a LoadError. Each case builds a Load
 * holding its own fake files, result and error, so no state carries over between cases. loadBytes
 * stores bytes under the default data path before loading. The cases cover path rules, damage done
 * to a well-formed file, truncated records, the largest tables, open, size and memory failures,
 * and the message for each error. Most cases also check that the file ends up closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "memory_files.h"
#include "menu_builder.h"
#include "menu_loader.h"

namespace {

constexpr const char* PROGRAM = "D:\\MENU\\MENU.EXE";
constexpr const char* DATA = "D:\\MENU\\MENU.DAT";

struct Load {
    MemoryFiles files;
    LoadedMenu menu;
    LoadError error = LoadError::None;
};

// With the default program path, the loader looks for the bytes stored under DATA.
void load(Load& l, const char* program = PROGRAM) { l.error = loadMenuData(program, l.files, l.menu); }

// The bytes are moved into the map and replace any earlier file at that path.
void loadBytes(Load& l, std::vector<uint8_t> bytes) {
    l.files.files[DATA] = std::move(bytes);
    load(l);
}

// With the middle group emptied, there are 2 + 0 + 2 = 4 items and a 112 + 4 * 560 = 2352-byte
// table. Index 3 is the second item of group 3, because groups 1 and 3 supply indices 0 to 3.
TEST(LoadMenuData, LoadsAWellFormedMenu) {
    TestMenu menu = menuWithGroups(3, 2);
    menu.groups[1].items.clear();
    Load l;
    loadBytes(l, buildMenuFile(menu));
    ASSERT_EQ(l.error, LoadError::None);
    EXPECT_FALSE(l.files.isOpen) << "the data file is closed after loading";
    EXPECT_EQ(l.menu.groupBlockBytes, 320u + 3 * 304);
    EXPECT_EQ(l.menu.itemTableBytes, 112u + 4 * 560);
    EXPECT_STREQ(menuHeaderOf(l.menu.groupBlock)->title, "Test Disc");
    EXPECT_STREQ(groupRecordOf(l.menu.groupBlock, 2)->name, "Group 3");
    EXPECT_STREQ(itemRecordOf(l.menu.itemTable, 3)->name, "Item 3.2");
    EXPECT_STREQ(l.menu.programDirectory, "D:\\MENU");
    EXPECT_STREQ(l.menu.drivePrefix, "D:");
}

// The directory keeps its backslash only at a drive root, as in "D:\".
TEST(LoadMenuData, TheProgramPathDecidesTheDataFileAndTheDirectory) {
    struct Case {
        const char* program;
        const char* data;
        const char* directory;
    } cases[] = {
        {"D:\\START.EXE", "D:\\START.DAT", "D:\\"},
        {"E:\\CD\\MENU\\MENU.EXE", "E:\\CD\\MENU\\MENU.DAT", "E:\\CD\\MENU"},
        {"Z:\\NET\\MENU.EXE", "Z:\\NET\\MENU.DAT", "Z:\\NET"},  // a share mapped to a letter
    };
    for (const auto& c : cases) {
        Load l;
        l.files.files[c.data] = buildMenuFile(TestMenu{});
        load(l, c.program);
        ASSERT_EQ(l.error, LoadError::None) << c.program;
        // lastOpenAttempt shows which data file path the loader derived.
        EXPECT_EQ(l.files.lastOpenAttempt, c.data);
        EXPECT_STREQ(l.menu.programDirectory, c.directory);
    }
}

// A path without a colon as its second character (a UNC name, the empty string, a lone letter, a
// bare file name) is NetworkPath. "D:" and the over-long paths are BrokenData. Paths that pass
// these checks fail only when the file is opened.
TEST(LoadMenuData, ThePathItselfCanFail) {
    const std::string longPath = "D:\\" + std::string(252, 'A') + "\\M.EXE";  // 262 characters
    const std::string longestPath = "D:\\" + std::string(249, 'A') + "\\M.EXE";  // 259 characters
    struct Case {
        std::string program;
        LoadError error;
    } cases[] = {
        {"\\\\SERVER\\SHARE\\MENU.EXE", LoadError::NetworkPath},
        {"", LoadError::NetworkPath},
        {"D", LoadError::NetworkPath},
        {"MENU.EXE", LoadError::NetworkPath},
        {"D:", LoadError::BrokenData},
        {longPath, LoadError::BrokenData},
        {std::string(longPath.c_str(), 260), LoadError::BrokenData},
        {longestPath, LoadError::CannotOpen},  // within the limit: only the file is missing
        {"D:MENU.EXE", LoadError::CannotOpen},
    };
    // Every file map here is empty, so any path that passes the path checks reports CannotOpen.
    for (const auto& c : cases) {
        Load l;
        load(l, c.program.c_str());
        EXPECT_EQ(l.error, c.error) << c.program;
    }

    // Without a backslash the directory cannot be found, even with the data file present.
    Load l;
    // Without the file, "D:MENU.EXE" gives CannotOpen; with it, the loader gets past the open and
    // fails on the directory. So the file is opened before the directory is derived.
    l.files.files["D:MENU.DAT"] = buildMenuFile(TestMenu{});
    load(l, "D:MENU.EXE");
    EXPECT_EQ(l.error, LoadError::BrokenData);
}

// The edge cases of the file, as damage done to a well-formed one.
TEST(LoadMenuData, ChecksTheFile) {
    using Bytes = std::vector<uint8_t>;
    // Two groups of three items. The offsets used below are these: the group count is at 304,
    // after the 48-byte title and the 256-byte start-up text. Group records of 304 bytes start at
    // 320. In the item table, the item count comes first and the per-group count bytes start at 13
    // into the 112-byte header. Item records of 560 bytes (name 48, info 256, location 256) follow
    // the header.
    const Bytes two = buildMenuFile(menuWithGroups(2, 3));
    auto with = [&](auto change) {
        Bytes b = two;
        change(b);
        return b;
    };
    // Writes a raw 32-bit value in place, in the machine's byte order.
    auto setU32 = [](Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    // The 16-byte marker sits at markerOffset(2) = 928, so the item table starts at 944.
    const size_t table = itemTableOffset(2);

    struct Case {
        const char* what;
        Bytes bytes;
        LoadError error;
    } cases[] = {
        {"empty menu", buildMenuFile(TestMenu{}), LoadError::None},
        {"99 groups", buildMenuFile(menuWithGroups(99)), LoadError::None},
        {"empty file", {}, LoadError::BrokenData},
        {"count cut short", Bytes(two.begin(), two.begin() + 307), LoadError::BrokenData},
        {"100 groups", with([&](Bytes& b) { setU32(b, 304, 100); }), LoadError::BrokenData},
        {"4294967295 groups", with([&](Bytes& b) { setU32(b, 304, 4294967295u); }), LoadError::BrokenData},
        {"marker variant", with([&](Bytes& b) { std::memcpy(b.data() + markerOffset(2) + 4, "xxxxxxxxxxxx", 12); }),
         LoadError::None},
        {"bad marker", with([&](Bytes& b) { b[markerOffset(2) + 3] = '?'; }), LoadError::BrokenData},
        {"ends before marker", Bytes(two.begin(), two.begin() + markerOffset(2) + 3), LoadError::BrokenData},
        {"ends inside item header", Bytes(two.begin(), two.begin() + table + 111), LoadError::BrokenData},
        {"ends after item header", Bytes(two.begin(), two.begin() + table + 112), LoadError::None},
        {"ends inside item records", Bytes(two.begin(), two.end() - 1000), LoadError::None},
        {"item header count differs", with([&](Bytes& b) { setU32(b, table, 1); }), LoadError::BrokenData},
        {"item header count above 99", with([&](Bytes& b) { setU32(b, table, 100); }), LoadError::BrokenData},
        {"reserved bytes set", with([&](Bytes& b) {
             b[308] = 0xAA;
             b[table + 4] = 0xBB;
         }),
         LoadError::None},
        {"counts beyond the groups set", with([&](Bytes& b) { b[table + 13 + 50] = 9; }), LoadError::None},
        {"title without NUL", with([&](Bytes& b) { std::memset(b.data(), 'T', 48); }), LoadError::BrokenData},
        {"startup text without NUL", with([&](Bytes& b) { std::memset(b.data() + 48, 'S', 256); }),
         LoadError::BrokenData},
        {"group name without NUL", with([&](Bytes& b) { std::memset(b.data() + 320 + 304, 'G', 48); }),
         LoadError::BrokenData},
        {"group info without NUL", with([&](Bytes& b) { std::memset(b.data() + 320 + 48, 'I', 256); }),
         LoadError::BrokenData},
        {"item name without NUL", with([&](Bytes& b) { std::memset(b.data() + table + 112, 'N', 48); }),
         LoadError::BrokenData},
        {"item info without NUL", with([&](Bytes& b) { std::memset(b.data() + table + 112 + 48, 'N', 256); }),
         LoadError::BrokenData},
        {"last location without NUL", with([&](Bytes& b) { std::memset(b.data() + b.size() - 256, 'L', 256); }),
         LoadError::BrokenData},
        {"text after a terminator", with([&](Bytes& b) { std::memcpy(b.data(), "AB\0CDEF", 7); }), LoadError::None},
    };
    // Whatever the outcome, the data file must be closed afterwards.
    for (const auto& c : cases) {
        Load l;
        loadBytes(l, c.bytes);
        EXPECT_EQ(l.error, c.error) << c.what;
        EXPECT_FALSE(l.files.isOpen) << c.what;
    }
}

// One group of three items. Cutting 660 bytes removes the third record and the last 100 bytes of
// the second, which fall inside its location field. The table is still sized by the counts and
// zero-filled, so the missing record reads as empty strings.
TEST(LoadMenuData, ARecordCutShortReadsAsEmpty) {

    auto bytes = buildMenuFile(menuWithGroups(1, 3));
    bytes.resize(bytes.size() - 560 - 100);  // the last record is gone, the one before is cut
    Load l;
    loadBytes(l, bytes);
    ASSERT_EQ(l.error, LoadError::None);
    EXPECT_EQ(l.menu.itemTableBytes, 112u + 3 * 560) << "the table has the size the counts state";
    EXPECT_STREQ(itemRecordOf(l.menu.itemTable, 1)->name, "Item 1.2");
    EXPECT_STREQ(itemRecordOf(l.menu.itemTable, 2)->name, "");
    EXPECT_STREQ(itemRecordOf(l.menu.itemTable, 2)->location, "");
}

// Worked example: 99 groups of 255 items are 25245 items, or 112 + 25245 * 560 = 14137312 bytes.
TEST(LoadMenuData, LargestTables) {
    // 255 items in one group; 1000 items are an item table of exactly 560,112 bytes.
    struct Case {
        uint32_t groups, itemsPerGroup, tableBytes;
    } cases[] = {{1, 255, 112 + 255 * 560}, {4, 250, 560112}, {99, 255, 112 + 99 * 255 * 560}};
    for (const auto& c : cases) {
        Load l;
        loadBytes(l, buildMenuFile(menuWithGroups(c.groups, c.itemsPerGroup)));
        ASSERT_EQ(l.error, LoadError::None) << c.groups;
        EXPECT_EQ(l.menu.itemTableBytes, c.tableBytes);
        const uint32_t last = c.groups * c.itemsPerGroup - 1;
        // The last group's first index plus its count minus one must reach the last item. For 4
        // groups of 250: 750 + 249 = 999.
        EXPECT_EQ(firstItemOf(itemHeaderOf(l.menu.itemTable)->itemCount, c.groups - 1) + c.itemsPerGroup - 1, last);
        EXPECT_STREQ(itemRecordOf(l.menu.itemTable, last)->name,
                     ("Item " + std::to_string(c.groups) + "." + std::to_string(c.itemsPerGroup)).c_str());
    }
}

// A missing file gives CannotOpen. A failing size query gives BrokenData and still closes the
// file.
TEST(LoadMenuData, OpenSizeAndMemoryFailures) {
    Load missing;
    load(missing);
    EXPECT_EQ(missing.error, LoadError::CannotOpen);

    Load noSize;
    noSize.files.sizeFails = true;
    loadBytes(noSize, buildMenuFile(TestMenu{}));
    EXPECT_EQ(noSize.error, LoadError::BrokenData);
    EXPECT_FALSE(noSize.files.isOpen);

    // With 0 allocations allowed, the group block fails. With 1, the group block is obtained and
    // the item table fails, which shows that the group block is allocated first.
    for (int allowed : {0, 1}) {
        Load l;
        l.files.allocationsBeforeFailure = allowed;
        loadBytes(l, buildMenuFile(menuWithGroups(2, 2)));
        EXPECT_EQ(l.error, LoadError::NoMemory) << allowed;
        EXPECT_FALSE(l.files.isOpen);
        // A block obtained before the failure stays with the caller, who frees it.
        EXPECT_EQ(l.menu.groupBlock != nullptr, allowed == 1);
        EXPECT_EQ(l.menu.itemTable, nullptr);
    }
}

// The exact texts the player shows for each error.
TEST(LoadErrorText, EveryErrorHasItsMessage) {
    EXPECT_STREQ(loadErrorText(LoadError::NetworkPath), "Cannot run directly from network. Create a valid path.");
    EXPECT_STREQ(loadErrorText(LoadError::CannotOpen), "Cannot open data file.");
    EXPECT_STREQ(loadErrorText(LoadError::NoMemory), "Cannot get memory. Invalid System.");
    EXPECT_STREQ(loadErrorText(LoadError::BrokenData),
                 "General error: Broken DATA file, corrupted EXE, couldn't get modfilename, path to menu.exe "
                 "too long, .DAT file too big...");
}

}  // namespace
