/*
 * Checks the undo history against an independent replay. The whole document is flattened into one
 * byte image, and each state the history produces must equal the image obtained by replaying the
 * recorded commands from the opened document. HistoryWalk drives random commands, undos, redos,
 * saves, unchanged records and reopenings. It keeps its own list of the commands in effect and
 * cached replay checkpoints. The fixed tests use a menu filled to its limits to bound the bytes
 * each step keeps, to pin down what clean means, and to check how the log drops old steps. Every
 * DocumentHistory here writes into a buffer that its History holder owns, and resetHistory runs on
 * the opened document before any step is recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document_history.h"
#include "menu_document.h"
#include "test_document.h"

namespace {

using State = std::vector<uint8_t>;

// Everything the history answers for, in one image.
void stateInto(const MenuDocument& doc, State& s) {
    // Sizing to HISTORY_STATE_BYTES lets a reused State keep its storage. The five copies below
    // fill the image in the same order that loadState reads it back.
    s.resize(HISTORY_STATE_BYTES);
    uint8_t* p = s.data();
    // Each copy advances p, so the blocks sit back to back in the image.
    auto add = [&p](const void* from, size_t n) {
        std::memcpy(p, from, n);
        p += n;
    };
    add(doc.groupBlock, GROUP_BLOCK_MAX);
    add(doc.itemTable, ITEM_TABLE_MAX);
    add(doc.setup, sizeof(SetupRecord));
    add(doc.mainIconPath, PATH_WIDTH);
    // The dropped-icon record is read through doc.dropped, so that pointer must point at storage
    // before a document is imaged (see LiveDocument).
    add(doc.dropped, sizeof(DroppedIcons));
}

State stateOf(const MenuDocument& doc) {
    State s;
    stateInto(doc, s);
    return s;
}

// Does the reverse of stateInto: it copies an image back into the document's buffers block by
// block, so a replay can start from a cached checkpoint instead of from the opened document.
void loadState(const State& s, MenuDocument& doc) {
    const uint8_t* p = s.data();
    auto take = [&p](void* to, size_t n) {
        std::memcpy(to, p, n);
        p += n;
    };
    take(doc.groupBlock, GROUP_BLOCK_MAX);
    take(doc.itemTable, ITEM_TABLE_MAX);
    take(doc.setup, sizeof(SetupRecord));
    take(doc.mainIconPath, PATH_WIDTH);
    take(doc.dropped, sizeof(DroppedIcons));
}

// On a mismatch it reports the first differing offset in the image, which shows which block
// diverged: group block, item table, setup, main icon path or dropped icons.
testing::AssertionResult sameState(const State& actual, const State& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    size_t at = 0;
    while (actual[at] == expected[at]) ++at;
    return testing::AssertionFailure() << "state differs at byte " << at << ": " << int{actual[at]} << " instead of "
                                       << int{expected[at]};
}

// A document with what opening left out, as the editor has it.
struct LiveDocument : TestDocument {
    // Storage for the dropped icons; the constructor points the document at it so that stateInto,
    // openSample and the history can reach it.
    DroppedIcons dropped{};
    LiveDocument() { doc.dropped = &dropped; }
};

struct History {
    // buffer is declared before h, so it is destroyed after the history that writes into it.
    std::unique_ptr<uint8_t[]> buffer{new uint8_t[HISTORY_BUFFER_BYTES]};
    std::unique_ptr<DocumentHistory> h{new DocumentHistory{}};
    // The history keeps its log in this buffer of HISTORY_BUFFER_BYTES, owned by the holder.
    History() { h->buffer = buffer.get(); }
    DocumentHistory& operator*() { return *h; }
};

// One change as a command of the editor makes it.
enum class Act { InsertGroup, DeleteGroup, SwapGroups, InsertItem, DeleteItem, SwapItems, EditGroup, EditItem,
                 // ACTS counts the commands and is the exclusive bound that makeAction draws from.
                 EditSetup, MainIcon, EditHeader, ACTS };

// g and i are group and item indices or positions, a, b and c are texts for up to three fields,
// and options is used only by EditSetup.
struct Action {
    Act act;
    uint32_t g = 0, i = 0;
    std::string a, b, c;
    uint32_t options = 0;
};

// Applies one command as the editor would, so the same Action makes the same change on the live
// document and on the replay copy.
void perform(const Action& x, MenuDocument& doc) {
    switch (x.act) {
    case Act::InsertGroup: insertGroup(doc, x.g); break;
    case Act::DeleteGroup: deleteGroup(doc, x.g); break;
    case Act::SwapGroups: {
        // Swapping groups needs a scratch area whose size the document reports; an empty area is
        // passed as nullptr.
        std::vector<uint8_t> area(swapGroupsAreaBytes(doc, x.g));
        ASSERT_TRUE(swapGroups(doc, x.g, area.empty() ? nullptr : area.data()));
        break;
    }
    case Act::InsertItem: insertItem(doc, x.g, x.i); break;
    case Act::DeleteItem: deleteItem(doc, x.g, x.i); break;
    case Act::SwapItems: swapItems(doc, x.g, x.i); break;
    // Group edits touch the group record and its icon slot in the setup record, and the state
    // image covers both.
    case Act::EditGroup:
        typeText(group(doc, x.g)->name, x.a);
        typeText(group(doc, x.g)->infoText, x.b);
        typeText(doc.setup->groupIcons[x.g], x.c);
        break;
    case Act::EditItem:
        typeText(item(doc, x.g, x.i)->name, x.a);
        typeText(item(doc, x.g, x.i)->infoText, x.b);
        typeText(item(doc, x.g, x.i)->location, x.c);
        break;
    case Act::EditSetup:
        typeText(doc.setup->cdroot, x.a);
        typeText(doc.setup->menudir, x.b);
        doc.setup->options = x.options;
        break;
    case Act::MainIcon: typeText(doc.mainIconPath, x.a); break;
    case Act::EditHeader:
        typeText(menuHeader(doc)->title, x.a);
        typeText(menuHeader(doc)->startupText, x.b);
        break;
    case Act::ACTS: break;
    }
}

// A document opened with groups, items and icons that opening left out.
void openSample(MenuDocument& doc, uint32_t groups, uint32_t itemsEach) {
    // Starting from the default document keeps bytes from earlier use of the buffers out of the
    // image.
    setDefaultDocument(doc);
    for (uint32_t g = 0; g < groups; ++g) {
        typeText(insertGroup(doc, g)->name, "Group " + std::to_string(g));
        typeText(doc.setup->groupIcons[g], "C:\\ART\\G" + std::to_string(g) + ".ICO");
        // Groups 1, 4, 7 and so on get a missing-icon entry, so the dropped-icon block has content
        // that must follow group moves.
        if (g % 3 == 1) {
            doc.dropped->groups[g].why = IconDrop::Missing;
            typeText(doc.dropped->groups[g].path, "C:\\GONE\\G" + std::to_string(g) + ".ICO");
        }
        for (uint32_t i = 0; i < itemsEach; ++i) {
            ItemRecord* r = insertItem(doc, g, i);
            typeText(r->name, "Item " + std::to_string(g) + "." + std::to_string(i));
            // Info lengths vary with the indices: group 3, item 2 gets 40 + (21 + 2) % 200 = 63
            // copies of 'c'.
            typeText(r->infoText, std::string(40 + (g * 7 + i) % 200, 'a' + static_cast<char>(i % 26)));
            typeText(r->location, "..\\APPS\\P" + std::to_string(g * 100 + i) + ".EXE");
        }
    }
    doc.dropped->main.why = IconDrop::NotAnIcon;
    typeText(doc.dropped->main.path, "C:\\ART\\MAIN.TXT");
}

// Random commands interleaved with undo, redo, saves and commands that
// change nothing. After every one the document must equal the one replayed
// from what was opened through the commands in effect, and it is clean
// exactly when it equals what was saved or opened.
class HistoryWalk {
public:
    // Opens a four-group sample and takes its image as both the saved state and the first
    // checkpoint. It then resets the history on that document, so the history and the reference
    // start from the same point.
    explicit HistoryWalk(uint32_t seed) : rng(seed) {
        openSample(live.doc, 4, 3);
        stateInto(live.doc, now);
        saved = now;
        checkpoints = {now};
        resetHistory(*history, live.doc);
    }

    // After each step the live image must equal the replay, clean must mean equal to the saved
    // image, and whether undo and redo are possible must follow the position at within done.
    void run(int steps) {
        for (int step = 0; step < steps; ++step) {
            const std::string what = takeStep();
            // A fatal failure inside takeStep, for example from perform, leaves nothing reliable
            // to compare, so the walk stops.
            if (testing::Test::HasFatalFailure()) return;
            stateInto(live.doc, now);
            ASSERT_TRUE(sameState(now, replayed())) << "step " << step << ": " << what;
            ASSERT_EQ(isClean(*history), now == saved) << "step " << step << ": " << what;
            ASSERT_EQ(canUndo(*history), at > 0) << "step " << step << ": " << what;
            ASSERT_EQ(canRedo(*history), at < done.size()) << "step " << step << ": " << what;
        }
    }

    int undos = 0, redos = 0, branchesDropped = 0, rotations = 0;

private:
    // Spacing of the replay checkpoints, in commands.
    static constexpr size_t EVERY = 16;

    std::mt19937 rng;
    LiveDocument live;
    History history;
    State now, saved, expected;
    std::vector<Action> done;  // the commands since opening, as far as they hold
    size_t at = 0;             // how many of them the document has
    // Replayed states at every EVERY-th command, the first the opened document;
    // the replay only ever starts from one of them.
    std::vector<State> checkpoints;
    LiveDocument replay;

    // Draws from [0, n), returning 0 for n == 0 so that callers need not guard empty ranges.
    uint32_t below(uint32_t n) { return n == 0 ? 0 : rng() % n; }
    bool chance(int percent) { return below(100) < static_cast<uint32_t>(percent); }
    std::string text(size_t room) {
        // Half the time the length is also cut below 12, so short texts are common; each character
        // is printable ASCII from 0x20 to 0x7E.
        std::string t(below(static_cast<uint32_t>(room)) % (chance(50) ? 12 : room), ' ');
        for (char& c : t) c = static_cast<char>(0x20 + below(0x5F));
        return t;
    }

    // Replays from the nearest checkpoint at or before at. With at = 37 and checkpoints at 0 and
    // 16, it loads the one at 16 and performs done[16..36]. At k = 31 it stores a checkpoint for
    // 32, because that is the next one missing.
    const State& replayed() {
        // The min covers checkpoints not yet built, since one is added only when a replay passes
        // its position.
        size_t from = std::min(at / EVERY, checkpoints.size() - 1);
        loadState(checkpoints[from], replay.doc);
        for (size_t k = from * EVERY; k < at; ++k) {
            perform(done[k], replay.doc);
            if ((k + 1) % EVERY == 0 && (k + 1) / EVERY == checkpoints.size())
                checkpoints.push_back(stateOf(replay.doc));
        }
        stateInto(replay.doc, expected);
        return expected;
    }

    // Draws a random command with indices for the current document and returns false when the
    // command cannot apply there, so the caller draws again. The indices of a refused draw are
    // never used.
    bool makeAction(Action& x) {
        const MenuDocument& doc = live.doc;
        const uint32_t groups = groupCount(doc);
        x.act = static_cast<Act>(below(static_cast<uint32_t>(Act::ACTS)));
        // Most commands act on one existing group, drawn first so that its item count can bound
        // the item index.
        x.g = below(groups);
        const uint32_t items = groups ? itemCount(doc, x.g) : 0;
        switch (x.act) {
        case Act::InsertGroup:
            // Insert positions run up to groups inclusive, so appending at the end is covered.
            x.g = below(groups + 1);
            return groups < MAX_GROUPS;
        case Act::DeleteGroup: return groups > 0;
        // A swap moves group g with g + 1, so g is drawn again below groups - 1.
        case Act::SwapGroups: return groups >= 2 && (x.g = below(groups - 1), true);
        case Act::InsertItem:
            x.i = below(items + 1);
            return groups > 0 && items < MAX_ITEMS_PER_GROUP && totalItems(doc) < MAX_ITEMS;
        case Act::DeleteItem: x.i = below(items); return items > 0;
        case Act::SwapItems: x.i = below(items - 1); return items >= 2;
        case Act::EditGroup:
            x.a = text(NAME_WIDTH - 1), x.b = text(INFO_WIDTH - 1), x.c = text(PATH_WIDTH - 1);
            return groups > 0;
        case Act::EditItem:
            x.i = below(items);
            x.a = text(NAME_WIDTH - 1), x.b = text(INFO_WIDTH - 1), x.c = text(LOCATION_WIDTH - 1);
            return items > 0;
        case Act::EditSetup:
            x.a = "M:\\" + text(20), x.b = "M:\\" + text(20), x.options = below(8);
            return true;
        case Act::MainIcon: x.a = chance(20) ? "" : "C:\\" + text(30) + ".ICO"; return true;
        case Act::EditHeader: x.a = text(NAME_WIDTH - 1), x.b = text(INFO_WIDTH - 1); return true;
        case Act::ACTS: break;
        }
        return false;
    }

    // Splits a roll of 100 into 25 undos, 20 redos, 4 saves, 5 unchanged records, 1 reopening and
    // 45 commands. It keeps done, at, saved and the checkpoints in step with what the history was
    // told.
    std::string takeStep() {
        const uint32_t roll = below(100);
        if (roll < 25) {
            const bool did = undoStep(*history, live.doc);
            // Undo succeeds exactly when at least one command is in effect.
            EXPECT_EQ(did, at > 0);
            if (did) --at, ++undos;
            return "undo";
        }
        if (roll < 45) {
            const bool did = redoStep(*history, live.doc);
            EXPECT_EQ(did, at < done.size());
            if (did) ++at, ++redos;
            return "redo";
        }
        if (roll < 49) {
            markSaved(*history, live.doc);
            // now still holds the image after the previous step, which is the current document,
            // since saving changes nothing.
            saved = now;
            return "save";
        }
        if (roll < 54) {
            // A command that changes nothing keeps what can be redone.
            EXPECT_FALSE(recordStep(*history, live.doc));
            return "a command without a change";
        }
        if (roll < 55) {
            // Reopening makes the current document the new base: the reference drops every command
            // and restarts its checkpoints from it.
            resetHistory(*history, live.doc);
            saved = now;
            checkpoints = {now};
            done.clear();
            at = 0;
            return "open";
        }
        Action x;
        // Draws again until a command applies to the current document.
        while (!makeAction(x)) {
        }
        perform(x, live.doc);
        stateInto(live.doc, expected);
        // recordStep must report a step exactly when the image differs from the one after the
        // previous step.
        const bool changed = expected != now;
        const size_t logBefore = historyLogBytes(*history);
        EXPECT_EQ(recordStep(*history, live.doc), changed);
        if (!changed) return "an action without a change";
        // A new change after undos discards the redo branch, and the reference drops the same tail
        // of done.
        if (at < done.size()) ++branchesDropped;
        done.resize(at);
        // Checkpoints past at were built on commands now dropped. Keeping at / EVERY + 1 of them
        // keeps only those at or before at; for example, at = 20 keeps the ones at 0 and 16.
        checkpoints.resize(std::min(checkpoints.size(), at / EVERY + 1));
        done.push_back(x);
        ++at;
        // Moves and inserts keep no copy of the records they shift.
        if ((x.act == Act::SwapGroups || x.act == Act::InsertItem || x.act == Act::DeleteItem) &&
            historyLogBytes(*history) - logBefore < 2 * sizeof(ItemRecord))
            ++rotations;
        return "action " + std::to_string(static_cast<int>(x.act)) + " group " + std::to_string(x.g) + " item " +
               std::to_string(x.i);
    }
};

// Runs five seeds of 700 steps each. The lower bounds on undos, redos, dropped branches and small
// moves confirm that the walk reached those paths rather than passing without them.
TEST(DocumentHistoryWalk, EveryStateEqualsTheReplayAndIsCleanExactlyWhenItEqualsTheSavedOne) {
    for (const uint32_t seed : {1u, 7u, 20261213u, 99u, 31337u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        auto walk = std::make_unique<HistoryWalk>(seed);
        walk->run(700);
        if (HasFatalFailure()) return;
        EXPECT_GT(walk->undos, 100);
        EXPECT_GT(walk->redos, 30);
        EXPECT_GT(walk->branchesDropped, 5);
        EXPECT_GT(walk->rotations, 10);
    }
}

// The largest menu, filled with text: each command, undone and redone.
struct Largest {
    LiveDocument live;
    History history;
    // Fills the menu to MAX_GROUPS groups and MAX_ITEMS items with long texts, dealing items
    // round-robin across the groups. It then resets the history, so the filled menu is the opened
    // state.
    Largest() {
        openSample(live.doc, 0, 0);
        for (uint32_t g = 0; g < MAX_GROUPS; ++g) {
            typeText(insertGroup(live.doc, g)->name, "Group " + std::to_string(g));
            typeText(group(live.doc, g)->infoText, std::string(200, 'g'));
            typeText(live.doc.setup->groupIcons[g], "C:\\ART\\ICON" + std::to_string(g) + ".ICO");
        }
        for (uint32_t k = 0; k < MAX_ITEMS; ++k) {
            const uint32_t g = k % MAX_GROUPS;
            // Inserting at itemCount appends each item at the end of its group.
            ItemRecord* r = insertItem(live.doc, g, itemCount(live.doc, g));
            typeText(r->name, "Item " + std::to_string(k));
            typeText(r->infoText, std::string(250, static_cast<char>('a' + k % 26)));
            typeText(r->location, "..\\APPS\\PROGRAM" + std::to_string(k) + ".EXE");
        }
        resetHistory(*history, live.doc);
    }
};

Action act(Act what, uint32_t g = 0, uint32_t i = 0, std::string a = "", std::string b = "", std::string c = "",
           uint32_t options = 0) {
    return Action{what, g, i, std::move(a), std::move(b), std::move(c), options};
}

// Each case records one command on the filled menu and bounds the bytes that step adds to the log
// by mostBytes. It then undoes and redoes the step byte for byte. The steps accumulate, so each
// case acts on the menu the previous cases left.
TEST(DocumentHistory, EachCommandOnTheLargestMenuIsUndoneAndRedoneKeepingLittle) {
    struct Case {
        const char* name;
        Action action;
        size_t mostBytes;  // what the step may keep
    };
    const Case cases[] = {
        {"delete the first group", act(Act::DeleteGroup, 0), 11 * sizeof(ItemRecord) + 2048},
        {"insert a group at the top", act(Act::InsertGroup, 0), 256},
        {"swap the first groups", act(Act::SwapGroups, 0), 256},
        {"swap the last groups", act(Act::SwapGroups, MAX_GROUPS - 2), 256},
        {"insert an item at the top", act(Act::InsertItem, 0, 0), 256},
        {"delete the first item", act(Act::DeleteItem, 0, 0), sizeof(ItemRecord) + 256},
        {"swap two items", act(Act::SwapItems, 50, 3), 256},
        {"edit an item", act(Act::EditItem, 98, 5, "Renamed", "New text", "..\\NEW.EXE"), 512},
        {"edit Setup", act(Act::EditSetup, 0, 0, "M:\\CD", "M:\\CD\\MENU", "", 3), 256},
        {"set the main icon", act(Act::MainIcon, 0, 0, "C:\\ART\\MAIN.ICO"), 256},
    };
    auto t = std::make_unique<Largest>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const State before = stateOf(t->live.doc);
        const size_t logBefore = historyLogBytes(*t->history);
        perform(c.action, t->live.doc);
        const State after = stateOf(t->live.doc);
        ASSERT_TRUE(recordStep(*t->history, t->live.doc));
        EXPECT_LE(historyLogBytes(*t->history) - logBefore, c.mostBytes);
        EXPECT_FALSE(isClean(*t->history));
        ASSERT_TRUE(undoStep(*t->history, t->live.doc));
        EXPECT_TRUE(sameState(stateOf(t->live.doc), before));
        ASSERT_TRUE(redoStep(*t->history, t->live.doc));
        EXPECT_TRUE(sameState(stateOf(t->live.doc), after));
        EXPECT_FALSE(recordStep(*t->history, t->live.doc)) << "after redo the history has seen the document";
    }
    // Every step back to the opened menu, and forward again.
    const State last = stateOf(t->live.doc);
    // One undo per case must walk back through every recorded step; after that the history is at
    // the opened menu and cannot undo further.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(undoStep(*t->history, t->live.doc));
    }
    EXPECT_FALSE(undoStep(*t->history, t->live.doc));
    EXPECT_TRUE(isClean(*t->history)) << "back at the opened menu";
    while (redoStep(*t->history, t->live.doc)) {
    }
    EXPECT_TRUE(sameState(stateOf(t->live.doc), last));
}

// Clean is decided by content, not by position in the history: reaching the opened or saved bytes
// through other commands counts as clean.
TEST(DocumentHistory, CleanMeansEqualToTheSavedDocument) {
    LiveDocument live;
    History history;
    openSample(live.doc, 3, 2);
    resetHistory(*history, live.doc);
    MenuDocument& doc = live.doc;

    insertGroup(doc, 1);
    recordStep(*history, doc);
    EXPECT_FALSE(isClean(*history));
    deleteGroup(doc, 1);
    recordStep(*history, doc);
    EXPECT_TRUE(isClean(*history)) << "adding and deleting a group returns to the opened menu";

    // Swaps items 0 and 1 of group 0, which holds two items.
    swapItems(doc, 0, 0);
    recordStep(*history, doc);
    markSaved(*history, doc);
    EXPECT_TRUE(isClean(*history));
    undoStep(*history, doc);
    EXPECT_FALSE(isClean(*history)) << "undone past the save";
    redoStep(*history, doc);
    EXPECT_TRUE(isClean(*history)) << "redone to the save";

    // The saved state on a branch that a new change drops: clean only by content.
    undoStep(*history, doc);
    // After this change drops the branch holding the saved state, the document differs from that
    // state by its title, so it stays unclean even when the swap is repeated.
    typeText(menuHeader(doc)->title, "Other");
    recordStep(*history, doc);
    EXPECT_FALSE(canRedo(*history));
    EXPECT_FALSE(isClean(*history));
    swapItems(doc, 0, 0);
    recordStep(*history, doc);
    EXPECT_FALSE(isClean(*history));

    // Saved changes are pending changes recorded first.
    typeText(group(doc, 0)->name, "Saved with this");
    // The name was typed without recordStep; markSaved records it as a step before marking, so a
    // single undo takes it back.
    markSaved(*history, doc);
    EXPECT_TRUE(undoStep(*history, doc));
    EXPECT_STRNE(group(doc, 0)->name, "Saved with this");
}

// A bounded log: the oldest steps go, never below a hundred ordinary ones,
// and what is kept still leads back to the right states.
TEST(DocumentHistory, TheLogStaysWithinItsBoundAndKeepsTheNewestSteps) {
    // The first phase records 1500 steps, mostly single-item edits plus a group deletion and
    // insertion every twentieth step. The second phase records steps so large that the byte bound,
    // not a step count, decides how many remain.
    auto t = std::make_unique<Largest>();
    MenuDocument& doc = t->live.doc;
    // states holds the opened image and then the last 150 images, enough to check 100 steps back.
    std::vector<State> states{stateOf(doc)};
    size_t most = 0;
    for (uint32_t k = 0; k < 1500; ++k) {
        // Mostly edits; every twentieth command deletes a group whose ten
        // items take a larger step.
        if (k % 20 == 19) {
            deleteGroup(doc, 0);
            typeText(insertGroup(doc, MAX_GROUPS - 1)->name, "Added " + std::to_string(k));
        } else {
            // k % totalItems(doc) cycles the edit through every record.
            ItemRecord* r = itemRecordOf(doc.itemTable, k % totalItems(doc));
            typeText(r->infoText, std::to_string(k) + std::string(200, static_cast<char>('A' + k % 26)));
        }
        ASSERT_TRUE(recordStep(*t->history, doc));
        most = std::max(most, historyLogBytes(*t->history));
        if (k >= 1500 - 150) states.push_back(stateOf(doc));
    }
    EXPECT_LE(most, HISTORY_LOG_BYTES);
    // count is read as the number of steps the history still holds.
    EXPECT_GE(t->history.h->count, 100u);
    for (size_t back = 1; back <= 100; ++back) {
        ASSERT_TRUE(undoStep(*t->history, doc));
        ASSERT_TRUE(sameState(stateOf(doc), states[states.size() - 1 - back])) << back << " steps back";
    }
    while (redoStep(*t->history, doc)) {
    }
    ASSERT_TRUE(sameState(stateOf(doc), states.back()));

    // Steps that rewrite two hundred items each fill the log by its bytes:
    // the oldest go, and the newest still lead back step by step.
    states.assign(1, stateOf(doc));
    // states was restarted at the current image, so states[n] is the image after n steps of this
    // phase.
    for (uint32_t k = 0; k < 100; ++k) {
        for (uint32_t r = 0; r < 200; ++r)
            typeText(itemRecordOf(doc.itemTable, r)->infoText, std::string(250, static_cast<char>('a' + (k + r) % 26)));
        ASSERT_TRUE(recordStep(*t->history, doc));
        most = std::max(most, historyLogBytes(*t->history));
        states.push_back(stateOf(doc));
    }
    EXPECT_LE(most, HISTORY_LOG_BYTES);
    const uint32_t kept = t->history.h->count;
    // Fewer than 100 steps kept means old steps were dropped because of their size.
    EXPECT_LT(kept, 100u) << "the log never filled";
    EXPECT_GE(kept, 10u);
    // Undoing exactly the kept steps must land on the matching images, and the undo after them
    // must fail.
    for (uint32_t back = 1; back <= kept; ++back) {
        ASSERT_TRUE(undoStep(*t->history, doc));
        ASSERT_TRUE(sameState(stateOf(doc), states[states.size() - 1 - back])) << back << " steps back";
    }
    EXPECT_FALSE(undoStep(*t->history, doc));
}

}  // namespace
