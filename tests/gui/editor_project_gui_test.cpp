// Projects and the build, driven under Wine with real files on drive M:: save,
// open and their failures, the start-up open, Build Menu and its outputs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "editor_session.h"
#include "gui_driver.h"
#include "menu_builder.h"

namespace {

constexpr int IDC_TITLE = 1000, IDC_INFO = 1001, IDC_ITEMS = 1002, IDC_GROUPS = 1003;
constexpr int CMD_NEW = 24321, CMD_OPEN = 24322, CMD_SAVE = 24323, CMD_SAVE_AS = 24324, CMD_SETUP = 24331,
              CMD_BUILD = 24336;
constexpr int SETUP_AUTORUN = 1005, SETUP_WIN4 = 1006;

constexpr const char* OPEN_FAILED = "Could not open the file or not a valid Tessaloom file.";
constexpr const char* SAVE_FAILED =
    "Error saving Tessaloom and Menu data file. Check the destination directory for read-only files.";
constexpr const char* SETUP_UNREADABLE =
    "Error reading Menu options. You must run Setup again, and you need to check all your items for valid paths!";
constexpr const char* NEEDS_SETUP = "You need to run Setup from the Edit Menu (Ctrl+Q) before you can try Build.";
constexpr const char* BUILD_FAILED = "Something went wrong during 'build'. Check your setup options and try again.";
constexpr const char* BUILD_DONE = "You've just successfully created the best menu ever. Man, you're GOOD!";

using Bytes = std::vector<uint8_t>;

std::string text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

bool write(const std::string& path, const std::string& content) {
    return gui::writeFile(path, content.data(), content.size());
}
bool write(const std::string& path, const Bytes& content) { return gui::writeFile(path, content.data(), content.size()); }

// The first folder starts empty: what an earlier run left there goes.
void makeFolders(std::initializer_list<const char*> folders) {
    gui::removeTree(*folders.begin());
    for (const char* folder : folders) CreateDirectoryA(folder, nullptr);
}

// A menu of three groups with items, its reserved bytes in use (an editor
// keeps what it does not own).
Bytes demoData() {
    TestMenu menu;
    menu.title = "Demo Disc";
    menu.startupText = "Welcome to the demo.";
    menu.groups = {{"Games", "Things to play", {{"Chess", "A board game", "GAMES\\CHESS.EXE"}}},
                   {"Office", "Things to work with", {}},
                   {"Tools", "Things to fix with",
                    {{"Setup", "Installs", "..\\TOOLS\\SETUP.EXE"}, {"Readme", "Read me", "README.TXT"}}}};
    Bytes data = buildMenuFile(menu);
    MenuHeader* header = menuHeaderOf(data.data());
    for (size_t i = 0; i < sizeof header->reserved; ++i) header->reserved[i] = static_cast<uint8_t>(0xA0 + i);
    ItemTableHeader* items = itemHeaderOf(data.data() + itemTableOffset(3));
    for (size_t i = 0; i < sizeof items->reserved; ++i) items->reserved[i] = static_cast<uint8_t>(0xB0 + i);
    return data;
}

// Project files as the editor writes them.
std::string projectText(const std::string& dataName, const std::string& root, const std::string& menu,
                        const std::string& mainIcon, int options, const std::vector<std::string>& groupIcons) {
    std::string project = "[MAIN]\r\ndatfile=" + dataName + "\r\ncdroot=" + root + "\r\n";
    if (!mainIcon.empty()) project += "appicon=" + mainIcon + "\r\n";
    project += "menudir=" + menu + "\r\noptions=" + std::to_string(options) + "\r\n";
    bool iconsSection = false;
    for (size_t g = groupIcons.size(); g-- > 0;) {
        if (groupIcons[g].empty()) continue;
        if (!iconsSection) project += "[ICONS]\r\n";
        iconsSection = true;
        project += "grp" + std::string(g + 1 < 10 ? "0" : "") + std::to_string(g + 1) + "=" + groupIcons[g] + "\r\n";
    }
    return project;
}

// M:\PRJ: a CD tree, icons, and the demo project in a folder whose name has a space.
struct ProjectTree {
    const std::string folder = "M:\\PRJ\\My Projects";
    const std::string project = folder + "\\Demo.TL2";
    const std::string data = folder + "\\Demo.DAT";
    const std::string mainIcon = "M:\\PRJ\\ICONS\\MAIN.ICO";
    const std::vector<std::string> groupIcons = {"M:\\PRJ\\ICONS\\GAMES.ICO", "", "M:\\PRJ\\ICONS\\TOOLS.ICO"};
    const Bytes dataBytes = demoData();

    ProjectTree() {
        makeFolders({"M:\\PRJ", "M:\\PRJ\\My Projects", "M:\\PRJ\\ICONS", "M:\\PRJ\\CDIMAGE",
                     "M:\\PRJ\\CDIMAGE\\MENU"});
        const int colours[] = {9, 10, 12};
        const std::string icons[] = {mainIcon, groupIcons[0], groupIcons[2]};
        for (int i = 0; i < 3; ++i) {
            const auto icon = gui::solidIcon(colours[i]);
            gui::writeFile(icons[i], icon.data(), icon.size());
        }
        writeAsHand();
    }
    // Laid out otherwise than a save does, in lower case, with an item table
    // that does not yet carry the group count: a save shows by changing both.
    void writeAsHand() const {
        // grp02 names an icon that is gone: dropped on opening, so not saved again.
        write(project, "[ICONS]\r\ngrp01=" + groupIcons[0] + "\r\ngrp02=M:\\PRJ\\ICONS\\GONE.ICO\r\ngrp03=" + groupIcons[2] +
                           "\r\n\r\n[MAIN]\r\noptions=5\r\nmenudir=m:\\prj\\cdimage\\menu\\\r\ncdroot=m:\\prj\\cdimage\r\n"
                           "appicon=" + mainIcon + "\r\ndatfile=" + data + "\r\n");
        Bytes unsaved = dataBytes;
        itemHeaderOf(unsaved.data() + itemTableOffset(3))->groupCount = 0;
        write(data, unsaved);
    }
    std::string savedProject(const std::string& dataName) const {
        return projectText(dataName, "M:\\PRJ\\CDIMAGE", "M:\\PRJ\\CDIMAGE\\MENU", mainIcon, 5, groupIcons);
    }
    std::string commandLine() const { return "\"" + project + "\""; }
};

struct Editor : EditorSession {
    explicit Editor(const std::string& arguments = "") : EditorSession("project", arguments) {}
    Editor(const WorkingFolder& folder, const std::string& arguments, const std::string& exe)
        : EditorSession(folder, arguments, exe) {}

