// Undo and Redo in the editor under Wine: Ctrl+Z and Ctrl+Y across the edit
// dialogs, Setup and group moves, the boxes' own undo of typing, the saved
// files, and the question on closing asked only when the document differs
// from the saved one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_session.h"
#include "gui_driver.h"

namespace {

constexpr int IDC_TITLE = 1000, IDC_INFO = 1001, IDC_ITEMS = 1002, IDC_GROUPS = 1003;
constexpr int SAVE = 24323, SAVE_AS = 24324, ADD_GROUP = 24326, ADD_ITEM = 24327, EDIT_ITEM = 24329,
              SETUP = 24331, GROUP_UP = 24341, UNDO = 24347, REDO = 24348;
constexpr int FIELD_NAME = 101, SETUP_CDROOT = 1000, SETUP_MENUDIR = 1002;
constexpr const char* UNSAVED = "There are unsaved changes. Do you want to save these changes?";
constexpr const char* SETUP_WARNING = "WARNING: Changing paths in the Setup of Tessaloom (tm)";

using Names = std::vector<std::string>;

const std::string FOLDER = "M:\\UND";
const std::string PROJECT = FOLDER + "\\Undo.TL2";
const std::string DATA = FOLDER + "\\Undo.DAT";

void freshFolders() {
    gui::removeTree(FOLDER);
    for (const std::string& dir : {FOLDER, FOLDER + "\\CD", FOLDER + "\\CD\\MENU"})
        CreateDirectoryA(dir.c_str(), nullptr);
}

struct Editor : EditorSession {
    const std::string folder = FOLDER;
    const std::string project = PROJECT;

