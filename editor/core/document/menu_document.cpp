/*
 * Edits the open menu in place in its stored layout, where each group's items lie together in the
 * item table in group order and everything else about a group sits at the group's index: its
 * record, its item count, its icon slot in Setup and its dropped icon. Insert, delete and swap
 * move all of these parallel arrays together with memmove and clear whatever falls free past the
 * live entries, so a later insert finds zeroed space. The command checks at the end take list
 * selections as ints and answer the main window's commands; the record operations themselves check
 * none of their preconditions.
 */
#include "menu_document.h"

#include <cstring>

namespace {

constexpr size_t GROUP_BYTES = sizeof(GroupRecord);
constexpr size_t ITEM_BYTES = sizeof(ItemRecord);

// Copies the literal with its terminator and zero-fills the rest of the field. The static_assert
// refuses, at compile time, a literal longer than the field; for example "New Group" needs 10
// bytes.
template <size_t W, size_t N>
void setText(char (&field)[W], const char (&text)[N]) {
    static_assert(N <= W);
    std::memcpy(field, text, N);
    std::memset(field + N, 0, W - N);
}

// Swaps two regions that do not overlap through scratch, which must hold at least `bytes` bytes.
void exchange(void* a, void* b, void* scratch, size_t bytes) {
    std::memcpy(scratch, a, bytes);
    std::memcpy(a, b, bytes);
    std::memcpy(b, scratch, bytes);
}

// A negative selection such as NO_SELECTION fails before the cast, so -1 never wraps to a large
// index.
bool isGroup(const MenuDocument& doc, int g) {
    return g >= 0 && static_cast<uint32_t>(g) < groupCount(doc);
}

// Null when the document keeps no dropped icons, and every caller then skips that array.
DroppedIcon* droppedGroupIcons(const MenuDocument& doc) { return doc.dropped ? doc.dropped->groups : nullptr; }

bool isItem(const MenuDocument& doc, int g, int i) {
    return isGroup(doc, g) && i >= 0 && static_cast<uint32_t>(i) < itemCount(doc, g);
}

}  // namespace

// Zeroing the menu header sets the group count to 0, and zeroing the item table header sets every
// item count to 0, so the document holds no groups and no items. Autorun is the only option left
// set.
void setDefaultDocument(MenuDocument& doc) {
    MenuHeader* header = menuHeader(doc);
    std::memset(header, 0, sizeof(MenuHeader));
    setText(header->title, DEFAULT_TITLE);
    setText(header->startupText, DEFAULT_STARTUP_TEXT);
    std::memset(itemHeader(doc), 0, sizeof(ItemTableHeader));
    std::memset(doc.setup, 0, sizeof(SetupRecord));
    doc.setup->options = OPTION_AUTORUN;
    std::memset(doc.mainIconPath, 0, sizeof doc.mainIconPath);
    std::memset(doc.fileName, 0, sizeof doc.fileName);
    if (doc.dropped) std::memset(doc.dropped, 0, sizeof *doc.dropped);
    doc.modified = false;
}

// Only counts from the group count upward are zeroed: with 3 groups, counts 3 and above become 0
// and counts 0 to 2 are kept.
void clearSurplusCounts(MenuDocument& doc) {
    uint8_t* counts = itemHeader(doc)->itemCount;
    for (uint32_t g = groupCount(doc); g < MAX_GROUPS; ++g) counts[g] = 0;
}

// The item table is not touched, because the new group holds no items and each group's first item
// is the sum of the counts before it. With G=3 and p=1, moved=2, so groups 1 and 2 move to slots 2
// and 3.
GroupRecord* insertGroup(MenuDocument& doc, uint32_t p) {
    const uint32_t before = groupCount(doc);
    const uint32_t moved = before - p;
    menuHeader(doc)->groupCount = before + 1;

    // Past the last group the count and the slot are already clear.
    if (moved > 0) {
        uint8_t* counts = itemHeader(doc)->itemCount;
        std::memmove(group(doc, p + 1), group(doc, p), moved * GROUP_BYTES);
        std::memmove(counts + p + 1, counts + p, moved);
        std::memmove(groupIcon(doc, p + 1), groupIcon(doc, p), moved * PATH_WIDTH);
        // The memmove left a copy of the old group p's count here. It must be 0, or the items of
        // the groups after p would seem to start later.
        counts[p] = 0;
        std::memset(groupIcon(doc, p), 0, PATH_WIDTH);
        if (DroppedIcon* dropped = droppedGroupIcons(doc)) {
            std::memmove(dropped + p + 1, dropped + p, moved * sizeof *dropped);
            std::memset(dropped + p, 0, sizeof *dropped);
        }
    }

    GroupRecord* record = group(doc, p);
    std::memset(record, 0, GROUP_BYTES);
    setText(record->name, NEW_GROUP_NAME);
    return record;
}

