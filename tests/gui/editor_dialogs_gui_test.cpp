// Setup and the edit dialogs of the editor, driven under Wine with real folders on drive M:.
#include <gtest/gtest.h>

#include "editor_session.h"
#include "gui_driver.h"

namespace {

constexpr int IDC_INFO = 1001, IDC_ITEMS = 1002, IDC_GROUPS = 1003;
constexpr int ADD_GROUP = 24326, ADD_ITEM = 24327, EDIT_ITEM = 24329, SETUP = 24331;
constexpr int SETUP_CDROOT = 1000, SETUP_MENUDIR = 1002, OPTION_AUTORUN = 1005, OPTION_WIN4 = 1006,
              OPTION_OPEN = 1007;
// SET_ICON and FIELD_LOCATION share 103, and BROWSE shares 1000 with SETUP_CDROOT. Each is used
// only with its own dialog (Edit Group, Edit Item, Setup), where the ids do not clash.
constexpr int FIELD_NAME = 101, FIELD_INFO = 102, FIELD_LOCATION = 103, SET_ICON = 103, BROWSE = 1000;

// M:\DLG\CD with a menu folder, a tools folder and files to choose; M:\DLG\OUT beside it.
struct DiscTree {
    // Parents come before children because CreateDirectoryA makes a single level. Folders left by
    // an earlier run make it fail quietly, which is harmless. CDX begins with the same letters as
    // CD, so only a check on whole path parts tells it apart from a folder inside the root.
    DiscTree() {
        for (const char* dir : {"M:\\DLG", "M:\\DLG\\CD", "M:\\DLG\\CD\\MENU", "M:\\DLG\\CD\\TOOLS", "M:\\DLG\\CDX"})
            CreateDirectoryA(dir, nullptr);
        // One-byte files: only their names and places matter, since they are picked in the file
        // dialog or listed.
        for (const char* file : {"M:\\DLG\\CD\\TOOLS\\setup.exe", "M:\\DLG\\CD\\MENU\\README.TXT",
                                 "M:\\DLG\\CDX\\OTHER.EXE"})
            gui::writeFile(file, "x", 1);
        // The icon is written as RED.ICO. Later checks wait for pure red pixels where a chosen
        // icon is shown.
        const auto icon = gui::solidIcon(9);
        gui::writeFile("M:\\DLG\\RED.ICO", icon.data(), icon.size());
    }
};

struct Editor : EditorSession {
    // Base classes are built before members, so these folders are made after the editor session
    // starts but before any test step uses them.
    DiscTree tree;