    explicit Editor(const std::string& arguments = "") : EditorSession("undo", arguments) {}
    Names groups() { return gui::listEntries(window, IDC_GROUPS); }
    Names items() { return gui::listEntries(window, IDC_ITEMS); }
    // Runs a command that opens an edit dialog, names the record and presses Done.
    void editRecord(int command, const char* caption, const char* name) {
        HWND dialog = open(command, caption);
        ASSERT_NE(dialog, nullptr) << caption;
        if (name) SetDlgItemTextA(dialog, FIELD_NAME, name);
        closeWith(dialog, IDOK);
    }
    // Setup's dialog, through its warning when paths are set.
    HWND openSetup() {
        PostMessageA(window, WM_COMMAND, SETUP, 0);
        HWND dialog = program.waitForWindow("Setup", 3000);
        if (dialog == nullptr) {
            const std::string warning = answerBox(nullptr, IDOK);
            EXPECT_EQ(warning.rfind(SETUP_WARNING, 0), 0u) << warning;
            dialog = program.waitForWindow("Setup", 5000);
        }
        return dialog;
    }
    void setup(const std::string& root, const std::string& menu) {
        HWND dialog = openSetup();
        ASSERT_NE(dialog, nullptr);
        SetDlgItemTextA(dialog, SETUP_CDROOT, root.c_str());
        SetDlgItemTextA(dialog, SETUP_MENUDIR, menu.c_str());
        closeWith(dialog, IDOK);
    }
    std::string setupMenuDir() {
        HWND dialog = openSetup();
        if (dialog == nullptr) return "(no Setup)";
        const std::string menu = gui::controlText(dialog, SETUP_MENUDIR);
        closeWith(dialog, IDCANCEL);
        return menu;
    }
    // Ctrl+Z or Ctrl+Y through the real input queue, after a click on the
    // selected group (or the title box without one), as a user would.
    void chord(char key) {
        HWND groups = GetDlgItem(window, IDC_GROUPS);
        const int selected = gui::listSelection(window, IDC_GROUPS);
        RECT entry{4, 4, 8, 8};
        if (selected >= 0) SendMessageA(groups, LB_GETITEMRECT, selected, reinterpret_cast<LPARAM>(&entry));
        HWND target = selected >= 0 ? groups : GetDlgItem(window, IDC_TITLE);
        SetForegroundWindow(window);  // a file dialog may have left the keyboard elsewhere
        gui::clickControl(target, entry.left + 4, entry.top + 2);
        gui::waitUntil([&] { return gui::focusOf(window) == target; }, 3000);
        Sleep(200);
        gui::pressChord({VK_CONTROL, static_cast<WORD>(key)});
        Sleep(300);
        SendMessageA(window, WM_NULL, 0, 0);
    }
    void saveAs() {
        PostMessageA(window, WM_COMMAND, SAVE_AS, 0);
        chooseInFileDialog("Save Tessaloom File as...", project);
        SendMessageA(window, WM_NULL, 0, 0);
    }
    // Closing asks or not; a question is answered with Cancel and the editor stays.
    bool closeAsks() {
        PostMessageA(window, WM_CLOSE, 0, 0);
        if (program.waitForExit(3000) != -1) return false;
        EXPECT_EQ(answerBox(nullptr, IDCANCEL), UNSAVED);
        SendMessageA(window, WM_NULL, 0, 0);
        return true;
    }
};

// Wine's file dialogs leave the keyboard of the program elsewhere, so the
// project is saved by a first session and opened from the command line.
TEST(EditorUndo, CtrlZAndCtrlYStepThroughDialogEditsSetupAndGroupMoves) {
    freshFolders();
    {
        Editor first;
        ASSERT_NE(first.window, nullptr);
        first.editRecord(ADD_GROUP, "Edit Group", "Alpha");
        first.editRecord(ADD_GROUP, "Edit Group", "Beta");
        first.editRecord(ADD_ITEM, "Edit Item", "Tool");
        first.setup(FOLDER + "\\CD", FOLDER + "\\CD");
        first.saveAs();
    }
    const std::string opened = gui::readFile(DATA);
    ASSERT_FALSE(opened.empty());

    Editor e("\"" + PROJECT + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(gui::waitUntil([&] { return e.groups() == Names{"Alpha", "Beta"}; }, 10000));
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    gui::selectListEntry(e.window, IDC_ITEMS, 0);
    e.editRecord(EDIT_ITEM, "Edit Item", "Tool v2");
    e.setup(e.folder + "\\CD", e.folder + "\\CD\\MENU");
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    SendMessageA(e.window, WM_COMMAND, GROUP_UP, 0);
    ASSERT_EQ(e.groups(), (Names{"Beta", "Alpha"}));
    PostMessageA(e.window, WM_COMMAND, SAVE, 0);
    ASSERT_TRUE(gui::waitUntil([&] { return gui::readFile(DATA) != opened; }, 10000));

    // Back through the move, Setup and the Edit Item dialog, one step each.
    e.chord('Z');
    EXPECT_EQ(e.groups(), (Names{"Alpha", "Beta"}));
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), 0) << "the selection stays where it was";
    e.chord('Z');
    EXPECT_EQ(e.setupMenuDir(), "M:\\UND\\CD") << "Setup undone";
    e.chord('Z');
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    EXPECT_EQ(e.items(), Names{"Tool"}) << "the Edit Item dialog undone";
    SendMessageA(e.window, WM_COMMAND, UNDO, 0);  // nothing left to undo
    EXPECT_EQ(e.groups(), (Names{"Alpha", "Beta"}));

    // Saved here, the file is the opened one again.
    PostMessageA(e.window, WM_COMMAND, SAVE, 0);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::readFile(DATA) == opened; }, 10000));

    // Forward again: the document differs from the file until it is back where it was saved.
    e.chord('Y');
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    EXPECT_EQ(e.items(), Names{"Tool v2"});
    EXPECT_TRUE(e.closeAsks());
    e.chord('Y');
    e.chord('Y');
    EXPECT_EQ(e.groups(), (Names{"Beta", "Alpha"}));
    EXPECT_EQ(e.setupMenuDir(), "M:\\UND\\CD\\MENU");
    SendMessageA(e.window, WM_COMMAND, REDO, 0);  // nothing left to redo
    EXPECT_EQ(e.groups(), (Names{"Beta", "Alpha"}));
    EXPECT_TRUE(e.closeAsks());
    e.chord('Z');
    e.chord('Z');
    e.chord('Z');
    PostMessageA(e.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(e.program.waitForExit(5000), 1) << "undone back to the saved document, closing asks nothing";
}

