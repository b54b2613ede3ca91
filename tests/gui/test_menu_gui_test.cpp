// Test Menu: the editor's F5 and `CDMENU test` build, then run the built
// player from a drive whose root is the CD root, so that an item located from
// the disc's root opens; the drive is gone once it is no longer needed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "editor_session.h"
#include "gui_driver.h"
#include "menu_builder.h"

#include <psapi.h>

namespace {

// Group and item list IDs as in the player, and the editor command that Test Menu posts as
// WM_COMMAND.
constexpr int IDC_ITEMS = 1002, IDC_GROUPS = 1003, CMD_TEST_MENU = 24350;
constexpr const char* PLAYER_CAPTION = "QUILLFERN CD Menu";

// Writes the string's bytes as they are, with no terminator, and returns writeFile's result.
bool write(const std::string& path, const std::string& content) {
    return gui::writeFile(path, content.data(), content.size());
}

// M:\TESTMENU: a disc whose only item is located from the disc's root, and
// its menu two levels down, where a player started by hand finds nothing.
struct TestTree {
    // Members initialise in declaration order, so top must stay first: project and root are built
    // from it, and menu from root.
    const std::string top = "M:\\TESTMENU";
    const std::string project = top + "\\Disc.TL2";
    const std::string root = top + "\\CD";
    const std::string menu = root + "\\MENU\\START";

    TestTree() {
        // Cleared first so each test starts from a fresh tree, whatever an earlier test left.
        gui::removeTree(top);
        // Parents come before children because CreateDirectoryA makes one level at a time.
        for (const std::string& f : {top, root, root + "\\MENU", menu, root + "\\PROGRAMS"})
            CreateDirectoryA(f.c_str(), nullptr);
        // Placed where the item's location points: \PROGRAMS\SAMPLE3.EXE from the root of the
        // drive the player runs on.
        EXPECT_TRUE(gui::copyFile(gui::fromUnixPath(DIST_DIR "/SAMPLE3.EXE"), root + "\\PROGRAMS\\SAMPLE3.EXE"));
        TestMenu testMenu;
        // The location starts with a backslash, so it resolves against the root of the player's
        // drive; the tests expect it to open from the new letter's root.
        testMenu.groups = {{"Programs", "From the root", {{"Sample three", "Root-relative", "\\PROGRAMS\\SAMPLE3.EXE"}}}};
        const auto data = buildMenuFile(testMenu);
        // The data file lies in top, outside the CD root, where datfile below names it.
        gui::writeFile(top + "\\Disc.DAT", data.data(), data.size());
        // The project ties together the data file, the CD root and the menu directory; the tests
        // then read the built MENU.DAT and MENU.EXE in menudir.
        write(project, "[MAIN]\r\ndatfile=" + top + "\\Disc.DAT\r\ncdroot=" + root + "\r\nmenudir=" + menu +
                           "\r\noptions=1\r\n");
    }
};

// Bit (letter - 'A') of the drive mask: 'D' is bit 3, mask 0x8.
bool driveExists(char letter) { return (GetLogicalDrives() & (1u << (letter - 'A'))) != 0; }

// Another program's drive under a letter, made as Wine's drives are made
// (its mount manager); target a Linux folder, or null to remove the drive.
bool wineDrive(char letter, const char* target) {
    // Header fields followed by the path buffer, so the target travels in the same block and the
    // offsets count from the block's start.
    struct {
        ULONG size, type, fsType;
        DWORD serial;
        ULONGLONG unixDevice;
        WCHAR letter;
        USHORT mountPointOffset, deviceOffset, labelOffset;
        char path[MAX_PATH];
    } drive = {};
    // head is where the path begins: the header's size, including any padding.
    const size_t head = offsetof(decltype(drive), path);
    // Header only for removal; otherwise header plus target and terminator, e.g. a 20-character
    // target gives head + 21.
    drive.size = static_cast<ULONG>(head + (target ? std::strlen(target) + 1 : 0));
    // This type, sent with no path, is the form used for removal when target is null.
    drive.type = target ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
    // Sent in lower case: 'M' becomes 'm'.
    drive.letter = static_cast<WCHAR>(letter - 'A' + 'a');
    if (target) {
        drive.mountPointOffset = static_cast<USHORT>(head);
        lstrcpynA(drive.path, target, MAX_PATH);
    }
    const HANDLE manager = CreateFileA("\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without the mount manager device nothing changes and the result is false.
    if (manager == INVALID_HANDLE_VALUE) return false;
    DWORD got = 0;
    const bool done = DeviceIoControl(manager, CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS),
                                      &drive, drive.size, nullptr, 0, &got, nullptr);
    CloseHandle(manager);
    // Success is only the control call's result; unlike handDrive, no wait for the drive to appear
    // follows.
    return done;
}

// A letter the author makes while Wine runs, by hand: a link in the prefix's
// dosdevices; target a Linux folder, or null to remove it.
bool handDrive(char letter, const char* target) {
    char prefix[MAX_PATH] = {};
    // Without WINEPREFIX there is no dosdevices folder to name, so nothing is run.
    if (GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH) == 0) return false;
    // e.g. letter 'M' gives PREFIX/dosdevices/m:.
    const std::string link = std::string(prefix) + "/dosdevices/" + static_cast<char>(letter - 'A' + 'a') + ":";
    // ln -sfn replaces an existing link instead of following it into its folder; rm -f removes the
    // link and does not complain if it is absent.
    std::string line = target ? "Z:\\bin\\ln -sfn " + std::string(target) + " " + link : "Z:\\bin\\rm -f " + link;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    // The helper's exit code is not read; the result comes from the wait below.
    WaitForSingleObject(started.hProcess, 10000);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    const std::string root = std::string(1, letter) + ":\\";
    const bool mapped = target != nullptr;
    // Up to 5 s for Wine to see the change: the root must become readable when mapping and
    // unreadable when removing.
    return gui::waitUntil([&] { return (GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES) == mapped; }, 5000);
}

