// A menu document on buffers obtained as the editor obtains them: fixed sizes, zero-filled.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "menu_document.h"

enum class StartWith { Defaults, ZeroedBuffers };

struct TestDocument {
    using Buffer = std::unique_ptr<uint8_t, decltype(&std::free)>;
    Buffer groupBlock{static_cast<uint8_t*>(std::calloc(GROUP_BLOCK_MAX, 1)), &std::free};
    Buffer itemTable{static_cast<uint8_t*>(std::calloc(ITEM_TABLE_MAX, 1)), &std::free};
    Buffer setup{static_cast<uint8_t*>(std::calloc(sizeof(SetupRecord), 1)), &std::free};
    MenuDocument doc{};

    explicit TestDocument(StartWith start = StartWith::Defaults) {
        doc.groupBlock = groupBlock.get();
        doc.itemTable = itemTable.get();
        doc.setup = reinterpret_cast<SetupRecord*>(setup.get());
        if (start == StartWith::Defaults) setDefaultDocument(doc);
    }
    // What an earlier document could have left in the three buffers.
    void soilBuffers(uint8_t byte) {
        std::memset(doc.groupBlock, byte, GROUP_BLOCK_MAX);
        std::memset(doc.itemTable, byte, ITEM_TABLE_MAX);
        std::memset(doc.setup, byte, sizeof(SetupRecord));
    }
    // ... and in the rest of the document.
    void soil(uint8_t byte) {
        soilBuffers(byte);
        std::memset(doc.mainIconPath, byte, sizeof doc.mainIconPath);
        std::memset(doc.fileName, byte, sizeof doc.fileName);
        doc.modified = true;
    }
};

// As many groups and items as a menu holds: 99 groups of 11 items, the last of one.
inline void fillLargestMenu(MenuDocument& doc) {
    menuHeader(doc)->groupCount = MAX_GROUPS;
    uint32_t items = 0;
    for (uint32_t g = 0; g < MAX_GROUPS; ++g) {
        const uint32_t n = MAX_ITEMS - items < 11 ? MAX_ITEMS - items : 11;
        itemHeader(doc)->itemCount[g] = static_cast<uint8_t>(n);
        items += n;
        std::snprintf(group(doc, g)->name, sizeof group(doc, g)->name, "Group %u", g);
    }
}

// As an edit control hands a text back: the characters and one NUL, the
// older bytes behind it left alone.
template <size_t W>
void typeText(char (&field)[W], const std::string& text) {
    ASSERT_LT(text.size(), W);
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
}
