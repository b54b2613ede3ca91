// The player's loading rules on any described data file: it refuses the file
// or loads blocks of exactly the size their counts give, every text ending
// within them, and no byte read past them. A file as the editor writes it
// always loads, and a failed allocation is reported as such.
#include "described_menu_file.h"
#include "menu_loader.h"

namespace {

constexpr char PROGRAM[] = "D:\\MENU\\MENU.EXE";
constexpr char DATA[] = "D:\\MENU\\MENU.DAT";

// The largest table the player's rules let through: 99 groups of 255 items.
constexpr uint32_t TABLE_ARENA = static_cast<uint32_t>(itemTableSize(MAX_GROUPS * MAX_ITEMS_PER_GROUP));

// Blocks are handed out at the end of static arenas: ASan's red zone after
// the arena stands right behind each block, so the exact size is enforced
// without allocating (and clearing) megabytes per input. Only the bytes the
// file wrote are cleared afterwards.
struct Arena {
    uint8_t* bytes;
    uint32_t size;
    uint8_t* block = nullptr;
    DescribedMenuFile::Range written[DescribedMenuFile::MAX_WRITTEN];
    uint32_t writtenCount = 0;
    uint32_t writtenEnd = 0;  // when the ranges ran out
    uint8_t* hand(uint32_t n) {
        block = n <= size ? bytes + (size - n) : nullptr;
        writtenCount = 0;
        writtenEnd = 0;
        return block;
    }
    // Only one read fills a block: the reader reads each block once.
    void wrote(const DescribedMenuFile& file) {
        if (file.writtenCount == DescribedMenuFile::MAX_WRITTEN) writtenEnd = file.writtenEnd;
        writtenCount = file.writtenCount;
        std::memcpy(written, file.written, sizeof written[0] * writtenCount);
    }
    void clear() {
        if (block == nullptr) return;
        std::memset(block, 0, writtenEnd);
        for (uint32_t r = 0; r < writtenCount; ++r)
            std::memset(block + written[r].begin, 0, written[r].end - written[r].begin);
        block = nullptr;
    }
};

alignas(8) uint8_t groupArena[GROUP_BLOCK_MAX];
alignas(8) uint8_t tableArena[TABLE_ARENA];

struct DescribedFiles {
    DescribedMenuFile& file;
    Arena group{groupArena, sizeof groupArena};
    Arena table{tableArena, sizeof tableArena};
    uint32_t allocations = 0;
    bool isOpen = false;

    bool open(const char* path) {
        FUZZ_CHECK(std::strcmp(path, DATA) == 0);
        isOpen = true;
        return true;
    }
    bool size(uint32_t& bytes) {
        bytes = static_cast<uint32_t>(std::min<uint64_t>(file.length, UINT32_MAX));
        return true;
    }
    uint32_t readAt(uint32_t offset, void* into, uint32_t bytes) {
        FUZZ_CHECK(isOpen);
        Arena* arena = into == group.block ? &group : into == table.block ? &table : nullptr;
        FUZZ_CHECK(arena == nullptr || arena->writtenCount == 0);
        const uint32_t got = file.readAt(offset, into, bytes, arena != nullptr);
        if (arena != nullptr) arena->wrote(file);
        return got;
    }
    void close() { isOpen = false; }
    void* allocate(uint32_t bytes) {
        const uint32_t n = allocations++;
        if (n == 0) return file.flags & DescribedMenuFile::FAIL_GROUP_BLOCK ? nullptr : group.hand(bytes);
        if (n == 1) return file.flags & DescribedMenuFile::FAIL_TABLE ? nullptr : table.hand(bytes);
        FUZZ_CHECK(!"a third block");
        return nullptr;
    }
};

size_t showItem(const ItemRecord* item) {
    return std::strlen(item->name) + std::strlen(item->infoText) + std::strlen(item->location);
}

// What the window shows, as it finds it by the counts. Of each group's items
// the first and the last: the reader has checked every text in between,
// and a table of 25,000 records walked twice would halve the rate.
size_t showEverything(const LoadedMenu& menu) {
    size_t sum = 0;
    const MenuHeader* header = menuHeaderOf(menu.groupBlock);
    sum += std::strlen(header->title) + std::strlen(header->startupText);
    const ItemTableHeader* items = itemHeaderOf(menu.itemTable);
    uint32_t first = 0;
    for (uint32_t g = 0; g < header->groupCount; ++g) {
        const GroupRecord* group = groupRecordOf(menu.groupBlock, g);
        sum += std::strlen(group->name) + std::strlen(group->infoText);
        const uint32_t count = items->itemCount[g];
        if (count > 0) sum += showItem(itemRecordOf(menu.itemTable, first)) +
                              showItem(itemRecordOf(menu.itemTable, first + count - 1));
        first += count;
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    DescribedMenuFile file(in);
    DescribedFiles files{file};
    LoadedMenu menu;
    const LoadError error = loadMenuData(PROGRAM, files, menu);
    FUZZ_CHECK(!files.isOpen);

    if (error == LoadError::None) {
        const MenuHeader* header = menuHeaderOf(menu.groupBlock);
        const ItemTableHeader* items = itemHeaderOf(menu.itemTable);
        FUZZ_CHECK(header->groupCount == items->groupCount);
        FUZZ_CHECK(menu.groupBlockBytes == groupBlockSize(header->groupCount));
        FUZZ_CHECK(menu.itemTableBytes == itemTableSize(totalItems(items->itemCount, items->groupCount)));
        FUZZ_CHECK(std::strcmp(menu.programDirectory, "D:\\MENU") == 0 && std::strcmp(menu.drivePrefix, "D:") == 0);
        volatile size_t sink = showEverything(menu);
        (void)sink;
        // What was loaded is what the file holds.
        static uint8_t expected[GROUP_BLOCK_MAX];
        file.readAt(0, expected, menu.groupBlockBytes);
        FUZZ_CHECK(std::memcmp(expected, menu.groupBlock, menu.groupBlockBytes) == 0);
    } else if (error == LoadError::NoMemory) {
        FUZZ_CHECK(file.flags & (DescribedMenuFile::FAIL_GROUP_BLOCK | DescribedMenuFile::FAIL_TABLE));
    } else {
        FUZZ_CHECK(error == LoadError::BrokenData);
    }
    if (file.asWritten() && !(file.flags & (DescribedMenuFile::FAIL_GROUP_BLOCK | DescribedMenuFile::FAIL_TABLE)))
        FUZZ_CHECK(error == LoadError::None);

    files.group.clear();
    files.table.clear();
    return 0;
}
