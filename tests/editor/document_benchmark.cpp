// Each record operation on a full menu against plain memmoves of the bytes it
// has to move. The ratio of the two is the operation's own overhead; the
// budget is 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

}  // namespace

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
    return 0;
}
