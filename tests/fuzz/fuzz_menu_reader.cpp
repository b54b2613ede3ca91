// Any bytes as a data file: both readers must refuse or load without touching
// memory they do not own, and what the player loads must be safe to show.
#include <cstring>
#include <vector>

#include "memory_files.h"
#include "menu_loader.h"

namespace {

struct EditorBlocks {
    std::vector<uint8_t> group = std::vector<uint8_t>(GROUP_BLOCK_MAX);
    std::vector<uint8_t> items = std::vector<uint8_t>(ITEM_TABLE_MAX);
    uint8_t* groupBlock(uint32_t bytes) { return bytes <= group.size() ? group.data() : nullptr; }
    uint8_t* itemTable(uint32_t bytes) { return bytes <= items.size() ? items.data() : nullptr; }
};

size_t touchEverything(const LoadedMenu& menu) {
    size_t sum = 0;
    const MenuHeader* header = menuHeaderOf(menu.groupBlock);
    sum += std::strlen(header->title) + std::strlen(header->startupText);
    const ItemTableHeader* items = itemHeaderOf(menu.itemTable);
    for (uint32_t g = 0; g < header->groupCount; ++g) {
        const GroupRecord* group = groupRecordOf(menu.groupBlock, g);
        sum += std::strlen(group->name) + std::strlen(group->infoText);
        const uint32_t first = firstItemOf(items->itemCount, g);
        for (uint32_t i = 0; i < items->itemCount[g]; ++i) {
            const ItemRecord* item = itemRecordOf(menu.itemTable, first + i);
            sum += std::strlen(item->name) + std::strlen(item->infoText) + std::strlen(item->location);
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    {
        MemoryFiles files;
        files.files["D:\\MENU\\MENU.DAT"] = bytes;
        LoadedMenu menu;
        if (loadMenuData("D:\\MENU\\MENU.EXE", files, menu) == LoadError::None) {
            // The exact-size blocks: ASan reports any read past them.
            volatile size_t sink = touchEverything(menu);
            (void)sink;
        }
    }
    {
        struct File {
            const std::vector<uint8_t>& b;
            uint32_t readAt(uint32_t offset, void* into, uint32_t n) {
                if (offset >= b.size()) return 0;
                const size_t got = std::min<size_t>(n, b.size() - offset);
                std::memcpy(into, b.data() + offset, got);
                return static_cast<uint32_t>(got);
            }
        } file{bytes};
        // Reused: the editor's buffers are fixed and, here, need not be clean.
        static EditorBlocks blocks;
        readMenuBlocks(file, EDITOR_READER, blocks);
    }
    return 0;
}
