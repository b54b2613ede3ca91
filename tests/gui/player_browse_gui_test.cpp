// Browsing and launching in the running player, and its about box.
#include <gtest/gtest.h>

#include "about_logo.h"
#include "gui_driver.h"
#include "menu_builder.h"

namespace {

constexpr const char* CAPTION = "QUILLFERN CD Menu";
constexpr int IDC_INFO = 1001, IDC_ITEMS = 1002, IDC_GROUPS = 1003;
constexpr WPARAM ID_ABOUT_SYSMENU = 2989;
constexpr int RED = 9;

std::string playerExe() { return gui::fromUnixPath(DIST_DIR "/MENU.EXE"); }
std::string whereamiExe() { return gui::fromUnixPath(WHEREAMI_EXE); }

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(gui::writeFile(path, bytes.data(), bytes.size())) << path;
}

// A running player on `folder`, which holds MENU.DAT for `menu`.
struct RunningPlayer {
    gui::Program program;
    HWND window = nullptr;

    RunningPlayer(const std::string& folder, const TestMenu& menu) {
        EXPECT_TRUE(gui::copyFile(playerExe(), folder + "\\MENU.EXE"));
        writeBytes(folder + "\\MENU.DAT", buildMenuFile(menu));
        EXPECT_TRUE(program.start(folder + "\\MENU.EXE", folder));
        window = program.waitForWindow(CAPTION);
    }
    ~RunningPlayer() {
        if (window) PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.waitForExit(), 1);
    }
};

std::vector<std::string> itemNames(uint32_t group, uint32_t count) {
    std::vector<std::string> names;
    for (uint32_t i = 1; i <= count; ++i) names.push_back("Item " + std::to_string(group) + "." + std::to_string(i));
    return names;
}

TEST(PlayerBrowse, GroupsShowTheirInfoTextAndExactlyTheirItems) {
    TestMenu menu = menuWithGroups(4, 0);
    const uint32_t counts[] = {200, 200, 3, 0};  // the third group starts at record 400
    for (uint32_t g = 0; g < 4; ++g) menu.groups[g] = menuWithGroups(g + 1, counts[g]).groups[g];
    menu.groups[2].items[1].infoText = "Second item\r\nof group three";
    RunningPlayer player(gui::tempFolder("browse"), menu);
    ASSERT_NE(player.window, nullptr);
    HWND w = player.window;

    gui::selectListEntry(w, IDC_GROUPS, 2);
    EXPECT_EQ(gui::controlText(w, IDC_INFO), "Info of group 3");
    EXPECT_EQ(gui::listEntries(w, IDC_ITEMS), itemNames(3, 3));
    EXPECT_EQ(gui::listSelection(w, IDC_ITEMS), LB_ERR);
    gui::selectListEntry(w, IDC_ITEMS, 1);
    EXPECT_EQ(gui::controlText(w, IDC_INFO), "Second item\r\nof group three");

    gui::selectListEntry(w, IDC_GROUPS, 1);
    EXPECT_EQ(gui::listEntries(w, IDC_ITEMS), itemNames(2, 200));
    gui::selectListEntry(w, IDC_ITEMS, 199);
    EXPECT_EQ(gui::controlText(w, IDC_INFO), "Info of item 200");

    gui::selectListEntry(w, IDC_GROUPS, 3);
    EXPECT_EQ(gui::controlText(w, IDC_INFO), "Info of group 4");
    EXPECT_TRUE(gui::listEntries(w, IDC_ITEMS).empty());
}

TEST(PlayerBrowse, TheIconSpotShowsTheGroupsIconFileOrNothing) {
    const std::string folder = gui::tempFolder("icons");
    writeBytes(folder + "\\ICON01.ICO", gui::solidIcon(RED));
    RunningPlayer player(folder, menuWithGroups(2, 1));
    ASSERT_NE(player.window, nullptr);
    HWND w = player.window;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);

    gui::selectListEntry(w, IDC_GROUPS, 0);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(w, 316, 26) == RGB(255, 0, 0); }, 5000))
        << "ICON01.ICO for the first group";
    gui::selectListEntry(w, IDC_GROUPS, 1);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(w, 316, 26) == face; }, 5000))
        << "a blank spot for a group without its icon file";
}