    std::vector<std::string> groups() { return gui::listEntries(window, IDC_GROUPS); }
    bool showsGroups(const std::vector<std::string>& names) {
        return gui::waitUntil([&] { return groups() == names; }, 10000);
    }
    // A command whose message box is answered with OK: the text.
    std::string commandWithMessage(int command, std::string* caption = nullptr) {
        PostMessageA(window, WM_COMMAND, command, 0);
        return answerBox(nullptr, IDOK, caption);
    }
    void openProject(const std::string& path) {
        PostMessageA(window, WM_COMMAND, CMD_OPEN, 0);
        chooseInFileDialog("Select Menu to load...", path);
    }
    // Runs a command and waits until the window has handled it and whatever it posted.
    void settle() {
        Sleep(300);
        SendMessageA(window, WM_NULL, 0, 0);
    }
    // Closes the editor, which must ask nothing: the document has no unsaved changes.
    void closeUnasked() {
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.waitForExit(5000), 1) << "closing asked about unsaved changes";
        if (program.running()) answerBox(nullptr, IDNO);
    }
};

const std::string DEFAULT_TITLE = "Title of your CD";

TEST(ProjectFile, StartUpOpenThenSaveAndSaveAsWriteTheProjectByteForByte) {
    ProjectTree tree;
    Editor e(tree.commandLine());
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), "Demo Disc");
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO), "Welcome to the demo.");
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == RGB(255, 0, 0); }, 5000))
        << "the main icon in the icon spot";
    // The start-up open happens once, and only for the editor's own command line.
    PostMessageA(e.window, WM_USER + 1, 0x1234, 0);
    e.settle();
    ASSERT_TRUE(e.program.running());
    EXPECT_EQ(e.program.waitForDialog(e.window, 1000), nullptr) << "nothing to report";
    EXPECT_EQ(e.groups(), (std::vector<std::string>{"Games", "Office", "Tools"}));

    // The name from the command line is the project's: Save asks for none.
    PostMessageA(e.window, WM_COMMAND, CMD_SAVE, 0);
    const std::string expected = tree.savedProject(tree.data);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::readFile(tree.project) == expected; }, 10000))
        << gui::readFile(tree.project);
    EXPECT_TRUE(gui::readFile(tree.data) == text(tree.dataBytes)) << "reserved bytes kept, group count in the table";
    EXPECT_TRUE(gui::filesIn(tree.folder, "TL~*").empty()) << "no temporary file stays";

    // Save As with a name without extension: the dialog adds TL2; data beside it.
    PostMessageA(e.window, WM_COMMAND, CMD_SAVE_AS, 0);
    e.chooseInFileDialog("Save Tessaloom File as...", "M:\\PRJ\\Copy");
    const std::string copyExpected = tree.savedProject("M:\\PRJ\\Copy.DAT");
    EXPECT_TRUE(gui::waitUntil([&] { return gui::readFile("M:\\PRJ\\Copy.TL2") == copyExpected; }, 10000))
        << gui::readFile("M:\\PRJ\\Copy.TL2");
    EXPECT_TRUE(gui::readFile("M:\\PRJ\\Copy.DAT") == text(tree.dataBytes));

    // New: a fresh document without a name, so Save asks for one.
    PostMessageA(e.window, WM_COMMAND, CMD_NEW, 0);
    EXPECT_TRUE(e.showsGroups({}));
    EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), DEFAULT_TITLE);
    HWND saveDialog = e.open(CMD_SAVE, "Save Tessaloom File as...");
    ASSERT_NE(saveDialog, nullptr);
    e.closeWith(saveDialog, IDCANCEL);
    e.closeUnasked();
}

// C\u014Dpy comes through the ANSI dialog as Copy: another project, which the
// save would write over without the question the dialog asks for a name that exists.
// A project folder copied elsewhere still records the original's data file.
// The copy reads and saves the data file beside it and leaves the
// original's as it was, also once the original folder is gone; with no data
// file at all, the open names the one that is missing.
TEST(ProjectFile, ACopiedProjectReadsAndSavesTheDataFileBesideIt) {
    ProjectTree tree;
    const std::string copy = "M:\\PRJ\\Copy";
    const std::string copyProject = copy + "\\Demo.TL2", copyData = copy + "\\Demo.DAT";
    CreateDirectoryA(copy.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(tree.project.c_str(), copyProject.c_str(), FALSE));
    Bytes copied = tree.dataBytes;
    putText(menuHeaderOf(copied.data())->title, "Copy Disc");
    write(copyData, copied);
    const std::string original = gui::readFile(tree.data);
    {
        Editor editor("\"" + copyProject + "\"");
        std::string caption;
        EXPECT_EQ(editor.answerBox(nullptr, IDOK, &caption),
                  "The project names its data file as " + tree.data + ", but the data file beside it is read: " +
                      copyData + ". A save keeps the menu there.");
        EXPECT_EQ(caption, "Warning");
        EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(editor.window, IDC_TITLE) == "Copy Disc"; }))
            << gui::controlText(editor.window, IDC_TITLE);
        // A save without any change writes the copy's own pair.
        SendMessageA(editor.window, WM_COMMAND, CMD_SAVE, 0);
        editor.closeUnasked();
    }
    EXPECT_EQ(gui::readFile(tree.data), original);
    EXPECT_NE(gui::readFile(copyProject).find("datfile=" + copyData + "\r\n"), std::string::npos);
    EXPECT_EQ(gui::readFile(copyData).substr(0, 9), "Copy Disc");

    // The copy, now its own, opens without a word once the original is gone.
    ASSERT_TRUE(CopyFileA(tree.project.c_str(), copyProject.c_str(), FALSE));
    gui::removeTree(tree.folder);
    {
        Editor editor("\"" + copyProject + "\"");
        std::string caption;
        EXPECT_EQ(editor.answerBox(nullptr, IDOK, &caption),
                  "The project names its data file as " + tree.data + ", but the data file beside it is read: " +
                      copyData + ". A save keeps the menu there.");
        EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(editor.window, IDC_TITLE) == "Copy Disc"; }));
        // Neither data file: Open names the missing one and keeps the document.
        DeleteFileA(copyData.c_str());
        editor.openProject(copyProject);
        EXPECT_EQ(editor.answerBox(nullptr, IDOK, &caption),
                  "The data file of this project is missing: " + copyData + " (the project names " + tree.data +
                      "). It belongs beside the project file, under the project's name.");
        EXPECT_EQ(caption, "Error");
        EXPECT_EQ(gui::controlText(editor.window, IDC_TITLE), "Copy Disc");
        editor.closeUnasked();
    }
}

