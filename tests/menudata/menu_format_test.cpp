/*
 * Tests the menu file's size arithmetic and the block reader shared by the editor and the player.
 * The size checks hold groupBlockSize and itemTableSize to 320 plus 304 per group and 112 plus 560
 * per item. totalItems and firstItemOf are checked as sums over unsigned byte counts that stop
 * after 99 entries. readWith connects an in-memory VectorFile and a FixedBlocks allocator to
 * readMenuBlocks, so EDITOR_READER and PLAYER_READER can be compared on identical bytes.
 */
#include <gtest/gtest.h>

#include "menu_builder.h"
#include "menu_format.h"
#include "menu_reader.h"
#include "memory_files.h"

namespace {

// Worked case: 99 groups give 320 + 99 * 304 = 30416 bytes. The last case is computed in 64 bits,
// so the size for a count of 4294967295 must come back without wrapping.
TEST(MenuFormat, SizesFollowTheCounts) {
    struct Case {
        uint32_t groups;
        uint64_t groupBytes;
    } cases[] = {{0, 320}, {1, 624}, {99, 30416}, {100, 30720}, {4294967295u, 320 + 304ull * 4294967295u}};
    for (const auto& c : cases) EXPECT_EQ(groupBlockSize(c.groups), c.groupBytes) << c.groups;
    // An empty table is the 112-byte header alone; 1000 items give 112 + 1000 * 560 = 560112.
    EXPECT_EQ(itemTableSize(0), 112u);
    EXPECT_EQ(itemTableSize(1000), 560112u);
    EXPECT_EQ(itemTableSize(99 * 255), 112u + 560u * 99 * 255);
}

TEST(MenuFormat, CountsAreUnsignedBytesSummedOverTheGroupsBefore) {
    // The unlisted entries are zero. Because the counts are bytes, 255 adds 255 rather than -1:
    // 200 + 255 + 3 = 458, and the entry at index 98 raises the sum to 465. firstItemOf(2) skips
    // the first two groups: 200 + 255 = 455.
    uint8_t counts[MAX_GROUPS] = {200, 255, 3};
    counts[98] = 7;  // beyond the group count in the first checks
    EXPECT_EQ(totalItems(counts, 0), 0u);
    EXPECT_EQ(totalItems(counts, 1), 200u);
    EXPECT_EQ(totalItems(counts, 3), 458u);
    EXPECT_EQ(totalItems(counts, 99), 465u);
    EXPECT_EQ(totalItems(counts, 4294967295u), 465u) << "the sum never runs past the 99 entries";
    EXPECT_EQ(firstItemOf(counts, 0), 0u);
    EXPECT_EQ(firstItemOf(counts, 1), 200u);
    EXPECT_EQ(firstItemOf(counts, 2), 455u);
}

// 448 is the 320-byte group block with no groups, a 16-byte marker and the 112-byte item header.
// With one group it is 624 + 16 + 112 = 752, and the marker moves to 624; that check looks only at
// its first four bytes.
TEST(MenuFormat, EmptyMenuIsA448ByteFile) {
    const auto file = buildMenuFile(TestMenu{});
    ASSERT_EQ(file.size(), 448u);
    EXPECT_EQ(std::memcmp(file.data() + 320, "!!!!@@@@####$$$$", 16), 0);
    const auto oneGroup = buildMenuFile(menuWithGroups(1));
    EXPECT_EQ(oneGroup.size(), 752u);
    EXPECT_EQ(std::memcmp(oneGroup.data() + 624, "!!!!", 4), 0);
}

// The shared reading steps under both readers' rules.
struct VectorFile {
    // The file holds a reference, so the vector must outlive it.
    const std::vector<uint8_t>& bytes;
    // Reads behave like a file at its end: nothing past the last byte, and a short count near it.
    // For example, 10 bytes read at offset 8 with n = 4 copy 2.
    uint32_t readAt(uint32_t offset, void* into, uint32_t n) {
        if (offset >= bytes.size()) return 0;
        const size_t got = std::min<size_t>(n, bytes.size() - offset);
        std::memcpy(into, bytes.data() + offset, got);
        return static_cast<uint32_t>(got);
    }
};

// The group block is a fixed GROUP_BLOCK_MAX buffer, and a request beyond it gets null. The item
// table is resized to each request and zero-filled, so bytes the reader never fills stay zero.
struct FixedBlocks {
    std::vector<uint8_t> group = std::vector<uint8_t>(GROUP_BLOCK_MAX);
    std::vector<uint8_t> items;
    uint8_t* groupBlock(uint32_t bytes) { return bytes <= group.size() ? group.data() : nullptr; }
    uint8_t* itemTable(uint32_t bytes) {
        items.assign(bytes, 0);
        return items.data();
    }
};

// A fresh file and fresh blocks are built on every call, so no case sees another case's buffers.
ReadResult readWith(const ReaderRules& rules, const std::vector<uint8_t>& bytes) {
    VectorFile file{bytes};
    FixedBlocks blocks;
    return readMenuBlocks(file, rules, blocks);
}

// Four groups of 250 items make the 560112-byte table. One more item makes 1001, which the editor
// rejects and the player accepts.
TEST(MenuReader, ItemTableLimitAppliesToTheEditorOnly) {
    auto menu = menuWithGroups(4, 250);  // 1000 items: exactly the largest table
    EXPECT_EQ(readWith(EDITOR_READER, buildMenuFile(menu)), ReadResult::Ok);
    menu.groups[3].items.push_back({"one more", "", "X.EXE"});
    const auto file = buildMenuFile(menu);
    EXPECT_EQ(readWith(EDITOR_READER, file), ReadResult::Broken);
    EXPECT_EQ(readWith(PLAYER_READER, file), ReadResult::Ok);
}

// itemHeaderOf points into the vector itself, so the assignment below changes the bytes that both
// readers then see.
TEST(MenuReader, EachReaderSumsTheCountsOfItsOwnGroupCount) {
    auto file = buildMenuFile(menuWithGroups(2, 1));
    // The item header claims one group fewer: the player refuses, the editor uses the menu header's.
    auto* head = itemHeaderOf(file.data() + itemTableOffset(2));
    head->groupCount = 1;
    EXPECT_EQ(readWith(PLAYER_READER, file), ReadResult::Broken);
    EXPECT_EQ(readWith(EDITOR_READER, file), ReadResult::Ok);
}

}  // namespace