// The letter Test Menu takes now: the highest one no drive uses.
char nextFreeLetter() {
    // Scans from Z down to D and takes the first letter whose bit is clear, e.g. with Z and Y in
    // use it returns 'X'; '\0' when D to Z are all taken.
    const DWORD used = GetLogicalDrives();
    for (char letter = 'Z'; letter >= 'D'; --letter)
        if ((used & (1u << (letter - 'A'))) == 0) return letter;
    return '\0';
}

// The test player's window, and the full path of the program behind it.
struct RunningPlayer {
    HWND window = nullptr;
    std::string path;
    // "M:\MENU\START\MENU.EXE" gives 'M'; an empty or letterless path gives '\0', which the tests
    // read as no player found.
    char letter() const { return path.size() > 3 && path[1] == ':' ? path[0] : '\0'; }
};

RunningPlayer findPlayer(DWORD timeoutMs = 20000) {
    RunningPlayer found;
    // Any window whose text contains the caption counts; on timeout the result has no window and
    // an empty path.
    if (!gui::waitUntil([&] { return (found.window = gui::windowContaining(PLAYER_CAPTION)) != nullptr; }, timeoutMs))
        return found;
    DWORD id = 0;
    GetWindowThreadProcessId(found.window, &id);
    // The module path shows which drive the player runs from; if the process cannot be opened, the
    // window is kept but the path stays empty.
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    char path[MAX_PATH] = {};
    if (process != nullptr && GetModuleFileNameExA(process, nullptr, path, MAX_PATH) > 0) found.path = path;
    if (process != nullptr) CloseHandle(process);
    return found;
}

// Opens the root-relative item in the player and says where the sample ran from.
std::string openRootRelativeItem(HWND player) {
    // The tree's only group must be chosen before its only item is listed for the double-click.
    gui::selectListEntry(player, IDC_GROUPS, 0);
    gui::doubleClickListEntry(player, IDC_ITEMS, 0);
    HWND started = nullptr;
    // SAMPLE3 shows its own path in a box titled test3; if no box comes within 15 s, the returned
    // text never matches a path.
    if ((started = gui::waitForMessageBox("test3", 15000)) == nullptr)
        return "(the sample did not start)";
    std::string shown = gui::messageBoxText(started);
    gui::answer(started, IDOK);
    // Upper-cased in place so the comparison ignores the case in which the path is reported.
    return CharUpperA(shown.data());
}