// Removes the group's slot from each parallel array and its items from the table. With counts
// {2,3,1} and g=1: n=3, f=2 and after=1, so item 5 moves to 2 and records 3 to 5 are cleared.
void deleteGroup(MenuDocument& doc, uint32_t g) {
    const uint32_t before = groupCount(doc);
    const uint32_t last = before - 1;
    const uint32_t later = last - g;
    uint8_t* counts = itemHeader(doc)->itemCount;
    const uint32_t n = counts[g];
    const uint32_t f = firstItemOf(doc, g);
    // This must be read before the group count drops, because totalItems sums only the counts of
    // the groups that are counted, and the last group's items would then be missed.
    const uint32_t after = totalItems(doc) - f - n;

    menuHeader(doc)->groupCount = last;

    if (later > 0) {
        std::memmove(group(doc, g), group(doc, g + 1), later * GROUP_BYTES);
        std::memmove(counts + g, counts + g + 1, later);
        std::memmove(groupIcon(doc, g), groupIcon(doc, g + 1), later * PATH_WIDTH);
        if (DroppedIcon* dropped = droppedGroupIcons(doc))
            std::memmove(dropped + g, dropped + g + 1, later * sizeof *dropped);
    }
    if (n > 0) {
        std::memmove(itemRecordOf(doc.itemTable, f), itemRecordOf(doc.itemTable, f + n), after * ITEM_BYTES);
        std::memset(itemRecordOf(doc.itemTable, f + after), 0, n * ITEM_BYTES);
    }
    // Whatever the moves freed at the ends is cleared, so no stale record,
    // count or slot lies behind the live ones.
    std::memset(group(doc, last), 0, GROUP_BYTES);
    counts[last] = 0;
    std::memset(groupIcon(doc, last), 0, PATH_WIDTH);
    if (DroppedIcon* dropped = droppedGroupIcons(doc)) std::memset(dropped + last, 0, sizeof *dropped);
}

// Exchanges the per-group entries directly and then rotates the two groups' items. Group g's ci
// items come first at f and group h's cj items follow. With ci=2, cj=3 and f=4: items 4 and 5 go
// to the area, items 6 to 8 move to 4 to 6, and the area goes to 7 and 8. The area is checked
// before anything changes.
bool swapGroups(MenuDocument& doc, uint32_t g, uint8_t* area) {
    const size_t areaBytes = swapGroupsAreaBytes(doc, g);
    if (area == nullptr && areaBytes > 0) return false;

    const uint32_t h = g + 1;
    uint8_t* counts = itemHeader(doc)->itemCount;
    const uint32_t ci = counts[g];
    const uint32_t cj = counts[h];
    const uint32_t f = firstItemOf(doc, g);

    GroupRecord scratch;
    // The same scratch also carries the icon paths.
    static_assert(sizeof scratch >= PATH_WIDTH);
    exchange(group(doc, g), group(doc, h), &scratch, GROUP_BYTES);
    exchange(groupIcon(doc, g), groupIcon(doc, h), &scratch, PATH_WIDTH);
    if (DroppedIcon* dropped = droppedGroupIcons(doc)) {
        const DroppedIcon kept = dropped[g];
        dropped[g] = dropped[h];
        dropped[h] = kept;
    }
    // The counts change places, but their sum is unchanged, so the items of later groups keep
    // their positions.
    counts[g] = static_cast<uint8_t>(cj);
    counts[h] = static_cast<uint8_t>(ci);

    if (areaBytes > 0) {
        ItemRecord* first = itemRecordOf(doc.itemTable, f);
        std::memcpy(area, first, areaBytes);
        // memmove is needed because the ranges overlap when cj > ci.
        std::memmove(first, first + ci, cj * ITEM_BYTES);
        std::memcpy(first + cj, area, areaBytes);
    }
    return true;
}