// Two editors on one project. The second says that the project is open in
// the first and asks before its save replaces what is saved; the first's
// own saves go on as before, and an editor that is killed leaves no mark.
TEST(ProjectFile, ASecondEditorOnAnOpenProjectSaysSoAndAsksBeforeItsSave) {
    ProjectTree tree;
    const auto savedTitle = [&] { return std::string(gui::readFile(tree.data).c_str()); };
    const auto saveUnasked = [](HWND window) {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(window, WM_COMMAND, CMD_SAVE, 0, SMTO_NORMAL, 20000, &result) != 0;
    };
    Editor first(tree.commandLine());
    ASSERT_TRUE(gui::waitUntil([&] { return gui::controlText(first.window, IDC_TITLE) == "Demo Disc"; }));
    SetDlgItemTextA(first.window, IDC_TITLE, "First");
    ASSERT_TRUE(saveUnasked(first.window));
    EXPECT_EQ(savedTitle(), "First");
    {
        Editor second(tree.commandLine());
        std::string caption;
        EXPECT_EQ(second.answerBox(nullptr, IDOK, &caption),
                  "This project is open in another editor as well. You can work on it here, but a save here replaces "
                  "what is saved there, so the editor asks before each save.");
        EXPECT_EQ(caption, "Warning");
        EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(second.window, IDC_TITLE) == "First"; }));
        SetDlgItemTextA(second.window, IDC_TITLE, "Second");
        const std::string asked =
            "This project is open in another editor, which may have saved it since it was opened here. Replace what "
            "is saved with the menu of this editor?";
        PostMessageA(second.window, WM_COMMAND, CMD_SAVE, 0);
        EXPECT_EQ(second.answerBox(nullptr, IDNO), asked);
        second.settle();
        EXPECT_EQ(savedTitle(), "First");
        PostMessageA(second.window, WM_COMMAND, CMD_SAVE, 0);
        EXPECT_EQ(second.answerBox(nullptr, IDYES), asked);
        second.settle();
        EXPECT_EQ(savedTitle(), "Second");
        second.closeUnasked();
    }
    // The first still marks the project through its saves.
    SetDlgItemTextA(first.window, IDC_TITLE, "First again");
    ASSERT_TRUE(saveUnasked(first.window));
    EXPECT_EQ(savedTitle(), "First again");
    {
        Editor second(tree.commandLine());
        EXPECT_EQ(second.answerBox(nullptr, IDOK).substr(0, 42), "This project is open in another editor as ");
        second.closeUnasked();
    }
    first.program.kill();
    first.program.waitForExit();
    EXPECT_EQ(gui::filesIn(tree.folder), (std::vector<std::string>{"Demo.DAT", "Demo.TL2"}));
    Editor third(tree.commandLine());
    ASSERT_TRUE(gui::waitUntil([&] { return gui::controlText(third.window, IDC_TITLE) == "First again"; }));
    EXPECT_TRUE(saveUnasked(third.window));
    third.closeUnasked();
}

TEST(ProjectFile, ASaveAsNameOutsideTheCodePageIsRefusedNotTakenForAnotherProject) {
    ProjectTree tree;
    Editor e(tree.commandLine());
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    PostMessageA(e.window, WM_COMMAND, CMD_SAVE_AS, 0);
    e.chooseInFileDialog("Save Tessaloom File as...", "M:\\PRJ\\Copy");
    const std::string copyExpected = tree.savedProject("M:\\PRJ\\Copy.DAT");
    ASSERT_TRUE(gui::waitUntil([&] { return gui::readFile("M:\\PRJ\\Copy.TL2") == copyExpected; }, 10000));

    SetDlgItemTextA(e.window, IDC_TITLE, "Another disc");
    PostMessageA(e.window, WM_COMMAND, CMD_SAVE_AS, 0);
    e.chooseInFileDialog("Save Tessaloom File as...", std::wstring(L"M:\\PRJ\\C\u014Dpy"));
    EXPECT_EQ(e.answerBox(nullptr, IDOK),
              "The name of this file, or of a folder above it, holds characters that this computer's code page does "
              "not have, and menus and projects store names in that code page. Rename it, or choose another.");
    e.settle();
    EXPECT_TRUE(gui::readFile("M:\\PRJ\\Copy.TL2") == copyExpected) << "the other project is left as it was";
    EXPECT_TRUE(gui::readFile("M:\\PRJ\\Copy.DAT") == text(tree.dataBytes)) << "its title too";
    EXPECT_EQ(gui::filesIn("M:\\PRJ", "C*.TL2").size(), 1u) << "nor a file of a name like it";
    e.closeUnasked();
}

