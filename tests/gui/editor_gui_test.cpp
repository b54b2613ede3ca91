// The editor's main window driven for real: dispatch, the record commands with
// their checks and messages, the info box binding and the unsaved-changes question.
#include <gtest/gtest.h>

#include <cstring>

#include "about_logo.h"
#include "editor_session.h"
#include "gui_driver.h"
#include "menu_builder.h"

namespace {

constexpr const char* CAPTION = EDITOR_CAPTION;
constexpr int IDC_TITLE = 1000, IDC_INFO = 1001, IDC_ITEMS = 1002, IDC_GROUPS = 1003;
constexpr int ADD_GROUP = 24326, ADD_ITEM = 24327, EDIT_GROUP = 24328, EDIT_ITEM = 24329, STARTUP_STATE = 24330,
              ABOUT = 24335, DELETE_ITEM = 24337, ITEM_UP = 24338, ITEM_DOWN = 24339, DELETE_GROUP = 24340,
              GROUP_UP = 24341, GROUP_DOWN = 24342;
constexpr const char* UNSAVED = "There are unsaved changes. Do you want to save these changes?";

struct Editor : EditorSession {
    explicit Editor(const std::string& arguments = "") : EditorSession("editor", arguments) {}
    // Runs a command as a menu entry sends it and waits until it is handled; the
    // edit dialog that adding and editing open is left with Done.
    void command(int id) {
        const bool opensDialog = id == ADD_GROUP || id == ADD_ITEM || id == EDIT_GROUP || id == EDIT_ITEM;
        if (!opensDialog) {
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            return;
        }
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        done(id == ADD_GROUP || id == EDIT_GROUP ? "Edit Group" : "Edit Item");
    }
    // Presses Done in the edit dialog with this caption; false if none came.
    bool done(const char* caption) {
        HWND dialog = program.waitForWindow(caption, 10000);
        if (dialog == nullptr) return false;
        gui::clickButton(dialog, IDOK);
        gui::waitUntil([&] { return !IsWindow(dialog); }, 5000);
        SendMessageA(window, WM_NULL, 0, 0);  // the command has finished behind the dialog
        return true;
    }
    // Runs a command that shows a message box: returns the box, which stays open.
    HWND commandWithBox(int id) {
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        return program.waitForDialog(window, 5000);
    }
    std::vector<std::string> groups() { return gui::listEntries(window, IDC_GROUPS); }
    std::vector<std::string> items() { return gui::listEntries(window, IDC_ITEMS); }
    void rename(int list, int index, const std::string& name) {
        // Until the edit dialogs exist, a record's name is what the list shows, set through the list.
        SendDlgItemMessageA(window, list, LB_DELETESTRING, index, 0);
        SendDlgItemMessageA(window, list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // What a user's typing does to the info box: new text, and the box marked changed.
    void type(int box, const std::string& text) {
        SendDlgItemMessageA(window, box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendDlgItemMessageA(window, box, EM_SETMODIFY, TRUE, 0);
    }
};

std::string answerBox(HWND box, int button) {
    const std::string text = box ? gui::messageBoxText(box) : "(no message box)";
    if (box) gui::answer(box, button);
    return text;
}

TEST(EditorWindow, StartsWithTheDefaultDocumentAndClosesAtOnceWhenUntouched) {
    gui::Program program;
    ASSERT_TRUE(program.start(editorExe(), gui::tempFolder("fresh")));
    HWND window = program.waitForWindow(CAPTION);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gui::controlText(window, IDC_TITLE), "Title of your CD");
    EXPECT_EQ(gui::controlText(window, IDC_INFO), "Change this text to your own startup text...");
    EXPECT_TRUE(gui::listEntries(window, IDC_GROUPS).empty());
    EXPECT_TRUE(gui::listEntries(window, IDC_ITEMS).empty());

    // Enter and Escape are dialog keys here, and the window ignores them.
    gui::pressKey(GetDlgItem(window, IDC_TITLE), VK_RETURN);
    gui::pressKey(GetDlgItem(window, IDC_TITLE), VK_ESCAPE);
    gui::pressKey(GetDlgItem(window, IDC_GROUPS), VK_ESCAPE);
    Sleep(1000);
    EXPECT_TRUE(program.running());

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 1) << "no question for an untouched document";
}

TEST(EditorWindow, ButtonsMenusAndDoubleClicksReachTheirCommands) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    gui::clickButton(e.window, ADD_GROUP);  // the button
    EXPECT_TRUE(e.done("Edit Group"));
    e.command(ADD_GROUP);                   // the menu entry, with a group selected: below it
    EXPECT_EQ(e.groups(), (std::vector<std::string>{"New Group", "New Group"}));
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), 1);

    // A double click on an item asks for Edit Item, which selects it again.
    gui::clickButton(e.window, ADD_ITEM);
    EXPECT_TRUE(e.done("Edit Item"));
    e.command(ADD_ITEM);
    EXPECT_EQ(e.items(), (std::vector<std::string>{"New Item", "New Item"}));
    EXPECT_EQ(gui::listSelection(e.window, IDC_ITEMS), 1);
    gui::doubleClickListEntry(e.window, IDC_ITEMS, 0);
    EXPECT_TRUE(e.done("Edit Item"));
    EXPECT_EQ(gui::listSelection(e.window, IDC_ITEMS), 0);
    gui::doubleClickListEntry(e.window, IDC_GROUPS, 0);
    EXPECT_TRUE(e.done("Edit Group"));
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), 0);
}