// Double clicks open items where the location says, with the item's own folder as working directory.
TEST(PlayerLaunch, LocationFormsOpenTheRightFileInTheRightFolder) {
    const std::string drive = "M:";
    const std::string out = gui::tempFolder("launch") + "\\whereami.txt";
    SetEnvironmentVariableA("WHEREAMI_OUT", out.c_str());
    for (const char* dir : {"\\MENU", "\\MENU\\SUB", "\\TOOLS"}) CreateDirectoryA((drive + dir).c_str(), nullptr);
    for (const char* exe : {"\\MENU\\SUB\\APP.EXE", "\\TOOLS\\APP.EXE", "\\APP.EXE", "\\MENU\\LOCAL.EXE"})
        ASSERT_TRUE(gui::copyFile(whereamiExe(), drive + exe));

    struct Case {
        const char* playerFolder;
        const char* location;
        const char* program;
        const char* directory;
    } cases[] = {
        {"M:\\MENU", "SUB\\APP.EXE", "M:\\MENU\\SUB\\APP.EXE", "M:\\MENU\\SUB"},
        {"M:\\MENU", "LOCAL.EXE", "M:\\MENU\\LOCAL.EXE", "M:\\MENU"},
        {"M:\\MENU", "..\\TOOLS\\APP.EXE", "M:\\TOOLS\\APP.EXE", "M:\\TOOLS"},
        {"M:\\MENU", "\\TOOLS\\APP.EXE", "M:\\TOOLS\\APP.EXE", "M:\\TOOLS"},
        {"M:\\MENU", "\\APP.EXE", "M:\\APP.EXE", "M:\\"},
        {"M:", "APP.EXE", "M:\\APP.EXE", "M:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        SCOPED_TRACE(c.playerFolder);
        DeleteFileA(out.c_str());
        TestMenu menu = menuWithGroups(2, 0);
        menu.groups[1].items = {{"Other", "", "OTHER.EXE"}, {"Target", "", c.location}};
        const std::string folder = std::string(c.playerFolder) + (std::string(c.playerFolder) == "M:" ? "\\" : "");
        RunningPlayer player(folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder, menu);
        ASSERT_NE(player.window, nullptr);
        gui::selectListEntry(player.window, IDC_GROUPS, 1);
        gui::doubleClickListEntry(player.window, IDC_ITEMS, 1);
        ASSERT_TRUE(gui::waitUntil([&] { return !gui::readFile(out).empty(); }, 15000)) << "nothing started";
        const std::string expected = std::string(c.program) + "\n" + c.directory;
        EXPECT_EQ(CharUpperA(gui::readFile(out).data()), expected);
    }
}

// An item whose folder is missing opens nothing: not a file of its name beside
// the player, nor one the shell would find elsewhere. An item in a folder that
// is there still opens.
TEST(PlayerLaunch, ATargetWhoseFolderIsMissingOpensNothing) {
    const std::string folder = gui::tempFolder("missing");
    const std::string out = folder + "\\whereami.txt";
    SetEnvironmentVariableA("WHEREAMI_OUT", out.c_str());
    CreateDirectoryA((folder + "\\SUB").c_str(), nullptr);
    ASSERT_TRUE(gui::copyFile(whereamiExe(), folder + "\\APP.EXE"));
    ASSERT_TRUE(gui::copyFile(whereamiExe(), folder + "\\SUB\\APP.EXE"));
    TestMenu menu = menuWithGroups(1, 0);
    menu.groups[0].items = {{"Beside", "", "MISSING\\APP.EXE"},
                            {"Beside from the root", "", "\\MISSING\\APP.EXE"},
                            {"System", "", "MISSING\\NOTEPAD.EXE"},
                            {"There", "", "SUB\\APP.EXE"}};
    RunningPlayer player(folder, menu);
    ASSERT_NE(player.window, nullptr);
    gui::selectListEntry(player.window, IDC_GROUPS, 0);

    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(menu.groups[0].items[item].location);
        DeleteFileA(out.c_str());
        gui::doubleClickListEntry(player.window, IDC_ITEMS, item);
        HWND opened = nullptr;
        EXPECT_FALSE(gui::waitUntil(
            [&] { return !gui::readFile(out).empty() || (opened = gui::windowContaining("Notepad")) != nullptr; }, 4000))
            << gui::readFile(out);
        if (opened) PostMessageA(opened, WM_CLOSE, 0, 0);
        // The shell may say that it found nothing.
        if (HWND box = player.program.waitForDialog(player.window, 500)) gui::answer(box, IDOK);
    }

    DeleteFileA(out.c_str());
    gui::doubleClickListEntry(player.window, IDC_ITEMS, 3);
    ASSERT_TRUE(gui::waitUntil([&] { return !gui::readFile(out).empty(); }, 15000)) << "nothing started";
    std::string started = gui::readFile(out);
    std::string expected = folder + "\\SUB\\APP.EXE\n" + folder + "\\SUB";
    EXPECT_EQ(CharUpperA(started.data()), std::string(CharUpperA(expected.data())));
}

