// The editor's file dialogs: paths up to the last byte of their buffers,
// and many openings in a row, each one bounded so that a dialog that never
// comes is named instead of hanging the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "editor_session.h"
#include "gui_driver.h"

namespace {

constexpr int IDC_TITLE = 1000, IDC_ITEMS = 1002, IDC_GROUPS = 1003;
constexpr int CMD_NEW = 24321, CMD_OPEN = 24322, CMD_SAVE_AS = 24324, ADD_GROUP = 24326, ADD_ITEM = 24327,
              SETUP = 24331, SET_MAIN_ICON = 24346, ADD_FILES = 24349;
constexpr int FIELD_LOCATION = 103, SET_ICON = 103, BROWSE = 1000, SETUP_CDROOT = 1000, SETUP_MENUDIR = 1002;

constexpr const char* BROWSE_TITLE = "Select item to add to your menu";
constexpr const char* SET_ICON_TITLE = "Select an Icon for this group...";
constexpr const char* MAIN_ICON_TITLE = "Select the Main Icon for this Menu...";
constexpr const char* OPEN_TITLE = "Select Menu to load...";
constexpr const char* SAVE_AS_TITLE = "Save Tessaloom File as...";
constexpr const char* ADD_FILES_TITLE = "Select files to add to your menu";

constexpr const char* TOO_LONG =
    "The full path of this file is longer than the 259 characters that menus and projects store. Choose a "
    "file on a shorter path.";

const std::string ROOT = "M:\\LP";

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// ROOT\<tag>DDD...\DDD...\<name>, `length` characters in all, in folders
// of at most 60 characters, whose names a disc keeps whole.
std::string pathOf(size_t length, char tag, const std::string& name) {
    std::string path = ROOT + "\\" + tag;
    const size_t end = length - name.size() - 1;
    for (size_t inFolder = 1; path.size() < end; ++inFolder) {
        if (inFolder == 60 && path.size() + 1 < end) {
            path += "\\E";
            inFolder = 1;
        } else {
            path += 'D';
        }
    }
    return path + "\\" + name;
}

// Folders and files through the wide calls, which take any length.
void makeFolders(const std::string& path) {
    for (size_t at = ROOT.size() + 1; (at = path.find('\\', at)) != std::string::npos; ++at)
        CreateDirectoryW(wide(path.substr(0, at)).c_str(), nullptr);
}
bool makeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::wstring name = wide(path);
    makeFolders(path);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return written == bytes.size();
}
bool exists(const std::string& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

struct Editor : EditorSession {
    Editor() : EditorSession("filedialogs") {}

    void setup() {
        HWND dialog = open(SETUP, "Setup");
        ASSERT_NE(dialog, nullptr);
        SetDlgItemTextA(dialog, SETUP_CDROOT, ROOT.c_str());
        SetDlgItemTextA(dialog, SETUP_MENUDIR, ROOT.c_str());
        closeWith(dialog, IDOK);
    }
    // The message box that followed, or "" when none came while the editor settled.
    std::string messageIfAny(HWND except = nullptr) {
        SendMessageA(window, WM_NULL, 0, 0);
        for (HWND w : program.visibleWindows())
            if (w != window && w != except && gui::className(w) == "#32770" && GetDlgItem(w, 0xFFFF) != nullptr)
                return answerBox(except, IDOK);
        return "";
    }
    // Types a full path into a file dialog and presses its OK: what the file
    // dialog itself said, if it refused the path (it is cancelled then), and
    // what the editor said after it.
    struct Said {
        std::string byDialog, byEditor;
    };
    Said choose(const char* title, const std::string& path, HWND except = nullptr) {
        Said said;
        HWND files = program.waitForWindow(title, 10000);
        if (files == nullptr) return {"", std::string("(no dialog \"") + title + "\")"};
        SetDlgItemTextA(files, 0x47C, path.c_str());
        gui::clickButton(files, IDOK);
        HWND refusal = nullptr;
        gui::waitUntil([&] {
            for (HWND w : program.visibleWindows())
                if (GetWindow(w, GW_OWNER) == files && gui::settled(w, 2000) && !gui::messageBoxText(w).empty())
                    refusal = w;
            return refusal != nullptr || !IsWindow(files);
        }, 10000);
        if (refusal != nullptr) {
            said.byDialog = gui::messageBoxText(refusal);
            gui::answer(refusal, IDOK);
            gui::clickButton(files, IDCANCEL);
        }
        gui::waitUntil([&] { return !IsWindow(files); }, 10000);
        said.byEditor = messageIfAny(except);
        return said;
    }
    // A path too long for the editor's buffers is refused with a message: the
    // editor's, or the file dialog's own where the dialog keeps to such a
    // buffer itself (Wine's open dialogs look for the file in 259 characters
    // and say it does not exist).
    static void expectRefusal(const Said& said, bool fits, const char* dialog) {
        if (fits) {
            EXPECT_EQ(said.byDialog, "") << dialog;
            EXPECT_EQ(said.byEditor, "") << dialog;
        } else if (said.byDialog.empty()) {
            EXPECT_EQ(said.byEditor, TOO_LONG) << dialog;
            std::printf("%-14s refused by the editor\n", dialog);
        } else {
            std::printf("%-14s refused by the file dialog: %s\n", dialog, said.byDialog.c_str());
            EXPECT_EQ(said.byEditor, "") << dialog << ", refused by the dialog: " << said.byDialog;
        }
    }
    bool iconSpotIs(COLORREF colour) {
        return gui::waitUntil([&] { return gui::clientPixel(window, 316, 26) == colour; }, 5000);
    }
};

// Each length every dialog meets: the ANSI dialogs of release 1.1.0 took up
// to 259 characters; 260 does not fit the 260-byte buffers and is named.
struct Length {
    size_t characters;
    int colour;  // of the icon chosen at this length
    COLORREF rgb;
};
const Length LENGTHS[] = {{258, 12, RGB(0, 0, 255)}, {259, 9, RGB(255, 0, 0)}, {260, 10, RGB(0, 255, 0)}};

TEST(FileDialogPaths, EveryDialogTakesUpTo259CharactersAndNamesALongerPath) {
    gui::removeTree(ROOT);
    CreateDirectoryA(ROOT.c_str(), nullptr);
    Editor e;
    ASSERT_NE(e.window, nullptr);
    e.setup();

    for (const Length& at : LENGTHS) {
        const bool fits = at.characters < 260;
        SCOPED_TRACE(at.characters);
        const std::string icon = pathOf(at.characters, 'I', "COLOUR.ICO");
        ASSERT_TRUE(makeFile(icon, gui::solidIcon(at.colour)));

        // Set Main Icon: the start-up view shows it.
        PostMessageA(e.window, WM_COMMAND, SET_MAIN_ICON, 0);
        e.expectRefusal(e.choose(MAIN_ICON_TITLE, icon), fits, "Set Main Icon");
        EXPECT_EQ(e.iconSpotIs(at.rgb), fits) << "Set Main Icon";

        // Set Icon of a new group: the group shows it.
        gui::selectListEntry(e.window, IDC_GROUPS, -1);
        HWND group = e.open(ADD_GROUP, "Edit Group");
        ASSERT_NE(group, nullptr);
        gui::clickButton(group, SET_ICON);
        e.expectRefusal(e.choose(SET_ICON_TITLE, icon, group), fits, "Set Icon");
        e.closeWith(group, IDOK);
        gui::selectListEntry(e.window, IDC_GROUPS, 0);
        EXPECT_EQ(e.iconSpotIs(at.rgb), fits) << "Set Icon";

        // Browse in Edit Item: the location below the CD root.
        const std::string program = pathOf(at.characters, 'B', "SETUP.EXE");
        ASSERT_TRUE(makeFile(program, {'x'}));
        HWND item = e.open(ADD_ITEM, "Edit Item");
        ASSERT_NE(item, nullptr);
        SetDlgItemTextA(item, FIELD_LOCATION, "typed");
        gui::clickButton(item, BROWSE);
        e.expectRefusal(e.choose(BROWSE_TITLE, program, item), fits, "Browse");
        EXPECT_EQ(gui::controlText(item, FIELD_LOCATION), fits ? program.substr(ROOT.size() + 1) : "typed")
            << "Browse";
        e.closeWith(item, IDOK);

        // Add Files: a list's buffer holds any of these, so each comes to the
        // editor whole; the disc's rules then leave a path this deep out and
        // name it, whole.
        const std::string added = pathOf(at.characters, 'A', "ADDED.EXE");
        ASSERT_TRUE(makeFile(added, {'x'}));
        const size_t before = gui::listEntries(e.window, IDC_ITEMS).size();
        PostMessageA(e.window, WM_COMMAND, ADD_FILES, 0);
        const Editor::Said said = e.choose(ADD_FILES_TITLE, added);
        if (said.byDialog.empty())
            EXPECT_NE(said.byEditor.find("\n" + added + ": "), std::string::npos) << "Add Files: " << said.byEditor;
        EXPECT_EQ(gui::listEntries(e.window, IDC_ITEMS).size(), before) << "Add Files";

        // Save As, then Open of what was saved on a short path and copied there.
        SetDlgItemTextA(e.window, IDC_TITLE, "Saved");
        const std::string project = pathOf(at.characters, 'P', "MENU.TL2");
        makeFolders(project);
        PostMessageA(e.window, WM_COMMAND, CMD_SAVE_AS, 0);
        e.expectRefusal(e.choose(SAVE_AS_TITLE, project), fits, "Save As");
        EXPECT_EQ(gui::waitUntil([&] { return exists(project); }, fits ? 10000 : 500), fits) << "Save As";

        const std::string shortProject = ROOT + "\\S" + std::to_string(at.characters) + ".TL2";
        PostMessageA(e.window, WM_COMMAND, CMD_SAVE_AS, 0);
        e.chooseInFileDialog(SAVE_AS_TITLE, shortProject);
        ASSERT_TRUE(gui::waitUntil([&] { return exists(shortProject); }, 10000));
        for (const char* extension : {".TL2", ".DAT"})
            CopyFileW(wide(shortProject.substr(0, shortProject.size() - 4) + extension).c_str(),
                      wide(project.substr(0, project.size() - 4) + extension).c_str(), FALSE);
        PostMessageA(e.window, WM_COMMAND, CMD_NEW, 0);
        EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(e.window, IDC_TITLE) != "Saved"; }, 5000));
        const std::string fresh = gui::controlText(e.window, IDC_TITLE);
        PostMessageA(e.window, WM_COMMAND, CMD_OPEN, 0);
        const Editor::Said opened = e.choose(OPEN_TITLE, project);
        if (fits) {
            // A copy: it names the short project's data file, and the one beside it is read, in one line.
            const std::string named = shortProject.substr(0, shortProject.size() - 4) + ".DAT";
            EXPECT_EQ(opened.byDialog, "") << "Open";
            EXPECT_EQ(opened.byEditor.rfind("The project names its data file as " + named + ",", 0), 0u)
                << opened.byEditor;
        } else {
            e.expectRefusal(opened, fits, "Open");
        }
        EXPECT_EQ(gui::controlText(e.window, IDC_TITLE), fits ? "Saved" : fresh) << "Open";
        if (!fits) e.setup();  // a loaded project brings its own
    }
}

