// Files and folders dropped on the editor's lists through the shell's drop
// message, and Add Files through the real file dialog; the saved project
// holds what they made, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_session.h"
#include "gui_driver.h"
#include "menu_builder.h"

namespace {

constexpr int IDC_INFO = 1001, IDC_ITEMS = 1002, IDC_GROUPS = 1003;
constexpr int CMD_SAVE_AS = 24324, CMD_SETUP = 24331, CMD_ADD_FILES = 24349;
constexpr int SETUP_CDROOT = 1000, SETUP_MENUDIR = 1002;
constexpr const char* ADD_FILES_TITLE = "Select files to add to your menu";

// M:\DROP: a CD root with a menu directory, a folder of games, a folder of
// documents with a folder inside, and a file outside the CD root.
struct DropTree {
    DropTree() {
        gui::removeTree("M:\\DROP");
        for (const char* folder : {"M:\\DROP", "M:\\DROP\\CD", "M:\\DROP\\CD\\MENU", "M:\\DROP\\CD\\GAMES",
                                   "M:\\DROP\\CD\\Docs", "M:\\DROP\\CD\\Docs\\Old", "M:\\DROP\\OUT"})
            CreateDirectoryA(folder, nullptr);
        for (const char* file : {"M:\\DROP\\CD\\GAMES\\Chess.exe", "M:\\DROP\\CD\\GAMES\\Go.exe",
                                 "M:\\DROP\\CD\\GAMES\\Tetra Puzzle.exe", "M:\\DROP\\CD\\Docs\\manual.txt",
                                 "M:\\DROP\\CD\\Docs\\About.pdf", "M:\\DROP\\CD\\Docs\\Old\\old.txt",
                                 "M:\\DROP\\OUT\\Stray.exe"})
            gui::writeFile(file, "x", 1);
    }
};

struct Editor : EditorSession {
    Editor() : EditorSession("drop") {}

