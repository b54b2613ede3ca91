// Each record operation on a full menu against plain memmoves of the bytes it
// has to move. The ratio of the two is the operation's own overhead; the
// budget is 2. Then each operation with the history: recording its step,
// undoing and redoing it, and the bytes the history holds after many steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document_history.h"
#include "menu_document.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Buffers {
    std::vector<uint8_t> groupBlock = std::vector<uint8_t>(GROUP_BLOCK_MAX);
    std::vector<uint8_t> itemTable = std::vector<uint8_t>(ITEM_TABLE_MAX);
    std::vector<uint8_t> setup = std::vector<uint8_t>(sizeof(SetupRecord));
};

// 99 groups of 10 or 11 items, 1000 in all, every text field filled.
void fillFullMenu(MenuDocument& doc) {
    setDefaultDocument(doc);
    for (uint32_t g = 0; g < MAX_GROUPS; ++g) {
        GroupRecord* group = insertGroup(doc, g);
        std::snprintf(group->name, sizeof group->name, "Group %u", g + 1);
        std::memset(group->infoText, 'i', sizeof group->infoText - 1);
        std::snprintf(groupIcon(doc, g), PATH_WIDTH, "C:\\ART\\ICON%u.ICO", g + 1);
        const uint32_t items = MAX_ITEMS / MAX_GROUPS + (g < MAX_ITEMS % MAX_GROUPS ? 1 : 0);
        for (uint32_t i = 0; i < items; ++i) {
            ItemRecord* record = insertItem(doc, g, i);
            std::snprintf(record->name, sizeof record->name, "Item %u.%u", g + 1, i + 1);
            std::memset(record->infoText, 'n', sizeof record->infoText - 1);
            std::memset(record->location, 'l', sizeof record->location - 1);
        }
    }
}

// The document under test and a copy of it to go back to between runs.
struct Bench {
    Buffers live;
    Buffers saved;
    MenuDocument doc{};

    Bench() {
        doc.groupBlock = live.groupBlock.data();
        doc.itemTable = live.itemTable.data();
        doc.setup = reinterpret_cast<SetupRecord*>(live.setup.data());
        fillFullMenu(doc);
    }
    void save() { saved = live; }
    void restore() {
        std::memcpy(doc.groupBlock, saved.groupBlock.data(), GROUP_BLOCK_MAX);
        std::memcpy(doc.itemTable, saved.itemTable.data(), ITEM_TABLE_MAX);
        std::memcpy(doc.setup, saved.setup.data(), sizeof(SetupRecord));
    }
    uint8_t* groupAt(uint32_t g) { return reinterpret_cast<uint8_t*>(group(doc, g)); }
    uint8_t* itemAt(uint32_t r) { return reinterpret_cast<uint8_t*>(itemRecordOf(doc.itemTable, r)); }
    uint8_t* slotAt(uint32_t g) { return reinterpret_cast<uint8_t*>(groupIcon(doc, g)); }
    uint8_t* counts() { return itemHeader(doc)->itemCount; }
};

struct Figures {
    const char* operation;
    double bytesMoved, operationNs, memmoveNs;
};
std::vector<Figures> table;

void exchange(uint8_t* a, uint8_t* b, uint8_t* scratch, size_t bytes) {
    std::memmove(scratch, a, bytes);
    std::memmove(a, b, bytes);
    std::memmove(b, scratch, bytes);
}

// Operations that change the document's shape run once per iteration on a
// restored copy; exchanges are their own inverse and run in even batches.
// Restoring is outside the timed part, and both sides start from the same
// cache state.
template <class Operation, class Plain>
void measure(benchmark::State& state, const char* name, Bench& b, bool restores, int batch, double bytesMoved,
             Operation operation, Plain plain) {
    double operationSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        if (restores) b.restore();
        const auto t0 = Clock::now();
        for (int k = 0; k < batch; ++k) operation();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        if (restores) b.restore();
        const auto t2 = Clock::now();
        for (int k = 0; k < batch; ++k) plain();
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        operationSeconds += seconds;
        plainSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(seconds);
    }
    const double runs = static_cast<double>(state.iterations()) * batch;
    state.counters["bytes"] = bytesMoved;
    state.counters["op_ns"] = operationSeconds / runs * 1e9;
    state.counters["memmove_ns"] = plainSeconds / runs * 1e9;
    state.counters["ratio"] = operationSeconds / plainSeconds;

    // The library runs each benchmark more than once; its last run counts.
    const Figures figures{name, bytesMoved, operationSeconds / runs * 1e9, plainSeconds / runs * 1e9};
    for (Figures& f : table)
        if (std::strcmp(f.operation, name) == 0) {
            f = figures;
            return;
        }
    table.push_back(figures);
}