    Editor() : EditorSession("dialogs") {}
};

// Both fields are written directly, and each case sets both, so nothing carries over from the case
// before.
void setPaths(HWND setup, const char* root, const char* menu) {
    SetDlgItemTextA(setup, SETUP_CDROOT, root);
    SetDlgItemTextA(setup, SETUP_MENUDIR, menu);
}

TEST(SetupDialog, EveryRefusalHasItsMessageAndCancelRestores) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    HWND setup = e.open(SETUP, "Setup");
    ASSERT_NE(setup, nullptr) << "no warning on a fresh document";
    EXPECT_EQ(SendDlgItemMessageA(setup, OPTION_AUTORUN, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageA(setup, OPTION_WIN4, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // 259 characters: longer than the 256 the message asks paths to stay below.
    const std::string tooLong(259, 'A');
    struct Case {
        const char* root;
        const char* menu;
        const char* message;
    } cases[] = {
        {"", "", "You didn't enter a path for the CD root. This is the directory where the files are you want to "
                 "make a menu for."},
        {"M:\\DLG\\CD", "", "You didn't enter a path for your menu. This is the directory where your menu should be "
                            "built."},
        {"M:", "M:\\DLG\\CD", "The path you specified as your CD root has errors. Enter only fully qualified, "
                              "existing paths, including driveletter. Use the browse button if you don't know "
                              "what's wrong."},
        {"M:\\DLG\\NOPE", "M:\\DLG\\NOPE", "The path you specified as your CD root doesn't exist. Check your "
                                           "spelling, or use the browse button."},
        {"M:\\DLG\\CD", "M:\\\\DLG", "The path you specified as Menu directory has errors. Enter only fully "
                                     "qualified, existing paths including driveletter. Use the browse button if "
                                     "you don't know what's wrong."},
        // Outside the CD root: no offer to make it (inside, see the next test).
        {"M:\\DLG\\CD", "M:\\DLG\\NOPE", "The path you specified as Menu directory doesn't exist. Check your "
                                        "spelling, or use the browse button."},
        {"M:\\DLG\\CD", "M:\\DLG\\CDX", "The path to your menu must be a subdirectory of the CD base directory, or "
                                        "the same as the CD base directory."},
        {tooLong.c_str(), "M:\\", "One of your directory paths is too long. Try keeping it below 256 "
                                                "characters."},
    };
    // The same Setup dialog serves every case. Each refused OK must leave a message box owned by
    // it and keep the dialog open for the next row.
    for (const auto& c : cases) {
        setPaths(setup, c.root, c.menu);
        gui::clickButton(setup, IDOK);
        // answerBox presses OK on the box owned by setup and returns its text, which must match
        // the row's message exactly.
        EXPECT_EQ(e.answerBox(setup, IDOK), c.message) << c.root << " | " << c.menu;
        EXPECT_TRUE(IsWindow(setup)) << "a refused OK keeps the dialog open";
    }
    // Cancel here must throw away all that was typed, as the reopened dialog checks below.
    e.closeWith(setup, IDCANCEL);

    // Cancel after failed OKs: still a fresh setup, so no warning, and empty fields.
    setup = e.open(SETUP, "Setup");
    ASSERT_NE(setup, nullptr);
    // Empty fields and no warning box show that none of the refused OKs stored anything.
    EXPECT_EQ(gui::controlText(setup, SETUP_CDROOT), "");
    EXPECT_EQ(gui::controlText(setup, SETUP_MENUDIR), "");
    e.closeWith(setup, IDCANCEL);
}

// A missing menu directory inside the CD root: one question; No keeps the
// dialog as it was, Yes makes every missing level and accepts.
TEST(SetupDialog, OffersToMakeAMissingMenuDirInsideTheRoot) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    // Leftovers from an earlier run go deepest first, because RemoveDirectoryA removes only empty
    // folders.
    RemoveDirectoryA("M:\\DLG\\CD\\NEW\\DEEP");
    RemoveDirectoryA("M:\\DLG\\CD\\NEW");
    HWND setup = e.open(SETUP, "Setup");
    ASSERT_NE(setup, nullptr);
    // Lower case with a trailing backslash. The question must show the path upper-cased, keeping
    // that backslash.
    setPaths(setup, "M:\\DLG\\CD", "m:\\dlg\\cd\\New\\Deep\\");
    gui::clickButton(setup, IDOK);
    std::string caption;
    EXPECT_EQ(e.answerBox(setup, IDNO, &caption),
              "The menu directory M:\\DLG\\CD\\NEW\\DEEP\\ doesn't exist yet. Do you want to create it?");
    EXPECT_EQ(caption, "Setup");
    // A sent WM_NULL returns only after the dialog's thread has dealt with the messages before it,
    // so the checks below see the state after No.
    SendMessageA(setup, WM_NULL, 0, 0);
    EXPECT_TRUE(IsWindow(setup)) << "No keeps the dialog open";
    // Checking the first missing level shows that No created not even the parent.
    EXPECT_EQ(GetFileAttributesA("M:\\DLG\\CD\\NEW"), INVALID_FILE_ATTRIBUTES) << "No makes nothing";

    gui::clickButton(setup, IDOK);
    // Yes must create both NEW and DEEP and close the dialog as an accepted OK.
    e.answerBox(setup, IDYES);
    EXPECT_TRUE(gui::waitUntil([&] { return !IsWindow(setup); }, 5000)) << "Yes accepts";
    const DWORD made = GetFileAttributesA("M:\\DLG\\CD\\NEW\\DEEP");
    EXPECT_TRUE(made != INVALID_FILE_ATTRIBUTES && (made & FILE_ATTRIBUTE_DIRECTORY));

    // With paths stored, opening Setup brings a warning box first. It is answered with OK, then
    // the dialog is found by its caption.
    PostMessageA(e.window, WM_COMMAND, SETUP, 0);
    e.answerBox(nullptr, IDOK);
    setup = e.program.waitForWindow("Setup");
    ASSERT_NE(setup, nullptr);
    // The stored menu directory is upper-cased and has lost its trailing backslash.
    EXPECT_EQ(gui::controlText(setup, SETUP_MENUDIR), "M:\\DLG\\CD\\NEW\\DEEP");
    e.closeWith(setup, IDCANCEL);
    // Removed deepest first, so the next run starts without NEW.
    RemoveDirectoryA("M:\\DLG\\CD\\NEW\\DEEP");
    RemoveDirectoryA("M:\\DLG\\CD\\NEW");
}

// By keyboard: each dialog starts in its first box, Tab visits every control
// in reading order (never starting on a button), and each box is named by the
// label just before it.
TEST(EditorDialogs, TabOrderStartsInTheFirstBoxAndLabelsPrecedeTheirBoxes) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    struct Case {
        int command;
        const char* caption;
        std::vector<int> tabOrder;
        std::vector<std::pair<int, const char*>> labels;
    } cases[] = {
        {SETUP, "Setup", {SETUP_CDROOT, 1001, SETUP_MENUDIR, 1003, OPTION_AUTORUN, OPTION_WIN4, OPTION_OPEN, IDOK,
                          IDCANCEL},
         {{SETUP_CDROOT, "CD Root directory:"}, {SETUP_MENUDIR, "Menu Directory:"}}},
        {ADD_GROUP, "Edit Group", {FIELD_NAME, FIELD_INFO, SET_ICON, IDOK},
         {{FIELD_NAME, "Group Name:"}, {FIELD_INFO, "Group Info Text:"}}},
        {ADD_ITEM, "Edit Item", {FIELD_NAME, FIELD_INFO, FIELD_LOCATION, BROWSE, IDOK},
         {{FIELD_NAME, "Item Name:"}, {FIELD_INFO, "Item Info Text:"}, {FIELD_LOCATION, "Item Location:"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        HWND dialog = e.open(c.command, c.caption);
        ASSERT_NE(dialog, nullptr);
        HWND first = GetDlgItem(dialog, c.tabOrder.front());
        // Focus is polled for up to 3000 ms because the dialog may set it after it appears.
        EXPECT_TRUE(gui::waitUntil([&] { return gui::focusOf(dialog) == first; }, 3000)) << "starts in the first box";
        std::vector<int> visited;
        HWND at = first;
        // The walk stops when GetNextDlgTabItem wraps back to the first control or returns null.
        // The cap of 20 ends a cycle that never returns to the start.
        do {
            visited.push_back(GetDlgCtrlID(at));
            at = GetNextDlgTabItem(dialog, at, FALSE);
        } while (at != nullptr && at != first && visited.size() < 20);
        EXPECT_EQ(visited, c.tabOrder);
        for (auto [box, label] : c.labels) {
            // GW_HWNDPREV gives the sibling created just before the box. For dialog controls that
            // is the control listed before it in the template, which should be its label.
            HWND before = GetWindow(GetDlgItem(dialog, box), GW_HWNDPREV);
            EXPECT_EQ(gui::windowText(before), label);
        }
        // Setup is cancelled because an OK with its empty paths would be refused with a message
        // box. The edit dialogs close with OK.
        e.closeWith(dialog, c.command == SETUP ? IDCANCEL : IDOK);
    }
}

TEST(SetupDialog, OkStoresNormalisedPathsAndTheOptions) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    HWND setup = e.open(SETUP, "Setup");
    ASSERT_NE(setup, nullptr);
    // Lower case and trailing backslashes are given, so the reopened fields show the normalising:
    // M:\DLG\CD and M:\DLG\CD\MENU.
    setPaths(setup, "m:\\dlg\\cd\\", "m:\\dlg\\cd\\menu\\");
    SendDlgItemMessageA(setup, OPTION_AUTORUN, BM_SETCHECK, BST_UNCHECKED, 0);
    SendDlgItemMessageA(setup, OPTION_WIN4, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageA(setup, OPTION_OPEN, BM_SETCHECK, BST_CHECKED, 0);
    e.closeWith(setup, IDOK);

    // Now the warning comes first; OK leads into the dialog with what was stored.
    PostMessageA(e.window, WM_COMMAND, SETUP, 0);
    // rfind with a start of 0 matches only at the front, so this checks the warning's opening
    // words.
    EXPECT_EQ(e.answerBox(nullptr, IDOK).rfind("WARNING: Changing paths in the Setup of Tessaloom (tm)", 0), 0u);
    setup = e.program.waitForWindow("Setup");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(gui::controlText(setup, SETUP_CDROOT), "M:\\DLG\\CD");
    EXPECT_EQ(gui::controlText(setup, SETUP_MENUDIR), "M:\\DLG\\CD\\MENU");
    EXPECT_EQ(SendDlgItemMessageA(setup, OPTION_AUTORUN, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendDlgItemMessageA(setup, OPTION_WIN4, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageA(setup, OPTION_OPEN, BM_GETCHECK, 0, 0), BST_CHECKED);

    // A failed OK, then a close request: everything as it was.
    setPaths(setup, "M:\\DLG\\CD", "M:\\DLG\\CDX");
    SendDlgItemMessageA(setup, OPTION_WIN4, BM_SETCHECK, BST_UNCHECKED, 0);
    gui::clickButton(setup, IDOK);
    e.answerBox(setup, IDOK);
    PostMessageA(setup, WM_CLOSE, 0, 0);
    gui::waitUntil([&] { return !IsWindow(setup); }, 5000);

    PostMessageA(e.window, WM_COMMAND, SETUP, 0);
    e.answerBox(nullptr, IDOK);
    setup = e.program.waitForWindow("Setup");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(gui::controlText(setup, SETUP_MENUDIR), "M:\\DLG\\CD\\MENU");
    EXPECT_EQ(SendDlgItemMessageA(setup, OPTION_WIN4, BM_GETCHECK, 0, 0), BST_CHECKED);
    e.closeWith(setup, IDCANCEL);
}

TEST(EditDialogs, BrowseWritesLocationsAndDoneTakesTheTexts) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    HWND group = e.open(ADD_GROUP, "Edit Group");
    ASSERT_NE(group, nullptr);
    SetDlgItemTextA(group, FIELD_NAME, "Tools");
    SetDlgItemTextA(group, FIELD_INFO, "Programs to install");
    // Closing with OK adds the group, and the editor shows its info text in IDC_INFO.
    e.closeWith(group, IDOK);
    EXPECT_EQ(gui::listEntries(e.window, IDC_GROUPS), std::vector<std::string>{"Tools"});
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "Programs to install");

    // Before Setup, Browse asks for it.
    HWND item = e.open(ADD_ITEM, "Edit Item");
    ASSERT_NE(item, nullptr);
    // A known text in the field shows that the refused Browse leaves it as it was.
    SetDlgItemTextA(item, FIELD_LOCATION, "typed");
    gui::clickButton(item, BROWSE);
    EXPECT_EQ(e.answerBox(item, IDOK), "You need to run Setup from the Edit Menu (Ctrl+Q) for 'browse' to work.");
    EXPECT_EQ(gui::controlText(item, FIELD_LOCATION), "typed");
    e.closeWith(item, IDOK);

    HWND setup = e.open(SETUP, "Setup");
    ASSERT_NE(setup, nullptr);
    setPaths(setup, "M:\\DLG\\CD", "M:\\DLG\\CD\\MENU");
    e.closeWith(setup, IDOK);

    // Selects the item made by the earlier Edit Item dialog, which EDIT_ITEM then opens.
    gui::selectListEntry(e.window, IDC_ITEMS, 0);
    item = e.open(EDIT_ITEM, "Edit Item");
    ASSERT_NE(item, nullptr);
    gui::clickButton(item, BROWSE);
    e.chooseInFileDialog("Select item to add to your menu", "M:\\DLG\\CD\\TOOLS\\setup.exe");
    // The stored location is relative to the menu directory and upper-cased. From CD\MENU,
    // CD\TOOLS\setup.exe is up one level, then TOOLS\SETUP.EXE. The test waits because the field
    // is set after the file dialog closes.
    EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(item, FIELD_LOCATION) == "..\\TOOLS\\SETUP.EXE"; },
                               5000))
        << gui::controlText(item, FIELD_LOCATION);

    // A name the code page cannot hold: the ANSI calls would give setup.exe, another file, for it.
    const std::wstring lookAlike = L"M:\\DLG\\CD\\TOOLS\\s\u0113tup.exe";
    // The wide call makes a file whose name holds ē, which an ANSI name cannot spell.
    HANDLE file = CreateFileW(lookAlike.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    SetDlgItemTextA(item, FIELD_LOCATION, "typed");
    gui::clickButton(item, BROWSE);
    e.chooseInFileDialog("Select item to add to your menu", lookAlike);
    EXPECT_EQ(e.answerBox(item, IDOK),
              "The name of this file, or of a folder above it, holds characters that this computer's code page does "
              "not have, and menus and projects store names in that code page. Rename it, or choose another.");
    // The refused choice must leave the field with "typed", not a converted name.
    EXPECT_EQ(gui::controlText(item, FIELD_LOCATION), "typed");

    gui::clickButton(item, BROWSE);
    e.chooseInFileDialog("Select item to add to your menu", "M:\\DLG\\CDX\\OTHER.EXE");
    // A file outside the CD root brings a warning, and the field still takes the path without its
    // drive letter.
    EXPECT_EQ(e.answerBox(item, IDOK).rfind("You cannot have a file below the root of the CD.", 0), 0u);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(item, FIELD_LOCATION) == "\\DLG\\CDX\\OTHER.EXE"; },
                               5000));

    SetDlgItemTextA(item, FIELD_NAME, "Other program");
    e.closeWith(item, IDOK);
    // One entry named as typed shows that Edit Item changed the selected item instead of adding
    // another.
    EXPECT_EQ(gui::listEntries(e.window, IDC_ITEMS), std::vector<std::string>{"Other program"});
}