TEST(EditorWindow, SelectionMessages) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    const std::pair<int, const char*> cases[] = {
        {EDIT_GROUP, "You must select a Group in the lefthand listbox before you can edit one."},
        {ADD_ITEM, "You must select a Group in the lefthand listbox to add your item to."},
        {EDIT_ITEM, "You must select an Item in the righthand listbox before you can edit one."},
    };
    for (const auto& [command, message] : cases) {
        HWND box = e.commandWithBox(command);
        ASSERT_NE(box, nullptr) << message;
        EXPECT_EQ(gui::windowText(box), "Error");
        EXPECT_EQ(answerBox(box, IDOK), message);
    }
    // Refused commands change nothing: closing asks no question (checked by the fixture's end).
    PostMessageA(e.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(e.program.waitForExit(), 1);
}

// A menu one group and one item short of the limits, opened as a project:
// the last of each is added, then all three limits refuse.
TEST(EditorWindow, TheLimitsOfGroupsAndItems) {
    CreateDirectoryA("M:\\LIMITS", nullptr);
    TestMenu menu = menuWithGroups(98);
    const int counts[] = {255, 255, 255, 234};
    for (int g = 0; g < 4; ++g)
        menu.groups[g].items.assign(counts[g], TestItem{"Item", "", "APP.EXE"});
    const std::vector<uint8_t> data = buildMenuFile(menu);
    ASSERT_TRUE(gui::writeFile("M:\\LIMITS\\FULL.DAT", data.data(), data.size()));
    const std::string project =
        "[MAIN]\r\ndatfile=M:\\LIMITS\\FULL.DAT\r\ncdroot=M:\\LIMITS\r\nmenudir=M:\\LIMITS\r\noptions=1\r\n";
    ASSERT_TRUE(gui::writeFile("M:\\LIMITS\\FULL.TL2", project.data(), project.size()));

    Editor e("M:\\LIMITS\\FULL.TL2");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(gui::waitUntil([&] { return e.groups().size() == 98u; }, 10000));
    e.command(ADD_GROUP);
    EXPECT_EQ(e.groups().size(), 99u);
    EXPECT_EQ(answerBox(e.commandWithBox(ADD_GROUP), IDOK),
              "This release has a maximum of 99 groups. You cannot add another.");
    EXPECT_EQ(e.groups().size(), 99u);

    gui::selectListEntry(e.window, IDC_GROUPS, 1);  // the new group went on top
    EXPECT_EQ(e.items().size(), 255u);
    EXPECT_EQ(answerBox(e.commandWithBox(ADD_ITEM), IDOK),
              "This release has a maximum of 255 items per group. You cannot add another.");
    EXPECT_EQ(e.items().size(), 255u);

    // The 1000th item goes in; then a group with room refuses too.
    gui::selectListEntry(e.window, IDC_GROUPS, 4);
    e.command(ADD_ITEM);
    EXPECT_EQ(e.items().size(), 235u);
    gui::selectListEntry(e.window, IDC_GROUPS, 5);
    EXPECT_EQ(answerBox(e.commandWithBox(ADD_ITEM), IDOK),
              "This release has a maximum of 1000 items. You cannot add another.");
    EXPECT_TRUE(e.items().empty());
}