// Each dialog starts in the editor's current directory: its own folder at
// start, the CD root after Setup. Wine would start it in the folder the last
// run of the editor chose a file from, listing all of it before the dialog
// shows (seconds of an unanswering editor for a folder of 2,000 icons).
TEST(FileDialogStart, EveryDialogStartsInTheCurrentDirectoryNotWhereAnEarlierEditorChose) {
    gui::removeTree(ROOT);
    CreateDirectoryA(ROOT.c_str(), nullptr);
    const std::string elsewhere = ROOT + "\\ELSEWHERE\\RED.ICO";
    ASSERT_TRUE(makeFile(elsewhere, gui::solidIcon(9)));
    {
        Editor earlier;
        ASSERT_NE(earlier.window, nullptr);
        PostMessageA(earlier.window, WM_COMMAND, SET_MAIN_ICON, 0);
        earlier.chooseInFileDialog(MAIN_ICON_TITLE, elsewhere);
        ASSERT_TRUE(earlier.iconSpotIs(RGB(255, 0, 0)));
    }
    const std::string dist = DIST_DIR;
    const std::string ownFolder = dist.substr(dist.rfind('/') + 1);
    constexpr int LOOK_IN = 0x471;

    Editor e;
    ASSERT_NE(e.window, nullptr);
    struct Case {
        const char* dialog;
        int command;  // to the main window, or a button of the edit dialog
        bool afterSetup;
        const char* title;
    } cases[] = {
        {"Open", CMD_OPEN, false, OPEN_TITLE},
        {"Set Main Icon", SET_MAIN_ICON, false, MAIN_ICON_TITLE},
        {"Save As", CMD_SAVE_AS, false, SAVE_AS_TITLE},
        {"Set Icon", SET_ICON, true, SET_ICON_TITLE},  // its group takes the files
        {"Add Files", ADD_FILES, true, ADD_FILES_TITLE},
        {"Browse", BROWSE, true, BROWSE_TITLE},
    };
    bool setUp = false;
    for (const auto& c : cases) {
        if (c.afterSetup && !setUp) {
            e.setup();  // leaves the CD root, M:\LP, the current directory
            setUp = true;
        }
        HWND owner = e.window;
        if (c.command == SET_ICON) owner = e.open(ADD_GROUP, "Edit Group");
        if (c.command == BROWSE) owner = e.open(ADD_ITEM, "Edit Item");
        ASSERT_NE(owner, nullptr) << c.dialog;
        if (owner == e.window) PostMessageA(owner, WM_COMMAND, c.command, 0);
        else gui::clickButton(owner, c.command);
        HWND dialog = e.program.waitForWindow(c.title, 15000);
        ASSERT_NE(dialog, nullptr) << c.dialog << " did not appear";
        EXPECT_EQ(gui::controlText(dialog, LOOK_IN), c.afterSetup ? "LP" : ownFolder) << c.dialog;
        e.closeWith(dialog, IDCANCEL);
        if (owner != e.window) e.closeWith(owner, IDOK);
    }
}