// An empty location opens nothing, where the whole path of the player's own
// folder would open a file window on it; a location naming a folder still
// opens that folder.
TEST(PlayerLaunch, AnEmptyLocationOpensNoWindowAFolderLocationItsFolder) {
    const std::string folder = gui::tempFolder("emptylocation");
    const std::string leaf = folder.substr(folder.rfind('\\') + 1);
    CreateDirectoryA((folder + "\\SHOWNDOCS").c_str(), nullptr);
    TestMenu menu = menuWithGroups(1, 0);
    menu.groups[0].items = {{"Nothing", "", ""}, {"Documents", "", "SHOWNDOCS"}};
    RunningPlayer player(folder, menu);
    ASSERT_NE(player.window, nullptr);
    gui::selectListEntry(player.window, IDC_GROUPS, 0);

    // The shell takes seconds to show a folder: the folder item's window,
    // asked for second, marks the time by which a window on the player's
    // folder would be there too.
    gui::doubleClickListEntry(player.window, IDC_ITEMS, 0);
    gui::doubleClickListEntry(player.window, IDC_ITEMS, 1);
    HWND shown = nullptr;
    EXPECT_TRUE(gui::waitUntil([&] { return (shown = gui::windowContaining("SHOWNDOCS")) != nullptr; }, 30000))
        << "no folder window";
    HWND opened = nullptr;
    EXPECT_FALSE(gui::waitUntil([&] { return (opened = gui::windowContaining(leaf.c_str())) != nullptr; }, 5000))
        << "a window on the player's folder";
    EXPECT_EQ(player.program.waitForDialog(player.window, 500), nullptr) << "no message either";
    for (HWND window : {shown, opened}) {
        if (window == nullptr) continue;
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(gui::waitUntil([&] { return !IsWindow(window); }, 10000));
    }
}