TEST(ProjectFile, OpenRestoresEverythingAndItsFailuresKeepWhatTheyMust) {
    ProjectTree tree;
    const std::string bad = "M:\\PRJ\\BAD";
    makeFolders({bad.c_str()});
    Bytes brokenMarker = tree.dataBytes;
    brokenMarker[markerOffset(3)] = '?';
    write(bad + "\\MARKER.DAT", brokenMarker);
    write(bad + "\\GOOD.DAT", tree.dataBytes);
    const std::string good = bad + "\\GOOD.DAT";
    const std::string goodSetup = "cdroot=M:\\PRJ\\CDIMAGE\r\nmenudir=M:\\PRJ\\CDIMAGE\\MENU\r\n";
    write(bad + "\\NODATFILE.TL2", "[MAIN]\r\n" + goodSetup);
    write(bad + "\\NODATA.TL2", "[MAIN]\r\ndatfile=" + bad + "\\MISSING.DAT\r\n" + goodSetup);
    write(bad + "\\NOCDROOT.TL2", "[MAIN]\r\ndatfile=" + good + "\r\nmenudir=M:\\PRJ\\CDIMAGE\\MENU\r\n");
    write(bad + "\\MARKER.TL2", "[MAIN]\r\ndatfile=" + bad + "\\MARKER.DAT\r\n" + goodSetup);
    write(bad + "\\NOMENUDIR.TL2", "[MAIN]\r\ndatfile=" + good + "\r\ncdroot=M:\\PRJ\\CDIMAGE\r\n");
    write(bad + "\\NOSETUP.TL2", "[MAIN]\r\ndatfile=" + good + "\r\ncdroot=\r\nmenudir=\r\noptions=1\r\n");
    const std::string unchanged = gui::readFile(bad + "\\NODATFILE.TL2");

    Editor e;
    ASSERT_NE(e.window, nullptr);
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), NEEDS_SETUP);
    e.openProject(tree.project);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));

    struct Case {
        const char* file;
        const char* message;
        std::vector<std::string> groupsAfter;
        const char* titleAfter;
    } cases[] = {
        // Nothing read: the open document stays, name and all.
        {"NODATFILE.TL2", OPEN_FAILED, {"Games", "Office", "Tools"}, "Demo Disc"},
        {"NODATA.TL2",
         "The data file of this project is missing: M:\\PRJ\\BAD\\NODATA.DAT (the project names "
         "M:\\PRJ\\BAD\\MISSING.DAT). It belongs beside the project file, under the project's name.",
         {"Games", "Office", "Tools"}, "Demo Disc"},
        // Read in part: a fresh document.
        {"NOCDROOT.TL2", OPEN_FAILED, {}, DEFAULT_TITLE.c_str()},
        {"MARKER.TL2", OPEN_FAILED, {}, DEFAULT_TITLE.c_str()},
        // Loaded, without paths: the build asks for Setup.
        {"NOSETUP.TL2", SETUP_UNREADABLE, {"Games", "Office", "Tools"}, "Demo Disc"},
        {"NOMENUDIR.TL2", SETUP_UNREADABLE, {"Games", "Office", "Tools"}, "Demo Disc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        e.openProject(tree.project);  // a good project first, named and unmodified
        ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
        PostMessageA(e.window, WM_COMMAND, CMD_OPEN, 0);
        e.chooseInFileDialog("Select Menu to load...", bad + "\\" + c.file);
        EXPECT_EQ(e.answerBox(nullptr, IDOK), c.message);
        e.settle();
        EXPECT_EQ(e.groups(), c.groupsAfter);
        EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), c.titleAfter);
    }
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), NEEDS_SETUP);

    // After a failed open the next Save writes the project that was open, not the failed one.
    e.openProject(tree.project);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    tree.writeAsHand();
    e.openProject(bad + "\\NODATFILE.TL2");
    EXPECT_EQ(e.answerBox(nullptr, IDOK), OPEN_FAILED);
    PostMessageA(e.window, WM_COMMAND, CMD_SAVE, 0);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::readFile(tree.project) == tree.savedProject(tree.data); }, 10000));
    EXPECT_EQ(gui::readFile(bad + "\\NODATFILE.TL2"), unchanged);
    e.settle();
    e.closeUnasked();
}

TEST(ProjectFile, AStartUpOpenThatFailsSaysSoAndLeavesAFreshDocument) {
    // The last lies beyond the part of the command line that is searched.
    const std::string beyondReach = "\"M:\\PRJ\\" + std::string(250, 'x') + ".TL2\"";
    for (const std::string& arguments :
         {std::string("M:\\PRJ\\NOWHERE.TL2"), std::string("\"M:\\PRJ\\No where\\x.TL2\""), beyondReach}) {
        SCOPED_TRACE(arguments.substr(0, 40));
        Editor e(arguments);
        ASSERT_NE(e.window, nullptr);
        EXPECT_EQ(e.answerBox(nullptr, IDOK), OPEN_FAILED);
        EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), DEFAULT_TITLE);
        EXPECT_TRUE(e.groups().empty());
    }
}

// The profile reader cuts a value to the width it is given. A value longer
// than a path whose first 259 characters name another file must not open that
// file: such a data file fails the open, such icons are dropped. A value of
// exactly 259 characters is whole and stays.
TEST(ProjectFile, ValuesLongerThanAPathAreNeitherCutNorUsed) {
    ProjectTree tree;
    // Files of a 7-character name in this folder have paths of 259 characters.
    const std::string deep = "M:\\CUT\\" + std::string(244, 'D');
    makeFolders({"M:\\CUT", deep.c_str()});
    const std::string otherData = deep + "\\CUT.DAT", otherIcon = deep + "\\RED.ICO", wholeIcon = deep + "\\BLU.ICO";
    ASSERT_EQ(otherData.size(), 259u);
    ASSERT_TRUE(write(otherData, buildMenuFile(menuWithGroups(1))));
    for (const auto& [path, colour] : {std::pair{otherIcon, 9}, std::pair{wholeIcon, 12}}) {
        const auto icon = gui::solidIcon(colour);
        ASSERT_TRUE(gui::writeFile(path, icon.data(), icon.size())) << path;
    }
    const std::string beyond = "\\MORE.XXX";  // 268 characters in all
    const std::string setup = "cdroot=M:\\PRJ\\CDIMAGE\r\nmenudir=M:\\PRJ\\CDIMAGE\\MENU\r\noptions=5\r\n";
    const std::string cutData = "M:\\CUT\\DATA.TL2";
    write(cutData, "[MAIN]\r\ndatfile=" + otherData + beyond + "\r\n" + setup);
    write(tree.project, "[MAIN]\r\ndatfile=" + tree.data + "\r\nappicon=" + otherIcon + beyond + "\r\n" + setup +
                            "[ICONS]\r\ngrp01=" + otherIcon + beyond + "\r\ngrp03=" + wholeIcon + "\r\n");

    Editor e(tree.commandLine());
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    EXPECT_FALSE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == RGB(255, 0, 0); }, 3000))
        << "the icon a cut main icon names is shown";
    // Save writes what the open kept: no cut path comes back.
    PostMessageA(e.window, WM_COMMAND, CMD_SAVE, 0);
    const std::string saved =
        projectText(tree.data, "M:\\PRJ\\CDIMAGE", "M:\\PRJ\\CDIMAGE\\MENU", "", 5, {"", "", wholeIcon});
    EXPECT_TRUE(gui::waitUntil([&] { return gui::readFile(tree.project) == saved; }, 10000))
        << gui::readFile(tree.project);

    // A cut data file: the open fails and the open document stays.
    e.openProject(cutData);
    EXPECT_EQ(e.answerBox(nullptr, IDOK), OPEN_FAILED);
    e.settle();
    EXPECT_EQ(e.groups(), (std::vector<std::string>{"Games", "Office", "Tools"}));
    EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), "Demo Disc");
    e.closeUnasked();
}

