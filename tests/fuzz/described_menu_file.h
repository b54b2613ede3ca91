// A menu data file described in a few bytes instead of copied whole: its
// counts, its marker, where it ends and runs of bytes laid over it. Reading
// it costs what the description holds, not what the file weighs, so the
// largest tables the readers accept are tried at full speed.
//
// The description, in order (FuzzInput's numbers):
//   flags          DescribedMenuFile::WIDE_COUNT ... FAIL_TABLE below
//   group count    one byte, or four with WIDE_COUNT
//   table count    four bytes with OTHER_TABLE_COUNT, else the group count
//   marker         four bytes with OTHER_MARKER, else the written one
//   length         four bytes with CUT, else the length the counts give
//   k, then k item counts, for groups 0 to k-1 (k taken modulo 100; the
//   counts modulo 16 unless FULL_COUNTS)
//   runs to the end: a tag byte, then for an even tag u24 offset, u8 n and
//   n bytes; for an odd tag u24 offset, u16 n (modulo MAX_FILL) and the byte
//   repeated n times
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "menu_builder.h"
#include "menu_format.h"

class DescribedMenuFile {
public:
    enum Flag : uint8_t {
        WIDE_COUNT = 1,
        OTHER_TABLE_COUNT = 2,
        OTHER_MARKER = 4,
        CUT = 8,
        FAIL_GROUP_BLOCK = 16,  // the allocation of the group block fails
        FAIL_TABLE = 32,        // ... of the item table
        FULL_COUNTS = 64,       // item counts taken whole, else modulo 16: small menus run faster
    };

    uint8_t flags = 0;
    uint32_t groupCount = 0;
    uint32_t tableGroupCount = 0;
    uint8_t itemCount[MAX_GROUPS] = {};
    uint8_t marker[sizeof(BlockMarker)] = {};
    uint64_t length = 0;

    struct Run {
        uint32_t offset;
        uint32_t length;
        const uint8_t* bytes;  // null: `fill` repeated
        uint8_t fill;
    };
    static constexpr uint32_t MAX_RUNS = 64;
    // Enough to leave any field of any record without its terminator; longer
    // runs would only make the readers walk more bytes per input.
    static constexpr uint32_t MAX_FILL = 1024;
    Run runs[MAX_RUNS];
    uint32_t runCount = 0;

    // Where the last readAt wrote something other than zeros into `into`
    // (all of it below `writtenEnd` when the ranges ran out).
    static constexpr uint32_t MAX_WRITTEN = 8 + MAX_RUNS;
    struct Range {
        uint32_t begin, end;
    } written[MAX_WRITTEN];
    uint32_t writtenCount = 0;
    uint32_t writtenEnd = 0;

    // The runs point into the input, which must outlive this object.
    explicit DescribedMenuFile(FuzzInput& in) {
        flags = in.byte();
        groupCount = flags & WIDE_COUNT ? in.u32() : in.byte();
        tableGroupCount = flags & OTHER_TABLE_COUNT ? in.u32() : groupCount;
        std::memcpy(marker, BLOCK_MARKER_TEXT, sizeof marker);
        if (flags & OTHER_MARKER)
            for (size_t i = 0; i < MARKER_CHECKED_BYTES; ++i) marker[i] = in.byte();
        const uint32_t cut = flags & CUT ? in.u32() : 0;
        const uint32_t counted = in.byte() % (MAX_GROUPS + 1);
        for (uint32_t g = 0; g < counted; ++g) itemCount[g] = flags & FULL_COUNTS ? in.byte() : in.byte() % 16;
        length = flags & CUT ? cut : naturalLength();
        while (!in.empty() && runCount < MAX_RUNS) {
            Run& run = runs[runCount++];
            const bool fill = in.byte() & 1;
            run.offset = in.u24();
            run.length = fill ? in.u16() % MAX_FILL : in.byte();
            run.fill = 0;
            run.bytes = nullptr;
            if (fill) {
                run.fill = in.byte();
            } else {
                run.length = std::min<uint32_t>(run.length, static_cast<uint32_t>(in.left()));
                run.bytes = in.take(run.length);
            }
        }
    }

    // As a writer lays the file out: the group block, the marker, the table.
    uint64_t naturalLength() const {
        return groupBlockSize(groupCount) + sizeof(BlockMarker) +
               itemTableSize(totalItems(itemCount, tableGroupCount));
    }

    // Whether the description is of a file as the editor writes it: the
    // counts agree and fit, nothing is laid over it, it ends where it should.
    bool asWritten() const {
        return (flags & (OTHER_TABLE_COUNT | OTHER_MARKER | CUT)) == 0 && groupCount <= MAX_GROUPS &&
               runCount == 0;
    }

