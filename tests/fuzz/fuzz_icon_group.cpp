// A program's icon group on any bytes, its images cut from the bytes after
// it: the .ICO written holds the group's entries with offsets that lie
// inside it, one after the other, and each image byte for byte.
#include <cstring>
#include <vector>

#include "icon_group.h"

namespace {

uint32_t le32(const uint8_t* b) { return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t groupSize = data[0] < size - 1 ? data[0] : size - 1;
    const uint8_t* group = data + 1;
    static IconGroupEntry entries[ICON_GROUP_IMAGES];
    const size_t count = readIconGroup(group, groupSize, entries);
    if (count > ICON_GROUP_IMAGES) __builtin_trap();
    if (count == 0) return 0;
    // Image k: the next bytes, as many as its entry says (within what is left); an id of 0 is missing.
    static IconImage images[ICON_GROUP_IMAGES];
    size_t at = 1 + groupSize;
    for (size_t k = 0; k < count; ++k) {
        const size_t left = size - at;
        const size_t n = entries[k].bytes < left ? entries[k].bytes : left;
        images[k] = entries[k].id == 0 ? IconImage{nullptr, 0} : IconImage{data + at, n};
        at += n;
    }
    const size_t bytes = icoFileSize(entries, count, images);
    if (bytes == 0) {
        for (size_t k = 0; k < count; ++k)
            if (images[k].bytes != nullptr && images[k].size > 0) __builtin_trap();
        return 0;
    }
    static std::vector<uint8_t> ico;
    ico.assign(bytes, 0xCC);
    writeIcoFile(entries, count, images, ico.data());
    const size_t written = ico[4] | ico[5] << 8;
    if (ico[0] != 0 || ico[1] != 0 || ico[2] != 1 || ico[3] != 0 || written == 0 || written > count) __builtin_trap();
    size_t next = 6 + 16 * written, e = 6;
    for (size_t k = 0; k < count; ++k) {
        if (images[k].bytes == nullptr || images[k].size == 0) continue;
        const uint8_t* entry = ico.data() + e;
        if (entry[0] != entries[k].width || entry[1] != entries[k].height) __builtin_trap();
        if (le32(entry + 8) != images[k].size || le32(entry + 12) != next) __builtin_trap();
        if (next + images[k].size > bytes || std::memcmp(ico.data() + next, images[k].bytes, images[k].size) != 0)
            __builtin_trap();
        next += images[k].size;
        e += 16;
    }
    if (next != bytes || e != 6 + 16 * written) __builtin_trap();
    return 0;
}