TEST(EditorWindow, DeletingAGroupWithItemsAsksFirst) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.command(ADD_GROUP);
    e.command(ADD_GROUP);
    e.command(ADD_ITEM);  // into the second group
    gui::selectListEntry(e.window, IDC_GROUPS, 1);

    HWND box = e.commandWithBox(DELETE_GROUP);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::windowText(box), "Warning");
    EXPECT_EQ(answerBox(box, IDCANCEL),
              "The itemgroup you are about to delete has items in it. If you delete this group, all the items in "
              "it will also be deleted. This operation is irreversible.");
    EXPECT_EQ(e.groups().size(), 2u);

    answerBox(e.commandWithBox(DELETE_GROUP), IDOK);
    EXPECT_TRUE(gui::waitUntil([&] { return e.groups().size() == 1; }, 3000));
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), LB_ERR) << "back to the start-up view";
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "Change this text to your own startup text...");

    // A group without items goes without a question.
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    e.command(DELETE_GROUP);
    EXPECT_TRUE(e.groups().empty());
}

TEST(EditorWindow, MovesCarryItemsAndTheirTexts) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    // Group 0 with two items whose info texts tell them apart, group 1 with one.
    e.command(ADD_GROUP);
    e.command(ADD_ITEM);
    e.type(IDC_INFO, "first item");
    e.command(ADD_ITEM);
    e.type(IDC_INFO, "second item");
    e.command(ADD_GROUP);
    e.type(IDC_INFO, "group two");
    e.command(ADD_ITEM);

    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    e.command(GROUP_UP);
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), 0);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "group two");
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    EXPECT_EQ(e.items().size(), 2u);
    gui::selectListEntry(e.window, IDC_ITEMS, 1);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "second item");

    e.command(ITEM_UP);
    EXPECT_EQ(gui::listSelection(e.window, IDC_ITEMS), 0);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "second item");
    gui::selectListEntry(e.window, IDC_ITEMS, 1);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "first item");
    e.command(ITEM_DOWN);  // the last one: nothing happens
    EXPECT_EQ(gui::listSelection(e.window, IDC_ITEMS), 1);

    e.command(GROUP_DOWN);  // the last group: nothing happens
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), 1);
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    e.command(GROUP_DOWN);
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), 1);
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "group two");
    EXPECT_EQ(e.items().size(), 1u);

    gui::selectListEntry(e.window, IDC_ITEMS, 0);
    e.command(DELETE_ITEM);
    EXPECT_TRUE(e.items().empty());
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "group two");
}

TEST(EditorWindow, TypedInfoTextLandsInTheFieldItWasTypedFor) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.command(ADD_GROUP);
    e.command(ADD_GROUP);
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    e.type(IDC_INFO, "about group one");
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "");
    e.type(IDC_INFO, "about group two");
    e.command(STARTUP_STATE);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "Change this text to your own startup text...");
    e.type(IDC_INFO, "A new startup text");
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "about group one");
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "about group two");

    // About returns to the start-up view behind its box.
    PostMessageA(e.window, WM_COMMAND, ABOUT, 0);
    HWND about = e.program.waitForDialog(e.window);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "A new startup text");
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), LB_ERR);
    gui::clickButton(about, IDOK);
    EXPECT_TRUE(gui::waitUntil([&] { return !IsWindow(about); }, 5000));
}

// With visual styles, the about box shows its whole logo turning, on the
// first opening and on a later one.
TEST(EditorWindow, TheAboutBoxShowsItsWholeLogoTurning) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        PostMessageA(e.window, WM_COMMAND, ABOUT, 0);
        HWND about = e.program.waitForDialog(e.window);
        ASSERT_NE(about, nullptr);
        about_logo::expectWholeTurningLogo(about);
        gui::clickButton(about, IDOK);
        EXPECT_TRUE(gui::waitUntil([&] { return !IsWindow(about); }, 5000));
    }
}

TEST(EditorWindow, DeleteKeyActsOnlyFromTheLists) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.command(ADD_GROUP);
    e.command(ADD_ITEM);
    e.command(ADD_ITEM);
    gui::selectListEntry(e.window, IDC_ITEMS, 0);

    // With the focus in the title box the key does nothing.
    HWND title = GetDlgItem(e.window, IDC_TITLE);
    PostMessageA(title, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(title, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    gui::pressKey(title, VK_DELETE);
    Sleep(1000);
    EXPECT_EQ(e.items().size(), 2u);
    EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), "Title of your CD");

    // With the focus in the item list it deletes the selected item.
    HWND items = GetDlgItem(e.window, IDC_ITEMS);
    RECT first;
    SendMessageA(items, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    PostMessageA(items, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 4, first.top + 2));
    PostMessageA(items, WM_LBUTTONUP, 0, MAKELPARAM(first.left + 4, first.top + 2));
    gui::pressKey(items, VK_DELETE);
    EXPECT_TRUE(gui::waitUntil([&] { return e.items().size() == 1; }, 3000));
    EXPECT_EQ(e.groups().size(), 1u);
}

