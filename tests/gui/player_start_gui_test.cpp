// The player started for real under Wine: what it shows, and how it ends.
#include <gtest/gtest.h>

#include "gui_driver.h"
#include "menu_builder.h"

namespace {

constexpr const char* CAPTION = "QUILLFERN CD Menu";
// Control IDs in the player's window: title text, startup text, item list and group list, as the
// checks below read them.
constexpr int IDC_TITLE = 1000, IDC_INFO = 1001, IDC_ITEMS = 1002, IDC_GROUPS = 1003;
// Every damaged-file case expects this one message; only the missing file and the network folder
// get their own text.
constexpr const char* BROKEN =
    "General error: Broken DATA file, corrupted EXE, couldn't get modfilename, path to menu.exe too long, "
    ".DAT file too big...";

// The built player under DIST_DIR, which each test copies into its own folder so the data file
// beside it is the test's.
std::string playerExe() { return gui::fromUnixPath(DIST_DIR "/MENU.EXE"); }

// A folder holding the player under `programName` and, unless empty, its data file.
std::string disc(const std::string& folder, const std::string& programName,
                 const std::vector<uint8_t>& data, const std::string& dataName) {
    // A failed copy is recorded but not fatal here; the test then fails where the player is
    // started.
    EXPECT_TRUE(gui::copyFile(playerExe(), folder + "\\" + programName));
    // An empty dataName leaves the folder without a data file, which is how the missing-file case
    // is made.
    if (!dataName.empty()) EXPECT_TRUE(gui::writeFile(folder + "\\" + dataName, data.data(), data.size()));
    return folder + "\\" + programName;
}

TEST(PlayerStart, ShowsTitleStartupTextAndGroups) {
    TestMenu menu = menuWithGroups(3, 2);
    // The single byte 0xDF must come back unchanged at the title check, so the text has to pass
    // through as ANSI bytes.
    menu.title = "Demo Disc \xDF";  // ANSI, as the code page has it
    menu.startupText = "Line one\r\nLine two";
    const std::string folder = gui::tempFolder("show");
    const std::string exe = disc(folder, "MENU.EXE", buildMenuFile(menu), "MENU.DAT");

    gui::Program player;
    ASSERT_TRUE(player.start(exe, folder));
    HWND window = player.waitForWindow(CAPTION);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gui::controlText(window, IDC_TITLE), "Demo Disc \xDF");
    EXPECT_EQ(gui::controlText(window, IDC_INFO), "Line one\r\nLine two");
    EXPECT_EQ(gui::listEntries(window, IDC_GROUPS), (std::vector<std::string>{"Group 1", "Group 2", "Group 3"}));
    // No group starts selected, which is why the item list stays empty until one is chosen.
    EXPECT_EQ(gui::listSelection(window, IDC_GROUPS), LB_ERR);
    EXPECT_TRUE(gui::listEntries(window, IDC_ITEMS).empty());
    PostMessageA(window, WM_CLOSE, 0, 0);
    // Closing by WM_CLOSE still ends with exit code 1, the same code the failure cases expect.
    EXPECT_EQ(player.waitForExit(), 1);
}

TEST(PlayerStart, AnEmptyMenuShowsTitleAndStartupText) {
    const std::string folder = gui::tempFolder("empty");
    const std::string exe = disc(folder, "MENU.EXE", buildMenuFile(TestMenu{}), "MENU.DAT");
    gui::Program player;
    ASSERT_TRUE(player.start(exe, folder));
    HWND window = player.waitForWindow(CAPTION);
    ASSERT_NE(window, nullptr);
    // The expected texts are those a default TestMenu carries, since this menu sets neither.
    EXPECT_EQ(gui::controlText(window, IDC_TITLE), "Test Disc");
    EXPECT_EQ(gui::controlText(window, IDC_INFO), "Welcome to the test disc.");
    EXPECT_TRUE(gui::listEntries(window, IDC_GROUPS).empty());
    // Closing through the system-command path must end the same way as WM_CLOSE.
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(player.waitForExit(), 1);
}

TEST(PlayerStart, TheDataFileIsNamedAfterTheProgram) {
    const std::string folder = gui::tempFolder("start");
    TestMenu menu;
    menu.title = "Read from START.DAT";
    const std::string exe = disc(folder, "START.EXE", buildMenuFile(menu), "START.DAT");
    // A MENU.DAT beside it must not be the one read.
    TestMenu other;
    other.title = "Wrong file";
    const auto otherBytes = buildMenuFile(other);
    // Its distinct title lets the check below show which file the START.EXE copy read.
    gui::writeFile(folder + "\\MENU.DAT", otherBytes.data(), otherBytes.size());

    gui::Program player;
    ASSERT_TRUE(player.start(exe, folder));
    HWND window = player.waitForWindow(CAPTION);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gui::controlText(window, IDC_TITLE), "Read from START.DAT");
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(player.waitForExit(), 1);
}

// Each failure: one message box with its text, no window, exit code 1.
TEST(PlayerStart, EveryLoadingFailureHasItsMessage) {
    // Three damaged copies of one valid two-group file, each changed in one place, so that each
    // case trips a single loading check.
    auto bytes = buildMenuFile(menuWithGroups(2, 1));
    auto badMarker = bytes;
    badMarker[markerOffset(2)] = 'X';
    auto tooMany = bytes;
    tooMany[304] = 100;
    auto noTerminator = bytes;
    // The first 48 bytes become 'T', leaving no zero byte among them.
    std::memset(noTerminator.data(), 'T', 48);

    // The network case runs the player from this UNC share rather than from a temp folder.
    const std::string share = "\\\\cdserver\\share";
    struct Case {
        const char* name;
        std::string folder;
        std::vector<uint8_t> data;
        std::string dataName;
        const char* message;
    } cases[] = {
        {"missing", gui::tempFolder("missing"), {}, "", "Cannot open data file."},
        {"marker", gui::tempFolder("marker"), badMarker, "MENU.DAT", BROKEN},
        {"groups", gui::tempFolder("groups"), tooMany, "MENU.DAT", BROKEN},
        {"terminator", gui::tempFolder("terminator"), noTerminator, "MENU.DAT", BROKEN},
        {"network", share, bytes, "MENU.DAT", "Cannot run directly from network. Create a valid path."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string exe = disc(c.folder, "MENU.EXE", c.data, c.dataName);
        gui::Program player;
        ASSERT_TRUE(player.start(exe, c.folder));
        // No caption is given to the wait; the box's title is checked right after.
        HWND box = player.waitForDialog(nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(gui::windowText(box), "Error");
        EXPECT_EQ(gui::messageBoxText(box), c.message);
        // Checked with a zero wait once the box is up: the error comes before any main window.
        EXPECT_EQ(player.waitForWindow(CAPTION, 0), nullptr) << "no window is shown";
        gui::answer(box, IDOK);
        // Exit code 1 after the box is answered, as after a normal close.
        EXPECT_EQ(player.waitForExit(), 1);
    }
}

}  // namespace
