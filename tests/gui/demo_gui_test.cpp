// A newcomer's first minutes: the demo project opens in the editor, Build
// lays the menu onto the demo disc, and its player starts a sample.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_session.h"
#include "gui_driver.h"

namespace {

// Control and command ids shared by the editor window and the player's menu window; IDC_GROUPS and
// IDC_ITEMS are read in both.
constexpr int IDC_TITLE = 1000, IDC_ITEMS = 1002, IDC_GROUPS = 1003, CMD_BUILD = 24336;

TEST(Demo, TheDemoProjectOpensBuildsAndItsPlayerStartsASample) {
    const std::string demo = "M:\\DEMO";
    // Emptying and remaking the folder makes the maker write into a clean tree, so files left by
    // an earlier run cannot make the checks below pass.
    gui::removeTree(demo);
    CreateDirectoryA(demo.c_str(), nullptr);
    {
        // The maker lives in its own block, so its Program is gone before the editor opens the
        // project the maker wrote.
        gui::Program maker;
        ASSERT_TRUE(maker.start(gui::fromUnixPath(DEMO_MAKER), "", gui::fromUnixPath(DIST_DIR) + " " + demo));
        ASSERT_EQ(maker.waitForExit(), 0);
    }

    EditorSession e("demo", demo + "\\Demo.TL2");
    ASSERT_NE(e.window, nullptr);
    // The window can exist before its lists are filled, so the test polls for up to 10000 ms until
    // both groups are listed in order.
    ASSERT_TRUE(gui::waitUntil([&] {
        return gui::listEntries(e.window, IDC_GROUPS) == std::vector<std::string>{"Programs", "Documents"};
    }, 10000));
    EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), "Demo Disc");
    // Posted rather than sent: a SendMessage would block this thread until the editor's message
    // box closed, and answerBox could never answer it.
    PostMessageA(e.window, WM_COMMAND, CMD_BUILD, 0);
    EXPECT_EQ(e.answerBox(nullptr, IDOK), "You've just successfully created the best menu ever. Man, you're GOOD!");
    EXPECT_EQ(gui::readFile(demo + "\\CD\\AUTORUN.INF"),
              "[autorun]\r\nOPEN=MENU\\START\\MENU.EXE\r\nICON=MENU\\START\\ICON00.ICO");
    for (const char* icon : {"ICON00.ICO", "ICON01.ICO", "ICON02.ICO"})
        EXPECT_FALSE(gui::readFile(demo + "\\CD\\MENU\\START\\" + icon).empty()) << icon;

    gui::Program player;
    // The player runs with its own START folder as the working directory.
    ASSERT_TRUE(player.start(demo + "\\CD\\MENU\\START\\MENU.EXE", demo + "\\CD\\MENU\\START"));
    HWND menu = player.waitForWindow("QUILLFERN CD Menu");
    ASSERT_NE(menu, nullptr);
    gui::selectListEntry(menu, IDC_GROUPS, 0);
    EXPECT_EQ(gui::listEntries(menu, IDC_ITEMS),
              (std::vector<std::string>{"Sample one", "Sample two", "Sample three", "Sample four"}));
    // Index 2 is "Sample three", so the box titled "test3" must show SAMPLE3's path.
    gui::doubleClickListEntry(menu, IDC_ITEMS, 2);
    HWND started = nullptr;
    ASSERT_TRUE((started = gui::waitForMessageBox("test3", 15000)) != nullptr);
    std::string shown = gui::messageBoxText(started);
    // CharUpperA upper-cases the string's buffer in place, which makes the path comparison
    // case-blind.
    EXPECT_EQ(CharUpperA(shown.data()), demo + "\\CD\\PROGRAMS\\SAMPLE3\\SAMPLE3.EXE");
    gui::answer(started, IDOK);

    gui::selectListEntry(menu, IDC_GROUPS, 1);
    EXPECT_EQ(gui::listEntries(menu, IDC_ITEMS).size(), 5u);
    PostMessageA(menu, WM_CLOSE, 0, 0);
    // Closing the player by WM_CLOSE is expected to give exit code 1.
    EXPECT_EQ(player.waitForExit(), 1);
}

}  // namespace
