// A PDF's Title on any bytes: the title is one the item could take, every
// read lies inside the file, and the reads are few and bounded whatever the
// file says (offsets, counts, /Prev chains).
#include "pdf_title.h"
#include "title_checks.h"

namespace {

class CountedBytes final : public FileBytes {
public:
    CountedBytes(const uint8_t* data, size_t size) : memory(data, size), length(size) {}
    uint64_t size() const override { return length; }
    size_t read(uint64_t offset, uint8_t* buffer, size_t count) override {
        ++reads;
        bytes += count;
        if (count > 16384) __builtin_trap();  // no read larger than the reader's window
        return memory.read(offset, buffer, count);
    }
    unsigned reads = 0;
    uint64_t bytes = 0;

private:
    MemoryBytes memory;
    size_t length;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CountedBytes file(data, size);
    static TitleText title;
    const bool found = readPdfTitle(file, title);
    checkTitle(found, title);
    // The tail, then per section its subsections' lines, its trailer and an entry; then the object.
    if (file.reads > 2 + PDF_SECTIONS * (258 + 2 + 256)) __builtin_trap();
    return 0;
}
