// A program's icon group as an .ICO file. In a program the group
// (RT_GROUP_ICON) lists its images with 14-byte entries whose last field is
// the id of an RT_ICON resource; an .ICO file has the same 6-byte header,
// 16-byte entries whose last field is the image's offset in the file, then
// the images. Images are kept byte for byte (a 256-pixel one is a whole PNG).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t ICON_GROUP_IMAGES = 64;      // more in one group is no icon of ours
constexpr size_t ICON_IMAGE_BYTES = 1 << 20;  // a 256-pixel image in 32 bits is 264 KiB

struct IconGroupEntry {
    uint8_t width, height, colours, reserved;
    uint16_t planes, bitCount;
    uint32_t bytes;
    uint16_t id;  // of the RT_ICON resource
};

// The group's entries; 0 when it is no icon group (wrong header, no image,
// more than ICON_GROUP_IMAGES, shorter than its entries).
size_t readIconGroup(const uint8_t* group, size_t size, IconGroupEntry (&entries)[ICON_GROUP_IMAGES]);

struct IconImage {
    const uint8_t* bytes;  // null: the program lacks this image, which is left out
    size_t size;
};

// The .ICO file's size for the entries and their images (image k for
// entry k); 0 when no image is left or one is larger than ICON_IMAGE_BYTES.
size_t icoFileSize(const IconGroupEntry* entries, size_t count, const IconImage* images);

// Writes the .ICO file into `out`, which holds icoFileSize() bytes; each
// entry's size is its image's real size.
void writeIcoFile(const IconGroupEntry* entries, size_t count, const IconImage* images, uint8_t* out);
