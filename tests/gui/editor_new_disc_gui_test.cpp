// New Disc from Folder in the editor: a folder typed into its dialog becomes
// an unsaved menu of groups and items, which Test Menu (F5) runs and Build
// (Ctrl+B) builds; its items named by what their files say, its groups and
// the menu given the icons of their programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_session.h"
#include "file_fixtures.h"
#include "gui_driver.h"

namespace {

constexpr int IDC_TITLE = 1000, IDC_ITEMS = 1002, IDC_GROUPS = 1003, CMD_NEW = 24321, CMD_NEW_DISC = 24351;
constexpr int NEW_DISC_FOLDER = 1000, CMD_STARTUP_STATE = 24330;
constexpr const char* NEW_DISC_CAPTION = "New Disc from Folder";
constexpr const char* PLAYER_CAPTION = "QUILLFERN CD Menu";

// M:\NEWDISC\My Disc: files at its root and in nested folders, one of them a
// sample program, and a build's temporary file that stays out.
struct DiscFolder {
    const std::string top = "M:\\NEWDISC";
    const std::string root = top + "\\My Disc";

    DiscFolder() {
        gui::removeTree(top);
        for (const std::string& f : {top, root, root + "\\Docs", root + "\\Docs\\User Manual", root + "\\Pics",
                                     root + "\\Empty"})
            CreateDirectoryA(f.c_str(), nullptr);
        EXPECT_TRUE(gui::copyFile(gui::fromUnixPath(DIST_DIR "/SAMPLE3.EXE"), root + "\\Sample Three.exe"));
        for (const std::string& f : {root + "\\read me.txt", root + "\\Docs\\User Manual\\guide.txt",
                                     root + "\\Pics\\a b.bmp", root + "\\Docs\\~MB0001.TMP"})
            gui::writeFile(f, "x", 1);
    }
    ~DiscFolder() { gui::removeTree(top); }
};

HWND findPlayer() {
    HWND player = nullptr;
    gui::waitUntil([&] { return (player = gui::windowContaining(PLAYER_CAPTION)) != nullptr; }, 20000);
    return player;
}

TEST(NewDisc, AFolderBecomesAMenuThatTestMenuRunsAndBuildBuilds) {
    DiscFolder folder;
    EditorSession e("newdisc");
    ASSERT_NE(e.window, nullptr);

    // A folder that does not exist keeps the dialog open.
    HWND dialog = e.open(CMD_NEW_DISC, NEW_DISC_CAPTION);
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextA(dialog, NEW_DISC_FOLDER, (folder.top + "\\nope").c_str());
    gui::clickButton(dialog, IDOK);
    EXPECT_EQ(e.answerBox(dialog, IDOK), "Enter the full path of an existing folder, or use the browse button.");
    ASSERT_TRUE(IsWindow(dialog));

    SetDlgItemTextA(dialog, NEW_DISC_FOLDER, folder.root.c_str());
    e.closeWith(dialog, IDOK);
    const std::vector<std::string> groups = {"My Disc", "Docs\\User Manual", "Pics"};
    ASSERT_TRUE(gui::waitUntil([&] { return gui::listEntries(e.window, IDC_GROUPS) == groups; }, 10000))
        << gui::listEntries(e.window, IDC_GROUPS).size() << " groups";
    EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), "My Disc");
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    // The sample is named by its version information.
    const std::vector<std::string> items = gui::listEntries(e.window, IDC_ITEMS);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], "read me");
    EXPECT_EQ(items[1].rfind("Sample program", 0), 0u) << items[1];
    const DWORD menu = GetFileAttributesA((folder.root + "\\MENU").c_str());
    EXPECT_TRUE(menu != INVALID_FILE_ATTRIBUTES && (menu & FILE_ATTRIBUTE_DIRECTORY)) << "the menu directory made";

    // F5: the player runs and shows the groups.
    SetForegroundWindow(e.window);
    gui::clickControl(GetDlgItem(e.window, IDC_GROUPS));
    gui::pressChord({VK_F5});
    HWND player = findPlayer();
    ASSERT_NE(player, nullptr) << "F5 started no player";
    EXPECT_TRUE(gui::waitUntil([&] { return gui::listEntries(player, IDC_GROUPS) == groups; }, 10000));
    PostMessageA(player, WM_CLOSE, 0, 0);
    ASSERT_TRUE(gui::waitUntil([&] { return !IsWindow(player); }, 10000));

    // Ctrl+B: built into the menu directory, and said.
    DeleteFileA((folder.root + "\\MENU\\MENU.DAT").c_str());
    SetForegroundWindow(e.window);
    gui::clickControl(GetDlgItem(e.window, IDC_GROUPS));
    gui::pressChord({VK_CONTROL, 'B'});
    EXPECT_EQ(e.answerBox(nullptr, IDOK), "You've just successfully created the best menu ever. Man, you're GOOD!");
    EXPECT_FALSE(gui::readFile(folder.root + "\\MENU\\MENU.DAT").empty());
    EXPECT_FALSE(gui::readFile(folder.root + "\\AUTORUN.INF").empty());

    // Unsaved: New asks first.
    PostMessageA(e.window, WM_COMMAND, CMD_NEW, 0);
    EXPECT_EQ(e.answerBox(nullptr, IDCANCEL), "There are unsaved changes. Do you want to save these changes?");
    EXPECT_EQ(gui::listEntries(e.window, IDC_GROUPS), groups) << "Cancel keeps the disc";
}