// q is the absolute index in the table. t is read before the count rises, or it would include the
// new record. With counts {2,3}, g=1 and p=1: q=3, t=5, and records 3 and 4 move to 4 and 5.
ItemRecord* insertItem(MenuDocument& doc, uint32_t g, uint32_t p) {
    const uint32_t t = totalItems(doc);
    const uint32_t q = firstItemOf(doc, g) + p;
    itemHeader(doc)->itemCount[g] += 1;

    ItemRecord* record = itemRecordOf(doc.itemTable, q);
    std::memmove(record + 1, record, (t - q) * ITEM_BYTES);
    std::memset(record, 0, ITEM_BYTES);
    setText(record->name, NEW_ITEM_NAME);
    return record;
}

void deleteItem(MenuDocument& doc, uint32_t g, uint32_t i) {
    const uint32_t t = totalItems(doc);
    const uint32_t q = firstItemOf(doc, g) + i;
    // The count falls before the move, but t was already taken from the old total.
    itemHeader(doc)->itemCount[g] -= 1;

    ItemRecord* record = itemRecordOf(doc.itemTable, q);
    std::memmove(record, record + 1, (t - q - 1) * ITEM_BYTES);
    // Clears the last record, which the shift has duplicated, so nothing stale lies past the live
    // records.
    std::memset(itemRecordOf(doc.itemTable, t - 1), 0, ITEM_BYTES);
}

// Items i and i+1 of one group are adjacent records in the table.
void swapItems(MenuDocument& doc, uint32_t g, uint32_t i) {
    ItemRecord scratch;
    ItemRecord* record = item(doc, g, i);
    exchange(record, record + 1, &scratch, ITEM_BYTES);
}

bool canAddGroup(const MenuDocument& doc) { return groupCount(doc) < MAX_GROUPS; }

// A new group goes after the selected one, and at the top when no group is selected.
uint32_t addGroupPosition(const MenuDocument& doc, int selectedGroup) {
    return isGroup(doc, selectedGroup) ? static_cast<uint32_t>(selectedGroup) + 1 : 0;
}

// The order of these checks decides which refusal, and so which message, the user sees first.
AddItemRefusal checkAddItem(const MenuDocument& doc, int selectedGroup) {
    if (!isGroup(doc, selectedGroup)) return AddItemRefusal::NoGroupSelected;
    if (itemCount(doc, selectedGroup) >= MAX_ITEMS_PER_GROUP) return AddItemRefusal::GroupFull;
    if (totalItems(doc) >= MAX_ITEMS) return AddItemRefusal::MenuFull;
    return AddItemRefusal::None;
}

// A new item goes after the selected item, and at the start of the group when no item is selected.
uint32_t addItemPosition(int selectedItem) {
    return selectedItem >= 0 ? static_cast<uint32_t>(selectedItem) + 1 : 0;
}

const char* addItemRefusalMessage(AddItemRefusal refusal) {
    switch (refusal) {
    case AddItemRefusal::NoGroupSelected: return MESSAGE_SELECT_GROUP_FOR_ITEM;
    case AddItemRefusal::GroupFull: return MESSAGE_ITEMS_PER_GROUP_LIMIT;
    case AddItemRefusal::MenuFull: return MESSAGE_ITEM_LIMIT;
    case AddItemRefusal::None: break;
    }
    // None has no message, so the result is null.
    return nullptr;
}

// Only a group that holds items asks the user first.
bool deleteGroupNeedsConfirmation(const MenuDocument& doc, int selectedGroup) {
    return isGroup(doc, selectedGroup) && itemCount(doc, selectedGroup) > 0;
}

bool canMoveGroupUp(const MenuDocument& doc, int selectedGroup) {
    return isGroup(doc, selectedGroup) && selectedGroup > 0;
}

// The group needs a successor: with 3 groups, group 2 fails because 3 < 3 is false.
bool canMoveGroupDown(const MenuDocument& doc, int selectedGroup) {
    return isGroup(doc, selectedGroup) && static_cast<uint32_t>(selectedGroup) + 1 < groupCount(doc);
}

bool canMoveItemUp(const MenuDocument& doc, int selectedGroup, int selectedItem) {
    return isItem(doc, selectedGroup, selectedItem) && selectedItem > 0;
}

// The item likewise needs a successor within its own group.
bool canMoveItemDown(const MenuDocument& doc, int selectedGroup, int selectedItem) {
    return isItem(doc, selectedGroup, selectedItem) &&
           static_cast<uint32_t>(selectedItem) + 1 < itemCount(doc, selectedGroup);
}