TEST(EditorWindow, AcceleratorsAndListKeys) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    HWND groups = GetDlgItem(e.window, IDC_GROUPS);
    gui::clickControl(groups);
    for (int n = 0; n < 2; ++n) {
        gui::pressChord({VK_CONTROL, 'G'});
        ASSERT_TRUE(e.done("Edit Group")) << "Ctrl+G adds a group";
    }
    EXPECT_EQ(e.groups().size(), 2u);
    gui::pressChord({VK_CONTROL, 'I'});
    ASSERT_TRUE(e.done("Edit Item")) << "Ctrl+I adds an item";
    EXPECT_EQ(e.items().size(), 1u);

    // Ctrl+Up in the group list moves the selected group, with its item.
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    gui::clickControl(groups, 4, 14);  // the second entry
    gui::pressChord({VK_CONTROL, VK_UP});
    ASSERT_TRUE(gui::waitUntil([&] { return gui::listSelection(e.window, IDC_GROUPS) == 0; }, 5000));
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    EXPECT_EQ(e.items().size(), 1u);

    // In the info box the same keys do nothing to the lists.
    gui::clickControl(GetDlgItem(e.window, IDC_INFO));
    gui::pressChord({VK_CONTROL, VK_DOWN});
    gui::pressChord({VK_DELETE});
    Sleep(1000);
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), 0);
    EXPECT_EQ(e.groups().size(), 2u);
}

// By the keyboard alone, through the real input queue: Tab reaches the lists,
// Return in a list opens its edit dialog as a double click does, and Return in
// the dialog's name box is Done. Each box of a dialog is named by the label before it.
TEST(EditorWindow, ReturnInAListOpensItsEditDialog) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.command(ADD_GROUP);
    e.command(ADD_ITEM);
    HWND title = GetDlgItem(e.window, IDC_TITLE);
    auto press = [&](std::initializer_list<WORD> keys) {
        gui::pressChord(keys);
        SendMessageA(e.window, WM_NULL, 0, 0);
        Sleep(200);
    };
    gui::clickControl(title);
    ASSERT_TRUE(gui::waitUntil([&] { return gui::focusOf(e.window) == title; }, 5000));

    struct Case {
        int list;
        const char* dialog;
        std::vector<std::pair<int, const char*>> labels;
    } cases[] = {
        {IDC_GROUPS, "Edit Group", {{101, "Group Name:"}, {102, "Group Info Text:"}}},
        {IDC_ITEMS, "Edit Item", {{101, "Item Name:"}, {102, "Item Info Text:"}, {103, "Item Location:"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        gui::selectListEntry(e.window, c.list, 0);  // Done refills the lists
        press({VK_TAB});
        ASSERT_TRUE(gui::waitUntil([&] { return gui::focusOf(e.window) == GetDlgItem(e.window, c.list); }, 3000));
        press({VK_RETURN});
        HWND dialog = e.program.waitForWindow(c.dialog, 10000);
        ASSERT_NE(dialog, nullptr) << "Return opened no dialog";
        for (auto [box, label] : c.labels) {
            HWND before = GetWindow(GetDlgItem(dialog, box), GW_HWNDPREV);
            EXPECT_EQ(gui::className(before), "Static") << label;
            EXPECT_EQ(gui::windowText(before), label);
        }
        ASSERT_TRUE(gui::waitUntil([&] { return gui::focusOf(dialog) == GetDlgItem(dialog, 101); }, 3000));
        press({VK_RETURN});
        EXPECT_TRUE(gui::waitUntil([&] { return !IsWindow(dialog); }, 5000)) << "Return in the name box is Done";
        SendMessageA(e.window, WM_NULL, 0, 0);
    }
    EXPECT_EQ(e.groups().size(), 1u);
    EXPECT_EQ(e.items().size(), 1u);

    // Escape in the multi-line info box closes nothing (the box would take it for a close).
    HWND info = GetDlgItem(e.window, IDC_INFO);
    gui::clickControl(info);
    ASSERT_TRUE(gui::waitUntil([&] { return gui::focusOf(e.window) == info; }, 3000));
    press({VK_ESCAPE});
    EXPECT_EQ(e.program.waitForDialog(e.window, 1500), nullptr) << "no question about unsaved changes";
    EXPECT_TRUE(e.program.running());
}

TEST(EditorWindow, SetMainIconShowsTheChosenIconInTheStartupView) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    const std::string folder = gui::tempFolder("mainicon");
    const std::string icon = folder + "\\RED.ICO";
    const auto bytes = gui::solidIcon(9);
    ASSERT_TRUE(gui::writeFile(icon, bytes.data(), bytes.size()));
    const COLORREF red = RGB(255, 0, 0);

    // While a group is selected the spot keeps the group's (empty) icon.
    e.command(ADD_GROUP);
    PostMessageA(e.window, WM_COMMAND, 24346, 0);
    HWND dialog = e.program.waitForWindow("Select the Main Icon for this Menu...");
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextA(dialog, 0x47C, icon.c_str());
    gui::clickButton(dialog, IDOK);
    ASSERT_TRUE(gui::waitUntil([&] { return !IsWindow(dialog); }, 5000));
    Sleep(500);
    EXPECT_NE(gui::clientPixel(e.window, 316, 26), red);

    e.command(STARTUP_STATE);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == red; }, 5000));

    // A file that is no icon changes nothing.
    const std::string text = folder + "\\NOTANICON.ICO";
    ASSERT_TRUE(gui::writeFile(text, "just text", 9));
    PostMessageA(e.window, WM_COMMAND, 24346, 0);
    dialog = e.program.waitForWindow("Select the Main Icon for this Menu...");
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextA(dialog, 0x47C, text.c_str());
    gui::clickButton(dialog, IDOK);
    ASSERT_TRUE(gui::waitUntil([&] { return !IsWindow(dialog); }, 5000));
    e.command(STARTUP_STATE);
    Sleep(500);
    EXPECT_EQ(gui::clientPixel(e.window, 316, 26), red);
}