// A page named by its <title>, a program by its version information; each
// group's icon from its first program that has one, the menu's from the
// root's, written into the menu directory since there is no project yet.
TEST(NewDisc, ItemsAreTitledAndGroupsTakeTheirProgramsIcons) {
    const std::string top = "M:\\NEWDISC2", root = top + "\\Titled";
    gui::removeTree(top);
    for (const std::string& f : {top, root, root + "\\Tools"}) CreateDirectoryA(f.c_str(), nullptr);
    const std::vector<uint8_t> red = gui::solidIcon(9), blue = gui::solidIcon(12);
    ASSERT_TRUE(programWithIcon(root + "\\SETUP.EXE", red));
    ASSERT_TRUE(writeText(root + "\\welcome.htm", "<html><head><title>Welcome to the disc</title></head></html>"));
    ASSERT_TRUE(gui::copyFile(dist("SAMPLE2.EXE"), root + "\\Tools\\APLAIN.EXE"));  // no icon: passed over
    ASSERT_TRUE(programWithIcon(root + "\\Tools\\TOOL.EXE", blue));

    EditorSession e("newdisc");
    ASSERT_NE(e.window, nullptr);
    HWND dialog = e.open(CMD_NEW_DISC, NEW_DISC_CAPTION);
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextA(dialog, NEW_DISC_FOLDER, root.c_str());
    e.closeWith(dialog, IDOK);
    const std::vector<std::string> groups = {"Titled", "Tools"};
    ASSERT_TRUE(gui::waitUntil([&] { return gui::listEntries(e.window, IDC_GROUPS) == groups; }, 10000));
    gui::selectListEntry(e.window, IDC_GROUPS, 0);
    const std::vector<std::string> items = gui::listEntries(e.window, IDC_ITEMS);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].rfind("Sample program", 0), 0u) << items[0];
    EXPECT_EQ(items[1], "Welcome to the disc");

    // The root's program gave the root group and the menu one .ICO; the Tools group its own.
    const std::string setupIco = gui::readFile(root + "\\MENU\\SETUP.ICO");
    EXPECT_EQ(setupIco, std::string(red.begin(), red.end()));
    const std::string toolIco = gui::readFile(root + "\\MENU\\TOOL.ICO");
    EXPECT_EQ(toolIco, std::string(blue.begin(), blue.end()));
    EXPECT_EQ(GetFileAttributesA((root + "\\MENU\\APLAIN.ICO").c_str()), INVALID_FILE_ATTRIBUTES);
    // The main icon, shown in the startup state's view.
    SendMessageA(e.window, WM_COMMAND, CMD_STARTUP_STATE, 0);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == RGB(255, 0, 0); }, 5000));
    gui::removeTree(top);
}

}  // namespace
