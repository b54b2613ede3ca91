#include "document_history.h"

#include <cstring>

namespace {

// A part of the state. Parts of records (unit > 0) are also searched for
// rotations, so that an insert, delete or move keeps no copy of what it shifted.
struct Segment {
    uint32_t at;  // in the state
    uint32_t bytes;
    uint32_t unit;
};

enum : uint8_t {
    MENU_HEADER,
    GROUP_RECORDS,
    ITEM_HEADER,
    ITEM_RECORDS,
    SETUP_PATHS,
    GROUP_ICONS,
    MAIN_ICON,
    DROPPED_MAIN,
    DROPPED_GROUPS,
    SEGMENTS
};

constexpr uint32_t SETUP_PATH_BYTES = offsetof(SetupRecord, groupIcons);
// The item table's group count is the save's to write (and the build's), not
// a command's: followed, a save after adding or deleting a group would leave
// a step of its own that the next Undo takes back and shows nothing.
constexpr uint32_t ITEM_HEADER_SKIP = sizeof(ItemTableHeader::groupCount);
static_assert(offsetof(ItemTableHeader, groupCount) == 0);

constexpr Segment SEGMENT[SEGMENTS] = {
    {0, sizeof(MenuHeader), 0},
    {sizeof(MenuHeader), MAX_GROUPS * sizeof(GroupRecord), sizeof(GroupRecord)},
    {GROUP_BLOCK_MAX + ITEM_HEADER_SKIP, sizeof(ItemTableHeader) - ITEM_HEADER_SKIP, 0},
    {GROUP_BLOCK_MAX + sizeof(ItemTableHeader), MAX_ITEMS * sizeof(ItemRecord), sizeof(ItemRecord)},
    {GROUP_BLOCK_MAX + ITEM_TABLE_MAX, SETUP_PATH_BYTES, 0},
    {GROUP_BLOCK_MAX + ITEM_TABLE_MAX + SETUP_PATH_BYTES, MAX_GROUPS * PATH_WIDTH, PATH_WIDTH},
    {GROUP_BLOCK_MAX + ITEM_TABLE_MAX + sizeof(SetupRecord), PATH_WIDTH, 0},
    {GROUP_BLOCK_MAX + ITEM_TABLE_MAX + sizeof(SetupRecord) + PATH_WIDTH, sizeof(DroppedIcon), 0},
    {GROUP_BLOCK_MAX + ITEM_TABLE_MAX + sizeof(SetupRecord) + PATH_WIDTH + sizeof(DroppedIcon),
     MAX_GROUPS * sizeof(DroppedIcon), sizeof(DroppedIcon)},
};
static_assert(SEGMENT[DROPPED_GROUPS].at + SEGMENT[DROPPED_GROUPS].bytes == HISTORY_STATE_BYTES);
static_assert(sizeof(DroppedIcons) == (MAX_GROUPS + 1) * sizeof(DroppedIcon));
static_assert(HISTORY_SCRATCH_BYTES >= SEGMENT[ITEM_RECORDS].bytes / 2);

// An operation in the log: a rotation of [offset, offset + length) of a
// segment to the right by rotation bytes, or (rotation 0) a run of length
// bytes that follow the header and change places with the document's.
struct Op {
    uint8_t segment;
    uint32_t offset;
    uint32_t length;
    uint32_t rotation;
};
constexpr uint32_t OP_HEADER_BYTES = 13;
// Runs closer than this are kept as one: a header costs more than the gap.
constexpr uint32_t MERGE_GAP = OP_HEADER_BYTES;
constexpr uint32_t ROTATION_TRIES = 8;

uint8_t* snapshotOf(const DocumentHistory& h) { return h.buffer; }
uint8_t* savedOf(const DocumentHistory& h) { return h.buffer + HISTORY_STATE_BYTES; }
uint8_t* scratchOf(const DocumentHistory& h) { return h.buffer + 2 * HISTORY_STATE_BYTES; }
uint8_t* logOf(const DocumentHistory& h) { return scratchOf(h) + HISTORY_SCRATCH_BYTES; }

// The document's bytes of a segment; null for what opening left out when the document keeps none.
uint8_t* segmentOf(const MenuDocument& doc, uint8_t s) {
    switch (s) {
    case MENU_HEADER: return doc.groupBlock;
    case GROUP_RECORDS: return doc.groupBlock + sizeof(MenuHeader);
    case ITEM_HEADER: return doc.itemTable + ITEM_HEADER_SKIP;
    case ITEM_RECORDS: return doc.itemTable + sizeof(ItemTableHeader);
    case SETUP_PATHS: return reinterpret_cast<uint8_t*>(doc.setup);
    case GROUP_ICONS: return reinterpret_cast<uint8_t*>(doc.setup->groupIcons);
    case MAIN_ICON: return reinterpret_cast<uint8_t*>(const_cast<char*>(doc.mainIconPath));
    case DROPPED_MAIN: return doc.dropped ? reinterpret_cast<uint8_t*>(&doc.dropped->main) : nullptr;
    case DROPPED_GROUPS: return doc.dropped ? reinterpret_cast<uint8_t*>(doc.dropped->groups) : nullptr;
    }
    return nullptr;
}

void writeOp(uint8_t* at, const Op& op) {
    at[0] = op.segment;
    std::memcpy(at + 1, &op.offset, 4);
    std::memcpy(at + 5, &op.length, 4);
    std::memcpy(at + 9, &op.rotation, 4);
}

Op readOp(const uint8_t* at) {
    Op op;
    op.segment = at[0];
    std::memcpy(&op.offset, at + 1, 4);
    std::memcpy(&op.length, at + 5, 4);
    std::memcpy(&op.rotation, at + 9, 4);
    return op;
}

uint32_t opBytes(const Op& op) { return OP_HEADER_BYTES + (op.rotation ? 0 : op.length); }

void rotateRight(uint8_t* p, size_t bytes, size_t r, uint8_t* scratch) {
    if (r == 0 || r == bytes) return;
    const size_t rest = bytes - r;
    if (r <= rest) {
        std::memcpy(scratch, p + rest, r);
        std::memmove(p + r, p, rest);
        std::memcpy(p, scratch, r);
    } else {
        std::memcpy(scratch, p, rest);
        std::memmove(p, p + rest, r);
        std::memcpy(p + r, scratch, rest);
    }
}

// rotateRight that also leaves the result in copy, a chunk at a time while it
// is still in the cache: undo and redo keep the history's copy of the state
// for about the price of the move alone.
void rotateRightInto(uint8_t* p, uint8_t* copy, size_t bytes, size_t r, uint8_t* scratch) {
    constexpr size_t CHUNK = 32768;
    const size_t rest = bytes - r;
    if (r <= rest) {
        std::memcpy(scratch, p + rest, r);
        for (size_t end = rest; end > 0;) {
            const size_t start = end > CHUNK ? end - CHUNK : 0;
            std::memmove(p + r + start, p + start, end - start);
            std::memcpy(copy + r + start, p + r + start, end - start);
            end = start;
        }
        std::memcpy(p, scratch, r);
        std::memcpy(copy, scratch, r);
    } else {
        std::memcpy(scratch, p, rest);
        for (size_t start = 0; start < r; start += CHUNK) {
            const size_t n = r - start < CHUNK ? r - start : CHUNK;
            std::memmove(p + start, p + rest + start, n);
            std::memcpy(copy + start, p + start, n);
        }
        std::memcpy(p + r, scratch, rest);
        std::memcpy(copy + r, scratch, rest);
    }
}

// Exchanges the document's bytes with the log's and leaves the document's
// new bytes in the copy too, in one pass while they are in the cache.
void swapBytesInto(uint8_t* a, uint8_t* copy, uint8_t* b, size_t bytes) {
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t mine, theirs;
        std::memcpy(&mine, a + i, 8);
        std::memcpy(&theirs, b + i, 8);
        std::memcpy(a + i, &theirs, 8);
        std::memcpy(copy + i, &theirs, 8);
        std::memcpy(b + i, &mine, 8);
    }
    for (; i < bytes; ++i) {
        const uint8_t mine = a[i];
        a[i] = copy[i] = b[i];
        b[i] = mine;
    }
}