constexpr uint32_t LATER_GROUPS = MAX_GROUPS - 1;

// Starts one group short of the limit, at the top: every group moves.
void insertGroupAtTop(benchmark::State& state) {
    Bench b;
    deleteGroup(b.doc, MAX_GROUPS - 1);
    b.save();
    measure(state, "insertGroup", b, true, 1, LATER_GROUPS * (304.0 + 1 + 260), [&] { insertGroup(b.doc, 0); },
            [&] {
                std::memmove(b.groupAt(1), b.groupAt(0), LATER_GROUPS * sizeof(GroupRecord));
                std::memmove(b.counts() + 1, b.counts(), LATER_GROUPS);
                std::memmove(b.slotAt(1), b.slotAt(0), LATER_GROUPS * PATH_WIDTH);
            });
}

// The first group: every later group and all items behind its run move.
void deleteFirstGroup(benchmark::State& state) {
    Bench b;
    b.save();
    const uint32_t n = itemCount(b.doc, 0);
    const uint32_t after = totalItems(b.doc) - n;
    measure(state, "deleteGroup", b, true, 1, LATER_GROUPS * (304.0 + 1 + 260) + after * 560.0,
            [&] { deleteGroup(b.doc, 0); },
            [&] {
                std::memmove(b.groupAt(0), b.groupAt(1), LATER_GROUPS * sizeof(GroupRecord));
                std::memmove(b.counts(), b.counts() + 1, LATER_GROUPS);
                std::memmove(b.itemAt(0), b.itemAt(n), after * sizeof(ItemRecord));
                std::memmove(b.slotAt(0), b.slotAt(1), LATER_GROUPS * PATH_WIDTH);
            });
}

void swapFirstGroups(benchmark::State& state) {
    Bench b;
    const uint32_t ci = itemCount(b.doc, 0), cj = itemCount(b.doc, 1);
    std::vector<uint8_t> area(swapGroupsAreaBytes(b.doc, 0));
    uint8_t scratch[sizeof(GroupRecord)];
    measure(state, "swapGroups", b, false, 16, 3 * (304.0 + 260 + 1) + (2.0 * ci + cj) * 560,
            [&] { swapGroups(b.doc, 0, area.data()); },
            [&] {
                exchange(b.groupAt(0), b.groupAt(1), scratch, sizeof(GroupRecord));
                exchange(b.slotAt(0), b.slotAt(1), scratch, PATH_WIDTH);
                exchange(b.counts(), b.counts() + 1, scratch, 1);
                std::memmove(area.data(), b.itemAt(0), ci * sizeof(ItemRecord));
                std::memmove(b.itemAt(0), b.itemAt(ci), cj * sizeof(ItemRecord));
                std::memmove(b.itemAt(cj), area.data(), ci * sizeof(ItemRecord));
            });
}

// Starts one item short of the limit, at the top: every item moves.
void insertItemAtTop(benchmark::State& state) {
    Bench b;
    deleteItem(b.doc, MAX_GROUPS - 1, 0);
    b.save();
    const uint32_t moved = totalItems(b.doc);
    measure(state, "insertItem", b, true, 1, moved * 560.0, [&] { insertItem(b.doc, 0, 0); },
            [&] { std::memmove(b.itemAt(1), b.itemAt(0), moved * sizeof(ItemRecord)); });
}

void deleteFirstItem(benchmark::State& state) {
    Bench b;
    b.save();
    const uint32_t moved = totalItems(b.doc) - 1;
    measure(state, "deleteItem", b, true, 1, moved * 560.0, [&] { deleteItem(b.doc, 0, 0); },
            [&] { std::memmove(b.itemAt(0), b.itemAt(1), moved * sizeof(ItemRecord)); });
}

// In the last group, where finding the run sums the most counts.
void swapItemsOfLastGroup(benchmark::State& state) {
    Bench b;
    const uint32_t first = firstItemOf(b.doc, MAX_GROUPS - 1);
    uint8_t scratch[sizeof(ItemRecord)];
    measure(state, "swapItems", b, false, 256, 3 * 560.0, [&] { swapItems(b.doc, MAX_GROUPS - 1, 0); },
            [&] { exchange(b.itemAt(first), b.itemAt(first + 1), scratch, sizeof(ItemRecord)); });
}

// ---------------------------------------------------------------------------
// The history. The operation as the editor runs it is the operation and its
// recording; undo and redo put the document and the history's copy back.

struct HistoryFigures {
    const char* operation;
    double operationNs, recordNs, undoNs, redoNs, stepBytes;
};
std::vector<HistoryFigures> historyTable;

