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

constexpr int IDC_ITEMS = 1002, IDC_GROUPS = 1003, CMD_TEST_MENU = 24350;
constexpr const char* PLAYER_CAPTION = "QUILLFERN CD Menu";

bool write(const std::string& path, const std::string& content) {
    return gui::writeFile(path, content.data(), content.size());
}

// M:\TESTMENU: a disc whose only item is located from the disc's root, and
// its menu two levels down, where a player started by hand finds nothing.
struct TestTree {
    const std::string top = "M:\\TESTMENU";
    const std::string project = top + "\\Disc.TL2";
    const std::string root = top + "\\CD";
    const std::string menu = root + "\\MENU\\START";

    TestTree() {
        gui::removeTree(top);
        for (const std::string& f : {top, root, root + "\\MENU", menu, root + "\\PROGRAMS"})
            CreateDirectoryA(f.c_str(), nullptr);
        EXPECT_TRUE(gui::copyFile(gui::fromUnixPath(DIST_DIR "/SAMPLE3.EXE"), root + "\\PROGRAMS\\SAMPLE3.EXE"));
        TestMenu testMenu;
        testMenu.groups = {{"Programs", "From the root", {{"Sample three", "Root-relative", "\\PROGRAMS\\SAMPLE3.EXE"}}}};
        const auto data = buildMenuFile(testMenu);
        gui::writeFile(top + "\\Disc.DAT", data.data(), data.size());
        write(project, "[MAIN]\r\ndatfile=" + top + "\\Disc.DAT\r\ncdroot=" + root + "\r\nmenudir=" + menu +
                           "\r\noptions=1\r\n");
    }
};

bool driveExists(char letter) { return (GetLogicalDrives() & (1u << (letter - 'A'))) != 0; }

// Another program's drive under a letter, made as Wine's drives are made
// (its mount manager); target a Linux folder, or null to remove the drive.
bool wineDrive(char letter, const char* target) {
    struct {
        ULONG size, type, fsType;
        DWORD serial;
        ULONGLONG unixDevice;
        WCHAR letter;
        USHORT mountPointOffset, deviceOffset, labelOffset;
        char path[MAX_PATH];
    } drive = {};
    const size_t head = offsetof(decltype(drive), path);
    drive.size = static_cast<ULONG>(head + (target ? std::strlen(target) + 1 : 0));
    drive.type = target ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
    drive.letter = static_cast<WCHAR>(letter - 'A' + 'a');
    if (target) {
        drive.mountPointOffset = static_cast<USHORT>(head);
        lstrcpynA(drive.path, target, MAX_PATH);
    }
    const HANDLE manager = CreateFileA("\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE) return false;
    DWORD got = 0;
    const bool done = DeviceIoControl(manager, CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS),
                                      &drive, drive.size, nullptr, 0, &got, nullptr);
    CloseHandle(manager);
    return done;
}

// The test player's window, and the full path of the program behind it.
struct RunningPlayer {
    HWND window = nullptr;
    std::string path;
    char letter() const { return path.size() > 3 && path[1] == ':' ? path[0] : '\0'; }
};

RunningPlayer findPlayer(DWORD timeoutMs = 20000) {
    RunningPlayer found;
    if (!gui::waitUntil([&] { return (found.window = gui::windowContaining(PLAYER_CAPTION)) != nullptr; }, timeoutMs))
        return found;
    DWORD id = 0;
    GetWindowThreadProcessId(found.window, &id);
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    char path[MAX_PATH] = {};
    if (process != nullptr && GetModuleFileNameExA(process, nullptr, path, MAX_PATH) > 0) found.path = path;
    if (process != nullptr) CloseHandle(process);
    return found;
}

// Opens the root-relative item in the player and says where the sample ran from.
std::string openRootRelativeItem(HWND player) {
    gui::selectListEntry(player, IDC_GROUPS, 0);
    gui::doubleClickListEntry(player, IDC_ITEMS, 0);
    HWND started = nullptr;
    if ((started = gui::waitForMessageBox("test3", 15000)) == nullptr)
        return "(the sample did not start)";
    std::string shown = gui::messageBoxText(started);
    gui::answer(started, IDOK);
    return CharUpperA(shown.data());
}

void closePlayer(const RunningPlayer& player) {
    PostMessageA(player.window, WM_CLOSE, 0, 0);
    gui::waitUntil([&] { return !IsWindow(player.window); }, 10000);
}