// The keyboard alone, through the real input queue: Tab and Shift+Tab go
// round the group list, the item list and the info box; the arrows choose;
// Return opens the item in focus as a double click does and shows the group
// in focus as a click does; Escape closes nothing.
TEST(PlayerKeyboard, TabArrowsAndReturnBrowseAndOpenAnItem) {
    const std::string folder = gui::tempFolder("keyboard");
    const std::string out = folder + "\\whereami.txt";
    SetEnvironmentVariableA("WHEREAMI_OUT", out.c_str());
    ASSERT_TRUE(gui::copyFile(whereamiExe(), folder + "\\APP.EXE"));
    TestMenu menu = menuWithGroups(2, 1);
    menu.groups[1].items = {{"Other", "Not there", "MISSING\\OTHER.EXE"}, {"App", "Starts the app", "APP.EXE"}};
    RunningPlayer player(folder, menu);
    ASSERT_NE(player.window, nullptr);
    HWND w = player.window;
    HWND groups = GetDlgItem(w, IDC_GROUPS), items = GetDlgItem(w, IDC_ITEMS), info = GetDlgItem(w, IDC_INFO);
    ASSERT_TRUE(gui::waitUntil([&] { return GetForegroundWindow() == w; }, 5000));
    auto press = [&](std::initializer_list<WORD> keys) {
        gui::pressChord(keys);
        SendMessageA(w, WM_NULL, 0, 0);  // the keys have been handled
        Sleep(200);
    };
    auto focusIs = [&](HWND control) { return gui::waitUntil([&] { return gui::focusOf(w) == control; }, 3000); };

    // Each control that takes the focus is named by the label before it.
    for (auto [control, label] : {std::pair{groups, "Groups:"}, {items, "Items:"}, {info, "Info:"}}) {
        EXPECT_TRUE(GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP) << label;
        HWND before = GetWindow(control, GW_HWNDPREV);
        EXPECT_EQ(gui::className(before), "Static") << label;
        EXPECT_EQ(gui::windowText(before), label);
        EXPECT_FALSE(IsWindowVisible(before)) << label << " draws nothing: the window keeps its look";
    }

    ASSERT_TRUE(focusIs(groups)) << "the keyboard starts in the group list";
    press({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(focusIs(info)) << "Shift+Tab goes round";
    press({VK_TAB});
    ASSERT_TRUE(focusIs(groups));
    press({VK_DOWN});
    press({VK_DOWN});
    EXPECT_EQ(gui::listSelection(w, IDC_GROUPS), 1);
    EXPECT_EQ(gui::listEntries(w, IDC_ITEMS), (std::vector<std::string>{"Other", "App"}));
    EXPECT_EQ(gui::controlText(w, IDC_INFO), "Info of group 2");

    press({VK_TAB});
    ASSERT_TRUE(focusIs(items));
    press({VK_DOWN});
    press({VK_DOWN});
    EXPECT_EQ(gui::listSelection(w, IDC_ITEMS), 1);
    EXPECT_EQ(gui::controlText(w, IDC_INFO), "Starts the app");
    press({VK_ESCAPE});
    press({VK_RETURN});
    ASSERT_TRUE(gui::waitUntil([&] { return !gui::readFile(out).empty(); }, 15000)) << "Return opened nothing";
    std::string started = gui::readFile(out), expected = folder + "\\APP.EXE\n" + folder;
    EXPECT_EQ(std::string(CharUpperA(started.data())), std::string(CharUpperA(expected.data())));

    // Back in the group list, Return shows the group afresh, as a click on it does.
    press({VK_SHIFT, VK_TAB});
    ASSERT_TRUE(focusIs(groups));
    press({VK_RETURN});
    EXPECT_EQ(gui::listSelection(w, IDC_ITEMS), LB_ERR);
    EXPECT_EQ(gui::controlText(w, IDC_INFO), "Info of group 2");
    press({VK_ESCAPE});

    // The read-only info box takes the focus too; neither key does anything there.
    DeleteFileA(out.c_str());
    press({VK_SHIFT, VK_TAB});
    ASSERT_TRUE(focusIs(info));
    press({VK_RETURN});
    press({VK_ESCAPE});
    EXPECT_EQ(gui::controlText(w, IDC_INFO), "Info of group 2");
    press({VK_TAB});
    EXPECT_TRUE(focusIs(groups)) << "Tab goes round";
    Sleep(2000);
    EXPECT_EQ(gui::readFile(out), "");
    EXPECT_TRUE(IsWindow(w) && IsWindowVisible(w)) << "Escape leaves the player open";
}

TEST(PlayerAbout, ReturnsToTheStartupViewAndOpensTheAnimatedAboutBox) {
    RunningPlayer player(gui::tempFolder("about"), menuWithGroups(2, 2));
    ASSERT_NE(player.window, nullptr);
    HWND w = player.window;
    gui::selectListEntry(w, IDC_GROUPS, 1);
    gui::selectListEntry(w, IDC_ITEMS, 0);

    gui::sendSysCommand(w, ID_ABOUT_SYSMENU);
    HWND box = player.program.waitForDialog(w);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(gui::listEntries(w, IDC_ITEMS).empty());
    EXPECT_EQ(gui::listSelection(w, IDC_GROUPS), LB_ERR);
    EXPECT_EQ(gui::controlText(w, IDC_INFO), "Welcome to the test disc.");
    EXPECT_NE(GetDlgItem(box, IDOK), nullptr);

    // The logo's colours turn: a pixel of the frame changes within moments.
    const COLORREF first = gui::clientPixel(box, 11 + 200, 15 + 60);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(box, 11 + 200, 15 + 60) != first; }, 5000));
    about_logo::expectWholeTurningLogo(box);

    gui::pressKey(box, VK_ESCAPE);
    gui::pressKey(GetDlgItem(box, IDOK), VK_ESCAPE);
    Sleep(1500);
    EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "Escape leaves the box open";

    gui::clickButton(box, IDOK);
    EXPECT_TRUE(gui::waitUntil([&] { return !IsWindow(box); }, 5000));
    EXPECT_TRUE(IsWindow(w));
}

}  // namespace
