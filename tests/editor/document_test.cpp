/*
 * Checks the document's record operations and command rules against a plain model. imagesOf
 * rebuilds a Model of vectors into the exact bytes the three document buffers should hold, and
 * matches compares them byte for byte, naming the first record that differs. Fixed cases cover
 * each insert, delete and swap, the scratch area that group swaps need, dropped icons, surplus
 * counts, reserved bytes, and the rules behind the Add, Move and Delete commands. CommandWalk then
 * issues thousands of random commands as an author would and applies each to both document and
 * model. It checks layout and invariants after every step while steering the menu to every limit
 * and back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "menu_document.h"
#include "test_document.h"

namespace {

// The reference: the menu as plain lists, rebuilt into bytes to compare.
struct ModelGroup {
    // A group as the model keeps it: its record, its icon path (held in the document's setup
    // record) and its items in order.
    GroupRecord record{};
    char icon[PATH_WIDTH]{};
    std::vector<ItemRecord> items;
};

struct Model {
    MenuHeader header{};           // groupCount comes from groups
    ItemTableHeader itemHeader{};  // itemCount comes from groups
    SetupRecord setup{};           // groupIcons come from groups
    std::vector<ModelGroup> groups;

    // The number of items across all groups, which totalItems must report and which sets the live
    // size of the item table.
    uint32_t total() const {
        uint32_t t = 0;
        for (const auto& g : groups) t += static_cast<uint32_t>(g.items.size());
        return t;
    }
};

// The expected content of a new document: the two header texts, options 1 and no groups.
Model defaultModel() {
    Model m;
    std::strcpy(m.header.title, "Title of your CD");
    std::strcpy(m.header.startupText, "Change this text to your own startup text...");
    m.setup.options = 1;
    return m;
}

struct Images {
    // Each image is as large as its buffer's maximum, so untouched tail bytes are compared too.
    std::vector<uint8_t> groupBlock = std::vector<uint8_t>(GROUP_BLOCK_MAX);
    std::vector<uint8_t> itemTable = std::vector<uint8_t>(ITEM_TABLE_MAX);
    std::vector<uint8_t> setup = std::vector<uint8_t>(sizeof(SetupRecord));
};

// Whole buffers: the live records, and zero wherever nothing lives. One set
// of images serves every comparison.
const Images& imagesOf(const Model& m) {
    // The static images are rewritten by every call, so a returned reference is used only before
    // imagesOf runs again.
    static Images im;
    // Clearing first makes every byte behind the live records zero in the image; the setup image
    // needs no clearing because it is overwritten whole below.
    std::memset(im.groupBlock.data(), 0, im.groupBlock.size());
    std::memset(im.itemTable.data(), 0, im.itemTable.size());
    MenuHeader header = m.header;
    header.groupCount = static_cast<uint32_t>(m.groups.size());
    std::memcpy(im.groupBlock.data(), &header, sizeof header);
    ItemTableHeader itemHeader = m.itemHeader;
    // Counts and icon slots are rebuilt from groups, so values the model left in them never reach
    // the image, and the slots of absent groups stay zero.
    std::memset(itemHeader.itemCount, 0, sizeof itemHeader.itemCount);
    SetupRecord setup = m.setup;
    std::memset(setup.groupIcons, 0, sizeof setup.groupIcons);
    uint32_t record = 0;
    for (uint32_t g = 0; g < m.groups.size(); ++g) {
        const ModelGroup& group = m.groups[g];
        std::memcpy(groupRecordOf(im.groupBlock.data(), g), &group.record, sizeof(GroupRecord));
        std::memcpy(setup.groupIcons[g], group.icon, PATH_WIDTH);
        // A count is stored here as one byte, which matches the limit of 255 items per group that
        // the command tests expect.
        itemHeader.itemCount[g] = static_cast<uint8_t>(group.items.size());
        // Item records are packed in group order with no gaps, so a group's first record is the
        // sum of the counts before it: with counts {2, 3}, group 1 starts at record 2.
        for (const ItemRecord& item : group.items)
            std::memcpy(itemRecordOf(im.itemTable.data(), record++), &item, sizeof(ItemRecord));
    }
    // The filled header is copied to the start of the table once every count is known.
    std::memcpy(im.itemTable.data(), &itemHeader, sizeof itemHeader);
    std::memcpy(im.setup.data(), &setup, sizeof setup);
    return im;
}

// Puts the model's images into the document buffers; the main icon path and dropped icons are left
// as they are.
void load(const Model& m, MenuDocument& doc) {
    const Images& im = imagesOf(m);
    std::memcpy(doc.groupBlock, im.groupBlock.data(), GROUP_BLOCK_MAX);
    std::memcpy(doc.itemTable, im.itemTable.data(), ITEM_TABLE_MAX);
    std::memcpy(doc.setup, im.setup.data(), sizeof(SetupRecord));
}

// Reports the first differing byte and, past the header, which record and which byte within it:
// with header size H and record size R, offset H + 2R + 5 is byte 5 of record 2.
testing::AssertionResult sameBytes(const char* block, size_t headerBytes, size_t recordBytes,
                                   const uint8_t* actual, const std::vector<uint8_t>& expected, size_t bytes) {
    if (std::memcmp(actual, expected.data(), bytes) == 0) return testing::AssertionSuccess();
    size_t at = 0;
    while (actual[at] == expected[at]) ++at;
    auto failure = testing::AssertionFailure() << block << " differs at byte " << at;
    if (at >= headerBytes)
        failure << " (record " << (at - headerBytes) / recordBytes << ", byte " << (at - headerBytes) % recordBytes
                << ")";
    return failure << ": " << int{actual[at]} << " instead of " << int{expected[at]};
}

// Bytes behind the live records are compared too unless they are left over
// from whatever the buffers held before.
enum class Behind { Zero, Ignored };

// With Behind::Zero the whole buffers must match, so an operation must also zero what it vacates.
// Behind::Ignored compares only the bytes up to the live group and item counts. The setup record
// is always compared whole.
testing::AssertionResult matches(const MenuDocument& doc, const Model& m, Behind behind = Behind::Zero) {
    const Images& im = imagesOf(m);
    const bool all = behind == Behind::Zero;
    const auto groups = static_cast<uint32_t>(m.groups.size());
    if (auto r = sameBytes("group block", sizeof(MenuHeader), sizeof(GroupRecord), doc.groupBlock,
                           im.groupBlock, all ? GROUP_BLOCK_MAX : groupBlockSize(groups));
        !r)
        return r;
    if (auto r = sameBytes("item table", sizeof(ItemTableHeader), sizeof(ItemRecord), doc.itemTable,
                           im.itemTable, all ? ITEM_TABLE_MAX : itemTableSize(m.total()));
        !r)
        return r;
    // For the setup record, the fields before groupIcons count as the header and each icon slot as
    // a record, so a failure names the slot.
    return sameBytes("setup record", offsetof(SetupRecord, groupIcons), PATH_WIDTH,
                     reinterpret_cast<const uint8_t*>(doc.setup), im.setup, sizeof(SetupRecord));
}

// What the main window reads through the accessors agrees with the model.
testing::AssertionResult accessorsAgree(const MenuDocument& doc, const Model& m) {
    if (groupCount(doc) != m.groups.size()) return testing::AssertionFailure() << "group count";
    if (totalItems(doc) != m.total()) return testing::AssertionFailure() << "total";
    uint32_t first = 0;
    for (uint32_t g = 0; g < m.groups.size(); ++g) {
        const ModelGroup& expected = m.groups[g];
        if (firstItemOf(doc, g) != first) return testing::AssertionFailure() << "first item of " << g;
        if (itemCount(doc, g) != expected.items.size()) return testing::AssertionFailure() << "count of " << g;
        if (std::memcmp(group(doc, g), &expected.record, sizeof(GroupRecord)) != 0)
            return testing::AssertionFailure() << "group " << g;
        if (std::memcmp(groupIcon(doc, g), expected.icon, PATH_WIDTH) != 0)
            return testing::AssertionFailure() << "icon of " << g;
        for (uint32_t i = 0; i < expected.items.size(); ++i)
            if (std::memcmp(item(doc, g, i), &expected.items[i], sizeof(ItemRecord)) != 0)
                return testing::AssertionFailure() << "item " << i << " of group " << g;
        first += static_cast<uint32_t>(expected.items.size());
    }
    return testing::AssertionSuccess();
}

// Groups and items with their texts typed over longer older ones, so that
// every record carries bytes behind its terminators that must travel too.
Model sampleModel(const std::vector<int>& counts) {
    // Starting from the default model makes the groups the only difference from a new document.
    Model m = defaultModel();
    for (size_t g = 0; g < counts.size(); ++g) {
        const std::string n = std::to_string(g);
        ModelGroup group;
        typeText(group.record.name, "An older and longer name of group " + n);
        typeText(group.record.name, "Group " + n);
        typeText(group.record.infoText, "Info of group " + n + "\r\nsecond line");
        // Groups 2, 5, 8 and so on have no icon, leaving empty slots among filled ones.
        if (g % 3 != 2) typeText(group.icon, "C:\\ART\\ICON" + n + ".ICO");
        for (int i = 0; i < counts[g]; ++i) {
            const std::string k = n + "." + std::to_string(i);
            ItemRecord item{};
            typeText(item.name, "A longer, older item name " + k);
            typeText(item.name, "Item " + k);
            typeText(item.infoText, "Info of item " + k);
            typeText(item.location, "..\\SUB\\ITEM" + k + ".EXE");
            group.items.push_back(item);
        }
        m.groups.push_back(group);
    }
    return m;
}

// Only the operations that move records; text edits are applied directly.
enum class Kind { InsertGroup, DeleteGroup, SwapGroups, InsertItem, DeleteItem, SwapItems };

struct Op {
    Kind kind;
    uint32_t g;
    uint32_t i = 0;  // position or item
};

// Prints an Op as a call. The second argument is printed only for the item kinds, which come from
// InsertItem on in the enumeration.
std::ostream& operator<<(std::ostream& out, const Op& op) {
    static const char* const names[] = {"insertGroup", "deleteGroup", "swapGroups",
                                        "insertItem",  "deleteItem",  "swapItems"};
    // The names follow the order of Kind.
    out << names[static_cast<int>(op.kind)] << "(" << op.g;
    if (op.kind >= Kind::InsertItem) out << ", " << op.i;
    return out << ")";
}

// Applies an Op to the document; each insert must return the record now found at the given
// position.
void apply(const Op& op, MenuDocument& doc) {
    switch (op.kind) {
    case Kind::InsertGroup: {
        GroupRecord* added = insertGroup(doc, op.g);
        EXPECT_EQ(added, group(doc, op.g));
        break;
    }
    case Kind::DeleteGroup: deleteGroup(doc, op.g); break;
    case Kind::SwapGroups: {
        // The document reports the size of the scratch area, and an empty area is passed as
        // nullptr.
        std::vector<uint8_t> area(swapGroupsAreaBytes(doc, op.g));
        EXPECT_TRUE(swapGroups(doc, op.g, area.empty() ? nullptr : area.data()));
        break;
    }
    case Kind::InsertItem: {
        ItemRecord* added = insertItem(doc, op.g, op.i);
        EXPECT_EQ(added, item(doc, op.g, op.i));
        break;
    }
    case Kind::DeleteItem: deleteItem(doc, op.g, op.i); break;
    case Kind::SwapItems: swapItems(doc, op.g, op.i); break;
    }
}

// The model's version of each Op. A new group is named "New Group" with no items and no icon, and
// a new item is named "New Item"; every other field is zero. The document must produce exactly
// these bytes.
void apply(const Op& op, Model& m) {
    auto& groups = m.groups;
    switch (op.kind) {
    case Kind::InsertGroup: {
        ModelGroup fresh;
        std::strcpy(fresh.record.name, "New Group");
        groups.insert(groups.begin() + op.g, fresh);
        break;
    }
    case Kind::DeleteGroup: groups.erase(groups.begin() + op.g); break;
    // SwapGroups at g exchanges groups g and g + 1 along with their items and icons.
    case Kind::SwapGroups: std::swap(groups[op.g], groups[op.g + 1]); break;
    case Kind::InsertItem: {
        ItemRecord fresh{};
        std::strcpy(fresh.name, "New Item");
        groups[op.g].items.insert(groups[op.g].items.begin() + op.i, fresh);
        break;
    }
    case Kind::DeleteItem: groups[op.g].items.erase(groups[op.g].items.begin() + op.i); break;
    case Kind::SwapItems: std::swap(groups[op.g].items[op.i], groups[op.g].items[op.i + 1]); break;
    }
}

// ---------------------------------------------------------------------------

TEST(DefaultDocument, ClearsWhatAnEarlierDocumentLeft) {
    // Each fill byte, zero included, is laid over the buffers before setDefaultDocument.
    // Behind::Ignored compares only the live records and leaves the bytes past them out of the
    // check.
    for (const uint8_t leftOver : {uint8_t{0x00}, uint8_t{0xA5}, uint8_t{0xFF}}) {
        SCOPED_TRACE(testing::Message() << "buffers filled with " << int{leftOver});
        TestDocument t{StartWith::ZeroedBuffers};
        t.soil(leftOver);
        setDefaultDocument(t.doc);

        const Model expected = defaultModel();
        EXPECT_TRUE(matches(t.doc, expected, Behind::Ignored));
        EXPECT_EQ(t.doc.setup->options, OPTION_AUTORUN);
        const char noPath[PATH_WIDTH] = {};
        EXPECT_EQ(std::memcmp(t.doc.mainIconPath, noPath, PATH_WIDTH), 0);
        EXPECT_EQ(std::memcmp(t.doc.fileName, noPath, PATH_WIDTH), 0);
        EXPECT_FALSE(t.doc.modified);

        // Groups and items added to it start clean whatever lay in the buffers.
        Model m = expected;
        // Inserts into the soiled buffers must still produce exactly the default records.
        for (const Op& op : {Op{Kind::InsertGroup, 0}, Op{Kind::InsertGroup, 1}, Op{Kind::InsertItem, 1, 0},
                             Op{Kind::InsertItem, 0, 0}, Op{Kind::InsertItem, 1, 1}}) {
            apply(op, t.doc);
            apply(op, m);
            ASSERT_TRUE(matches(t.doc, m, Behind::Ignored)) << "after " << op;
        }
    }
}

// Each case loads a sample with the given item counts into zeroed buffers and applies one
// operation to both document and model. The bytes must then be identical everywhere, including the
// zeros behind the live records, and the accessors must agree.
TEST(DocumentOperations, MoveWholeRecordsWithTheirCountsAndIcons) {
    const struct Case {
        std::vector<int> counts;
        Op op;
    } cases[] = {
        {{}, {Kind::InsertGroup, 0}},
        {{2, 3}, {Kind::InsertGroup, 0}},  // the former first keeps items, count and icon
        {{2, 3}, {Kind::InsertGroup, 1}},
        {{2, 3}, {Kind::InsertGroup, 2}},
        {{2, 0, 3}, {Kind::DeleteGroup, 0}},
        {{2, 0, 3}, {Kind::DeleteGroup, 1}},
        {{2, 0, 3}, {Kind::DeleteGroup, 2}},
        {{2, 4, 1, 3}, {Kind::DeleteGroup, 1}},
        {{4}, {Kind::DeleteGroup, 0}},
        {{3, 2}, {Kind::SwapGroups, 0}},
        {{2, 3}, {Kind::SwapGroups, 0}},
        {{0, 4}, {Kind::SwapGroups, 0}},
        {{4, 0}, {Kind::SwapGroups, 0}},
        {{0, 0}, {Kind::SwapGroups, 0}},
        {{1, 2, 3, 1}, {Kind::SwapGroups, 1}},
        {{1, 2, 3}, {Kind::SwapGroups, 1}},
        {{2, 3, 1}, {Kind::InsertItem, 1, 0}},
        {{2, 3, 1}, {Kind::InsertItem, 1, 3}},
        {{2, 0, 1}, {Kind::InsertItem, 1, 0}},
        {{2, 3, 1}, {Kind::InsertItem, 2, 1}},
        {{0}, {Kind::InsertItem, 0, 0}},
        {{2, 3, 1}, {Kind::DeleteItem, 1, 0}},
        {{2, 3, 1}, {Kind::DeleteItem, 1, 2}},
        {{2, 3, 1}, {Kind::DeleteItem, 2, 0}},
        {{2, 3, 1}, {Kind::DeleteItem, 0, 1}},
        {{2, 3, 1}, {Kind::SwapItems, 1, 0}},
        {{2, 3, 1}, {Kind::SwapItems, 1, 1}},
        {{2, 3, 1}, {Kind::SwapItems, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " on " << testing::PrintToString(c.counts));
        TestDocument t{StartWith::ZeroedBuffers};
        Model m = sampleModel(c.counts);
        load(m, t.doc);
        apply(c.op, t.doc);
        apply(c.op, m);
        EXPECT_TRUE(matches(t.doc, m));
        EXPECT_TRUE(accessorsAgree(t.doc, m));
    }
}

// What opening left out of a group's icon stays with that group through
// every move, and New forgets it.
TEST(DocumentOperations, DroppedIconsFollowTheirGroups) {
    // Groups A to D each get a missing-icon entry whose path is the group's name, so after each
    // move the entry at slot g must belong to the group now at g.
    TestDocument t;
    DroppedIcons dropped{};
    t.doc.dropped = &dropped;
    for (const char* name : {"A", "B", "C", "D"}) {
        const uint32_t g = groupCount(t.doc);
        std::strcpy(insertGroup(t.doc, g)->name, name);
        dropped.groups[g].why = IconDrop::Missing;
        std::strcpy(dropped.groups[g].path, name);
    }
    std::strcpy(dropped.main.path, "MAIN");
    for (const Op& op : {Op{Kind::SwapGroups, 0}, Op{Kind::InsertGroup, 1}, Op{Kind::DeleteGroup, 3},
                         Op{Kind::SwapGroups, 2}, Op{Kind::InsertGroup, 4}, Op{Kind::DeleteGroup, 0}}) {
        apply(op, t.doc);
        SCOPED_TRACE(testing::Message() << "after " << op);
        for (uint32_t g = 0; g < MAX_GROUPS; ++g) {
            const std::string name = g < groupCount(t.doc) ? group(t.doc, g)->name : "";
            const bool kept = name.size() == 1;  // not a new group, whose slot starts empty
            // The slots of new groups, and every slot past the last group, must read None with an
            // empty path.
            EXPECT_EQ(dropped.groups[g].why, kept ? IconDrop::Missing : IconDrop::None) << g;
            EXPECT_EQ(std::string(dropped.groups[g].path), kept ? name : "") << g;
        }
    }
    // Group moves leave the main icon's entry alone, while setDefaultDocument clears the whole
    // record.
    EXPECT_STREQ(dropped.main.path, "MAIN");
    setDefaultDocument(t.doc);
    const DroppedIcons none{};
    EXPECT_EQ(std::memcmp(&dropped, &none, sizeof none), 0);
}

// Uses groups of 255, 0 and 3 items. The area needed is 560 bytes per item of the upper group of
// the pair, so swapping 0 with 1 needs 255 * 560 bytes and swapping the empty group 1 with group 2
// needs none.
TEST(DocumentOperations, SwapGroupsNeedsAnAreaForTheFirstGroupsItemsOnly) {
    TestDocument t{StartWith::ZeroedBuffers};
    Model m = sampleModel({255, 0, 3});
    load(m, t.doc);
    EXPECT_EQ(swapGroupsAreaBytes(t.doc, 0), 255u * 560);
    EXPECT_EQ(swapGroupsAreaBytes(t.doc, 1), 0u);

    // Without its area the move is refused before anything changes.
    EXPECT_FALSE(swapGroups(t.doc, 0, nullptr));
    EXPECT_TRUE(matches(t.doc, m));

    // A group without items needs none.
    EXPECT_TRUE(swapGroups(t.doc, 1, nullptr));
    apply(Op{Kind::SwapGroups, 1}, m);
    EXPECT_TRUE(matches(t.doc, m));

    // After the swap the three-item group sits at index 1, so the same swap now needs 3 * 560
    // bytes.
    ASSERT_EQ(swapGroupsAreaBytes(t.doc, 1), 3u * 560);
    EXPECT_FALSE(swapGroups(t.doc, 1, nullptr));
    EXPECT_TRUE(matches(t.doc, m));
    std::vector<uint8_t> area(3 * 560);
    EXPECT_TRUE(swapGroups(t.doc, 1, area.data()));
    apply(Op{Kind::SwapGroups, 1}, m);
    EXPECT_TRUE(matches(t.doc, m));
}

// Groups {2, 3, 1, 4} lose the last and then the first, leaving {3, 1}, and adding below the last
// group appends at position 2. The new group must not take over the count or icon that the deleted
// groups left in their slots.
TEST(DocumentOperations, AGroupAddedAtTheEndStartsEmptyAfterDeletions) {
    TestDocument t{StartWith::ZeroedBuffers};
    Model m = sampleModel({2, 3, 1, 4});
    load(m, t.doc);
    for (const Op& op : {Op{Kind::DeleteGroup, 3}, Op{Kind::DeleteGroup, 0}}) {
        apply(op, t.doc);
        apply(op, m);
    }
    const uint32_t p = addGroupPosition(t.doc, static_cast<int>(groupCount(t.doc)) - 1);
    ASSERT_EQ(p, 2u);
    apply(Op{Kind::InsertGroup, p}, t.doc);
    apply(Op{Kind::InsertGroup, p}, m);
    EXPECT_EQ(itemCount(t.doc, p), 0u);
    EXPECT_EQ(groupIcon(t.doc, p)[0], '\0');
    EXPECT_TRUE(matches(t.doc, m));
}

// Counts are written into every slot past the two groups. clearSurplusCounts must zero them, so
// that the full-buffer comparison passes and a group inserted at 2 starts with no items.
TEST(DocumentOperations, SurplusCountsFromAFileAreClearedBeforeTheyCanBeTakenOver) {
    TestDocument t{StartWith::ZeroedBuffers};
    Model m = sampleModel({2, 3});
    load(m, t.doc);
    for (uint32_t g = 2; g < MAX_GROUPS; ++g) itemHeader(t.doc)->itemCount[g] = static_cast<uint8_t>(g);
    clearSurplusCounts(t.doc);
    EXPECT_TRUE(matches(t.doc, m));

    apply(Op{Kind::InsertGroup, 2}, t.doc);
    apply(Op{Kind::InsertGroup, 2}, m);
    EXPECT_TRUE(matches(t.doc, m));
}

// The reserved bytes of both headers and the item table's stored group count get values that no
// operation derives. imagesOf keeps them as given, so every operation must leave them as they
// were.
TEST(DocumentOperations, ReservedBytesAndTheStoredGroupCountAreLeftAlone) {
    TestDocument t{StartWith::ZeroedBuffers};
    Model m = sampleModel({2, 3});
    std::memset(m.header.reserved, 0x5A, sizeof m.header.reserved);
    std::memset(m.itemHeader.reserved, 0xC3, sizeof m.itemHeader.reserved);
    m.itemHeader.groupCount = 7;
    load(m, t.doc);
    for (const Op& op : {Op{Kind::InsertGroup, 0}, Op{Kind::SwapGroups, 1}, Op{Kind::InsertItem, 0, 0},
                         Op{Kind::DeleteItem, 2, 1}, Op{Kind::SwapItems, 1, 0}, Op{Kind::DeleteGroup, 1}}) {
        apply(op, t.doc);
        apply(op, m);
        ASSERT_TRUE(matches(t.doc, m)) << "after " << op;
    }
}

// ---------------------------------------------------------------------------

TEST(DocumentCommands, AddGroupGoesBelowTheSelectionOrToTheTop) {
    // Add Group inserts below the selected group, or at the top when nothing or no existing group
    // is selected; for example, 3 groups with selection 3 gives 0. It is refused at 99 groups.
    const struct Case {
        int groups;
        int selected;
        bool allowed;
        uint32_t position;
    } cases[] = {
        {0, NO_SELECTION, true, 0}, {3, NO_SELECTION, true, 0}, {3, 0, true, 1},  {3, 1, true, 2},
        {3, 2, true, 3},            {3, 3, true, 0},            {98, 97, true, 98}, {99, 98, false, 0},
        {99, NO_SELECTION, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groups << " groups, selected " << c.selected);
        TestDocument t{StartWith::ZeroedBuffers};
        // Groups without items suffice, because only the group count matters here.
        load(sampleModel(std::vector<int>(c.groups, 0)), t.doc);
        EXPECT_EQ(canAddGroup(t.doc), c.allowed);
        if (c.allowed) EXPECT_EQ(addGroupPosition(t.doc, c.selected), c.position);
    }
}

// The checks run in this order: a selection that names no group, then a full group, then a full
// menu. {255, 255, 255, 235} holds 1000 items, so selecting the full group 0 gives GroupFull and
// selecting group 3 gives MenuFull. A menu of 999 items still takes one more.
TEST(DocumentCommands, AddItemChecksRunInOrder) {
    const struct Case {
        std::vector<int> counts;
        int selected;
        AddItemRefusal refusal;
        const char* message;
    } cases[] = {
        {{3}, NO_SELECTION, AddItemRefusal::NoGroupSelected,
         "You must select a Group in the lefthand listbox to add your item to."},
        {{3}, 1, AddItemRefusal::NoGroupSelected,
         "You must select a Group in the lefthand listbox to add your item to."},
        {{255, 1}, 0, AddItemRefusal::GroupFull,
         "This release has a maximum of 255 items per group. You cannot add another."},
        {{255, 255, 255, 235}, 0, AddItemRefusal::GroupFull,
         "This release has a maximum of 255 items per group. You cannot add another."},
        {{255, 255, 255, 235}, 3, AddItemRefusal::MenuFull,
         "This release has a maximum of 1000 items. You cannot add another."},
        {{255, 255, 255, 234, 0}, 4, AddItemRefusal::None, nullptr},
        {{254, 1}, 0, AddItemRefusal::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.counts) << ", selected " << c.selected);
        TestDocument t{StartWith::ZeroedBuffers};
        load(sampleModel(c.counts), t.doc);
        EXPECT_EQ(checkAddItem(t.doc, c.selected), c.refusal);
        // The None case has no message and must give nullptr.
        if (c.message) EXPECT_STREQ(addItemRefusalMessage(c.refusal), c.message);
        else EXPECT_EQ(addItemRefusalMessage(c.refusal), nullptr);
    }
}

// addItemPosition places the new item after the selected one, or first when none is selected, and
// the new record must read New Item at that position.
TEST(DocumentCommands, AnItemAddedWithoutSelectedItemBecomesTheGroupsFirst) {
    const struct Case {
        int selectedItem;
        uint32_t position;
    } cases[] = {{NO_SELECTION, 0}, {0, 1}, {2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectedItem);
        TestDocument t{StartWith::ZeroedBuffers};
        Model m = sampleModel({2, 3, 1});
        load(m, t.doc);
        const uint32_t p = addItemPosition(c.selectedItem);
        EXPECT_EQ(p, c.position);
        apply(Op{Kind::InsertItem, 1, p}, t.doc);
        apply(Op{Kind::InsertItem, 1, p}, m);
        EXPECT_TRUE(matches(t.doc, m));
        EXPECT_STREQ(item(t.doc, 1, p)->name, "New Item");
    }
}

TEST(DocumentCommands, MovesAndTheDeleteQuestionApplyOnlyWhereTheyMakeSense) {
    // Groups of 2, 0 and 3 items.
    const struct Case {
        int group;
        int item;
        bool groupUp, groupDown, itemUp, itemDown, askBeforeDelete;
    } cases[] = {
        {NO_SELECTION, NO_SELECTION, false, false, false, false, false},
        {0, NO_SELECTION, false, true, false, false, true},
        {0, 0, false, true, false, true, true},
        {0, 1, false, true, true, false, true},
        {1, NO_SELECTION, true, true, false, false, false},
        {2, NO_SELECTION, true, false, false, false, true},
        {2, 0, true, false, false, true, true},
        {2, 1, true, false, true, true, true},
        {2, 2, true, false, true, false, true},
        {3, 0, false, false, false, false, false},
    };
    // One document serves every case, because these checks do not change it. Group 3 does not
    // exist, so every check is false there, and the empty group 1 is deleted without asking.
    TestDocument t{StartWith::ZeroedBuffers};
    load(sampleModel({2, 0, 3}), t.doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << ", item " << c.item);
        EXPECT_EQ(canMoveGroupUp(t.doc, c.group), c.groupUp);
        EXPECT_EQ(canMoveGroupDown(t.doc, c.group), c.groupDown);
        EXPECT_EQ(canMoveItemUp(t.doc, c.group, c.item), c.itemUp);
        EXPECT_EQ(canMoveItemDown(t.doc, c.group, c.item), c.itemDown);
        EXPECT_EQ(deleteGroupNeedsConfirmation(t.doc, c.group), c.askBeforeDelete);
    }
}

// ---------------------------------------------------------------------------
// A long run of commands, as an author could give them, against the model.

// Every group carries a tag ("G17.") at the start of its name, of its icon
// path when it has one and of the names of its items, so that the invariants
// can be checked from the bytes alone.
std::string tagOf(const char* text) {
    // Returns the text up to and including the first dot when it starts with G, and otherwise an
    // empty string: "G17.abc" gives "G17.", and "Group 1" gives "".
    const char* dot = std::strchr(text, '.');
    return dot && text[0] == 'G' ? std::string(text, dot + 1) : std::string();
}

// Checks the bytes alone. Slots past the group count must hold no count and an all-zero icon, and
// every text must be terminated. Item records must run in group order with no gaps, each carrying
// its group's tag, so a record moved into another group's run is caught.
testing::AssertionResult keepsInvariants(const MenuDocument& doc) {
    const uint32_t groups = groupCount(doc);
    if (groups > MAX_GROUPS) return testing::AssertionFailure() << "group count " << groups;
    for (uint32_t g = groups; g < MAX_GROUPS; ++g) {
        if (itemCount(doc, g) != 0) return testing::AssertionFailure() << "count of absent group " << g;
        const char* slot = groupIcon(doc, g);
        for (size_t k = 0; k < PATH_WIDTH; ++k)
            if (slot[k] != '\0') return testing::AssertionFailure() << "icon slot of absent group " << g;
    }
    if (totalItems(doc) > MAX_ITEMS) return testing::AssertionFailure() << "total " << totalItems(doc);
    if (!isTerminated(menuHeader(doc)->title) || !isTerminated(menuHeader(doc)->startupText))
        return testing::AssertionFailure() << "header text";
    uint32_t record = 0;
    for (uint32_t g = 0; g < groups; ++g) {
        const GroupRecord* r = group(doc, g);
        const char* slot = groupIcon(doc, g);
        if (!isTerminated(r->name) || !isTerminated(r->infoText) || !isTerminated(slot, PATH_WIDTH))
            return testing::AssertionFailure() << "text of group " << g;
        const std::string tag = tagOf(r->name);
        if (tag.empty()) return testing::AssertionFailure() << "group " << g << " lost its tag";
        // An empty icon is allowed, but a filled one must carry the group's tag, which shows that
        // icons followed their groups.
        if (slot[0] != '\0' && tagOf(slot) != tag) return testing::AssertionFailure() << "icon of group " << g;
        // Records must be contiguous: group g's first record equals the number of records before
        // it.
        if (firstItemOf(doc, g) != record) return testing::AssertionFailure() << "gap before group " << g;
        for (uint32_t i = 0; i < itemCount(doc, g); ++i, ++record) {
            const ItemRecord* it = itemRecordOf(doc.itemTable, record);
            if (!isTerminated(it->name) || !isTerminated(it->infoText) || !isTerminated(it->location))
                return testing::AssertionFailure() << "text of record " << record;
            if (tagOf(it->name) != tag)
                return testing::AssertionFailure() << "record " << record << " is not in its group's run " << g;
        }
    }
    return testing::AssertionSuccess();
}

class CommandWalk {
public:
    // Starts document and model alike from a new menu with no groups.
    explicit CommandWalk(uint32_t seed) : rng(seed) {
        setDefaultDocument(t.doc);
        m = defaultModel();
    }

    // After every step the bytes must match the model and keep the invariants; noteLimits then
    // decides whether the walk grows or shrinks next.
    void run(int steps) {
        for (int step = 0; step < steps; ++step) {
            const std::string command = takeStep();
            ASSERT_TRUE(matches(t.doc, m)) << "step " << step << ": " << command;
            ASSERT_TRUE(keepsInvariants(t.doc)) << "step " << step << ": " << command;
            if (testing::Test::HasFatalFailure()) return;
            noteLimits();
        }
    }

    // How far the walk went: each limit reached and each refusal met.
    uint32_t mostGroups = 0, mostInAGroup = 0, mostItems = 0, fullCycles = 0;
    int groupLimitRefusals = 0, groupFullRefusals = 0, menuFullRefusals = 0, noGroupRefusals = 0;
    int biggestSwapArea = 0;

private:
    enum Command { AddGroup, DeleteGroup, GroupUp, GroupDown, AddItem, DeleteItem, ItemUp, ItemDown, EditGroup,
                   EditItem, COMMANDS };

    std::mt19937 rng;
    // Zeroed buffers make the default Behind::Zero comparison demand that every vacated byte is
    // cleared.
    TestDocument t{StartWith::ZeroedBuffers};
    Model m;
    // growing selects the weight table, and reachedAll with stepsAtTheLimits times the switch to
    // shrinking. nextTag numbers group tags, so each tag is given out once.
    bool growing = true;
    bool reachedAll = false;
    int stepsAtTheLimits = 0;
    uint32_t nextTag = 0;

    // Draws from [0, n), returning 0 when n is not positive.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    // A list selection: mostly an entry, sometimes none.
    int select(size_t entries) { return entries == 0 || chance(10) ? NO_SELECTION : below(int(entries)); }

    // A quarter of the lengths are short (under 8), a quarter fill the room, and the rest are
    // uniform up to the room. About one character in ten is a byte from 0x80 up. A line break is
    // added only when both of its characters fit, so the length comes out exact.
    std::string randomText(size_t room) {
        size_t length;
        switch (below(4)) {
        case 0: length = static_cast<size_t>(below(8)); break;
        case 1: length = room; break;
        default: length = static_cast<size_t>(below(int(room) + 1)); break;
        }
        // Clamps the short case when the room is below 7.
        if (length > room) length = room;
        std::string text;
        while (text.size() < length) {
            if (text.size() + 2 <= length && chance(5)) text += "\r\n";
            else text += static_cast<char>(chance(10) ? 0x80 + below(0x80) : 0x20 + below(0x5F));
        }
        return text;
    }

    // The edit dialogs, on the document and on the model alike.
    void editGroup(uint32_t g) {
        // Keeps the group's tag, or gives a group without one the next tag, so a rename never
        // breaks the tag invariant; the random text is cut to leave room for the tag and the
        // terminator.
        ModelGroup& mg = m.groups[g];
        std::string tag = tagOf(mg.record.name);
        if (tag.empty()) tag = "G" + std::to_string(nextTag++) + ".";
        const std::string name = tag + randomText(NAME_WIDTH - 1 - tag.size());
        const std::string info = randomText(INFO_WIDTH - 1);
        typeText(group(t.doc, g)->name, name);
        typeText(mg.record.name, name);
        typeText(group(t.doc, g)->infoText, info);
        typeText(mg.record.infoText, info);
        // One edit in five leaves the icon as it was, either empty or an earlier path with the
        // same tag.
        if (chance(80)) {
            // The icon path starts with the tag followed by "ICO " (four more characters), which
            // is subtracted from its room.
            const std::string icon = tag + "ICO " + randomText(PATH_WIDTH - 1 - tag.size() - 4);
            typeText(t.doc.setup->groupIcons[g], icon);
            typeText(mg.icon, icon);
        }
    }

    void editItem(uint32_t g, uint32_t i) {
        // The item's name gets its group's tag, which keepsInvariants uses to find records outside
        // their group's run.
        ItemRecord& mi = m.groups[g].items[i];
        ItemRecord* di = item(t.doc, g, i);
        const std::string tag = tagOf(m.groups[g].record.name);
        const std::string name = tag + randomText(NAME_WIDTH - 1 - tag.size());
        const std::string info = randomText(INFO_WIDTH - 1);
        const std::string location = randomText(LOCATION_WIDTH - 1);
        typeText(di->name, name);
        typeText(mi.name, name);
        typeText(di->infoText, info);
        typeText(mi.infoText, info);
        typeText(di->location, location);
        typeText(mi.location, location);
    }

    // A new record is compared in its default form before its dialog fills it.
    void applyBoth(const Op& op) {
        apply(op, t.doc);
        apply(op, m);
        EXPECT_TRUE(matches(t.doc, m)) << "just after " << op;
    }

    Command pick() {
        // Each table sums to 100, so every roll lands on a command. Growing is mostly Add Item
        // with some Add Group; shrinking is mostly Delete Item and Delete Group.
        static const int GROW[COMMANDS] = {10, 1, 3, 3, 68, 3, 4, 4, 2, 2};
        static const int SHRINK[COMMANDS] = {3, 15, 5, 5, 8, 40, 5, 5, 7, 7};
        const int* weights = growing ? GROW : SHRINK;
        int roll = below(100);
        for (int c = 0; c < COMMANDS; ++c) {
            if (roll < weights[c]) return static_cast<Command>(c);
            roll -= weights[c];
        }
        return EditItem;
    }

    std::string takeStep() {
        const Command command = pick();
        const auto groups = static_cast<int>(m.groups.size());
        // The list selection, possibly none; it may be replaced by the biggest group below.
        int g = select(m.groups.size());
        // Half the items go to the biggest group until it is full, so that one
        // group fills up; it is often the one moved, so that its run is the
        // one parked.
        const bool bigIsFull = groups > 0 && m.groups[biggestGroup()].items.size() == 255;
        // While growing, Add Item targets the biggest group half the time, or one time in twenty
        // once that group is full so that others fill too. A quarter of group moves take the
        // biggest group.
        if (groups > 0 && ((command == AddItem && growing && chance(bigIsFull ? 5 : 50)) ||
                           ((command == GroupUp || command == GroupDown) && chance(25))))
            g = biggestGroup();
        // With no group selected there are no items to select.
        const size_t items = g >= 0 ? m.groups[g].items.size() : 0;
        const int i = select(items);
        // The description names the selection so that failure messages locate the step.
        const std::string where = " group " + std::to_string(g) + " item " + std::to_string(i);

        switch (command) {
        case AddGroup: {
            const bool allowed = canAddGroup(t.doc);
            // canAddGroup must allow the command exactly while there are fewer than 99 groups.
            EXPECT_EQ(allowed, groups < 99);
            if (!allowed) {
                ++groupLimitRefusals;
                return "refused Add Group";
            }
            const uint32_t p = addGroupPosition(t.doc, g);
            // The expected position is just below the selection, or the top without one.
            EXPECT_EQ(p, g < 0 ? 0u : uint32_t(g) + 1);
            applyBoth(Op{Kind::InsertGroup, p});
            // applyBoth has already compared the new group in its default form before its dialog
            // fills it.
            editGroup(p);
            return "Add Group" + where;
        }
        case DeleteGroup:
            // Confirmation is asked exactly when the selected group has items, and no selection
            // counts as none.
            EXPECT_EQ(deleteGroupNeedsConfirmation(t.doc, g), items > 0);
            if (g < 0) return "Delete Group without selection";
            applyBoth(Op{Kind::DeleteGroup, uint32_t(g)});
            return "Delete Group" + where;
        case GroupUp:
            EXPECT_EQ(canMoveGroupUp(t.doc, g), g > 0);
            if (g <= 0) return "Move Group Up, nothing to do";
            // Moving g up swaps g - 1 with g, so the area is sized for the items of group g - 1.
            noteSwapArea(g - 1);
            applyBoth(Op{Kind::SwapGroups, uint32_t(g - 1)});
            return "Move Group Up" + where;
        case GroupDown:
            EXPECT_EQ(canMoveGroupDown(t.doc, g), g >= 0 && g + 1 < groups);
            if (g < 0 || g + 1 >= groups) return "Move Group Down, nothing to do";
            noteSwapArea(g);
            applyBoth(Op{Kind::SwapGroups, uint32_t(g)});
            return "Move Group Down" + where;
        case AddItem: {
            const AddItemRefusal refusal = checkAddItem(t.doc, g);
            // The expected refusal, in the order that checkAddItem checks.
            const AddItemRefusal expected = g < 0                ? AddItemRefusal::NoGroupSelected
                                            : items == 255       ? AddItemRefusal::GroupFull
                                            : m.total() >= 1000 ? AddItemRefusal::MenuFull
                                                                 : AddItemRefusal::None;
            EXPECT_EQ(refusal, expected);
            switch (refusal) {
            case AddItemRefusal::NoGroupSelected: ++noGroupRefusals; return "refused Add Item" + where;
            case AddItemRefusal::GroupFull: ++groupFullRefusals; return "refused Add Item" + where;
            case AddItemRefusal::MenuFull: ++menuFullRefusals; return "refused Add Item" + where;
            case AddItemRefusal::None: break;
            }
            const uint32_t p = addItemPosition(i);
            // The expected position is after the selected item, or first without one.
            EXPECT_EQ(p, i < 0 ? 0u : uint32_t(i) + 1);
            applyBoth(Op{Kind::InsertItem, uint32_t(g), p});
            editItem(g, p);
            return "Add Item" + where;
        }
        case DeleteItem:
            if (i < 0) return "Delete Item without selection";
            applyBoth(Op{Kind::DeleteItem, uint32_t(g), uint32_t(i)});
            return "Delete Item" + where;
        case ItemUp:
            EXPECT_EQ(canMoveItemUp(t.doc, g, i), i > 0);
            if (i <= 0) return "Move Item Up, nothing to do";
            applyBoth(Op{Kind::SwapItems, uint32_t(g), uint32_t(i - 1)});
            return "Move Item Up" + where;
        case ItemDown:
            EXPECT_EQ(canMoveItemDown(t.doc, g, i), i >= 0 && size_t(i) + 1 < items);
            // The last item, or no item, has nowhere to move down to.
            if (i < 0 || size_t(i) + 1 >= items) return "Move Item Down, nothing to do";
            applyBoth(Op{Kind::SwapItems, uint32_t(g), uint32_t(i)});
            return "Move Item Down" + where;
        case EditGroup:
            if (g < 0) return "Edit Group without selection";
            editGroup(g);
            return "Edit Group" + where;
        case EditItem:
            if (i < 0) return "Edit Item without selection";
            editItem(g, i);
            return "Edit Item" + where;
        case COMMANDS: break;
        }
        return "nothing";
    }

    // Index of the first group with the most items; it is 0 when there are no groups or all of
    // them are empty.
    int biggestGroup() const {
        size_t most = 0;
        int biggest = 0;
        for (size_t k = 0; k < m.groups.size(); ++k)
            if (m.groups[k].items.size() > most) most = m.groups[k].items.size(), biggest = static_cast<int>(k);
        return biggest;
    }

    // The area must be 560 bytes per item of group g, the upper group of the pair, and the largest
    // area seen is kept for the test's bound.
    void noteSwapArea(int g) {
        const size_t bytes = swapGroupsAreaBytes(t.doc, g);
        EXPECT_EQ(bytes, m.groups[g].items.size() * 560);
        biggestSwapArea = std::max(biggestSwapArea, static_cast<int>(bytes));
    }

    // Grow to every limit, stay there a while, shrink to almost nothing, again.
    void noteLimits() {
        const auto groups = static_cast<uint32_t>(m.groups.size());
        uint32_t inAGroup = 0;
        for (const auto& g : m.groups) inAGroup = std::max(inAGroup, static_cast<uint32_t>(g.items.size()));
        mostGroups = std::max(mostGroups, groups);
        mostInAGroup = std::max(mostInAGroup, inAGroup);
        mostItems = std::max(mostItems, m.total());
        // The maxima count from the start of the current cycle. Once all three limits (99 groups,
        // 255 items in a group, 1000 items) have been reached, 300 more steps stay near them
        // before shrinking starts.
        if (growing) {
            reachedAll = reachedAll || (mostGroups == 99 && mostInAGroup == 255 && mostItems == 1000);
            if (reachedAll && ++stepsAtTheLimits > 300) growing = false;
        } else if (groups <= 1) {
            // Shrinking ends at one group or none; the maxima reset so that the next cycle must
            // reach every limit again, and the finished cycle is counted.
            growing = true;
            reachedAll = false;
            stepsAtTheLimits = 0;
            mostGroups = mostInAGroup = mostItems = 0;
            ++fullCycles;
        }
    }
};

// Runs three seeds of 4000 steps each. The bounds require at least one full cycle, at least one of
// each refusal, and a group swap whose area covered at least 200 items.
TEST(DocumentCommandWalk, KeepsTheLayoutOfTheModelThroughEveryLimit) {
    for (const uint32_t seed : {1u, 20261212u, 4242u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        auto walk = std::make_unique<CommandWalk>(seed);
        walk->run(4000);
        if (HasFatalFailure()) return;
        EXPECT_GE(walk->fullCycles, 1u) << "the walk never went from empty to every limit and back";
        EXPECT_GT(walk->groupLimitRefusals, 0);
        EXPECT_GT(walk->groupFullRefusals, 0);
        EXPECT_GT(walk->menuFullRefusals, 0);
        EXPECT_GT(walk->noGroupRefusals, 0);
        EXPECT_GE(walk->biggestSwapArea, 200 * 560);
    }
}

}  // namespace