struct HistoryBench : Bench {
    DroppedIcons dropped{};
    std::vector<uint8_t> buffer = std::vector<uint8_t>(HISTORY_BUFFER_BYTES);
    std::unique_ptr<DocumentHistory> history = std::make_unique<DocumentHistory>();
    HistoryBench() {
        doc.dropped = &dropped;
        history->buffer = buffer.data();
    }
};

// Undo and redo run in pairs a few times per operation, each pair leaving the
// document as the operation did, so that they are timed as warm as it is.
template <class Prepare, class Operation>
void measureHistory(benchmark::State& state, const char* name, Prepare prepare, Operation operation) {
    constexpr int PAIRS = 4;
    HistoryBench b;
    prepare(b);
    b.save();
    double op = 0, record = 0, undo = 0, redo = 0, bytes = 0;
    auto seconds = [](Clock::time_point a, Clock::time_point z) {
        return std::chrono::duration<double>(z - a).count();
    };
    for (auto _ : state) {
        b.restore();
        resetHistory(*b.history, b.doc);
        const auto t0 = Clock::now();
        operation(b);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        recordStep(*b.history, b.doc);
        const auto t2 = Clock::now();
        op += seconds(t0, t1);
        record += seconds(t1, t2);
        double pairs = 0;
        for (int k = 0; k < PAIRS; ++k) {
            const auto u0 = Clock::now();
            undoStep(*b.history, b.doc);
            benchmark::ClobberMemory();
            const auto u1 = Clock::now();
            redoStep(*b.history, b.doc);
            benchmark::ClobberMemory();
            const auto u2 = Clock::now();
            undo += seconds(u0, u1) / PAIRS;
            redo += seconds(u1, u2) / PAIRS;
            pairs += seconds(u0, u2);
        }
        bytes = static_cast<double>(historyLogBytes(*b.history));
        state.SetIterationTime(seconds(t0, t2) + pairs);
    }
    const double runs = static_cast<double>(state.iterations()) / 1e9;
    const HistoryFigures figures{name, op / runs, record / runs, undo / runs, redo / runs, bytes};
    state.counters["undo_per_op"] = undo / op;
    for (HistoryFigures& f : historyTable)
        if (std::strcmp(f.operation, name) == 0) {
            f = figures;
            return;
        }
    historyTable.push_back(figures);
}

void noPreparation(HistoryBench&) {}

void historyInsertGroup(benchmark::State& state) {
    measureHistory(state, "insertGroup", [](HistoryBench& b) { deleteGroup(b.doc, MAX_GROUPS - 1); },
                   [](HistoryBench& b) { insertGroup(b.doc, 0); });
}
void historyDeleteGroup(benchmark::State& state) {
    measureHistory(state, "deleteGroup", noPreparation, [](HistoryBench& b) { deleteGroup(b.doc, 0); });
}
void historySwapGroups(benchmark::State& state) {
    std::vector<uint8_t> area(MAX_ITEMS_PER_GROUP * sizeof(ItemRecord));
    measureHistory(state, "swapGroups", noPreparation, [&](HistoryBench& b) { swapGroups(b.doc, 0, area.data()); });
}
void historyInsertItem(benchmark::State& state) {
    measureHistory(state, "insertItem", [](HistoryBench& b) { deleteItem(b.doc, MAX_GROUPS - 1, 0); },
                   [](HistoryBench& b) { insertItem(b.doc, 0, 0); });
}
void historyDeleteItem(benchmark::State& state) {
    measureHistory(state, "deleteItem", noPreparation, [](HistoryBench& b) { deleteItem(b.doc, 0, 0); });
}
void historySwapItems(benchmark::State& state) {
    measureHistory(state, "swapItems", noPreparation, [](HistoryBench& b) { swapItems(b.doc, MAX_GROUPS - 1, 0); });
}
// An Edit Item dialog that rewrites all three texts of the last item.
void historyEditItem(benchmark::State& state) {
    measureHistory(state, "editItem", noPreparation, [](HistoryBench& b) {
        ItemRecord* r = itemRecordOf(b.doc.itemTable, MAX_ITEMS - 1);
        std::memset(r->name, 'N', sizeof r->name - 1);
        std::memset(r->infoText, 'I', sizeof r->infoText - 1);
        std::memset(r->location, 'L', sizeof r->location - 1);
    });
}
void historySetup(benchmark::State& state) {
    measureHistory(state, "setup", noPreparation, [](HistoryBench& b) {
        std::snprintf(b.doc.setup->cdroot, PATH_WIDTH, "D:\\DISC\\ROOT");
        std::snprintf(b.doc.setup->menudir, PATH_WIDTH, "D:\\DISC\\ROOT\\MENU");
        b.doc.setup->options ^= OPTION_WIN4_EXE;
    });
}

