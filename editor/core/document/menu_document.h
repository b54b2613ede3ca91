// The editor's one open menu. Groups and items stay in the stored layout, so
// saving and building write the live part of each block as it lies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu_format.h"

constexpr size_t PATH_WIDTH = 260;

constexpr uint32_t OPTION_AUTORUN = 1;
constexpr uint32_t OPTION_WIN4_EXE = 2;
constexpr uint32_t OPTION_OPEN_FOLDER = 4;

struct SetupRecord {
    uint32_t options;
    char cdroot[PATH_WIDTH];
    char menudir[PATH_WIDTH];
    char groupIcons[MAX_GROUPS][PATH_WIDTH];  // slot g belongs to group g
};

static_assert(sizeof(SetupRecord) == 26264);
static_assert(offsetof(SetupRecord, cdroot) == 4);
static_assert(offsetof(SetupRecord, menudir) == 264);
static_assert(offsetof(SetupRecord, groupIcons) == 524);

// An icon the project names that opening left out of the document (the
// file is missing or loads as no icon), kept as the project names it so
// that the disc check can still report what the author set.
enum class IconDrop : uint8_t { None, Missing, NotAnIcon };

struct DroppedIcon {
    IconDrop why;
    char path[PATH_WIDTH];
};

struct DroppedIcons {
    DroppedIcon main;
    DroppedIcon groups[MAX_GROUPS];  // slot g follows group g as groupIcons does
};

// The buffers come from the caller, zero-filled, at GROUP_BLOCK_MAX,
// ITEM_TABLE_MAX and sizeof(SetupRecord) bytes; nothing here allocates.
// dropped may be null: then nothing left out is remembered.
struct MenuDocument {
    uint8_t* groupBlock;
    uint8_t* itemTable;
    SetupRecord* setup;
    DroppedIcons* dropped;
    char mainIconPath[PATH_WIDTH];
    char fileName[PATH_WIDTH];
    uint16_t extensionOffset;  // where fileName's extension starts, as the file dialog found it
    bool modified;
};

constexpr char DEFAULT_TITLE[] = "Title of your CD";
constexpr char DEFAULT_STARTUP_TEXT[] = "Change this text to your own startup text...";
constexpr char NEW_GROUP_NAME[] = "New Group";
constexpr char NEW_ITEM_NAME[] = "New Item";

// Also correct on buffers that hold an earlier document.
void setDefaultDocument(MenuDocument& doc);

// A file from elsewhere may carry counts for groups it does not have; a later
// group added at the end would take them over.
void clearSurplusCounts(MenuDocument& doc);

inline MenuHeader* menuHeader(const MenuDocument& doc) { return menuHeaderOf(doc.groupBlock); }
inline ItemTableHeader* itemHeader(const MenuDocument& doc) { return itemHeaderOf(doc.itemTable); }
inline uint32_t groupCount(const MenuDocument& doc) { return menuHeader(doc)->groupCount; }
inline uint32_t itemCount(const MenuDocument& doc, uint32_t g) { return itemHeader(doc)->itemCount[g]; }
inline uint32_t firstItemOf(const MenuDocument& doc, uint32_t g) {
    return firstItemOf(itemHeader(doc)->itemCount, g);
}
inline uint32_t totalItems(const MenuDocument& doc) {
    return totalItems(itemHeader(doc)->itemCount, groupCount(doc));
}
inline GroupRecord* group(const MenuDocument& doc, uint32_t g) { return groupRecordOf(doc.groupBlock, g); }
inline ItemRecord* item(const MenuDocument& doc, uint32_t g, uint32_t i) {
    return itemRecordOf(doc.itemTable, firstItemOf(doc, g) + i);
}
inline char* groupIcon(const MenuDocument& doc, uint32_t g) { return doc.setup->groupIcons[g]; }

// Record operations. Callers guarantee the preconditions:
//   insertGroup  G < 99, p <= G          deleteGroup  g < G
//   swapGroups   g + 1 < G               insertItem   count[g] < 255, total < 1000, p <= count[g]
//   deleteItem   i < count[g]            swapItems    i + 1 < count[g]
GroupRecord* insertGroup(MenuDocument& doc, uint32_t p);
void deleteGroup(MenuDocument& doc, uint32_t g);
ItemRecord* insertItem(MenuDocument& doc, uint32_t g, uint32_t p);
void deleteItem(MenuDocument& doc, uint32_t g, uint32_t i);
void swapItems(MenuDocument& doc, uint32_t g, uint32_t i);

// Exchanging groups g and g + 1 parks group g's items in an area the caller
// obtains first, so that a failure to get it changes nothing. The area may be
// null when it needs no bytes; a null area that is needed is refused (false).
inline size_t swapGroupsAreaBytes(const MenuDocument& doc, uint32_t g) {
    return size_t{itemCount(doc, g)} * sizeof(ItemRecord);
}
bool swapGroups(MenuDocument& doc, uint32_t g, uint8_t* area);

// The checks of the main window's commands. A selection is a list position,
// NO_SELECTION when nothing is selected; anything outside the document counts
// as no selection.
constexpr int NO_SELECTION = -1;

enum class AddItemRefusal { None, NoGroupSelected, GroupFull, MenuFull };

bool canAddGroup(const MenuDocument& doc);
uint32_t addGroupPosition(const MenuDocument& doc, int selectedGroup);
AddItemRefusal checkAddItem(const MenuDocument& doc, int selectedGroup);
uint32_t addItemPosition(int selectedItem);
const char* addItemRefusalMessage(AddItemRefusal refusal);
bool deleteGroupNeedsConfirmation(const MenuDocument& doc, int selectedGroup);
bool canMoveGroupUp(const MenuDocument& doc, int selectedGroup);
bool canMoveGroupDown(const MenuDocument& doc, int selectedGroup);
bool canMoveItemUp(const MenuDocument& doc, int selectedGroup, int selectedItem);
bool canMoveItemDown(const MenuDocument& doc, int selectedGroup, int selectedItem);

constexpr char MESSAGE_GROUP_LIMIT[] = "This release has a maximum of 99 groups. You cannot add another.";
constexpr char MESSAGE_SELECT_GROUP_TO_EDIT[] =
    "You must select a Group in the lefthand listbox before you can edit one.";
constexpr char MESSAGE_DELETE_GROUP_WITH_ITEMS[] =
    "The itemgroup you are about to delete has items in it. If you delete this group, all the items "
    "in it will also be deleted. This operation is irreversible.";
constexpr char MESSAGE_SELECT_GROUP_FOR_ITEM[] =
    "You must select a Group in the lefthand listbox to add your item to.";
constexpr char MESSAGE_ITEMS_PER_GROUP_LIMIT[] =
    "This release has a maximum of 255 items per group. You cannot add another.";
constexpr char MESSAGE_ITEM_LIMIT[] = "This release has a maximum of 1000 items. You cannot add another.";
constexpr char MESSAGE_SELECT_ITEM_TO_EDIT[] =
    "You must select an Item in the righthand listbox before you can edit one.";
constexpr char MESSAGE_SWAP_NO_MEMORY[] =
    "Failed to allocate memory for this operation. If you have many programs open, try closing them first.";
