// Builds menu data files for tests, fixtures and seed corpora.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "menu_format.h"

struct TestItem {
    std::string name;
    std::string infoText;
    std::string location;
};

struct TestGroup {
    std::string name;
    std::string infoText;
    std::vector<TestItem> items;
};

// Title and startup text have defaults, so a test need only give groups.
struct TestMenu {
    std::string title = "Test Disc";
    std::string startupText = "Welcome to the test disc.";
    std::vector<TestGroup> groups;
};

// The whole field is cleared before at most W-1 characters are copied, so the text always ends in
// a NUL. With W = 8, "Overlong" keeps seven characters and a NUL.
template <size_t W>
void putText(char (&field)[W], const std::string& text) {
    std::memset(field, 0, W);
    std::memcpy(field, text.data(), text.size() < W - 1 ? text.size() : W - 1);
}

// Lays out the group block (menu header and group records), then the marker bytes, then the item
// table (per-group counts, then all item records). The vector starts zero-filled, so bytes left
// unwritten stay zero.
inline std::vector<uint8_t> buildMenuFile(const TestMenu& menu) {
    const auto groupCount = static_cast<uint32_t>(menu.groups.size());
    uint32_t itemTotal = 0;
    for (const auto& g : menu.groups) itemTotal += static_cast<uint32_t>(g.items.size());

    const size_t groupBytes = groupBlockSize(groupCount);
    std::vector<uint8_t> file(groupBytes + sizeof(BlockMarker) + itemTableSize(itemTotal));
    uint8_t* groupBlock = file.data();
    MenuHeader* header = menuHeaderOf(groupBlock);
    putText(header->title, menu.title);
    putText(header->startupText, menu.startupText);
    header->groupCount = groupCount;

    std::memcpy(file.data() + groupBytes, BLOCK_MARKER_TEXT, sizeof(BlockMarker));
    uint8_t* itemTable = file.data() + groupBytes + sizeof(BlockMarker);
    ItemTableHeader* itemHeader = itemHeaderOf(itemTable);
    itemHeader->groupCount = groupCount;

    // The record index runs on across groups, so each group's items follow those of the groups
    // before it. Groups of 2 and 3 items fill records 0–1 and 2–4.
    uint32_t record = 0;
    for (uint32_t g = 0; g < groupCount; ++g) {
        const TestGroup& group = menu.groups[g];
        putText(groupRecordOf(groupBlock, g)->name, group.name);
        putText(groupRecordOf(groupBlock, g)->infoText, group.infoText);
        itemHeader->itemCount[g] = static_cast<uint8_t>(group.items.size());
        for (const TestItem& item : group.items) {
            ItemRecord* r = itemRecordOf(itemTable, record++);
            putText(r->name, item.name);
            putText(r->infoText, item.infoText);
            putText(r->location, item.location);
        }
    }
    return file;
}

// Offsets of the parts of a built file, for tests that damage it.
inline size_t markerOffset(uint32_t groupCount) { return groupBlockSize(groupCount); }
inline size_t itemTableOffset(uint32_t groupCount) { return groupBlockSize(groupCount) + 16; }

// Names count from 1, so menuWithGroups(2, 1) gives "Group 1" and "Group 2" with items "Item 1.1"
// and "Item 2.1", both located at "SUB\ITEM1.EXE". Item info text depends only on the item's
// index, so it repeats from group to group.
inline TestMenu menuWithGroups(uint32_t groupCount, uint32_t itemsPerGroup = 0) {
    TestMenu menu;
    for (uint32_t g = 0; g < groupCount; ++g) {
        TestGroup group{"Group " + std::to_string(g + 1), "Info of group " + std::to_string(g + 1), {}};
        for (uint32_t i = 0; i < itemsPerGroup; ++i)
            group.items.push_back({"Item " + std::to_string(g + 1) + "." + std::to_string(i + 1),
                                   "Info of item " + std::to_string(i + 1),
                                   "SUB\\ITEM" + std::to_string(i + 1) + ".EXE"});
        menu.groups.push_back(group);
    }
    return menu;
}