BOOL CALLBACK countPlayer(HWND window, LPARAM count) {
    // Only visible top-level windows whose title contains the caption count; returning TRUE lets
    // the enumeration run to the end.
    if (IsWindowVisible(window) && gui::windowText(window).find(PLAYER_CAPTION) != std::string::npos)
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int visiblePlayers() {
    int count = 0;
    EnumWindows(countPlayer, reinterpret_cast<LPARAM>(&count));
    return count;
}

void closePlayer(const RunningPlayer& player) {
    PostMessageA(player.window, WM_CLOSE, 0, 0);
    // Waits up to 10 s until the window is destroyed, so the next step sees the player gone.
    gui::waitUntil([&] { return !IsWindow(player.window); }, 10000);
}

// The editor on the test tree's project with its one group listed: the
// document a command then acts on is the project's.
bool editorReady(EditorSession& e) {
    // One listed group means the tree's project is loaded, not an empty document.
    return e.window != nullptr &&
           gui::waitUntil([&] { return gui::listEntries(e.window, IDC_GROUPS).size() == 1; }, 10000);
}

// Test Menu by the editor's command, and the player it starts.
RunningPlayer testMenu(EditorSession& e) {
    // Posted, not sent, so the editor runs the command on its own thread while findPlayer waits.
    PostMessageA(e.window, WM_COMMAND, CMD_TEST_MENU, 0);
    return findPlayer();
}

// `CDMENU test PROJECT`, its output gathered from a pipe.
struct CdmenuTest {
    PROCESS_INFORMATION process = {};
    HANDLE readEnd = nullptr;

    bool start(const std::string& project) {
        // Inheritable, so the child gets the write end as its stdout and stderr.
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE writeEnd = nullptr;
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
        // The read end stays with this process only.
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = writeEnd;
        startup.hStdError = writeEnd;
        // Both paths are quoted so spaces in them survive parsing.
        std::string line = "\"" + gui::fromUnixPath(DIST_DIR "/CDMENU.EXE") + "\" test \"" + project + "\"";
        const bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                            "M:\\", &startup, &process);
        // This process's write end is closed whether or not the start worked; while it stayed
        // open, output() would never see the pipe end.
        CloseHandle(writeEnd);
        return started;
    }
    // All it wrote, until it ends.
    std::string output() {
        std::string text;
        char buffer[4096];
        DWORD got = 0;
        // Reads until ReadFile fails or returns nothing, which happens once every write end is
        // closed, that is, when CDMENU ends; '\r' is dropped so expected lines end in \n.
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
            for (DWORD i = 0; i < got; ++i)
                if (buffer[i] != '\r') text += buffer[i];
        return text;
    }
    // 99 when it has not ended within the wait.
    DWORD exitCode(DWORD timeoutMs = 20000) {
        // 99 is also kill's exit code, so a timeout and a kill both read as 99.
        DWORD code = 99;
        if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
    void kill() {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 10000);
    }
    ~CdmenuTest() {
        // A CDMENU still running, as after an early return from a test, is killed before its
        // handles close, so it never outlives the test.
        if (process.hProcess != nullptr && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) kill();
        if (process.hProcess != nullptr) CloseHandle(process.hProcess);
        if (process.hThread != nullptr) CloseHandle(process.hThread);
        if (readEnd != nullptr) CloseHandle(readEnd);
    }
};