void copyState(const MenuDocument& doc, uint8_t* state) {
    std::memset(state + GROUP_BLOCK_MAX, 0, ITEM_HEADER_SKIP);
    for (uint8_t s = 0; s < SEGMENTS; ++s) {
        const uint8_t* from = segmentOf(doc, s);
        if (from) std::memcpy(state + SEGMENT[s].at, from, SEGMENT[s].bytes);
        else std::memset(state + SEGMENT[s].at, 0, SEGMENT[s].bytes);
    }
}

int8_t& cleanFlagHere(DocumentHistory& h) { return h.applied == 0 ? h.cleanBase : h.steps[h.applied - 1].cleanAfter; }

// The state of a position never changes while it is held, so one comparison serves every visit.
void settleClean(DocumentHistory& h) {
    int8_t& known = cleanFlagHere(h);
    if (known < 0) known = std::memcmp(snapshotOf(h), savedOf(h), HISTORY_STATE_BYTES) == 0 ? 1 : 0;
    h.clean = known == 1;
}

// Drops the oldest steps until `need` more bytes fit behind the step being
// written at `start`, or the step limit allows one more; false when nothing is left to drop.
bool makeRoom(DocumentHistory& h, uint32_t& start, uint32_t used, size_t need) {
    const bool full = h.count == HISTORY_STEPS_MAX;
    if (!full && size_t{start} + used + need <= HISTORY_LOG_BYTES) return true;
    if (h.count == 0) return false;
    // Dropping in batches keeps the moves of the log rare: a sixteenth of the
    // steps at the step limit, and room for an eighth of the log beyond the need.
    auto freeAfter = [&](uint32_t dropped) {
        const uint32_t shift = dropped < h.count ? h.steps[dropped].start : start;
        return HISTORY_LOG_BYTES - (size_t{start} - shift + used);
    };
    const uint32_t least = full ? HISTORY_STEPS_MAX / 16 : 1;
    uint32_t d = 0;
    while (d < h.count && (d < least || freeAfter(d) < need + HISTORY_LOG_BYTES / 8)) ++d;
    const uint32_t shift = d < h.count ? h.steps[d].start : start;
    h.cleanBase = h.steps[d - 1].cleanAfter;
    std::memmove(logOf(h), logOf(h) + shift, start + used - shift);
    for (uint32_t i = d; i < h.count; ++i) {
        h.steps[i - d] = h.steps[i];
        h.steps[i - d].start -= shift;
    }
    h.count -= d;
    h.applied -= d;
    start -= shift;
    return size_t{start} + used + need <= HISTORY_LOG_BYTES;
}