    void setup() {
        HWND dialog = open(CMD_SETUP, "Setup");
        ASSERT_NE(dialog, nullptr);
        SetDlgItemTextA(dialog, SETUP_CDROOT, "M:\\DROP\\CD");
        SetDlgItemTextA(dialog, SETUP_MENUDIR, "M:\\DROP\\CD\\MENU");
        closeWith(dialog, IDOK);
    }
    bool drop(int list, const std::vector<std::string>& paths) {
        return gui::dropFiles(window, GetDlgItem(window, list), paths);
    }
    bool drop(int list, const std::vector<std::wstring>& paths) {
        return gui::dropFiles(window, GetDlgItem(window, list), paths);
    }
    // Add Files, in `folder`, the names typed as the dialog takes several;
    // true once the dialog has closed.
    bool addFiles(const char* folder, const std::wstring& names) {
        PostMessageA(window, WM_COMMAND, CMD_ADD_FILES, 0);
        HWND dialog = program.waitForWindow(ADD_FILES_TITLE, 10000);
        if (dialog == nullptr) return false;
        // Into the folder first: a name with a path in the list is taken for one file.
        SetDlgItemTextA(dialog, 0x47C, folder);
        gui::clickButton(dialog, IDOK);
        Sleep(500);
        if (!IsWindow(dialog)) return false;
        SetDlgItemTextW(dialog, 0x47C, names.c_str());
        gui::clickButton(dialog, IDOK);
        if (!gui::waitUntil([&] { return !IsWindow(dialog); }, 5000)) return false;
        SendMessageA(window, WM_NULL, 0, 0);
        return true;
    }
    // The message box a drop or a command left open, answered; none: empty.
    std::string message() {
        HWND box = program.waitForDialog(window, 1500);
        if (box == nullptr) return "";
        const std::string text = gui::messageBoxText(box);
        gui::answer(box, IDOK);
        gui::waitUntil([&] { return !IsWindow(box); }, 5000);
        SendMessageA(window, WM_NULL, 0, 0);
        return text;
    }
    std::vector<std::string> groups() { return gui::listEntries(window, IDC_GROUPS); }
    std::vector<std::string> items() { return gui::listEntries(window, IDC_ITEMS); }
};

using Names = std::vector<std::string>;

TEST(DropOnTheEditor, FoldersBecomeGroupsFilesBecomeItemsAndTheSavedProjectHoldsThem) {
    DropTree tree;
    Editor e;
    ASSERT_NE(e.window, nullptr);

    // Before Setup nothing can be placed: all is named, nothing taken.
    ASSERT_TRUE(e.drop(IDC_GROUPS, {"M:\\DROP\\CD\\GAMES"}));
    EXPECT_EQ(e.message(), "1 left out (what was taken stays):\n"
                           "M:\\DROP\\CD\\GAMES: no CD root yet, run Setup (Ctrl+Q) first");
    EXPECT_TRUE(e.groups().empty());

    e.setup();
    // A folder on the group list: a group of its files by name; the folder in it and a file are left out.
    ASSERT_TRUE(e.drop(IDC_GROUPS, {"M:\\DROP\\CD\\Docs", "M:\\DROP\\CD\\GAMES\\Go.exe", "M:\\DROP\\CD\\GAMES"}));
    EXPECT_EQ(e.message(), "2 left out (what was taken stays):\n"
                           "M:\\DROP\\CD\\Docs\\Old: a folder in the dropped one: only its files are taken\n"
                           "M:\\DROP\\CD\\GAMES\\Go.exe: a file: drop files on the Items list");
    EXPECT_EQ(e.groups(), (Names{"Docs", "GAMES"}));
    EXPECT_EQ(gui::listSelection(e.window, IDC_GROUPS), 1);
    EXPECT_EQ(e.items(), (Names{"Chess", "Go", "Tetra Puzzle"}));

    // Files on the item list of Docs, below its first item, in the order dropped.
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    EXPECT_EQ(e.items(), (Names{"About", "manual"}));
    gui::selectListEntry(e.window, IDC_ITEMS, 0);
    ASSERT_TRUE(e.drop(IDC_ITEMS, {"M:\\DROP\\CD\\GAMES\\Go.exe", "M:\\DROP\\OUT\\Stray.exe",
                                   "M:\\DROP\\CD\\Docs\\Old", "M:\\DROP\\CD\\GAMES\\Chess.exe"}));
    EXPECT_EQ(e.message(), "2 left out (what was taken stays):\n"
                           "M:\\DROP\\OUT\\Stray.exe: outside the CD root\n"
                           "M:\\DROP\\CD\\Docs\\Old: a folder: drop a folder on the Groups list");
    EXPECT_EQ(e.items(), (Names{"About", "Go", "Chess", "manual"}));
    EXPECT_EQ(gui::listSelection(e.window, IDC_ITEMS), 2);

    // Nowhere near a list: nothing is taken, and the window says where to drop.
    ASSERT_TRUE(e.drop(IDC_INFO, {"M:\\DROP\\CD\\GAMES\\Go.exe"}));
    EXPECT_EQ(e.message(), "Drop files on the Items list, or a folder on the Groups list.");
    EXPECT_EQ(e.items(), (Names{"About", "Go", "Chess", "manual"}));

    // All taken: no message.
    ASSERT_TRUE(e.drop(IDC_ITEMS, {"M:\\DROP\\CD\\Docs\\Old\\old.txt"}));
    EXPECT_EQ(e.message(), "");
    EXPECT_EQ(e.items(), (Names{"About", "Go", "Chess", "old", "manual"}));

    PostMessageA(e.window, WM_COMMAND, CMD_SAVE_AS, 0);
    e.chooseInFileDialog("Save Tessaloom File as...", "M:\\DROP\\Dropped");
    ASSERT_TRUE(gui::waitUntil([&] { return !gui::readFile("M:\\DROP\\Dropped.DAT").empty(); }, 10000));
    TestMenu expected;
    expected.title = "Title of your CD";
    expected.startupText = "Change this text to your own startup text...";
    expected.groups = {{"Docs",
                        "",
                        {{"About", "", "..\\DOCS\\ABOUT.PDF"},
                         {"Go", "", "..\\GAMES\\GO.EXE"},
                         {"Chess", "", "..\\GAMES\\CHESS.EXE"},
                         {"old", "", "..\\DOCS\\OLD\\OLD.TXT"},
                         {"manual", "", "..\\DOCS\\MANUAL.TXT"}}},
                       {"GAMES",
                        "",
                        {{"Chess", "", "..\\GAMES\\CHESS.EXE"},
                         {"Go", "", "..\\GAMES\\GO.EXE"},
                         {"Tetra Puzzle", "", "..\\GAMES\\TETRA PUZZLE.EXE"}}}};
    const std::vector<uint8_t> bytes = buildMenuFile(expected);
    EXPECT_EQ(gui::readFile("M:\\DROP\\Dropped.DAT"), std::string(bytes.begin(), bytes.end()));
}

// What DragQueryFileA and the ANSI listing make of a Unicode path here.
std::string ansi(const std::wstring& path) {
    char text[MAX_PATH * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Names the computer's code page cannot hold come through the ANSI calls as
// '?' or as a look-alike, which may name another file (m\u0101nual.txt as
// manual.txt): never taken, each named with why, from the shell's drop and a
// folder's listing alike.
TEST(DropOnTheEditor, NamesOutsideTheCodePageAreNamedAndNeverTakenForOthers) {
    DropTree tree;
    const std::wstring delta = L"\u0394\u03b5\u03bb\u03c4\u03b1.txt", macron = L"m\u0101nual.txt";
    const std::wstring docs = L"M:\\DROP\\CD\\Docs\\", intl = L"M:\\DROP\\CD\\Intl";
    const std::wstring greekFolder = L"M:\\DROP\\CD\\\u0394ocs";
    ASSERT_TRUE(CreateDirectoryW(intl.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(greekFolder.c_str(), nullptr));
    for (const std::wstring& path : {docs + delta, docs + macron, intl + L"\\" + delta, intl + L"\\" + macron,
                                     intl + L"\\readme.txt", greekFolder + L"\\a.txt"}) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
    const std::string reason =
        ": its path holds characters this computer's code page has not (shown as ? or a look-alike), so no menu can "
        "name it: rename it";
    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.setup();

    // Folders: the one of a Greek name whole, and of the other only what the code page holds.
    ASSERT_TRUE(e.drop(IDC_GROUPS, std::vector<std::wstring>{greekFolder, intl}));
    EXPECT_EQ(e.message(), "3 left out (what was taken stays):\n" + ansi(greekFolder) + reason + "\n" +
                               ansi(intl + L"\\" + delta) + reason + "\n" + ansi(intl + L"\\" + macron) + reason);
    EXPECT_EQ(e.groups(), (Names{"Intl"}));
    EXPECT_EQ(e.items(), (Names{"readme"}));

    // Files, between others that are taken.
    ASSERT_TRUE(e.drop(IDC_ITEMS, std::vector<std::wstring>{docs + macron, docs + L"About.pdf", docs + delta}));
    EXPECT_EQ(e.message(), "2 left out (what was taken stays):\n" + ansi(docs + macron) + reason + "\n" +
                               ansi(docs + delta) + reason);
    EXPECT_EQ(e.items(), (Names{"readme", "About"}));

    // Through Add Files' dialog: the one name that the code page holds is taken.
    ASSERT_TRUE(e.addFiles("M:\\DROP\\CD\\Docs", L"\"" + macron + L"\" \"manual.txt\" \"" + delta + L"\""));
    EXPECT_EQ(e.message(), "2 left out (what was taken stays):\n" + ansi(docs + macron) + reason + "\n" +
                               ansi(docs + delta) + reason);
    EXPECT_EQ(e.items(), (Names{"readme", "About", "manual"}));
}

// M:\TWINS\CD\Manual holds Index.html and index.html, made from Linux
// (case_twins.cmake): Windows opens one file for both names, so a group
// takes one item for them, from a folder, a drop of files or Add Files.
TEST(DropOnTheEditor, NamesThatDifferOnlyInCaseBecomeOneItem) {
    const std::string manual = "M:\\TWINS\\CD\\Manual";
    ASSERT_EQ(gui::filesIn(manual).size(), 3u) << "both spellings listed, as on a disk that tells case apart";
    const std::string why = " (Windows takes names that differ only in case for one file)";
    Editor e;
    ASSERT_NE(e.window, nullptr);
    HWND dialog = e.open(CMD_SETUP, "Setup");
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextA(dialog, SETUP_CDROOT, "M:\\TWINS\\CD");
    SetDlgItemTextA(dialog, SETUP_MENUDIR, "M:\\TWINS\\CD\\MENU");
    e.closeWith(dialog, IDOK);

    ASSERT_TRUE(e.drop(IDC_GROUPS, {manual}));
    // In a dropped folder the twin is known by its listing before any item is made.
    EXPECT_EQ(e.message(), "1 left out (what was taken stays):\n" + manual +
                               "\\index.html: another name in its folder differs from it only in case, and "
                               "Windows reaches one of them through both");
    EXPECT_EQ(e.items(), (Names{"Index", "page"}));

    // Files the group holds, in another case, and one twice in one drop.
    gui::selectListEntry(e.window, IDC_ITEMS, 1);
    ASSERT_TRUE(e.drop(IDC_ITEMS, {manual + "\\PAGE.HTML", manual + "\\index.html", manual + "\\page.html"}));
    EXPECT_EQ(e.message(), "3 left out (what was taken stays):\n" +
                               manual + "\\PAGE.HTML: the group has it already, as item \"page\"" + why + "\n" +
                               manual + "\\index.html: the group has it already, as item \"Index\"" + why + "\n" +
                               manual + "\\page.html: the group has it already, as item \"page\"" + why);
    EXPECT_EQ(e.items(), (Names{"Index", "page"}));

    // Add Files likewise, where it took every file before.
    ASSERT_TRUE(e.addFiles(manual.c_str(), L"\"index.html\" \"page.html\""));
    EXPECT_EQ(e.message(), "2 left out (what was taken stays):\n" +
                               manual + "\\index.html: the group has it already, as item \"Index\"" + why + "\n" +
                               manual + "\\page.html: the group has it already, as item \"page\"" + why);
    EXPECT_EQ(e.items(), (Names{"Index", "page"}));
}

TEST(AddFiles, TakesSeveralFilesThroughTheFileDialogBelowTheSelectedItem) {
    DropTree tree;
    Editor e;
    ASSERT_NE(e.window, nullptr);

    // Without a group there is nowhere to put them: the message Add Item gives, and no dialog.
    PostMessageA(e.window, WM_COMMAND, CMD_ADD_FILES, 0);
    EXPECT_EQ(e.message(), "You must select a Group in the lefthand listbox to add your item to.");

    e.setup();
    ASSERT_TRUE(e.drop(IDC_GROUPS, {"M:\\DROP\\CD\\Docs"}));
    e.message();  // the folder inside Docs
    gui::selectListEntry(e.window, IDC_ITEMS, 0);

    ASSERT_TRUE(e.addFiles("M:\\DROP\\CD\\GAMES", L"\"Tetra Puzzle.exe\" \"Chess.exe\""));
    EXPECT_EQ(e.message(), "");
    EXPECT_EQ(e.items(), (Names{"About", "Tetra Puzzle", "Chess", "manual"}));
    EXPECT_EQ(gui::listSelection(e.window, IDC_ITEMS), 2);

    // What cannot be taken is named as after a drop.
    PostMessageA(e.window, WM_COMMAND, CMD_ADD_FILES, 0);
    e.chooseInFileDialog(ADD_FILES_TITLE, "M:\\DROP\\OUT\\Stray.exe");
    EXPECT_EQ(e.message(), "1 left out (what was taken stays):\nM:\\DROP\\OUT\\Stray.exe: outside the CD root");
    EXPECT_EQ(e.items(), (Names{"About", "Tetra Puzzle", "Chess", "manual"}));

    PostMessageA(e.window, WM_COMMAND, CMD_SAVE_AS, 0);
    e.chooseInFileDialog("Save Tessaloom File as...", "M:\\DROP\\Added");
    ASSERT_TRUE(gui::waitUntil([&] { return !gui::readFile("M:\\DROP\\Added.DAT").empty(); }, 10000));
    TestMenu expected;
    expected.title = "Title of your CD";
    expected.startupText = "Change this text to your own startup text...";
    expected.groups = {{"Docs",
                        "",
                        {{"About", "", "..\\DOCS\\ABOUT.PDF"},
                         {"Tetra Puzzle", "", "..\\GAMES\\TETRA PUZZLE.EXE"},
                         {"Chess", "", "..\\GAMES\\CHESS.EXE"},
                         {"manual", "", "..\\DOCS\\MANUAL.TXT"}}}};
    const std::vector<uint8_t> bytes = buildMenuFile(expected);
    EXPECT_EQ(gui::readFile("M:\\DROP\\Added.DAT"), std::string(bytes.begin(), bytes.end()));
}

}  // namespace