TEST(TestMenu, F5BuildsAndRunsThePlayerFromADriveOfItsOwnRemovedWhenThePlayerEnds) {
    TestTree tree;
    // The drive mask before F5, used to show that the player's letter was free.
    const DWORD before = GetLogicalDrives();
    EditorSession e("testmenu", "\"" + tree.project + "\"");
    ASSERT_TRUE(editorReady(e));
    // The editor must be in front, with its group list focused, for the F5 key press to reach it.
    SetForegroundWindow(e.window);
    gui::clickControl(GetDlgItem(e.window, IDC_GROUPS));
    gui::pressChord({VK_F5});

    const RunningPlayer player = findPlayer();
    ASSERT_NE(player.window, nullptr) << "F5 started no player";
    EXPECT_FALSE(gui::readFile(tree.menu + "\\MENU.DAT").empty()) << "built as Build Menu builds";
    const char letter = player.letter();
    ASSERT_NE(letter, '\0') << player.path;
    // The bit was clear in the earlier mask, so the letter was made for this run.
    EXPECT_EQ(before & (1u << (letter - 'A')), 0u) << "a letter that was in use: " << player.path;
    EXPECT_EQ(player.path, std::string(1, letter) + ":\\MENU\\START\\MENU.EXE");
    EXPECT_EQ(gui::readFile(std::string(1, letter) + ":\\MENU\\START\\MENU.DAT"),
              gui::readFile(tree.menu + "\\MENU.DAT")) << "the drive shows the CD root";
    // The item opens from the new drive's root, showing that root is the CD root.
    EXPECT_EQ(openRootRelativeItem(player.window), std::string(1, letter) + ":\\PROGRAMS\\SAMPLE3.EXE");

    // A second F5 while it runs closes it, builds anew and starts the new build:
    // the menu data changed meanwhile is the build's again.
    const std::string built = gui::readFile(tree.menu + "\\MENU.DAT");
    // Overwritten so that only a fresh build can restore it, which is checked after the restart.
    write(tree.menu + "\\MENU.DAT", "not what the editor builds");
    PostMessageA(e.window, WM_COMMAND, CMD_TEST_MENU, 0);
    EXPECT_TRUE(gui::waitUntil([&] { return !IsWindow(player.window); }, 15000)) << "the first player still runs";
    RunningPlayer again;
    // A different window with its group listed, since the closed one may linger under the same
    // caption.
    ASSERT_TRUE(gui::waitUntil([&] {
        again.window = gui::windowContaining(PLAYER_CAPTION);
        return again.window != nullptr && again.window != player.window &&
               gui::listEntries(again.window, IDC_GROUPS).size() == 1;
    }, 20000)) << "no new player";
    // Looked up again for the new player's path; the same letter shows the first drive was removed
    // before the second was made.
    again = findPlayer();
    EXPECT_EQ(gui::readFile(tree.menu + "\\MENU.DAT"), built) << "not built anew";
    EXPECT_EQ(gui::listEntries(again.window, IDC_GROUPS), std::vector<std::string>{"Programs"});
    EXPECT_EQ(again.path, std::string(1, letter) + ":\\MENU\\START\\MENU.EXE") << "the first drive was not removed";
    EXPECT_EQ(visiblePlayers(), 1) << "one player, not two";
    // Only the editor's own window: no message box came with the restart.
    EXPECT_EQ(e.program.visibleWindows().size(), 1u) << "a message box besides the editor";

    closePlayer(again);
    // Up to 10 s for the drive to go once the player is closed; the root check below confirms Wine
    // no longer resolves it.
    EXPECT_TRUE(gui::waitUntil([&] { return !driveExists(letter); }, 10000)) << "the drive outlived its player";
    EXPECT_EQ(GetFileAttributesA((std::string(1, letter) + ":\\").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(TestMenu, F5AgainLeavesAMenuItDidNotStartAndTheBuildSaysThatItRuns) {
    TestTree tree;
    EditorSession e("testmenu", "\"" + tree.project + "\"");
    ASSERT_TRUE(editorReady(e));
    const RunningPlayer tested = testMenu(e);
    ASSERT_NE(tested.window, nullptr);
    // The editor's own test player is closed first, so only the hand-started one runs below.
    closePlayer(tested);

    // The author starts the built menu from the menu directory by hand.
    gui::Program byHand;
    ASSERT_TRUE(byHand.start(tree.menu + "\\MENU.EXE", tree.menu));
    const HWND authors = byHand.waitForWindow(PLAYER_CAPTION);
    ASSERT_NE(authors, nullptr);
    PostMessageA(e.window, WM_COMMAND, CMD_TEST_MENU, 0);
    // The text of the box that Test Menu raises, answered with OK.
    const std::string refused = e.answerBox(nullptr, IDOK);
    EXPECT_NE(refused.find(tree.menu + "\\MENU.EXE"), std::string::npos) << refused;
    EXPECT_NE(refused.find("The menu is running from the menu directory."), std::string::npos) << refused;
    EXPECT_TRUE(IsWindow(authors)) << "a menu the editor did not start was closed";
    EXPECT_EQ(gui::windowContaining(PLAYER_CAPTION), authors) << "one player, not two";
    PostMessageA(authors, WM_CLOSE, 0, 0);
    // A result of -1 is read as the author's menu still running.
    EXPECT_NE(byHand.waitForExit(10000), -1) << "the author's menu did not close";
}

TEST(TestMenu, TheEditorRemovesTheDriveWhenItExitsBeforeThePlayer) {
    TestTree tree;
    RunningPlayer player;
    {
        // Leaving this block ends the session while the player still runs.
        EditorSession e("testmenu", "\"" + tree.project + "\"");
        ASSERT_TRUE(editorReady(e));
        player = testMenu(e);
        ASSERT_NE(player.letter(), '\0') << player.path;
        EXPECT_TRUE(driveExists(player.letter()));
    }
    EXPECT_FALSE(driveExists(player.letter())) << "the editor left its drive behind";
    // The player outlives the editor, so the test closes it itself.
    EXPECT_TRUE(IsWindow(player.window)) << "the player is the author's to close";
    closePlayer(player);
}

TEST(TestMenu, ALetterThatShowsAnotherFolderByThenIsLeftAsItIs) {
    TestTree tree;
    const std::string other = tree.top + "\\OTHER";
    CreateDirectoryA(other.c_str(), nullptr);
    write(other + "\\MARK.TXT", "another program's drive");
    EditorSession e("testmenu", "\"" + tree.project + "\"");
    ASSERT_TRUE(editorReady(e));
    const RunningPlayer player = testMenu(e);
    const char letter = player.letter();
    ASSERT_NE(letter, '\0') << player.path;
    const std::string mark = std::string(1, letter) + ":\\MARK.TXT";

    // Meanwhile the letter is made to show another folder, as another program may do.
    ASSERT_TRUE(wineDrive(letter, DRIVES_DIR "/m/TESTMENU/OTHER"));
    ASSERT_EQ(gui::readFile(mark), "another program's drive");
    closePlayer(player);
    Sleep(2000);  // time for the drive's removal, which must not come
    // SendMessage returns only after the editor's thread handles it, so anything queued before it,
    // such as a reaction to the player's end, has run.
    SendMessageA(e.window, WM_NULL, 0, 0);
    EXPECT_EQ(gui::readFile(mark), "another program's drive") << "a drive the editor did not make was removed";
    // Removes the repointed letter so that later tests find it free.
    EXPECT_TRUE(wineDrive(letter, nullptr));
}

TEST(TestMenu, CdmenuTestBuildsRunsThePlayerUntilItIsClosedThenRemovesTheDrive) {
    TestTree tree;
    CdmenuTest cdmenu;
    ASSERT_TRUE(cdmenu.start(tree.project));

    const RunningPlayer player = findPlayer();
    const char letter = player.letter();
    EXPECT_NE(letter, '\0') << player.path;
    // With no letter the player was not found, so the checks on it are skipped and the output is
    // reported below.
    if (letter != '\0') {
        EXPECT_EQ(player.path, std::string(1, letter) + ":\\MENU\\START\\MENU.EXE");
        EXPECT_EQ(openRootRelativeItem(player.window), std::string(1, letter) + ":\\PROGRAMS\\SAMPLE3.EXE");
        // Half a second later CDMENU must still be running, since it waits for the player.
        EXPECT_EQ(WaitForSingleObject(cdmenu.process.hProcess, 500), static_cast<DWORD>(WAIT_TIMEOUT))
            << "CDMENU waits for the menu to be closed";
        closePlayer(player);
    }
    // Read only after the player is closed, because output() blocks until CDMENU ends.
    const std::string output = cdmenu.output();
    const DWORD code = cdmenu.exitCode();
    if (letter == '\0') {
        ADD_FAILURE() << output;
        return;
    }
    const std::string drive(1, letter);
    EXPECT_NE(output.find("Wrote " + tree.menu + "\\MENU.EXE\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Made drive " + drive + ": through Wine's mount manager for the CD root " + tree.root + "\n"),
              std::string::npos) << output;
    EXPECT_NE(output.find("Started " + drive + ":\\MENU\\START\\MENU.EXE\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Removed drive " + drive + ":\n"), std::string::npos) << output;
    // The drive is removed only after the player was started.
    EXPECT_LT(output.find("Started "), output.find("Removed drive ")) << output;
    // Exit codes 0 and 1 both pass.
    EXPECT_LE(code, 1u) << output;  // as build ends: the root-relative location may be a finding
    EXPECT_FALSE(driveExists(letter));
}

// Another program's folder under a letter, with a mark in it.
struct OtherFolder {
    // The same folder, by its Windows path and by the Unix path the drive-mapping helpers take.
    const std::string windows = "M:\\TESTMENU\\OTHER";
    const char* unix = DRIVES_DIR "/m/TESTMENU/OTHER";
    OtherFolder() {
        CreateDirectoryA(windows.c_str(), nullptr);
        write(windows + "\\MARK.TXT", "another program's drive");
    }
    // Reads the mark through the letter; any other text means the letter shows something else.
    static std::string markOn(char letter) { return gui::readFile(std::string(1, letter) + ":\\MARK.TXT"); }
    // A link replaced by hand shows in Wine's file system only after a while.
    bool shownOn(char letter) const {
        // Polls for up to 10 s because a hand-made link shows late.
        return gui::waitUntil([&] { return markOn(letter) == "another program's drive"; }, 10000);
    }
};

// The two ways a letter comes to show another folder: a link put in the
// prefix by hand, and Wine's mount manager.
struct MapWay {
    const char* name;
    bool (*map)(char, const char*);
};
// Each test below runs once per way, labelled by its name.
const MapWay MAP_WAYS[] = {{"by hand", handDrive}, {"through the mount manager", wineDrive}};

TEST(TestMenu, ALetterTheAuthorMapsWhileWineRunsIsNeitherTakenNorRemoved) {
    for (const MapWay& way : MAP_WAYS) {
        SCOPED_TRACE(way.name);
        TestTree tree;
        OtherFolder other;
        // Taken before CDMENU runs, the highest free letter is the one CDMENU would take if it
        // ignored the mapping.
        const char authors = nextFreeLetter();
        ASSERT_NE(authors, '\0');
        ASSERT_TRUE(way.map(authors, other.unix));
        ASSERT_TRUE(other.shownOn(authors));

        CdmenuTest cdmenu;
        ASSERT_TRUE(cdmenu.start(tree.project));
        const RunningPlayer player = findPlayer();
        EXPECT_NE(player.letter(), '\0') << player.path;
        // CDMENU must pass over the author's letter.
        EXPECT_NE(player.letter(), authors) << "the author's drive was taken";
        EXPECT_EQ(OtherFolder::markOn(authors), "another program's drive");
        if (player.window != nullptr) closePlayer(player);
        const std::string output = cdmenu.output();
        EXPECT_LE(cdmenu.exitCode(), 1u) << output;
        // No output line may claim the author's letter.
        EXPECT_EQ(output.find("Made drive " + std::string(1, authors) + ":"), std::string::npos) << output;
        EXPECT_EQ(OtherFolder::markOn(authors), "another program's drive") << "the author's drive was removed";
        // Cleared with handDrive, whichever way it was made.
        handDrive(authors, nullptr);
        // The letter CDMENU made must be gone once it has ended.
        if (player.letter() != '\0' && player.letter() != authors) EXPECT_FALSE(driveExists(player.letter()));
    }
}

TEST(TestMenu, CdmenuTestEndsWhenThePlayerEndsThoughItsLetterWasRepointed) {
    for (const MapWay& way : MAP_WAYS) {
        SCOPED_TRACE(way.name);
        TestTree tree;
        OtherFolder other;
        CdmenuTest cdmenu;
        ASSERT_TRUE(cdmenu.start(tree.project));
        const RunningPlayer player = findPlayer();
        const char letter = player.letter();
        ASSERT_NE(letter, '\0') << player.path;
        // The player's own letter is repointed while the player runs.
        ASSERT_TRUE(way.map(letter, other.unix));
        ASSERT_TRUE(other.shownOn(letter));
        closePlayer(player);
        const DWORD code = cdmenu.exitCode();
        // With exit code 99 CDMENU is still running and output() would block, so the output is not
        // read.
        const std::string output = code == 99 ? "(still running)" : cdmenu.output();
        EXPECT_LE(code, 1u) << output;
        // CDMENU must report the letter as left alone.
        EXPECT_NE(output.find("is left as it is: " + std::string(1, letter) + ":"), std::string::npos) << output;
        EXPECT_EQ(OtherFolder::markOn(letter), "another program's drive") << "a drive CDMENU did not make was removed";
        EXPECT_TRUE(handDrive(letter, nullptr));
    }
}

// The drive of a killed editor or CDMENU is found and removed by the next
// Test Menu or start of either; the next test takes the same letter again.
TEST(TestMenu, ALetterLeftByAKilledEditorOrCdmenuIsRemovedByTheNextStart) {
    TestTree tree;
    RunningPlayer first;
    {
        EditorSession e("testmenu", "\"" + tree.project + "\"");
        ASSERT_TRUE(editorReady(e));
        first = testMenu(e);
        ASSERT_NE(first.letter(), '\0') << first.path;
        // A killed editor cannot remove its drive, so the letter stays mapped.
        e.program.kill();
    }
    closePlayer(first);
    // The drive must still be there, or the next start would have nothing to find.
    ASSERT_TRUE(driveExists(first.letter())) << "no drive was left to find";

    RunningPlayer second;
    {
        CdmenuTest cdmenu;
        ASSERT_TRUE(cdmenu.start(tree.project));
        second = findPlayer();
        // The same letter again means CDMENU removed the leftover drive, so the highest free
        // letter is that one once more.
        EXPECT_EQ(second.letter(), first.letter()) << "the killed editor's letter stayed taken";
        // Killed as well, leaving its letter mapped for the editor's next start to find.
        cdmenu.kill();
    }
    closePlayer(second);
    ASSERT_NE(second.letter(), '\0');
    ASSERT_TRUE(driveExists(second.letter()));
    {
        EditorSession e("testmenu", "\"" + tree.project + "\"");
        ASSERT_NE(e.window, nullptr);
        // A plain start of the editor, with no Test Menu, must remove the drive within 10 s.
        EXPECT_TRUE(gui::waitUntil([&] { return !driveExists(second.letter()); }, 10000))
            << "the killed CDMENU's drive outlived the next start of the editor";
    }
}

TEST(TestMenu, ALetterLeftByAKilledEditorThatShowsAnotherFolderByThenStays) {
    TestTree tree;
    OtherFolder other;
    char letter = '\0';
    {
        EditorSession e("testmenu", "\"" + tree.project + "\"");
        ASSERT_TRUE(editorReady(e));
        const RunningPlayer player = testMenu(e);
        letter = player.letter();
        ASSERT_NE(letter, '\0') << player.path;
        e.program.kill();
        closePlayer(player);
    }
    // The leftover letter now shows another folder, as if another program had taken it.
    ASSERT_TRUE(wineDrive(letter, other.unix));
    {
        EditorSession e("testmenu", "\"" + tree.project + "\"");
        ASSERT_NE(e.window, nullptr);
        // Returns once the editor's thread handles a message, so the editor has got as far as
        // handling messages.
        SendMessageA(e.window, WM_NULL, 0, 0);
    }
    EXPECT_EQ(OtherFolder::markOn(letter), "another program's drive") << "a drive the editor did not make was removed";
    // Clears the letter for the tests that follow.
    EXPECT_TRUE(wineDrive(letter, nullptr));
}

}  // namespace