// The editor makes its own folder current as its window opens: a relative
// name on the command line still means the folder it was started in.
TEST(ProjectFile, ARelativeNameOnTheCommandLineIsTakenFromTheFolderTheEditorStartedIn) {
    ProjectTree tree;
    makeFolders({"M:\\REL", "M:\\REL\\EDITOR", "M:\\REL\\WORK"});
    const std::string exe = "M:\\REL\\EDITOR\\MENUEDIT.EXE";
    ASSERT_TRUE(gui::copyFile(editorExe(), exe));
    const std::string paths[] = {"M:\\REL\\EDITOR\\Rel", "M:\\REL\\WORK\\Rel"};
    const Bytes besideData = buildMenuFile(menuWithGroups(1));
    write(paths[0] + ".DAT", besideData);
    write(paths[1] + ".DAT", tree.dataBytes);
    for (const std::string& path : paths)
        write(path + ".TL2", projectText(path + ".DAT", "M:\\PRJ\\CDIMAGE", "M:\\PRJ\\CDIMAGE\\MENU", "", 1, {}));

    for (const char* name : {"Rel.TL2", "\"Rel.TL2\""}) {
        SCOPED_TRACE(name);
        Editor e(Editor::WorkingFolder{"M:\\REL\\WORK"}, name, exe);
        ASSERT_NE(e.window, nullptr);
        EXPECT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
        // The name kept is the whole one: Save writes there.
        SetDlgItemTextA(e.window, IDC_TITLE, "Saved here");
        SendDlgItemMessageA(e.window, IDC_TITLE, EM_SETMODIFY, TRUE, 0);
        PostMessageA(e.window, WM_COMMAND, CMD_SAVE, 0);
        EXPECT_TRUE(gui::waitUntil(
            [&] { return gui::readFile(paths[1] + ".DAT").substr(0, 10) == std::string("Saved here"); }, 10000));
        EXPECT_TRUE(gui::readFile(paths[0] + ".DAT") == text(besideData));
        e.settle();
        e.closeUnasked();
        write(paths[1] + ".DAT", tree.dataBytes);
    }
}