// A drop of several files and a dropped folder are one step each, whatever
// they added.
TEST(EditorUndo, EachDropIsOneStep) {
    freshFolders();
    CreateDirectoryA((FOLDER + "\\CD\\Docs").c_str(), nullptr);
    for (const char* file : {"\\CD\\One.txt", "\\CD\\Two.txt", "\\CD\\Three.txt", "\\CD\\Docs\\Guide.txt",
                             "\\CD\\Docs\\Notes.txt"})
        ASSERT_TRUE(gui::writeFile(FOLDER + file, "x", 1));
    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.setup(FOLDER + "\\CD", FOLDER + "\\CD\\MENU");
    e.editRecord(ADD_GROUP, "Edit Group", "Alpha");
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    ASSERT_TRUE(gui::dropFiles(e.window, GetDlgItem(e.window, IDC_ITEMS),
                               {FOLDER + "\\CD\\One.txt", FOLDER + "\\CD\\Two.txt", FOLDER + "\\CD\\Three.txt"}));
    ASSERT_EQ(e.items(), (Names{"One", "Two", "Three"}));
    ASSERT_TRUE(gui::dropFiles(e.window, GetDlgItem(e.window, IDC_GROUPS), {FOLDER + "\\CD\\Docs"}));
    ASSERT_EQ(e.groups(), (Names{"Alpha", "Docs"}));

    e.chord('Z');
    EXPECT_EQ(e.groups(), Names{"Alpha"}) << "the folder's group and its items go in one step";
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    EXPECT_EQ(e.items(), (Names{"One", "Two", "Three"}));
    e.chord('Z');
    EXPECT_TRUE(e.items().empty()) << "the three dropped files go in one step";
    EXPECT_EQ(e.groups(), Names{"Alpha"});

    e.chord('Y');
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    EXPECT_EQ(e.items(), (Names{"One", "Two", "Three"}));
    e.chord('Y');
    EXPECT_EQ(e.groups(), (Names{"Alpha", "Docs"}));
    gui::selectListEntry(e.window, IDC_GROUPS, 1);
    EXPECT_EQ(e.items(), (Names{"Guide", "Notes"}));
}