struct StepWriter {
    DocumentHistory& h;
    uint32_t start;
    uint32_t used = 0;

    uint8_t* append(const Op& op) {
        if (!makeRoom(h, start, used, opBytes(op))) return nullptr;
        uint8_t* at = logOf(h) + start + used;
        writeOp(at, op);
        used += opBytes(op);
        return at + OP_HEADER_BYTES;
    }
};

size_t firstDifference(const uint8_t* a, const uint8_t* b, size_t from, size_t to) {
    constexpr size_t BLOCK = 64;
    while (from + BLOCK <= to && std::memcmp(a + from, b + from, BLOCK) == 0) from += BLOCK;
    while (from < to && a[from] == b[from]) ++from;
    return from;
}

// Runs where the snapshot differs from the document within [from, to); each
// keeps the snapshot's bytes, and the snapshot takes the document's.
bool writeRuns(StepWriter& w, uint8_t s, uint8_t* old, const uint8_t* now, uint32_t from, uint32_t to) {
    uint32_t i = from;
    while ((i = static_cast<uint32_t>(firstDifference(old, now, i, to))) < to) {
        uint32_t last = i;
        for (uint32_t k = i + 1; k < to && k - last <= MERGE_GAP; ++k)
            if (old[k] != now[k]) last = k;
        const uint32_t length = last + 1 - i;
        uint8_t* data = w.append({s, i, length, 0});
        if (data == nullptr) return false;
        std::memcpy(data, old + i, length);
        std::memcpy(old + i, now + i, length);
        i = last + 1;
    }
    return true;
}

bool writeRecords(StepWriter& w, uint8_t s, uint8_t* old, const uint8_t* now, uint8_t* scratch) {
    const uint32_t unit = SEGMENT[s].unit;
    const uint32_t units = SEGMENT[s].bytes / unit;
    auto same = [unit](const uint8_t* a, uint32_t i, const uint8_t* b, uint32_t j) {
        return std::memcmp(a + size_t{i} * unit, b + size_t{j} * unit, unit) == 0;
    };
    uint32_t first = 0;
    while (first < units && same(old, first, now, first)) ++first;
    if (first == units) return true;
    uint32_t end = units;
    while (end > first + 1 && same(old, end - 1, now, end - 1)) --end;

    // What lies between is often the old records shifted: an insert moves
    // them down, a delete up, a move of groups exchanges two blocks.
    const uint32_t m = end - first;
    uint32_t rotation = 0;
    uint32_t tries = ROTATION_TRIES;
    for (uint32_t k = 1; k < m && rotation == 0 && tries > 0; ++k) {
        const size_t kept = size_t{m - k} * unit;
        if (same(now, first + k, old, first)) {
            --tries;
            if (std::memcmp(now + size_t{first + k} * unit, old + size_t{first} * unit, kept) == 0) rotation = k;
        }
        if (rotation == 0 && same(old, first + k, now, first)) {
            --tries;
            if (std::memcmp(old + size_t{first + k} * unit, now + size_t{first} * unit, kept) == 0) rotation = m - k;
        }
    }
    if (rotation != 0) {
        const Op op = {s, first * unit, m * unit, rotation * unit};
        if (w.append(op) == nullptr) return false;
        rotateRight(old + op.offset, op.length, op.rotation, scratch);
    }
    return writeRuns(w, s, old, now, first * unit, end * unit);
}