// Holds a file open without sharing, as another program might.
struct Lock {
    HANDLE file;
    explicit Lock(const std::string& path)
        : file(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~Lock() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};

TEST(ProjectFile, AFailedSaveLeavesThePreviousFilesAsTheyWere) {
    ProjectTree tree;
    Editor e(tree.commandLine());
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    const std::string projectBefore = gui::readFile(tree.project);
    const std::string dataBefore = gui::readFile(tree.data);

    SetDlgItemTextA(e.window, IDC_TITLE, "Changed");
    SendDlgItemMessageA(e.window, IDC_TITLE, EM_SETMODIFY, TRUE, 0);
    struct Fault {
        const char* name;
        std::string path;
        bool readOnly;
    } faults[] = {
        {"project read-only", tree.project, true},
        {"data read-only", tree.data, true},
        {"data held open", tree.data, false},
        {"project held open", tree.project, false},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        if (f.readOnly) SetFileAttributesA(f.path.c_str(), FILE_ATTRIBUTE_READONLY);
        {
            Lock lock(f.readOnly ? std::string("M:\\PRJ\\none") : f.path);
            ASSERT_TRUE(f.readOnly || lock.file != INVALID_HANDLE_VALUE);
            EXPECT_EQ(e.commandWithMessage(CMD_SAVE), SAVE_FAILED);
        }
        if (f.readOnly) SetFileAttributesA(f.path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(gui::readFile(tree.project), projectBefore);
        EXPECT_TRUE(gui::readFile(tree.data) == dataBefore);
        EXPECT_TRUE(gui::filesIn(tree.folder, "TL~*").empty());
    }

    // Closing with Yes to the question: a save that fails keeps the editor open.
    SetFileAttributesA(tree.project.c_str(), FILE_ATTRIBUTE_READONLY);
    PostMessageA(e.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(e.answerBox(nullptr, IDYES), "There are unsaved changes. Do you want to save these changes?");
    EXPECT_EQ(e.answerBox(nullptr, IDOK), SAVE_FAILED);
    e.settle();
    EXPECT_TRUE(e.program.running());
    SetFileAttributesA(tree.project.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Yes with a save that works: saved, then closed, with what was just typed into the info box.
    SetDlgItemTextA(e.window, IDC_INFO, "Typed last");
    SendDlgItemMessageA(e.window, IDC_INFO, EM_SETMODIFY, TRUE, 0);
    PostMessageA(e.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(e.answerBox(nullptr, IDYES), "There are unsaved changes. Do you want to save these changes?");
    EXPECT_EQ(e.program.waitForExit(), 1);
    Bytes changed = tree.dataBytes;
    std::memcpy(menuHeaderOf(changed.data())->title, "Changed", 8);
    std::memcpy(menuHeaderOf(changed.data())->startupText, "Typed last", 11);
    EXPECT_TRUE(gui::readFile(tree.data) == text(changed)) << "the title box's text, the old bytes behind it";
}

// M:\BLD\CD with the menu two levels down.
struct BuildTree : ProjectTree {
    const std::string root = "M:\\BLD\\CD";
    const std::string menu = root + "\\MENU\\START";
    const std::string buildProject = "M:\\BLD\\Build.TL2";
    const std::string buildData = "M:\\BLD\\Build.DAT";

    BuildTree() {
        makeFolders({"M:\\BLD", "M:\\BLD\\CD", "M:\\BLD\\CD\\MENU", "M:\\BLD\\CD\\MENU\\START"});
        write(buildData, dataBytes);
        write(buildProject, projectText(buildData, root, menu, mainIcon, 1, groupIcons));
        write(menu + "\\ICON02.ICO", "old");
        // What the items open, so that the disc check finds nothing to say.
        for (const std::string& folder : {menu + "\\GAMES", root + "\\MENU\\TOOLS"})
            CreateDirectoryA(folder.c_str(), nullptr);
        for (const std::string& target : targets) write(target, "target");
    }
    const std::string targets[3] = {menu + "\\GAMES\\CHESS.EXE", root + "\\MENU\\TOOLS\\SETUP.EXE",
                                    menu + "\\README.TXT"};
};

uint32_t peOffset(const std::string& image) {
    uint32_t at = 0;
    std::memcpy(&at, image.data() + 60, 4);
    return at;
}

TEST(BuildMenu, WritesPlayerDataIconsAndAutorunInTheirPlaces) {
    BuildTree tree;
    Editor e("\"" + tree.buildProject + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));

    std::string caption;
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD, &caption), BUILD_DONE);
    EXPECT_EQ(caption, "Warning, subliminal message");
    EXPECT_EQ(gui::readFile(tree.root + "\\AUTORUN.INF"),
              "[autorun]\r\nOPEN=MENU\\START\\MENU.EXE\r\nICON=MENU\\START\\ICON00.ICO");
    const std::string carried = gui::readFile(gui::fromUnixPath(DIST_DIR "/MENU.EXE"));
    ASSERT_GT(carried.size(), 1000u);
    EXPECT_EQ(carried.substr(peOffset(carried) + 72, 4), std::string("\x03\0\x63\0", 4)) << "carried as 3.99";
    EXPECT_TRUE(gui::readFile(tree.menu + "\\MENU.EXE") == carried);
    EXPECT_TRUE(gui::readFile(tree.menu + "\\MENU.DAT") == text(tree.dataBytes));
    EXPECT_EQ(gui::readFile(tree.menu + "\\ICON00.ICO"), gui::readFile(tree.mainIcon));
    EXPECT_EQ(gui::readFile(tree.menu + "\\ICON01.ICO"), gui::readFile(tree.groupIcons[0]));
    EXPECT_EQ(gui::readFile(tree.menu + "\\ICON02.ICO"), "old") << "a group without icon leaves the old file";
    EXPECT_EQ(gui::readFile(tree.menu + "\\ICON03.ICO"), gui::readFile(tree.groupIcons[2]));
    EXPECT_TRUE(gui::filesIn(tree.root).size() == 1) << "only AUTORUN.INF in the CD root";

    // Setup: no AUTORUN.INF, a 4.0 player. An icon file gone missing is named after the build.
    PostMessageA(e.window, WM_COMMAND, CMD_SETUP, 0);
    e.answerBox(nullptr, IDOK);  // the warning about changing paths
    HWND setup = e.program.waitForWindow("Setup");
    ASSERT_NE(setup, nullptr);
    SendDlgItemMessageA(setup, SETUP_AUTORUN, BM_SETCHECK, BST_UNCHECKED, 0);
    SendDlgItemMessageA(setup, SETUP_WIN4, BM_SETCHECK, BST_CHECKED, 0);
    e.closeWith(setup, IDOK);
    write(tree.root + "\\AUTORUN.INF", "keep");
    DeleteFileA(tree.groupIcons[2].c_str());
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), BUILD_DONE);
    const std::string warning = e.answerBox(nullptr, IDOK, &caption);
    EXPECT_EQ(caption, "Warning");
    EXPECT_NE(warning.find("ICON03.ICO from " + tree.groupIcons[2]), std::string::npos) << warning;
    EXPECT_EQ(warning.find("ICON01.ICO"), std::string::npos) << warning;
    EXPECT_EQ(gui::readFile(tree.root + "\\AUTORUN.INF"), "keep");
    std::string windows4 = carried;
    windows4.replace(peOffset(carried) + 72, 4, std::string("\x04\0\0\0", 4));
    EXPECT_TRUE(gui::readFile(tree.menu + "\\MENU.EXE") == windows4) << "only the version differs";

    // The menu directory gone: an error naming the player that could not be
    // written there, and nothing lands elsewhere.
    ASSERT_TRUE(MoveFileA(tree.menu.c_str(), (tree.root + "\\MENU\\GONE").c_str()));
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), std::string(BUILD_FAILED) + "\n\n" + tree.menu + "\\MENU.EXE");
    EXPECT_EQ(gui::filesIn(tree.root), std::vector<std::string>{"AUTORUN.INF"});
    EXPECT_TRUE(gui::filesIn(tree.root + "\\MENU").empty());
}

// What the finished disc will not open is said after the build, in the one
// warning that names the icon files the build could not copy.
TEST(BuildMenu, TheDiscCheckFindingsJoinTheIconWarningInOneBox) {
    BuildTree tree;
    DeleteFileA(tree.targets[2].c_str());
    Editor e("\"" + tree.buildProject + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    ASSERT_TRUE(DeleteFileA(tree.mainIcon.c_str())) << "gone after the project was opened";

    std::string caption;
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD, &caption), BUILD_DONE);
    const std::string warning = e.answerBox(nullptr, IDOK, &caption);
    EXPECT_EQ(caption, "Warning");
    const std::string expectedLines[] = {
        "ICON00.ICO from " + tree.mainIcon,
        "The disc check found what will not work on the finished disc:\r\n2 problems found.",
        "Group 3 \"Tools\", item 2 \"Readme\": not on the disc: " + tree.targets[2] + " (location \"README.TXT\")",
        "Main icon: icon file not found: " + tree.mainIcon,
    };
    size_t at = 0;
    for (const std::string& line : expectedLines) {
        const size_t found = warning.find(line, at);
        EXPECT_NE(found, std::string::npos) << "in this order: " << line << "\n" << warning;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(e.program.waitForDialog(e.window, 1500), nullptr) << "one box, not two";

    // The outputs are those of a build without findings.
    EXPECT_TRUE(gui::readFile(tree.menu + "\\MENU.DAT") == text(tree.dataBytes));
    EXPECT_TRUE(gui::readFile(tree.menu + "\\MENU.EXE") == gui::readFile(gui::fromUnixPath(DIST_DIR "/MENU.EXE")));
    EXPECT_EQ(gui::readFile(tree.root + "\\AUTORUN.INF"),
              "[autorun]\r\nOPEN=MENU\\START\\MENU.EXE\r\nICON=MENU\\START\\ICON00.ICO");
    EXPECT_TRUE(gui::filesIn(tree.menu, "ICON00.ICO").empty());
}