// The bytes the log holds after a run of ordinary commands on the largest
// menu: edits, moves, and items added and deleted at the top.
void printHistoryMemory() {
    HistoryBench b;
    resetHistory(*b.history, b.doc);
    std::vector<uint8_t> area(MAX_ITEMS_PER_GROUP * sizeof(ItemRecord));
    std::printf("\n%-8s %12s %12s\n", "commands", "steps held", "log bytes");
    uint32_t taken = 0;
    for (const uint32_t until : {100u, 1000u, 5000u}) {
        for (; taken < until; ++taken) {
            const uint32_t g = taken % (MAX_GROUPS - 1);
            switch (taken % 5) {
            case 0: std::snprintf(group(b.doc, g)->infoText, INFO_WIDTH, "Info %u of the group", taken); break;
            case 1: swapGroups(b.doc, g, area.data()); break;
            case 2: std::snprintf(item(b.doc, g, 0)->name, NAME_WIDTH, "Item renamed %u", taken); break;
            case 3: swapItems(b.doc, g, 1); break;
            case 4:
                deleteItem(b.doc, g, 0);
                insertItem(b.doc, g, 0);
                break;
            }
            recordStep(*b.history, b.doc);
        }
        std::printf("%-8u %12u %12zu\n", until, b.history->count, historyLogBytes(*b.history));
    }
    std::printf("fixed: %zu bytes (two copies of the %zu-byte document, %zu scratch, a log of %zu)\n",
                HISTORY_BUFFER_BYTES, HISTORY_STATE_BYTES, HISTORY_SCRATCH_BYTES, HISTORY_LOG_BYTES);
}

}  // namespace

BENCHMARK(historyInsertGroup)->UseManualTime()->MinTime(0.1);
BENCHMARK(historyDeleteGroup)->UseManualTime()->MinTime(0.1);
BENCHMARK(historySwapGroups)->UseManualTime()->MinTime(0.1);
BENCHMARK(historyInsertItem)->UseManualTime()->MinTime(0.1);
BENCHMARK(historyDeleteItem)->UseManualTime()->MinTime(0.1);
BENCHMARK(historySwapItems)->UseManualTime()->MinTime(0.1);
BENCHMARK(historyEditItem)->UseManualTime()->MinTime(0.1);
BENCHMARK(historySetup)->UseManualTime()->MinTime(0.1);

BENCHMARK(insertGroupAtTop)->UseManualTime()->MinTime(0.1);
BENCHMARK(deleteFirstGroup)->UseManualTime()->MinTime(0.1);
BENCHMARK(swapFirstGroups)->UseManualTime()->MinTime(0.1);
BENCHMARK(insertItemAtTop)->UseManualTime()->MinTime(0.1);
BENCHMARK(deleteFirstItem)->UseManualTime()->MinTime(0.1);
BENCHMARK(swapItemsOfLastGroup)->UseManualTime()->MinTime(0.1);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-12s %12s %14s %12s %7s\n", "operation", "bytes moved", "operation ns", "memmove ns", "ratio");
    bool withinBudget = true;
    for (const Figures& f : table) {
        const double ratio = f.operationNs / f.memmoveNs;
        withinBudget = withinBudget && ratio <= 2.0;
        std::printf("%-12s %12.0f %14.1f %12.1f %7.2f\n", f.operation, f.bytesMoved, f.operationNs, f.memmoveNs,
                    ratio);
    }
    std::printf("%s\n", withinBudget ? "every ratio within the budget of 2" : "OVER THE BUDGET OF 2");

    // The operation with its recording is what a command costs in the editor;
    // undo and redo are compared with it and with the bare operation.
    std::printf("\n%-12s %10s %10s %10s %10s %8s %8s %10s %10s\n", "operation", "op ns", "record ns", "undo ns",
                "redo ns", "undo/op", "redo/op", "undo/cmd", "step bytes");
    bool undoWithin = true;
    for (const HistoryFigures& f : historyTable) {
        const double command = f.operationNs + f.recordNs;
        undoWithin = undoWithin && f.undoNs <= 2.0 * f.operationNs;
        std::printf("%-12s %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f %10.2f %10.0f\n", f.operation, f.operationNs,
                    f.recordNs, f.undoNs, f.redoNs, f.undoNs / f.operationNs, f.redoNs / f.operationNs,
                    f.undoNs / command, f.stepBytes);
    }
    std::printf("%s\n", undoWithin ? "every undo within twice its operation" : "AN UNDO OVER TWICE ITS OPERATION");
    printHistoryMemory();
    return 0;
}
