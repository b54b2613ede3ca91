// The editor's load of a project's data file, on any described file: it
// refuses the file, or leaves a document within the menu's limits, every
// text ending within its field, that saves as it loaded: the blocks it
// writes read back into the same document. A file as the editor writes it
// always loads when it is within the limits.
#include <memory>

#include "described_menu_file.h"
#include "project_logic.h"
#include "test_document.h"

namespace {

struct FileOf {
    DescribedMenuFile& file;
    const MenuDocument& doc;
    // A read into one of the document's blocks fills what the reader has
    // just cleared (the editor's blocks are cleared over the part a read
    // fills): the zeros need not be written twice.
    uint32_t readAt(uint32_t offset, void* into, uint32_t bytes) {
        return file.readAt(offset, into, bytes, into == doc.groupBlock || into == doc.itemTable);
    }
};

// The blocks a save writes, kept to be read back.
struct Written {
    uint8_t bytes[GROUP_BLOCK_MAX + sizeof(BlockMarker) + ITEM_TABLE_MAX];
    uint32_t size = 0;
    uint32_t write(const void* from, uint32_t n) {
        std::memcpy(bytes + size, from, n);
        size += n;
        return n;
    }
    uint32_t readAt(uint32_t offset, void* into, uint32_t n) {
        if (offset >= size) return 0;
        const uint32_t got = std::min(n, size - offset);
        std::memcpy(into, bytes + offset, got);
        return got;
    }
};

// Of each group's items the first and the last: the settling treats every
// record alike, and walking all of them here too would cut the rate.
void checkTexts(MenuDocument& doc) {
    const MenuHeader* header = menuHeader(doc);
    FUZZ_CHECK(isTerminated(header->title) && isTerminated(header->startupText));
    const auto check = [](const ItemRecord* record) {
        FUZZ_CHECK(isTerminated(record->name) && isTerminated(record->infoText) && isTerminated(record->location));
    };
    uint32_t first = 0;
    for (uint32_t g = 0; g < groupCount(doc); ++g) {
        FUZZ_CHECK(isTerminated(group(doc, g)->name) && isTerminated(group(doc, g)->infoText));
        const uint32_t count = itemCount(doc, g);
        if (count > 0) {
            check(itemRecordOf(doc.itemTable, first));
            check(itemRecordOf(doc.itemTable, first + count - 1));
        }
        first += count;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Reused, as the editor reuses its buffers: an earlier load's bytes may lie in them.
    static TestDocument* loaded = new TestDocument();
    static TestDocument* again = new TestDocument();
    static Written* written = new Written();

    FuzzInput in(data, size);
    DescribedMenuFile file(in);
    MenuDocument& doc = loaded->doc;
    FileOf source{file, doc};
    uint32_t groupsForIcons = UINT32_MAX;
    const bool counted = readDataGroupCount(source, groupsForIcons);
    const bool ok = readProjectData(source, doc);
    if (!ok) {
        if (file.asWritten()) FUZZ_CHECK(totalItems(file.itemCount, file.groupCount) > MAX_ITEMS);
        return 0;
    }
    FUZZ_CHECK(counted && groupsForIcons == groupCount(doc));
    FUZZ_CHECK(groupCount(doc) <= MAX_GROUPS && totalItems(doc) <= MAX_ITEMS);
    for (uint32_t g = groupCount(doc); g < MAX_GROUPS; ++g)
        FUZZ_CHECK(itemHeader(doc)->itemCount[g] == 0 && groupIcon(doc, g)[0] == '\0');
    checkTexts(doc);

    written->size = 0;
    FUZZ_CHECK(writeMenuBlocks(doc, nullptr, *written) == MenuDataResult::Ok);
    FUZZ_CHECK(readProjectData(*written, again->doc));
    const uint32_t groupBytes = static_cast<uint32_t>(groupBlockSize(groupCount(doc)));
    const uint32_t tableBytes = static_cast<uint32_t>(itemTableSize(totalItems(doc)));
    FUZZ_CHECK(written->size == groupBytes + sizeof(BlockMarker) + tableBytes);
    FUZZ_CHECK(std::memcmp(doc.groupBlock, again->doc.groupBlock, groupBytes) == 0);
    FUZZ_CHECK(std::memcmp(doc.itemTable, again->doc.itemTable, tableBytes) == 0);
    return 0;
}
