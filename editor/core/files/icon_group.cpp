/*
 * Turns an icon group resource into an .ICO file in two passes over the same images. readIconGroup
 * reads the little-endian group into entries; the caller fetches each entry's image by id, asks
 * icoFileSize for the length, supplies that many bytes, and calls writeIcoFile. Both passes use
 * kept() to pick the images, so the directory and offsets the writer lays out agree with the size
 * counted.
 */
#include "icon_group.h"

#include <cstring>

namespace {

uint16_t word(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }
uint32_t dword(const uint8_t* b) { return word(b) | static_cast<uint32_t>(word(b + 2)) << 16; }
void putWord(uint8_t* b, uint16_t v) {
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
}
void putDword(uint8_t* b, uint32_t v) {
    putWord(b, static_cast<uint16_t>(v));
    putWord(b + 2, static_cast<uint16_t>(v >> 16));
}

constexpr size_t HEADER = 6, GROUP_ENTRY = 14, FILE_ENTRY = 16;

// Null, empty or oversized images are left out of both the size and the file.
bool kept(const IconImage& image) { return image.bytes != nullptr && image.size > 0 && image.size <= ICON_IMAGE_BYTES; }

}  // namespace

size_t readIconGroup(const uint8_t* group, size_t size, IconGroupEntry (&entries)[ICON_GROUP_IMAGES]) {
    // A group starts with a zero word, then 1 for icons, then the count.
    if (size < HEADER || word(group) != 0 || word(group + 2) != 1) return 0;
    const size_t count = word(group + 4);
    // E.g. three images need at least 6 + 3 * 14 = 48 bytes.
    if (count == 0 || count > ICON_GROUP_IMAGES || size < HEADER + count * GROUP_ENTRY) return 0;
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* e = group + HEADER + k * GROUP_ENTRY;
        entries[k] = {e[0], e[1], e[2], e[3], word(e + 4), word(e + 6), dword(e + 8), word(e + 12)};
    }
    return count;
}

size_t icoFileSize(const IconGroupEntry* /*entries*/, size_t count, const IconImage* images) {
    size_t total = HEADER, left = 0;
    for (size_t k = 0; k < count; ++k) {
        // An oversized image fails the whole file, unlike a missing one, which is only left out.
        if (images[k].bytes != nullptr && images[k].size > ICON_IMAGE_BYTES) return 0;
        if (!kept(images[k])) continue;
        total += FILE_ENTRY + images[k].size;
        ++left;
    }
    return left > 0 ? total : 0;
}

void writeIcoFile(const IconGroupEntry* entries, size_t count, const IconImage* images, uint8_t* out) {
    size_t left = 0;
    for (size_t k = 0; k < count; ++k) left += kept(images[k]) ? 1 : 0;
    putWord(out, 0);
    putWord(out + 2, 1);
    putWord(out + 4, static_cast<uint16_t>(left));
    size_t entry = HEADER;
    // Images follow the directory in entry order; e.g. two kept images of 1000 and 2000 bytes go
    // at offsets 6 + 2 * 16 = 38 and 1038, for a file of 3038 bytes.
    size_t offset = HEADER + left * FILE_ENTRY;
    for (size_t k = 0; k < count; ++k) {
        if (!kept(images[k])) continue;
        const IconGroupEntry& e = entries[k];
        uint8_t* p = out + entry;
        p[0] = e.width;
        p[1] = e.height;
        p[2] = e.colours;
        p[3] = e.reserved;
        putWord(p + 4, e.planes);
        putWord(p + 6, e.bitCount);
        putDword(p + 8, static_cast<uint32_t>(images[k].size));
        putDword(p + 12, static_cast<uint32_t>(offset));
        std::memcpy(out + offset, images[k].bytes, images[k].size);
        entry += FILE_ENTRY;
        offset += images[k].size;
    }
}