TEST(TestMenu, F5BuildsAndRunsThePlayerFromADriveOfItsOwnRemovedWhenThePlayerEnds) {
    TestTree tree;
    const DWORD before = GetLogicalDrives();
    EditorSession e("testmenu", "\"" + tree.project + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(gui::waitUntil([&] { return gui::listEntries(e.window, IDC_GROUPS).size() == 1; }, 10000));
    SetForegroundWindow(e.window);
    gui::clickControl(GetDlgItem(e.window, IDC_GROUPS));
    gui::pressChord({VK_F5});

    const RunningPlayer player = findPlayer();
    ASSERT_NE(player.window, nullptr) << "F5 started no player";
    EXPECT_FALSE(gui::readFile(tree.menu + "\\MENU.DAT").empty()) << "built as Build Menu builds";
    const char letter = player.letter();
    ASSERT_NE(letter, '\0') << player.path;
    EXPECT_EQ(before & (1u << (letter - 'A')), 0u) << "a letter that was in use: " << player.path;
    EXPECT_EQ(player.path, std::string(1, letter) + ":\\MENU\\START\\MENU.EXE");
    EXPECT_EQ(gui::readFile(std::string(1, letter) + ":\\MENU\\START\\MENU.DAT"),
              gui::readFile(tree.menu + "\\MENU.DAT")) << "the drive shows the CD root";
    EXPECT_EQ(openRootRelativeItem(player.window), std::string(1, letter) + ":\\PROGRAMS\\SAMPLE3.EXE");

    // A second F5 while it runs builds again; the build refuses to replace the running player.
    PostMessageA(e.window, WM_COMMAND, CMD_TEST_MENU, 0);
    const std::string refused = e.answerBox(nullptr, IDOK);
    EXPECT_NE(refused.find(tree.menu + "\\MENU.EXE"), std::string::npos) << refused;
    EXPECT_NE(refused.find("The menu is running from the menu directory."), std::string::npos) << refused;
    EXPECT_EQ(gui::windowContaining(PLAYER_CAPTION), player.window) << "one player, not two";
    EXPECT_TRUE(driveExists(letter));

    closePlayer(player);
    EXPECT_TRUE(gui::waitUntil([&] { return !driveExists(letter); }, 10000)) << "the drive outlived its player";
    EXPECT_EQ(GetFileAttributesA((std::string(1, letter) + ":\\").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(TestMenu, TheEditorRemovesTheDriveWhenItExitsBeforeThePlayer) {
    TestTree tree;
    RunningPlayer player;
    {
        EditorSession e("testmenu", "\"" + tree.project + "\"");
        ASSERT_NE(e.window, nullptr);
        ASSERT_TRUE(gui::waitUntil([&] { return gui::listEntries(e.window, IDC_GROUPS).size() == 1; }, 10000));
        PostMessageA(e.window, WM_COMMAND, CMD_TEST_MENU, 0);
        player = findPlayer();
        ASSERT_NE(player.letter(), '\0') << player.path;
        EXPECT_TRUE(driveExists(player.letter()));
    }
    EXPECT_FALSE(driveExists(player.letter())) << "the editor left its drive behind";
    EXPECT_TRUE(IsWindow(player.window)) << "the player is the author's to close";
    closePlayer(player);
}

TEST(TestMenu, ALetterThatShowsAnotherFolderByThenIsLeftAsItIs) {
    TestTree tree;
    const std::string other = tree.top + "\\OTHER";
    CreateDirectoryA(other.c_str(), nullptr);
    write(other + "\\MARK.TXT", "another program's drive");
    EditorSession e("testmenu", "\"" + tree.project + "\"");
    ASSERT_NE(e.window, nullptr);
    ASSERT_TRUE(gui::waitUntil([&] { return gui::listEntries(e.window, IDC_GROUPS).size() == 1; }, 10000));
    PostMessageA(e.window, WM_COMMAND, CMD_TEST_MENU, 0);
    const RunningPlayer player = findPlayer();
    const char letter = player.letter();
    ASSERT_NE(letter, '\0') << player.path;
    const std::string mark = std::string(1, letter) + ":\\MARK.TXT";

    // Meanwhile the letter is made to show another folder, as another program may do.
    ASSERT_TRUE(wineDrive(letter, DRIVES_DIR "/m/TESTMENU/OTHER"));
    ASSERT_EQ(gui::readFile(mark), "another program's drive");
    closePlayer(player);
    Sleep(2000);  // time for the drive's removal, which must not come
    SendMessageA(e.window, WM_NULL, 0, 0);
    EXPECT_EQ(gui::readFile(mark), "another program's drive") << "a drive the editor did not make was removed";
    EXPECT_TRUE(wineDrive(letter, nullptr));
}

TEST(TestMenu, CdmenuTestBuildsRunsThePlayerUntilItIsClosedThenRemovesTheDrive) {
    TestTree tree;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::string line = "\"" + gui::fromUnixPath(DIST_DIR "/CDMENU.EXE") + "\" test \"" + tree.project + "\"";
    PROCESS_INFORMATION cdmenu = {};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, "M:\\",
                               &startup, &cdmenu));
    CloseHandle(writeEnd);

    const RunningPlayer player = findPlayer();
    const char letter = player.letter();
    EXPECT_NE(letter, '\0') << player.path;
    if (letter != '\0') {
        EXPECT_EQ(player.path, std::string(1, letter) + ":\\MENU\\START\\MENU.EXE");
        EXPECT_EQ(openRootRelativeItem(player.window), std::string(1, letter) + ":\\PROGRAMS\\SAMPLE3.EXE");
        EXPECT_EQ(WaitForSingleObject(cdmenu.hProcess, 500), static_cast<DWORD>(WAIT_TIMEOUT))
            << "CDMENU waits for the menu to be closed";
        closePlayer(player);
    }
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        for (DWORD i = 0; i < got; ++i)
            if (buffer[i] != '\r') output += buffer[i];
    CloseHandle(readEnd);
    DWORD code = 99;
    EXPECT_EQ(WaitForSingleObject(cdmenu.hProcess, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    GetExitCodeProcess(cdmenu.hProcess, &code);
    CloseHandle(cdmenu.hProcess);
    CloseHandle(cdmenu.hThread);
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
    EXPECT_LT(output.find("Started "), output.find("Removed drive ")) << output;
    EXPECT_LE(code, 1u) << output;  // as build ends: the root-relative location may be a finding
    EXPECT_FALSE(driveExists(letter));
}

}  // namespace
