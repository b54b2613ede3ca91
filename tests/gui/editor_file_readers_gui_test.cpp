// What files say of themselves, as the editor takes it: a dropped folder's
// programs, pages and documents named by their titles; a program chosen in
// Set Main Icon written as an .ICO beside the menu, shown by the editor and,
// once built, by the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_session.h"
#include "file_fixtures.h"
#include "gui_driver.h"

namespace {

constexpr int IDC_INFO = 1001, IDC_ITEMS = 1002, IDC_GROUPS = 1003;
constexpr int CMD_SETUP = 24331, CMD_SET_MAIN_ICON = 24346, CMD_STARTUP_STATE = 24330;
constexpr int SETUP_CDROOT = 1000, SETUP_MENUDIR = 1002;
constexpr int CMD_BUILD = 24336;
constexpr const char* PLAYER_CAPTION = "QUILLFERN CD Menu";
constexpr const char* BUILD_DONE = "You've just successfully created the best menu ever. Man, you're GOOD!";
constexpr const char* MAIN_ICON_TITLE = "Select the Main Icon for this Menu...";

using Names = std::vector<std::string>;

struct Editor : EditorSession {
    Editor() : EditorSession("readers") {}
    void setup(const char* root, const char* menu) {
        HWND dialog = open(CMD_SETUP, "Setup");
        ASSERT_NE(dialog, nullptr);
        SetDlgItemTextA(dialog, SETUP_CDROOT, root);
        SetDlgItemTextA(dialog, SETUP_MENUDIR, menu);
        closeWith(dialog, IDOK);
    }
    // Set Main Icon on a file; the message it left, or empty. The dialog's filters into `filters`.
    std::string setMainIcon(const std::string& path, Names* filters = nullptr) {
        PostMessageA(window, WM_COMMAND, CMD_SET_MAIN_ICON, 0);
        HWND dialog = program.waitForWindow(MAIN_ICON_TITLE, 10000);
        if (dialog == nullptr) return "(no dialog)";
        if (filters != nullptr) {
            HWND combo = GetDlgItem(dialog, 0x470);
            gui::waitUntil([&] { return SendMessageW(combo, CB_GETCOUNT, 0, 0) > 0; }, 5000);
            for (LRESULT i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
                wchar_t wide[256] = {};
                SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
                char text[256] = {};
                WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text - 1, nullptr, nullptr);
                filters->emplace_back(text);
            }
        }
        SetDlgItemTextA(dialog, 0x47C, path.c_str());
        gui::clickButton(dialog, IDOK);
        if (!gui::waitUntil([&] { return !IsWindow(dialog); }, 5000)) return "(dialog stayed)";
        HWND box = program.waitForDialog(window, 1500);
        if (box == nullptr) return "";
        const std::string text = gui::messageBoxText(box);
        gui::answer(box, IDOK);
        gui::waitUntil([&] { return !IsWindow(box); }, 5000);
        return text;
    }
};

TEST(FileReaders, ADroppedFolderIsNamedByWhatItsFilesSay) {
    const std::string root = "M:\\READERS";
    gui::removeTree(root);
    for (const std::string& folder : {root, root + "\\CD", root + "\\CD\\MENU", root + "\\CD\\DISC"})
        CreateDirectoryA(folder.c_str(), nullptr);
    const std::string disc = root + "\\CD\\DISC\\";
    ASSERT_TRUE(gui::copyFile(dist("MENUEDIT.EXE"), disc + "A-editor.exe"));
    ASSERT_TRUE(writeText(disc + "B-page.htm", "<html><head><title>Tom &amp;\r\n  Jerry</title></head></html>"));
    ASSERT_TRUE(writeText(disc + "C-greek.htm", "<meta charset=\"utf-8\"><title>\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD"
                                                "\xCE\xB9\xCE\xBA\xCE\xAC</title>"));
    ASSERT_TRUE(writeText(disc + "D-manual.pdf", pdfWithTitle("(Annual report)")));
    ASSERT_TRUE(writeText(disc + "E-wide.pdf", pdfWithTitle("<FEFF0057006900640065>")));
    ASSERT_TRUE(writeText(disc + "F-notes.txt", "<title>not a page</title>"));
    ASSERT_TRUE(writeText(disc + "G-broken.pdf", "%PDF-1.4\nstartxref\n999999\n%%EOF\n"));
    for (const char* sample : {"SAMPLE1.EXE", "SAMPLE2.EXE", "SAMPLE3.EXE", "SAMPLE4.EXE"})
        ASSERT_TRUE(gui::copyFile(dist(sample), disc + sample));

    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.setup("M:\\READERS\\CD", "M:\\READERS\\CD\\MENU");
    ASSERT_TRUE(gui::dropFiles(e.window, GetDlgItem(e.window, IDC_GROUPS), {root + "\\CD\\DISC"}));
    // The four samples say one text, the Greek title is outside the code page: their files' names.
    EXPECT_EQ(gui::listEntries(e.window, IDC_ITEMS),
              (Names{"CD menu editor", "Tom & Jerry", "C-greek", "Annual report", "Wide", "F-notes", "G-broken",
                     "SAMPLE1", "SAMPLE2", "SAMPLE3", "SAMPLE4"}));
    gui::selectListEntry(e.window, IDC_ITEMS, 0);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO).rfind("CD menu editor ", 0), 0u)
        << gui::controlText(e.window, IDC_INFO);
    gui::selectListEntry(e.window, IDC_ITEMS, 7);
    EXPECT_EQ(gui::controlText(e.window, IDC_INFO).rfind("Sample program for a test disc ", 0), 0u)
        << gui::controlText(e.window, IDC_INFO);
}