TEST(EditorWindow, UnsavedChangesAreAskedAbout) {
    gui::Program program;
    ASSERT_TRUE(program.start(editorExe(), gui::tempFolder("unsaved")));
    HWND window = program.waitForWindow(CAPTION);
    ASSERT_NE(window, nullptr);
    // A changed title counts as a change.
    SendDlgItemMessageA(window, IDC_TITLE, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("My disc"));
    SendDlgItemMessageA(window, IDC_TITLE, EM_SETMODIFY, TRUE, 0);

    PostMessageA(window, WM_CLOSE, 0, 0);
    HWND box = program.waitForDialog(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::windowText(box), "Warning");
    EXPECT_EQ(answerBox(box, IDCANCEL), UNSAVED);
    Sleep(500);
    EXPECT_TRUE(program.running()) << "Cancel keeps the editor open";

    PostMessageA(window, WM_COMMAND, 24321, 0);  // New asks the same
    EXPECT_EQ(answerBox(program.waitForDialog(window), IDCANCEL), UNSAVED);
    EXPECT_EQ(gui::controlText(window, IDC_TITLE), "My disc");

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(answerBox(program.waitForDialog(window), IDNO), UNSAVED);
    EXPECT_EQ(program.waitForExit(), 1);
}

}  // namespace

namespace {

// The help commands hand their files to the platform's viewers and change nothing in the document.
TEST(EditorHelp, HelpCommandsShowTheirFilesAndLeaveTheDocumentUnchanged) {
    gui::Program program;
    ASSERT_TRUE(program.start(editorExe(), gui::tempFolder("help")));
    HWND window = program.waitForWindow(CAPTION);
    ASSERT_NE(window, nullptr);

    PostMessageA(window, WM_COMMAND, 24332, 0);  // Index: the guide beside the editor
    HWND guide = nullptr;
    EXPECT_TRUE(gui::waitUntil([&] { return (guide = gui::windowContaining("CD Menu Toolkit guide")) != nullptr; }));

    // The licence goes to the shell from the editor's folder; this prefix has no viewer for it.
    EXPECT_NE(GetFileAttributesA(gui::fromUnixPath(DIST_DIR "/license.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    SendMessageA(window, WM_COMMAND, 24333, 0);

    PostMessageA(window, WM_COMMAND, 24334, 0);  // help on help: here the viewer finds no file and asks
    HWND viewerQuestion = nullptr;
    if (gui::waitUntil([&] { return (viewerQuestion = gui::windowContaining("ERROR")) != nullptr; }, 10000))
        gui::clickButton(viewerQuestion, IDNO);

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 1) << "no unsaved-changes question after the help commands";
    EXPECT_TRUE(gui::waitUntil([&] { return gui::windowContaining("CD Menu Toolkit guide") == nullptr; }, 5000))
        << "leaving the editor closes its help window";
    // Whatever the help-on-help viewer left open goes too.
    if (HWND viewer = gui::windowContaining("Help")) PostMessageA(viewer, WM_CLOSE, 0, 0);
}

}  // namespace