TEST(EditDialogs, AClosedDialogKeepsTheNewRecordAndTheIconPath) {
    Editor e;
    ASSERT_NE(e.window, nullptr);
    HWND group = e.open(ADD_GROUP, "Edit Group");
    ASSERT_NE(group, nullptr);
    // The typed name is set but never confirmed. After WM_CLOSE the list must show the default
    // "New Group", while the icon chosen with Set Icon is kept.
    SetDlgItemTextA(group, FIELD_NAME, "not taken");
    gui::clickButton(group, SET_ICON);
    e.chooseInFileDialog("Select an Icon for this group...", "M:\\DLG\\RED.ICO");
    PostMessageA(group, WM_CLOSE, 0, 0);
    ASSERT_TRUE(gui::waitUntil([&] { return !IsWindow(group); }, 5000));
    // WM_NULL, sent, lets the editor finish handling the closed dialog before its list is read.
    SendMessageA(e.window, WM_NULL, 0, 0);

    EXPECT_EQ(gui::listEntries(e.window, IDC_GROUPS), std::vector<std::string>{"New Group"});
    // (316,26) lies inside the editor's icon spot, so red there means the group's stored icon is
    // drawn.
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == RGB(255, 0, 0); }, 5000))
        << "the group shows the icon Set Icon stored";

    // Escape does not close an edit dialog; a close request keeps the new item.
    HWND item = e.open(ADD_ITEM, "Edit Item");
    ASSERT_NE(item, nullptr);
    // The key goes to the name field. A second's pause gives the dialog time to close if Escape
    // were to close it.
    gui::pressKey(GetDlgItem(item, FIELD_NAME), VK_ESCAPE);
    Sleep(1000);
    EXPECT_TRUE(IsWindow(item));
    PostMessageA(item, WM_CLOSE, 0, 0);
    ASSERT_TRUE(gui::waitUntil([&] { return !IsWindow(item); }, 5000));
    SendMessageA(e.window, WM_NULL, 0, 0);
    EXPECT_EQ(gui::listEntries(e.window, IDC_ITEMS), std::vector<std::string>{"New Item"});

    // The icon slot travels with its group: a new group goes on top, the iconed one moves down.
    gui::selectListEntry(e.window, IDC_GROUPS, -1);
    HWND top = e.open(ADD_GROUP, "Edit Group");
    ASSERT_NE(top, nullptr);
    e.closeWith(top, IDOK);
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    // The new top group has no icon, so the spot must stop being red once it is selected.
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) != RGB(255, 0, 0); }, 5000));
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == RGB(255, 0, 0); }, 5000));
    EXPECT_EQ(gui::listEntries(e.window, IDC_ITEMS), std::vector<std::string>{"New Item"});
    // Sent, not posted, so the move has finished before the reselection. Index 1 to 0 must bring
    // the red icon and its one item along.
    SendMessageA(e.window, WM_COMMAND, 24341, 0);  // Move Group Up
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == RGB(255, 0, 0); }, 5000));
    EXPECT_EQ(gui::listEntries(e.window, IDC_ITEMS), std::vector<std::string>{"New Item"});
}

}  // namespace
