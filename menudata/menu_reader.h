// The reading steps both programs share; each reader states its own rules.
#pragma once

#include <cstring>

#include "menu_format.h"

enum class ReadResult { Ok, Broken, NoMemory };

struct ReaderRules {
    // Which group count decides how many item counts are summed.
    bool countsFromItemHeader;
    // Refuse an item table larger than ITEM_TABLE_MAX.
    bool limitItemTable;
    // Refuse what the format leaves open: a short item table header, two
    // group counts that differ, a text without its terminator.
    bool requireConsistentData;
};

constexpr ReaderRules PLAYER_READER{true, false, true};
constexpr ReaderRules EDITOR_READER{false, true, false};

// Every text field of the loaded part ends within its width.
inline bool textsTerminated(const uint8_t* groupBlock, const uint8_t* itemTable, uint32_t itemTotal) {
    const MenuHeader* header = menuHeaderOf(groupBlock);
    if (!isTerminated(header->title) || !isTerminated(header->startupText)) return false;
    for (uint32_t g = 0; g < header->groupCount; ++g) {
        const GroupRecord* group = groupRecordOf(groupBlock, g);
        if (!isTerminated(group->name) || !isTerminated(group->infoText)) return false;
    }
    for (uint32_t r = 0; r < itemTotal; ++r) {
        const ItemRecord* item = itemRecordOf(itemTable, r);
        if (!isTerminated(item->name) || !isTerminated(item->infoText) || !isTerminated(item->location))
            return false;
    }
    return true;
}

// File: uint32_t readAt(uint32_t offset, void* into, uint32_t bytes), giving
// the bytes delivered.
// Blocks: uint8_t* groupBlock(uint32_t bytes) and uint8_t* itemTable(uint32_t
// bytes), each giving a zero-filled buffer of at least that size, or null.
template <class File, class Blocks>
ReadResult readMenuBlocks(File& file, const ReaderRules& rules, Blocks& blocks) {
    uint32_t groupCount = 0;
    if (file.readAt(offsetof(MenuHeader, groupCount), &groupCount, 4) != 4) return ReadResult::Broken;
    if (groupBlockSize(groupCount) > GROUP_BLOCK_MAX) return ReadResult::Broken;

    const auto groupBytes = static_cast<uint32_t>(groupBlockSize(groupCount));
    uint8_t* groupBlock = blocks.groupBlock(groupBytes);
    if (groupBlock == nullptr) return ReadResult::NoMemory;
    file.readAt(0, groupBlock, groupBytes);
    // The block is used by its own count from now on: it must be the one checked.
    if (menuHeaderOf(groupBlock)->groupCount != groupCount) return ReadResult::Broken;

    char marker[MARKER_CHECKED_BYTES];
    if (file.readAt(groupBytes, marker, sizeof marker) != sizeof marker ||
        std::memcmp(marker, BLOCK_MARKER_TEXT, sizeof marker) != 0)
        return ReadResult::Broken;

    const uint32_t tableOffset = groupBytes + sizeof(BlockMarker);
    ItemTableHeader head{};
    const uint32_t headBytes = file.readAt(tableOffset, &head, sizeof head);
    if (rules.requireConsistentData && (headBytes != sizeof head || head.groupCount != groupCount))
        return ReadResult::Broken;

    const uint32_t countedGroups = rules.countsFromItemHeader ? head.groupCount : groupCount;
    const uint32_t itemTotal = totalItems(head.itemCount, countedGroups);
    if (rules.limitItemTable && itemTableSize(itemTotal) > ITEM_TABLE_MAX) return ReadResult::Broken;

    const auto tableBytes = static_cast<uint32_t>(itemTableSize(itemTotal));
    uint8_t* itemTable = blocks.itemTable(tableBytes);
    if (itemTable == nullptr) return ReadResult::NoMemory;
    file.readAt(tableOffset, itemTable, tableBytes);
    // Records are addressed by these counts: they must be the ones the size came from.
    if (std::memcmp(itemHeaderOf(itemTable)->itemCount, head.itemCount, sizeof head.itemCount) != 0 ||
        itemHeaderOf(itemTable)->groupCount != head.groupCount)
        return ReadResult::Broken;

    if (rules.requireConsistentData && !textsTerminated(groupBlock, itemTable, itemTotal))
        return ReadResult::Broken;
    return ReadResult::Ok;
}