// Opens a file dialog, waits for it (bounded) and cancels it; the failure
// names the dialog and the round when it does not come or does not go.
struct Stress {
    int rounds;
    int opened = 0;
    int failed = 0;

    template <class Open>
    void run(const char* scenario, const char* title, gui::Program& program, HWND owner, Open open) {
        const DWORD start = GetTickCount();
        int done = 0, failures = 0;
        for (int round = 1; round <= rounds && failures == 0; ++round) {
            open(round);
            HWND dialog = program.waitForWindow(title, 15000);
            if (dialog == nullptr) {
                const bool answers = gui::settled(owner, 5000);
                ADD_FAILURE() << scenario << ": \"" << title << "\" did not appear in round " << round
                              << "; the editor " << (answers ? "still answers" : "does not answer");
                ++failures;
                break;
            }
            gui::clickButton(dialog, IDCANCEL);
            if (!gui::waitUntil([&] { return !IsWindow(dialog); }, 15000)) {
                ADD_FAILURE() << scenario << ": \"" << title << "\" did not close in round " << round;
                ++failures;
                break;
            }
            ++done;
        }
        opened += done;
        failed += failures;
        std::printf("%-28s %3d opened and closed, %d failed, %5lu ms\n", scenario, done, failures,
                    static_cast<unsigned long>(GetTickCount() - start));
        std::fflush(stdout);
    }
};