// Icons that Open leaves out of the menu, missing or no icons, are named after
// the build as the project names them.
TEST(BuildMenu, IconsLeftOutOnOpeningAreNamedAfterTheBuild) {
    BuildTree tree;
    DeleteFileA(tree.groupIcons[0].c_str());
    write(tree.groupIcons[2], "not an icon");
    Editor e("\"" + tree.buildProject + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));

    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), BUILD_DONE);
    const std::string warning = e.answerBox(nullptr, IDOK);
    for (const std::string& line :
         {std::string("2 problems found."), "Group 1 \"Games\", its icon: icon file not found: " + tree.groupIcons[0],
          "Group 3 \"Tools\", its icon: not an icon file: " + tree.groupIcons[2]})
        EXPECT_NE(warning.find(line), std::string::npos) << line << "\n" << warning;
}

TEST(BuildMenu, TheOpenFolderOptionShowsTheMenuDirectoryInTheShell) {
    BuildTree tree;
    write(tree.buildProject, projectText(tree.buildData, tree.root, tree.menu, "", 4, {}));
    Editor e("\"" + tree.buildProject + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), BUILD_DONE);
    EXPECT_TRUE(gui::filesIn(tree.root).empty()) << "no AUTORUN.INF without its option";
    HWND folder = nullptr;
    EXPECT_TRUE(gui::waitUntil([&] { return (folder = gui::windowContaining("START")) != nullptr; }, 20000))
        << "no folder window";
    if (folder) {
        PostMessageA(folder, WM_CLOSE, 0, 0);
        EXPECT_TRUE(gui::waitUntil([&] { return !IsWindow(folder); }, 10000));
    }
}

// No temporary file of a build stays in either folder, whatever its outcome.
void expectNoTemporaries(const BuildTree& tree) {
    EXPECT_TRUE(gui::filesIn(tree.root, "~MB*").empty()) << "in the CD root";
    EXPECT_TRUE(gui::filesIn(tree.menu, "~MB*").empty()) << "in the menu directory";
}

// A read-only output is the author's: the build stops and names it, and no
// output is replaced, so the player never meets data of another build. A
// read-only icon file is named among the icons that could not be copied.
TEST(BuildMenu, AReadOnlyOutputStopsTheBuildAndEveryOutputStaysAsItWas) {
    BuildTree tree;
    Editor e("\"" + tree.buildProject + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), BUILD_DONE);
    expectNoTemporaries(tree);

    const std::string autorun = tree.root + "\\AUTORUN.INF", player = tree.menu + "\\MENU.EXE",
                      data = tree.menu + "\\MENU.DAT", icon = tree.menu + "\\ICON01.ICO";
    const std::string outputs[] = {autorun, tree.menu + "\\ICON00.ICO", icon, tree.menu + "\\ICON03.ICO", player, data};
    for (const std::string& readOnly : {autorun, player, data}) {
        SCOPED_TRACE(readOnly);
        for (const std::string& output : outputs) write(output, "before " + output);
        SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
        EXPECT_EQ(e.commandWithMessage(CMD_BUILD), std::string(BUILD_FAILED) + "\n\n" + readOnly);
        SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
        for (const std::string& output : outputs)
            EXPECT_TRUE(gui::readFile(output) == "before " + output) << output << " was replaced";
        expectNoTemporaries(tree);
    }

    write(icon, "kept");
    SetFileAttributesA(icon.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), BUILD_DONE);
    const std::string warning = e.answerBox(nullptr, IDOK);
    EXPECT_NE(warning.find("ICON01.ICO from " + tree.groupIcons[0]), std::string::npos) << warning;
    EXPECT_EQ(warning.find("ICON03.ICO"), std::string::npos) << warning;
    SetFileAttributesA(icon.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(gui::readFile(icon) == "kept");
    EXPECT_TRUE(gui::readFile(tree.menu + "\\ICON03.ICO") == gui::readFile(tree.groupIcons[2]));
    EXPECT_TRUE(gui::readFile(data) == text(tree.dataBytes));
    EXPECT_EQ(gui::readFile(autorun), "[autorun]\r\nOPEN=MENU\\START\\MENU.EXE\r\nICON=MENU\\START\\ICON00.ICO");
    expectNoTemporaries(tree);

    // A folder where an output belongs is no file to replace either.
    DeleteFileA(data.c_str());
    ASSERT_TRUE(CreateDirectoryA(data.c_str(), nullptr));
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), std::string(BUILD_FAILED) + "\n\n" + data);
    RemoveDirectoryA(data.c_str());
    expectNoTemporaries(tree);
}

