// The menu data layout: the file and the in-memory form are the same bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the blocks are used in place, as stored");

constexpr uint32_t MAX_GROUPS = 99;
// 255 is the most that an unsigned byte count in ItemTableHeader can hold.
constexpr uint32_t MAX_ITEMS_PER_GROUP = 255;
// The item table buffer is sized for this total, well below 99 groups of 255 items.
constexpr uint32_t MAX_ITEMS = 1000;

// Widths count the terminating zero, so a name holds at most 47 characters.
constexpr size_t NAME_WIDTH = 48;
constexpr size_t INFO_WIDTH = 256;
constexpr size_t LOCATION_WIDTH = 256;

// Starts the group block: 48 + 256 + 4 + 12 = 320 bytes, with the group records directly after it.
struct MenuHeader {
    char title[NAME_WIDTH];
    char startupText[INFO_WIDTH];
    uint32_t groupCount;
    uint8_t reserved[12];
};

struct GroupRecord {
    char name[NAME_WIDTH];
    char infoText[INFO_WIDTH];
};

struct BlockMarker {
    char text[16];
};

// Starts the item table, after the marker; the counts sit at offset 13, unaligned, one byte per
// group, and the item records follow in group order.
struct ItemTableHeader {
    uint32_t groupCount;
    uint8_t reserved[9];
    uint8_t itemCount[MAX_GROUPS];
};

struct ItemRecord {
    char name[NAME_WIDTH];
    char infoText[INFO_WIDTH];
    char location[LOCATION_WIDTH];
};

static_assert(sizeof(MenuHeader) == 320);
static_assert(offsetof(MenuHeader, startupText) == 48);
static_assert(offsetof(MenuHeader, groupCount) == 304);
static_assert(offsetof(MenuHeader, reserved) == 308);
static_assert(sizeof(GroupRecord) == 304);
static_assert(offsetof(GroupRecord, infoText) == 48);
static_assert(sizeof(BlockMarker) == 16);
static_assert(sizeof(ItemTableHeader) == 112);
static_assert(offsetof(ItemTableHeader, reserved) == 4);
static_assert(offsetof(ItemTableHeader, itemCount) == 13);
static_assert(sizeof(ItemRecord) == 560);
static_assert(offsetof(ItemRecord, infoText) == 48);
static_assert(offsetof(ItemRecord, location) == 304);

// Writers store all 16 bytes; readers look at the first four only.
constexpr char BLOCK_MARKER_TEXT[17] = "!!!!@@@@####$$$$";
constexpr size_t MARKER_CHECKED_BYTES = 4;

// 64-bit so that no group count, however large, wraps to a small size.
constexpr uint64_t groupBlockSize(uint32_t groupCount) {
    // For 99 groups: 320 + 304 × 99 = 30416, the block maximum asserted below.
    return sizeof(MenuHeader) + uint64_t{sizeof(GroupRecord)} * groupCount;
}

constexpr uint64_t itemTableSize(uint32_t itemTotal) {
    return sizeof(ItemTableHeader) + uint64_t{sizeof(ItemRecord)} * itemTotal;
}

// Counts are unsigned bytes; n is capped at the table's 99 entries.
constexpr uint32_t totalItems(const uint8_t (&itemCount)[MAX_GROUPS], uint32_t groupCount) {
    uint32_t total = 0;
    // The sum of 99 counts of at most 255 each is 25245, far inside uint32_t.
    for (uint32_t g = 0; g < groupCount && g < MAX_GROUPS; ++g) total += itemCount[g];
    return total;
}

constexpr uint32_t firstItemOf(const uint8_t (&itemCount)[MAX_GROUPS], uint32_t group) {
    // The items of earlier groups come first, so their sum is the record index of the group's
    // first item: with counts {3, 5, 2}, group 2 starts at record 8.
    return totalItems(itemCount, group);
}

constexpr uint32_t GROUP_BLOCK_MAX = static_cast<uint32_t>(groupBlockSize(MAX_GROUPS));
constexpr uint32_t ITEM_TABLE_MAX = static_cast<uint32_t>(itemTableSize(MAX_ITEMS));
static_assert(GROUP_BLOCK_MAX == 30416);
static_assert(ITEM_TABLE_MAX == 560112);

// Records are found by offset in the two blocks, as the file has them.
inline MenuHeader* menuHeaderOf(uint8_t* groupBlock) {
    return reinterpret_cast<MenuHeader*>(groupBlock);
}
inline const MenuHeader* menuHeaderOf(const uint8_t* groupBlock) {
    return reinterpret_cast<const MenuHeader*>(groupBlock);
}
inline GroupRecord* groupRecordOf(uint8_t* groupBlock, uint32_t group) {
    // Group g lies after the header and g earlier records, which is what groupBlockSize(g)
    // measures: group 1 starts at 320 + 304 = 624.
    return reinterpret_cast<GroupRecord*>(groupBlock + groupBlockSize(group));
}
inline const GroupRecord* groupRecordOf(const uint8_t* groupBlock, uint32_t group) {
    return reinterpret_cast<const GroupRecord*>(groupBlock + groupBlockSize(group));
}
inline ItemTableHeader* itemHeaderOf(uint8_t* itemTable) {
    return reinterpret_cast<ItemTableHeader*>(itemTable);
}
inline const ItemTableHeader* itemHeaderOf(const uint8_t* itemTable) {
    return reinterpret_cast<const ItemTableHeader*>(itemTable);
}
inline ItemRecord* itemRecordOf(uint8_t* itemTable, uint32_t record) {
    // Record r starts at 112 + 560 × r, with r counted across all groups.
    return reinterpret_cast<ItemRecord*>(itemTable + itemTableSize(record));
}
inline const ItemRecord* itemRecordOf(const uint8_t* itemTable, uint32_t record) {
    return reinterpret_cast<const ItemRecord*>(itemTable + itemTableSize(record));
}

// A field is usable only when its text ends within its width.
inline bool isTerminated(const char* field, size_t width) {
    // Reads at most width bytes and never past the field, unlike strlen on an unterminated field.
    for (size_t i = 0; i < width; ++i)
        if (field[i] == '\0') return true;
    return false;
}
// Takes the width from the array type, so callers cannot pass a wrong one.
template <size_t W>
bool isTerminated(const char (&field)[W]) {
    return isTerminated(field, W);
}