// A save after a command that adds or deletes groups is no step of its own:
// the first Ctrl+Z after it takes back the command.
TEST(EditorUndo, TheFirstUndoAfterASaveTakesBackTheCommandBeforeIt) {
    freshFolders();
    CreateDirectoryA((FOLDER + "\\CD\\Docs").c_str(), nullptr);
    ASSERT_TRUE(gui::writeFile(FOLDER + "\\CD\\Docs\\Guide.txt", "x", 1));
    {
        Editor first;
        ASSERT_NE(first.window, nullptr);
        first.setup(FOLDER + "\\CD", FOLDER + "\\CD\\MENU");
        first.saveAs();
    }
    Editor e("\"" + PROJECT + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(gui::waitUntil([&] { return gui::controlText(e.window, IDC_TITLE) == "Title of your CD"; }, 10000));
    struct Case {
        const char* command;
        void (*run)(Editor&);
        Names after;
    };
    const Case cases[] = {
        {"a folder dropped on the groups",
         [](Editor& x) { gui::dropFiles(x.window, GetDlgItem(x.window, IDC_GROUPS), {FOLDER + "\\CD\\Docs"}); },
         {"Docs"}},
        {"Add Group", [](Editor& x) { x.editRecord(ADD_GROUP, "Edit Group", "Beta"); }, {"Docs", "Beta"}},
        {"Delete Group",
         [](Editor& x) {
             gui::selectListEntry(x.window, IDC_GROUPS, 1);
             SendMessageA(x.window, WM_COMMAND, 24340, 0);  // Delete Group
         },
         {"Docs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Names before = e.groups();
        const std::string saved = gui::readFile(DATA);
        c.run(e);
        ASSERT_EQ(e.groups(), c.after);
        PostMessageA(e.window, WM_COMMAND, SAVE, 0);
        ASSERT_TRUE(gui::waitUntil([&] { return gui::readFile(DATA) != saved; }, 10000));
        SendMessageA(e.window, WM_NULL, 0, 0);
        e.chord('Z');
        EXPECT_EQ(e.groups(), before) << "the first Undo after the save";
        e.chord('Y');
        ASSERT_EQ(e.groups(), c.after);
    }
    PostMessageA(e.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(e.program.waitForExit(5000), 1) << "redone to the saved menu, closing asks nothing";
}

TEST(EditorUndo, TypingInTheInfoBoxIsTheBoxsOwnUntilItIsTaken) {
    freshFolders();
    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.editRecord(ADD_GROUP, "Edit Group", "Alpha");
    HWND info = GetDlgItem(e.window, IDC_INFO);
    const std::string before = gui::controlText(e.window, IDC_INFO);

    // Typing, then Ctrl+Z in the box: the typing goes, the group stays.
    gui::clickControl(info);
    ASSERT_TRUE(gui::waitUntil([&] { return gui::focusOf(e.window) == info; }, 3000));
    SendMessageA(info, EM_SETSEL, 0, -1);
    SendMessageA(info, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("Typed"));
    gui::pressChord({VK_CONTROL, 'Z'});
    Sleep(300);
    SendMessageA(e.window, WM_NULL, 0, 0);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), before);
    EXPECT_EQ(e.groups(), Names{"Alpha"});

    // Typing taken by leaving the box is a step: undone before the group.
    SendMessageA(info, EM_SETSEL, 0, -1);
    SendMessageA(info, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("Group text"));
    e.chord('Z');
    EXPECT_EQ(e.groups(), Names{"Alpha"});
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), before);
    e.chord('Y');
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "Group text");

    // The title likewise, taken by a command.
    SetDlgItemTextA(e.window, IDC_TITLE, "My disc");
    SendDlgItemMessageA(e.window, IDC_TITLE, EM_SETMODIFY, TRUE, 0);
    e.chord('Z');
    EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), "Title of your CD");
    e.chord('Y');
    EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), "My disc");
}

// Dialogs left without a change, and changes taken back by hand, leave the
// document as it was opened: no question on closing.
TEST(EditorUndo, ClosingAsksOnlyWhenTheDocumentDiffersFromTheSavedOne) {
    freshFolders();
    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.editRecord(ADD_GROUP, "Edit Group", "Alpha");
    e.editRecord(ADD_ITEM, "Edit Item", "Tool");
    e.setup(e.folder + "\\CD", e.folder + "\\CD\\MENU");
    e.saveAs();

    e.editRecord(EDIT_ITEM, "Edit Item", nullptr);
    // Setup with its warning declined.
    PostMessageA(e.window, WM_COMMAND, SETUP, 0);
    EXPECT_EQ(e.answerBox(nullptr, IDCANCEL).rfind(SETUP_WARNING, 0), 0u);
    SendMessageA(e.window, WM_NULL, 0, 0);
    e.editRecord(ADD_GROUP, "Edit Group", nullptr);
    EXPECT_TRUE(e.closeAsks());
    SendMessageA(e.window, WM_COMMAND, 24340, 0);  // Delete Group: the new one, selected
    EXPECT_EQ(e.groups(), Names{"Alpha"});
    PostMessageA(e.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(e.program.waitForExit(5000), 1) << "no change left: closing asks nothing";
}

}  // namespace