TEST(FileReaders, SetMainIconTakesAProgramsIconAsAnIcoBesideTheMenu) {
    const std::string root = "M:\\PROGICON";
    gui::removeTree(root);
    for (const std::string& folder : {root, root + "\\CD", root + "\\CD\\MENU", root + "\\CD\\OTHER"})
        CreateDirectoryA(folder.c_str(), nullptr);
    const std::vector<uint8_t> red = gui::solidIcon(9), blue = gui::solidIcon(12);
    ASSERT_TRUE(programWithIcon(root + "\\CD\\SETUP.EXE", red));
    ASSERT_TRUE(programWithIcon(root + "\\CD\\OTHER\\SETUP.EXE", blue));
    ASSERT_TRUE(gui::copyFile(dist("SAMPLE2.EXE"), root + "\\CD\\PLAIN.EXE"));

    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.setup("M:\\PROGICON\\CD", "M:\\PROGICON\\CD\\MENU");
    // No project file yet: the .ICO goes to the menu directory, the program's image as it was.
    Names filters;
    EXPECT_EQ(e.setMainIcon(root + "\\CD\\SETUP.EXE", &filters), "");
    EXPECT_EQ(filters, (Names{"Windows Icons, (*.ICO)", "Programs, (*.EXE, *.DLL)"}));
    const std::string written = gui::readFile(root + "\\CD\\MENU\\SETUP.ICO");
    EXPECT_EQ(written, std::string(red.begin(), red.end()));
    SendMessageA(e.window, WM_COMMAND, CMD_STARTUP_STATE, 0);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == RGB(255, 0, 0); }, 5000));

    // The same icon again: the same file. Another program's of the same name: a name of its own.
    EXPECT_EQ(e.setMainIcon(root + "\\CD\\SETUP.EXE"), "");
    EXPECT_EQ(e.setMainIcon(root + "\\CD\\OTHER\\SETUP.EXE"), "");
    EXPECT_EQ(gui::readFile(root + "\\CD\\MENU\\SETUP.ICO"), written);
    const std::string second = gui::readFile(root + "\\CD\\MENU\\SETUP~2.ICO");
    EXPECT_EQ(second, std::string(blue.begin(), blue.end()));
    EXPECT_EQ(gui::filesIn(root + "\\CD\\MENU", "*.ICO"), (Names{"SETUP.ICO", "SETUP~2.ICO"}));
    SendMessageA(e.window, WM_COMMAND, CMD_STARTUP_STATE, 0);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == RGB(0, 0, 255); }, 5000));

    // A program without an icon is refused; the icon stays.
    EXPECT_EQ(e.setMainIcon(root + "\\CD\\PLAIN.EXE"), "This file has no icon that can be used.");
    SendMessageA(e.window, WM_COMMAND, CMD_STARTUP_STATE, 0);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(e.window, 316, 26) == RGB(0, 0, 255); }, 5000));

    // Built, the player shows the program's icon in its start-up view.
    PostMessageA(e.window, WM_COMMAND, CMD_BUILD, 0);
    EXPECT_EQ(e.answerBox(nullptr, IDOK), BUILD_DONE);
    while (HWND box = e.program.waitForDialog(e.window, 1500)) {  // the disc check's findings on an empty menu
        gui::answer(box, IDOK);
        gui::waitUntil([&] { return !IsWindow(box); }, 5000);
    }
    const std::string menu = root + "\\CD\\MENU";
    EXPECT_EQ(gui::readFile(menu + "\\ICON00.ICO"), second);
    gui::Program player;
    ASSERT_TRUE(player.start(menu + "\\MENU.EXE", menu));
    HWND shown = player.waitForWindow(PLAYER_CAPTION);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(gui::waitUntil([&] { return gui::clientPixel(shown, 316, 26) == RGB(0, 0, 255); }, 5000));
    PostMessageA(shown, WM_CLOSE, 0, 0);
    EXPECT_EQ(player.waitForExit(), 1);
}

}  // namespace
