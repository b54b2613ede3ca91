// Undo and redo of the document. The history compares the document with
// the state it last saw and keeps only what changed as a step: byte runs,
// and record rotations for what an insert, delete or move shifted. Steps
// live in one log of fixed size; the oldest go when it is full.
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu_document.h"

// The bytes the history follows: both blocks (all but the item table's
// group count, which a save writes), Setup, the main icon and what opening
// left out, one after the other.
constexpr size_t HISTORY_STATE_BYTES = GROUP_BLOCK_MAX + ITEM_TABLE_MAX + sizeof(SetupRecord) + PATH_WIDTH +
                                       sizeof(DroppedIcons);
// Rotations park the smaller part of a block of records here.
constexpr size_t HISTORY_SCRATCH_BYTES = (MAX_ITEMS / 2) * sizeof(ItemRecord);
constexpr size_t HISTORY_LOG_BYTES = size_t{4} << 20;
constexpr uint32_t HISTORY_STEPS_MAX = 1024;
// The one block the caller obtains for a history: the state last seen, the
// state last saved or opened, the scratch area and the log.
constexpr size_t HISTORY_BUFFER_BYTES = 2 * HISTORY_STATE_BYTES + HISTORY_SCRATCH_BYTES + HISTORY_LOG_BYTES;

struct HistoryStep {
    uint32_t start;  // in the log
    uint32_t bytes;
    int8_t cleanAfter;  // -1 not known yet, 0 differs from the saved state, 1 equals it
};

struct DocumentHistory {
    uint8_t* buffer;  // HISTORY_BUFFER_BYTES from the caller
    HistoryStep steps[HISTORY_STEPS_MAX];
    uint32_t count;    // steps held, oldest first
    uint32_t applied;  // of them, those the document has; the rest can be redone
    uint32_t logUsed;
    int8_t cleanBase;  // as cleanAfter, for the state before the oldest step
    bool clean;        // the document as last seen equals the saved state
};

// The document becomes the saved state and the only one: after New and Open.
void resetHistory(DocumentHistory& h, const MenuDocument& doc);
// Keeps what changed since the history last looked as one step; false when nothing did.
bool recordStep(DocumentHistory& h, const MenuDocument& doc);
// The document must be as the history last saw it (record first). False when there is nothing to do.
bool undoStep(DocumentHistory& h, MenuDocument& doc);
bool redoStep(DocumentHistory& h, MenuDocument& doc);
// Records what is pending, then takes the document as the saved state.
void markSaved(DocumentHistory& h, const MenuDocument& doc);

inline bool canUndo(const DocumentHistory& h) { return h.applied > 0; }
inline bool canRedo(const DocumentHistory& h) { return h.applied < h.count; }
inline bool isClean(const DocumentHistory& h) { return h.clean; }
inline size_t historyLogBytes(const DocumentHistory& h) { return h.logUsed; }