// Forward turns the state before a step into the one after it; backward
// undoes it. The history's copy follows the document.
void applyStep(DocumentHistory& h, MenuDocument& doc, const HistoryStep& step, bool forward) {
    const uint8_t* begin = logOf(h) + step.start;
    const uint8_t* end = begin + step.bytes;
    // Each segment has at most one rotation, and its runs lie on the rotated
    // bytes: forward rotates first, backward puts the runs back first. The
    // copy is written as the document is, a rotation's whole range included,
    // so whatever comes last leaves both alike.
    for (int pass = 0; pass < 2; ++pass) {
        for (const uint8_t* at = begin; at < end;) {
            const Op op = readOp(at);
            uint8_t* target = segmentOf(doc, op.segment);
            uint8_t* data = const_cast<uint8_t*>(at) + OP_HEADER_BYTES;
            at += opBytes(op);
            if (target == nullptr) continue;
            uint8_t* copy = snapshotOf(h) + SEGMENT[op.segment].at;
            const bool rotationPass = forward ? pass == 0 : pass == 1;
            if (op.rotation != 0 && rotationPass) {
                rotateRightInto(target + op.offset, copy + op.offset, op.length,
                                forward ? op.rotation : op.length - op.rotation, scratchOf(h));
            } else if (op.rotation == 0 && !rotationPass) {
                swapBytesInto(target + op.offset, copy + op.offset, data, op.length);
            }
        }
    }
}

}  // namespace

void resetHistory(DocumentHistory& h, const MenuDocument& doc) {
    copyState(doc, snapshotOf(h));
    std::memcpy(savedOf(h), snapshotOf(h), HISTORY_STATE_BYTES);
    h.count = 0;
    h.applied = 0;
    h.logUsed = 0;
    h.cleanBase = 1;
    h.clean = true;
}

bool recordStep(DocumentHistory& h, const MenuDocument& doc) {
    uint8_t* snapshot = snapshotOf(h);
    uint8_t s = 0;
    for (; s < SEGMENTS; ++s) {
        const uint8_t* now = segmentOf(doc, s);
        if (now && std::memcmp(snapshot + SEGMENT[s].at, now, SEGMENT[s].bytes) != 0) break;
    }
    if (s == SEGMENTS) return false;

    // A change after undoing drops what could have been redone.
    h.count = h.applied;
    h.logUsed = h.count ? h.steps[h.count - 1].start + h.steps[h.count - 1].bytes : 0;
    StepWriter w{h, h.logUsed};
    bool kept = true;
    for (; s < SEGMENTS && kept; ++s) {
        const uint8_t* now = segmentOf(doc, s);
        if (now == nullptr) continue;
        uint8_t* old = snapshot + SEGMENT[s].at;
        kept = SEGMENT[s].unit ? writeRecords(w, s, old, now, scratchOf(h))
                               : writeRuns(w, s, old, now, 0, SEGMENT[s].bytes);
    }
    if (!kept) {
        // Larger than the whole log: the document goes on without a way back.
        copyState(doc, snapshot);
        h.count = h.applied = h.logUsed = 0;
        h.cleanBase = -1;
        settleClean(h);
        return true;
    }
    // makeRoom may have dropped steps; the writer's start follows the log.
    h.steps[h.count] = {w.start, w.used, -1};
    h.count += 1;
    h.applied = h.count;
    h.logUsed = w.start + w.used;
    settleClean(h);
    return true;
}

bool undoStep(DocumentHistory& h, MenuDocument& doc) {
    if (!canUndo(h)) return false;
    h.applied -= 1;
    applyStep(h, doc, h.steps[h.applied], false);
    settleClean(h);
    return true;
}

bool redoStep(DocumentHistory& h, MenuDocument& doc) {
    if (!canRedo(h)) return false;
    applyStep(h, doc, h.steps[h.applied], true);
    h.applied += 1;
    settleClean(h);
    return true;
}

void markSaved(DocumentHistory& h, const MenuDocument& doc) {
    recordStep(h, doc);
    std::memcpy(savedOf(h), snapshotOf(h), HISTORY_STATE_BYTES);
    h.cleanBase = -1;
    for (uint32_t i = 0; i < h.count; ++i) h.steps[i].cleanAfter = -1;
    cleanFlagHere(h) = 1;
    h.clean = true;
}