    // `zeroed`: `into` holds zeros already, only the rest need be written.
    uint32_t readAt(uint32_t offset, void* into, uint32_t bytes, bool zeroed = false) {
        writtenEnd = 0;
        writtenCount = 0;
        if (offset >= length) return 0;
        const uint64_t end = std::min<uint64_t>(uint64_t{offset} + bytes, length);
        auto* out = static_cast<uint8_t*>(into);
        if (!zeroed) std::memset(out, 0, end - offset);
        Window window{offset, end, out, *this};
        window.lay(offsetof(MenuHeader, groupCount), &groupCount, sizeof groupCount);
        const uint64_t markerAt = groupBlockSize(groupCount);
        window.lay(markerAt, marker, MARKER_CHECKED_BYTES);
        window.lay(markerAt + MARKER_CHECKED_BYTES, BLOCK_MARKER_TEXT + MARKER_CHECKED_BYTES,
                   sizeof(BlockMarker) - MARKER_CHECKED_BYTES);
        const uint64_t tableAt = markerAt + sizeof(BlockMarker);
        window.lay(tableAt + offsetof(ItemTableHeader, groupCount), &tableGroupCount, sizeof tableGroupCount);
        window.lay(tableAt + offsetof(ItemTableHeader, itemCount), itemCount, sizeof itemCount);
        for (uint32_t r = 0; r < runCount; ++r) window.lay(runs[r]);
        return static_cast<uint32_t>(end - offset);
    }

    // The description of a file the editor would write for `menu`.
    static std::vector<uint8_t> describe(const TestMenu& menu) {
        std::vector<uint8_t> out{FULL_COUNTS, static_cast<uint8_t>(menu.groups.size()),
                                 static_cast<uint8_t>(menu.groups.size())};
        for (const TestGroup& group : menu.groups) out.push_back(static_cast<uint8_t>(group.items.size()));
        const auto text = [&out](uint64_t at, const std::string& value, size_t width) {
            if (value.empty()) return;
            const size_t n = std::min(value.size(), width - 1);
            out.insert(out.end(), {0, static_cast<uint8_t>(at), static_cast<uint8_t>(at >> 8),
                                   static_cast<uint8_t>(at >> 16), static_cast<uint8_t>(n)});
            out.insert(out.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(n));
        };
        text(offsetof(MenuHeader, title), menu.title, NAME_WIDTH);
        text(offsetof(MenuHeader, startupText), menu.startupText, INFO_WIDTH);
        const auto groups = static_cast<uint32_t>(menu.groups.size());
        const uint64_t table = groupBlockSize(groups) + sizeof(BlockMarker);
        uint32_t record = 0;
        for (uint32_t g = 0; g < groups; ++g) {
            const TestGroup& group = menu.groups[g];
            text(groupBlockSize(g), group.name, NAME_WIDTH);
            text(groupBlockSize(g) + offsetof(GroupRecord, infoText), group.infoText, INFO_WIDTH);
            for (const TestItem& item : group.items) {
                const uint64_t at = table + itemTableSize(record++);
                text(at, item.name, NAME_WIDTH);
                text(at + offsetof(ItemRecord, infoText), item.infoText, INFO_WIDTH);
                text(at + offsetof(ItemRecord, location), item.location, LOCATION_WIDTH);
            }
        }
        return out;
    }

private:
    // The part of the file one readAt delivers.
    struct Window {
        uint64_t begin, end;
        uint8_t* out;
        DescribedMenuFile& file;
        void note(uint64_t lo, uint64_t hi) {
            const Range range{static_cast<uint32_t>(lo - begin), static_cast<uint32_t>(hi - begin)};
            if (file.writtenCount < MAX_WRITTEN) file.written[file.writtenCount++] = range;
            file.writtenEnd = std::max(file.writtenEnd, range.end);
        }
        void lay(uint64_t at, const void* bytes, uint64_t n) {
            const uint64_t lo = std::max(at, begin), hi = std::min(at + n, end);
            if (lo >= hi) return;
            std::memcpy(out + (lo - begin), static_cast<const uint8_t*>(bytes) + (lo - at), hi - lo);
            note(lo, hi);
        }
        void lay(const Run& run) {
            if (run.bytes != nullptr) return lay(run.offset, run.bytes, run.length);
            const uint64_t lo = std::max<uint64_t>(run.offset, begin),
                           hi = std::min<uint64_t>(uint64_t{run.offset} + run.length, end);
            if (lo >= hi) return;
            std::memset(out + (lo - begin), run.fill, hi - lo);
            note(lo, hi);
        }
    };
};