TEST(FileDialogStress, EveryFileDialogOpensAndClosesFiftyTimes) {
    gui::removeTree(ROOT);
    CreateDirectoryA(ROOT.c_str(), nullptr);
    Stress stress{50};
    {
        Editor e;
        ASSERT_NE(e.window, nullptr);
        HWND main = e.window;
        // Unchanged, so straight into the dialog.
        stress.run("Open", OPEN_TITLE, e.program, main, [&](int) { PostMessageA(main, WM_COMMAND, CMD_OPEN, 0); });
        stress.run("Set Main Icon", MAIN_ICON_TITLE, e.program, main,
                   [&](int) { PostMessageA(main, WM_COMMAND, SET_MAIN_ICON, 0); });
        stress.run("Save As", SAVE_AS_TITLE, e.program, main,
                   [&](int) { PostMessageA(main, WM_COMMAND, CMD_SAVE_AS, 0); });
        e.setup();

        HWND group = e.open(ADD_GROUP, "Edit Group");
        ASSERT_NE(group, nullptr);
        stress.run("Set Icon", SET_ICON_TITLE, e.program, group, [&](int) { gui::clickButton(group, SET_ICON); });
        e.closeWith(group, IDOK);
        stress.run("Add Files", ADD_FILES_TITLE, e.program, main,
                   [&](int) { PostMessageA(main, WM_COMMAND, ADD_FILES, 0); });
        HWND item = e.open(ADD_ITEM, "Edit Item");
        ASSERT_NE(item, nullptr);
        stress.run("Browse", BROWSE_TITLE, e.program, item, [&](int) { gui::clickButton(item, BROWSE); });
        e.closeWith(item, IDOK);

        // Open after Yes to saving the changes: a question, a save (through
        // Save As the first time), then the dialog.
        stress.run("Open after saving", OPEN_TITLE, e.program, main, [&](int round) {
            HWND added = e.open(ADD_GROUP, "Edit Group");
            e.closeWith(added, IDOK);
            PostMessageA(main, WM_COMMAND, CMD_OPEN, 0);
            e.answerBox(nullptr, IDYES);
            if (round == 1) e.chooseInFileDialog(SAVE_AS_TITLE, ROOT + "\\STRESS.TL2");
        });
    }
    // Open in a fresh editor, each its first dialog.
    Stress fresh{10};
    for (int k = 0; k < fresh.rounds && fresh.failed == 0; ++k) {
        Editor e;
        ASSERT_NE(e.window, nullptr);
        Stress once{1};
        once.run("Open in a fresh editor", OPEN_TITLE, e.program, e.window,
                 [&](int) { PostMessageA(e.window, WM_COMMAND, CMD_OPEN, 0); });
        fresh.opened += once.opened;
        fresh.failed += once.failed;
    }
    std::printf("%d dialogs opened and closed, %d failed; fresh editors: %d of %d\n", stress.opened, stress.failed,
                fresh.opened, fresh.rounds);
    EXPECT_EQ(stress.failed + fresh.failed, 0);
}

}  // namespace