// The menu built last, started from the menu directory to try it, holds its
// MENU.EXE: Build names it, says to close the menu, and replaces nothing,
// AUTORUN.INF and the icons neither; so does a MENU.DAT another program
// holds. Once they are let go it builds.
TEST(BuildMenu, TheMenuRunningFromTheMenuDirectoryStopsTheBuildBeforeAnythingIsReplaced) {
    BuildTree tree;
    Editor e("\"" + tree.buildProject + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), BUILD_DONE);
    const std::string player = tree.menu + "\\MENU.EXE";
    const std::string outputs[] = {tree.root + "\\AUTORUN.INF", tree.menu + "\\ICON00.ICO", tree.menu + "\\ICON01.ICO",
                                   tree.menu + "\\ICON03.ICO", player, tree.menu + "\\MENU.DAT"};
    // Every output differs from what the next build writes: MENU.DAT by the
    // title typed below, so that the menu still starts; the others here.
    for (const std::string& output : outputs)
        if (output != player && output != tree.menu + "\\MENU.DAT") write(output, "before " + output);
    std::map<std::string, std::string> before;
    for (const std::string& output : outputs) before[output] = gui::readFile(output);

    gui::Program menu;
    ASSERT_TRUE(menu.start(player, tree.menu));
    ASSERT_NE(menu.waitForWindow("QUILLFERN CD Menu"), nullptr);
    SetDlgItemTextA(e.window, IDC_TITLE, "Changed while it runs");
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD),
              std::string(BUILD_FAILED) + "\n\n" + player + "\n\n" +
                  "The menu is running from the menu directory. Close the menu, then build again; nothing was "
                  "replaced.");
    for (const std::string& output : outputs) EXPECT_TRUE(gui::readFile(output) == before[output]) << output;
    expectNoTemporaries(tree);

    menu.kill();
    menu.waitForExit();

    // MENU.DAT held open by another program past the waits: the same, with
    // the reason that fits.
    const std::string data = tree.menu + "\\MENU.DAT";
    HANDLE held = CreateFileA(data.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD),
              std::string(BUILD_FAILED) + "\n\n" + data + "\n\n" +
                  "Another program is using this file. Close that program, then build again; nothing was replaced.");
    CloseHandle(held);
    for (const std::string& output : outputs) EXPECT_TRUE(gui::readFile(output) == before[output]) << output;
    expectNoTemporaries(tree);

    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), BUILD_DONE);
    for (const std::string& output : outputs)
        if (output != player) EXPECT_FALSE(gui::readFile(output) == before[output]) << output;
    EXPECT_EQ(std::string(menuHeaderOf(reinterpret_cast<const uint8_t*>(gui::readFile(tree.menu + "\\MENU.DAT").data()))
                              ->title),
              "Changed while it runs");
    expectNoTemporaries(tree);
}

TEST(BuildMenu, MenuDataEqualsTheProjectsDataFileForTheSameTitle) {
    BuildTree tree;
    Editor e("\"" + tree.buildProject + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(e.showsGroups({"Games", "Office", "Tools"}));
    SetDlgItemTextA(e.window, IDC_TITLE, "Built and saved");
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), BUILD_DONE);
    PostMessageA(e.window, WM_COMMAND, CMD_SAVE, 0);
    const std::string built = gui::readFile(tree.menu + "\\MENU.DAT");
    EXPECT_TRUE(gui::waitUntil([&] { return gui::readFile(tree.buildData) == built; }, 10000));
    EXPECT_EQ(std::string(menuHeaderOf(reinterpret_cast<const uint8_t*>(built.data()))->title), "Built and saved");
    e.settle();
}

// Everything a new author does, start to end: the built player starts the sample.
TEST(RoadOfOneMenu, FromAnEmptyEditorToTheSampleTheBuiltPlayerStarts) {
    constexpr int ADD_GROUP = 24326, ADD_ITEM = 24327, SETUP_CDROOT = 1000, SETUP_MENUDIR = 1002, FIELD_NAME = 101,
                  FIELD_LOCATION = 103, BROWSE = 1000;
    makeFolders({"M:\\ROAD", "M:\\ROAD\\CD", "M:\\ROAD\\CD\\MENU", "M:\\ROAD\\CD\\SAMPLES"});
    const std::string sample = "M:\\ROAD\\CD\\SAMPLES\\SAMPLE3.EXE";
    ASSERT_TRUE(gui::copyFile(gui::fromUnixPath(DIST_DIR "/SAMPLE3.EXE"), sample));

    Editor e;
    ASSERT_NE(e.window, nullptr);
    HWND setup = e.open(CMD_SETUP, "Setup");
    ASSERT_NE(setup, nullptr);
    SetDlgItemTextA(setup, SETUP_CDROOT, "M:\\ROAD\\CD");
    SetDlgItemTextA(setup, SETUP_MENUDIR, "M:\\ROAD\\CD\\MENU");
    e.closeWith(setup, IDOK);

    HWND group = e.open(ADD_GROUP, "Edit Group");
    ASSERT_NE(group, nullptr);
    SetDlgItemTextA(group, FIELD_NAME, "Samples");
    e.closeWith(group, IDOK);
    HWND item = e.open(ADD_ITEM, "Edit Item");
    ASSERT_NE(item, nullptr);
    gui::clickButton(item, BROWSE);
    e.chooseInFileDialog("Select item to add to your menu", sample);
    ASSERT_TRUE(gui::waitUntil([&] { return gui::controlText(item, FIELD_LOCATION) == "..\\SAMPLES\\SAMPLE3.EXE"; },
                               5000)) << gui::controlText(item, FIELD_LOCATION);
    SetDlgItemTextA(item, FIELD_NAME, "Sample three");
    e.closeWith(item, IDOK);

    PostMessageA(e.window, WM_COMMAND, CMD_SAVE, 0);
    e.chooseInFileDialog("Save Tessaloom File as...", "M:\\ROAD\\Road");
    ASSERT_TRUE(gui::waitUntil([&] { return !gui::readFile("M:\\ROAD\\Road.DAT").empty(); }, 10000));
    EXPECT_EQ(e.commandWithMessage(CMD_BUILD), BUILD_DONE);
    EXPECT_EQ(gui::readFile("M:\\ROAD\\CD\\AUTORUN.INF"), "[autorun]\r\nOPEN=MENU\\MENU.EXE");
    e.settle();
    e.closeUnasked();

    gui::Program player;
    ASSERT_TRUE(player.start("M:\\ROAD\\CD\\MENU\\MENU.EXE", "M:\\ROAD\\CD\\MENU"));
    HWND menu = player.waitForWindow("QUILLFERN CD Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(gui::listEntries(menu, IDC_GROUPS), std::vector<std::string>{"Samples"});
    gui::selectListEntry(menu, IDC_GROUPS, 0);
    EXPECT_EQ(gui::listEntries(menu, IDC_ITEMS), std::vector<std::string>{"Sample three"});
    gui::doubleClickListEntry(menu, IDC_ITEMS, 0);
    HWND started = nullptr;
    ASSERT_TRUE((started = gui::waitForMessageBox("test3", 15000)) != nullptr)
        << "the sample did not start";
    std::string shown = gui::messageBoxText(started);
    EXPECT_EQ(CharUpperA(shown.data()), sample);
    gui::answer(started, IDOK);
    PostMessageA(menu, WM_CLOSE, 0, 0);
    EXPECT_EQ(player.waitForExit(), 1);
}

}  // namespace
