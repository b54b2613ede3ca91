// The release's installer under Wine: its licence page, silent installs for
// all users and for the current user into a folder of the test, the installed
// editor starting, projects opened through the shell, an install over release
// 1.0.0, and silent uninstalls that take away what they installed and nothing
// else.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor_session.h"
#include "gui_driver.h"
#include "menu_builder.h"

namespace {

// NSIS puts each page's subtitle after the caption: a space under the modern UI.
constexpr const char* SETUP_CAPTION = "CD Menu Toolkit " RELEASE_VERSION " Setup ";
// The uninstall entry's key, read under HKEY_LOCAL_MACHINE for an install for all users and under
// HKEY_CURRENT_USER for one for the current user. The tests wait for it to vanish to know that an
// uninstall has finished.
constexpr const char* UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CD Menu Toolkit";
// The default value of this key names PROJECT_TYPE once the file type is registered; ProjectType
// reads it under either root.
constexpr const char* PROJECT_EXTENSION_KEY = "Software\\Classes\\.TL2";
constexpr const char* PROJECT_TYPE = "CDMenuToolkit.Project";
constexpr const char* PROJECT_TYPE_KEY = "Software\\Classes\\CDMenuToolkit.Project";
// The default value here is the command the shell runs on a double click: the quoted editor path,
// then "%1" in quotes.
constexpr const char* OPEN_COMMAND_KEY = "Software\\Classes\\CDMenuToolkit.Project\\shell\\open\\command";
// Control ids in the editor's window: the title field and the group list, read after a project is
// opened through the shell.
constexpr int IDC_TITLE = 1000, IDC_GROUPS = 1003;
// Paths relative to the install folder. Entries in the samples folder keep their backslash, and
// the upgrade test strips everything up to it to find the built file of the same name in DIST_DIR.
constexpr const char* INSTALLED[] = {"MENUEDIT.EXE",         "CDMENU.EXE", "menu.chm",
                                     "license.txt",          "samples\\SAMPLE1.EXE",
                                     "samples\\SAMPLE2.EXE", "samples\\SAMPLE3.EXE",
                                     "samples\\SAMPLE4.EXE", "Uninstall.exe"};
// Silent runs are quick on Windows; under an emulated Wine they take seconds.
constexpr DWORD SETUP_WAIT_MS = 120000;

// Both setup programs are given as Unix paths and turned into paths the programs under Wine can
// open.
std::string setupExe() { return gui::fromUnixPath(SETUP_EXE); }
std::string olderSetupExe() { return gui::fromUnixPath(OLDER_SETUP_EXE); }

// True for files and folders alike; any failure to read the attributes counts as absent.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A text value of a key; empty when the key or value is missing. A null name is the default value.
std::string registryValue(HKEY root, const char* keyName, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    // The buffer is zeroed and the size passed is one less than its length, so a string stored
    // without a terminator still ends in a NUL.
    char text[MAX_PATH * 2] = {};
    DWORD size = sizeof text - 1, type = 0;
    // Only REG_SZ counts. A value of another type gives an empty string, the same as a missing
    // one.
    const bool ok = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_SZ;
    RegCloseKey(key);
    return ok ? text : "";
}

// The test is whether the key opens for reading; a key that exists but cannot be opened that way
// counts as missing.
bool keyExists(HKEY root, const char* keyName) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// The all-users uninstall entry.
std::string uninstallValue(const char* name) { return registryValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, name); }
// The tests poll this after a silent uninstall, whose exit code comes before the work is done.
bool uninstallEntryExists() { return keyExists(HKEY_LOCAL_MACHINE, UNINSTALL_KEY); }

// Defaults to the all-users Programs folder; CSIDL_PROGRAMS gives the current user's. The
// toolkit's subfolder name is appended in both cases.
std::string startMenuFolder(int folder = CSIDL_COMMON_PROGRAMS) {
    char programs[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, folder, nullptr, 0, programs);
    return std::string(programs) + "\\CD Menu Toolkit";
}

// The program a shortcut file starts; empty when it cannot be read.
std::string shortcutTarget(const std::string& link) {
    // COM must be initialised on the calling thread, which the tests do with a Com object.
    std::string target;
    IShellLinkA* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shellLink))))
        return target;
    // A shortcut is read by loading the .lnk file through the link object's IPersistFile.
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t widePath[MAX_PATH] = {};
        // Load takes a wide path, so the ANSI path is converted with the active code page.
        MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, widePath, MAX_PATH);
        char path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(widePath, STGM_READ)) &&
            SUCCEEDED(shellLink->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)))
            target = path;
        file->Release();
    }
    // Each interface is released after use; the file interface goes first because it was obtained
    // from the link.
    shellLink->Release();
    return target;
}

// Windows paths ignore letter case, so a difference in case alone does not fail a check.
bool samePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// An installation into a folder of the test, taken away again at the end even
// when the test fails half-way, so the prefix stays as other tests expect it.
struct Installation {
    // "CD Menu Toolkit" inside the test's temporary folder. It is not created here; the setup
    // creates it.
    std::string folder;

    explicit Installation(const std::string& name) : folder(gui::tempFolder(name) + "\\CD Menu Toolkit") {}
    // Uninstalls only when the uninstaller is still there, so a test that already uninstalled is
    // left alone. The exit code is ignored and nothing waits for the uninstaller's copy to finish.
    ~Installation() {
        if (exists(uninstaller())) uninstall();
    }
    std::string uninstaller() const { return folder + "\\Uninstall.exe"; }

    // `options` go before /D=, which NSIS takes only as the last.
    long install(const std::string& options = "", const std::string& setupProgram = setupExe()) {
        // With options "/CurrentUser" this gives "/S /CurrentUser /D=<folder>"; with none it gives
        // "/S /D=<folder>", without a double space.
        return run(setupProgram, "/S " + options + (options.empty() ? "" : " ") + "/D=" + folder);
    }
    // Returns -1 when the program cannot start; otherwise it returns whatever waitForExit gives
    // after up to SETUP_WAIT_MS.
    static long run(const std::string& setupProgram, const std::string& arguments) {
        gui::Program setup;
        if (!setup.start(setupProgram, "", arguments)) return -1;
        return setup.waitForExit(SETUP_WAIT_MS);
    }
    // The uninstaller's exit code. It copies itself to the temporary folder and
    // leaves the work to that copy, so the exit says nothing about the files.
    long uninstall() {
        gui::Program program;
        if (!program.start(uninstaller(), "", "/S")) return -1;
        return program.waitForExit(SETUP_WAIT_MS);
    }
};

// An EnumChildWindows callback whose LPARAM carries the std::string to fill. The prefix match
// takes any class whose name starts with "RichEdit". Returning TRUE keeps the enumeration going,
// so the last such control found wins.
BOOL CALLBACK readRichEdit(HWND child, LPARAM text) {
    if (gui::className(child).rfind("RichEdit", 0) == 0) *reinterpret_cast<std::string*>(text) = gui::windowText(child);
    return TRUE;
}

// COM is initialised for as long as the object lives; the tests that read shortcuts create one
// before anything else.
struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

// A project with its data file in a folder whose name has a space, as a double click finds it.
struct ShellProject {
    // folder is declared before path so that path's initializer sees a constructed folder.
    // Swapping the two would build path from an unconstructed string.
    const std::string folder;
    const std::string path = folder + "\\Spring Disc.TL2";

    // The folder's name has a space in it. Its creation result is ignored, so a folder left by an
    // earlier run is reused. The menu data is written first, then an INI-style project whose
    // datfile, cdroot and menudir point into that folder.
    explicit ShellProject(const std::string& name) : folder(gui::tempFolder(name) + "\\My Projects") {
        CreateDirectoryA(folder.c_str(), nullptr);
        TestMenu menu;
        menu.title = "Spring Disc";
        // Two groups without items; the shell test expects these names and this title in the
        // editor.
        menu.groups = {{"Games", "To play", {}}, {"Tools", "To fix", {}}};
        const std::vector<uint8_t> data = buildMenuFile(menu);
        const std::string dataPath = folder + "\\Spring Disc.DAT";
        const std::string project = "[MAIN]\r\ndatfile=" + dataPath + "\r\ncdroot=" + folder +
                                    "\r\nmenudir=" + folder + "\\MENU\r\noptions=1\r\n";
        // These are EXPECTs rather than ASSERTs because this is a constructor: a failure is
        // recorded and the test goes on.
        EXPECT_TRUE(gui::writeFile(dataPath, data.data(), data.size()));
        EXPECT_TRUE(gui::writeFile(path, project.data(), project.size()));
    }
};

// An editor some other program started: its window and its process.
struct StartedEditor {
    HWND window = nullptr;
    HANDLE process = nullptr;

    // Polls for up to waitMs for a window whose caption contains EDITOR_CAPTION. Its process is
    // opened so its image path can be read and its exit awaited. Both handles stay null when no
    // window appears.
    explicit StartedEditor(DWORD waitMs = gui::DEFAULT_WAIT_MS) {
        gui::waitUntil([&] { return (window = gui::windowContaining(EDITOR_CAPTION)) != nullptr; }, waitMs);
        DWORD id = 0;
        if (window) GetWindowThreadProcessId(window, &id);
        if (id) process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
    }
    // Only runs when a process was opened. It asks the window to close, waits ten seconds,
    // terminates the process if it is still running, and always closes the handle.
    ~StartedEditor() {
        if (process == nullptr) return;
        PostMessageA(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
        CloseHandle(process);
    }
    std::string program() const {
        char path[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        // Empty when no process was found or the image name cannot be queried.
        if (process == nullptr || !QueryFullProcessImageNameA(process, 0, path, &size)) return "";
        return path;
    }
};

// What ShellExecuteA with no verb gives back: above 32 when it started something.
INT_PTR openThroughShell(const std::string& document) {
    // With no verb the shell uses the type's default verb. The HINSTANCE it returns is only a
    // status, so it is cast to an integer.
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, document.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

// The project's file type as registered under one root.
struct ProjectType {
    // Each value is empty when its key or value is missing.
    std::string extension, command, icon;
    explicit ProjectType(HKEY root)
        : extension(registryValue(root, PROJECT_EXTENSION_KEY, nullptr)),
          command(registryValue(root, OPEN_COMMAND_KEY, nullptr)),
          icon(registryValue(root, (std::string(PROJECT_TYPE_KEY) + "\\DefaultIcon").c_str(), nullptr)) {}
};

TEST(Installer, ShowsTheLicenceFirstAndCancelsCleanly) {
    gui::Program setup;
    ASSERT_TRUE(setup.start(setupExe(), ""));
    HWND window = setup.waitForWindow(SETUP_CAPTION, SETUP_WAIT_MS);
    ASSERT_NE(window, nullptr);

    // The licence sits in a rich edit control on the page inside the window.
    std::string licence;
    // The rich edit may be filled after the page appears, so the enumeration repeats until the
    // licence heading shows. licence keeps the last text read, which the next check prints.
    gui::waitUntil([&] {
        EnumChildWindows(window, readRichEdit, reinterpret_cast<LPARAM>(&licence));
        return licence.find("MIT License") != std::string::npos;
    });
    EXPECT_NE(licence.find("Permission is hereby granted"), std::string::npos) << licence;

    // Cancel asks for confirmation first; answering Yes ends setup, and exit code 1 is expected.
    gui::clickButton(window, IDCANCEL);
    HWND question = setup.waitForDialog(window);
    ASSERT_NE(question, nullptr);
    EXPECT_NE(gui::messageBoxText(question).find("quit"), std::string::npos) << gui::messageBoxText(question);
    gui::answer(question, IDYES);
    EXPECT_EQ(setup.waitForExit(), 1);
}

TEST(Installer, InstallsSilentlyStartsTheEditorAndUninstallsSilently) {
    Com com;
    Installation installation("installer");
    const std::string& folder = installation.folder;
    // No options: the default install, for all users.
    ASSERT_EQ(installation.install(), 0);

    for (const char* file : INSTALLED) EXPECT_TRUE(exists(folder + "\\" + file)) << file;
    // Compared byte for byte with the built files.
    EXPECT_EQ(gui::readFile(folder + "\\MENUEDIT.EXE"), gui::readFile(gui::fromUnixPath(DIST_DIR "/MENUEDIT.EXE")));
    EXPECT_EQ(gui::readFile(folder + "\\samples\\SAMPLE3.EXE"),
              gui::readFile(gui::fromUnixPath(DIST_DIR "/SAMPLE3.EXE")));

    EXPECT_EQ(uninstallValue("DisplayName"), "CD Menu Toolkit " RELEASE_VERSION);
    EXPECT_EQ(uninstallValue("DisplayVersion"), RELEASE_VERSION);
    EXPECT_TRUE(samePath(uninstallValue("InstallLocation"), folder)) << uninstallValue("InstallLocation");
    EXPECT_TRUE(samePath(uninstallValue("UninstallString"), "\"" + installation.uninstaller() + "\""))
        << uninstallValue("UninstallString");

    const ProjectType type(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(type.extension, PROJECT_TYPE);
    // Such as "\"<folder>\MENUEDIT.EXE\" \"%1\"", so a project path with spaces reaches the editor
    // as one argument.
    EXPECT_TRUE(samePath(type.command, "\"" + folder + "\\MENUEDIT.EXE\" \"%1\"")) << type.command;
    EXPECT_TRUE(samePath(type.icon, folder + "\\MENUEDIT.EXE,0")) << type.icon;
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, UNINSTALL_KEY)) << "installed for all users";

    const std::string menu = startMenuFolder();
    EXPECT_TRUE(samePath(shortcutTarget(menu + "\\Menu Editor.lnk"), folder + "\\MENUEDIT.EXE"))
        << shortcutTarget(menu + "\\Menu Editor.lnk");
    EXPECT_TRUE(samePath(shortcutTarget(menu + "\\Menu Editor Guide.lnk"), folder + "\\menu.chm"))
        << shortcutTarget(menu + "\\Menu Editor Guide.lnk");

    {
        // The editor closes at the end of this block, before the uninstall starts.
        EditorSession editor("installed-editor", "", folder + "\\MENUEDIT.EXE");
        EXPECT_NE(editor.window, nullptr);
    }

    EXPECT_EQ(installation.uninstall(), 0);
    // The uninstaller's exit code only says that its copy started, so the test polls until the
    // folder, the entry and the Start menu folder are all gone.
    EXPECT_TRUE(gui::waitUntil([&] { return !exists(folder) && !uninstallEntryExists() && !exists(menu); },
                               SETUP_WAIT_MS));
    for (const char* file : INSTALLED) EXPECT_FALSE(exists(folder + "\\" + file)) << file;
    EXPECT_FALSE(exists(folder));
    EXPECT_FALSE(uninstallEntryExists());
    EXPECT_FALSE(exists(menu));
    // The file type's keys must go with the rest.
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, PROJECT_EXTENSION_KEY));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, PROJECT_TYPE_KEY));
}

TEST(Installer, AProjectOpenedThroughTheShellStartsTheInstalledEditorUntilTheUninstall) {
    Com com;
    Installation installation("installer-shell");
    ASSERT_EQ(installation.install(), 0);
    const ShellProject project("installer-shell-projects");

    // A result above 32 means the shell started something.
    EXPECT_GT(openThroughShell(project.path), 32);
    {
        StartedEditor editor;
        ASSERT_NE(editor.window, nullptr) << "no editor started";
        EXPECT_TRUE(samePath(editor.program(), installation.folder + "\\MENUEDIT.EXE")) << editor.program();
        // The lists may be filled after the window shows, so the test waits for both groups before
        // comparing them.
        EXPECT_TRUE(gui::waitUntil([&] { return gui::listEntries(editor.window, IDC_GROUPS).size() == 2; }));
        EXPECT_EQ(gui::listEntries(editor.window, IDC_GROUPS), (std::vector<std::string>{"Games", "Tools"}));
        EXPECT_EQ(gui::controlText(editor.window, IDC_TITLE), "Spring Disc");
    }

    ASSERT_EQ(installation.uninstall(), 0);
    // The entry's disappearance is what the test takes as the end of the uninstall.
    ASSERT_TRUE(gui::waitUntil([&] { return !uninstallEntryExists(); }, SETUP_WAIT_MS));
    // With the file type gone, the shell finds no program and returns 32 or less.
    EXPECT_LE(openThroughShell(project.path), 32);
    // Waits three seconds for an editor window that should not appear. If none appears, its
    // destructor does nothing.
    StartedEditor none(3000);
    EXPECT_EQ(none.window, nullptr) << "an editor started after the uninstall";
}

// No administrator rights needed: nothing goes where only they may write.
TEST(Installer, InstallsForTheCurrentUserAloneAndUninstallsThat) {
    Com com;
    Installation installation("installer-user");
    const std::string& folder = installation.folder;
    ASSERT_EQ(installation.install("/CurrentUser"), 0);

    for (const char* file : INSTALLED) EXPECT_TRUE(exists(folder + "\\" + file)) << file;
    // Nothing under HKEY_LOCAL_MACHINE and no all-users Start menu folder.
    EXPECT_FALSE(uninstallEntryExists());
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, PROJECT_EXTENSION_KEY));
    EXPECT_FALSE(exists(startMenuFolder()));
    EXPECT_EQ(registryValue(HKEY_CURRENT_USER, UNINSTALL_KEY, "DisplayVersion"), RELEASE_VERSION);
    EXPECT_TRUE(samePath(registryValue(HKEY_CURRENT_USER, UNINSTALL_KEY, "InstallLocation"), folder));
    const ProjectType type(HKEY_CURRENT_USER);
    EXPECT_EQ(type.extension, PROJECT_TYPE);
    EXPECT_TRUE(samePath(type.command, "\"" + folder + "\\MENUEDIT.EXE\" \"%1\"")) << type.command;
    // The current user's Programs folder.
    const std::string menu = startMenuFolder(CSIDL_PROGRAMS);
    EXPECT_TRUE(samePath(shortcutTarget(menu + "\\Menu Editor.lnk"), folder + "\\MENUEDIT.EXE"))
        << shortcutTarget(menu + "\\Menu Editor.lnk");
    // Windows reads HKEY_CLASSES_ROOT through HKCU\Software\Classes; Wine 8 does
    // not, so a shell open of a per-user type is not tried here.

    EXPECT_EQ(installation.uninstall(), 0);
    EXPECT_TRUE(gui::waitUntil(
        [&] { return !exists(folder) && !keyExists(HKEY_CURRENT_USER, UNINSTALL_KEY) && !exists(menu); },
        SETUP_WAIT_MS));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, PROJECT_EXTENSION_KEY));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, PROJECT_TYPE_KEY));
}

TEST(Installer, InstallsOverRelease100InItsFolderAndKeepsTheAuthorsFiles) {
    Installation installation("installer-upgrade");
    const std::string& folder = installation.folder;
    // Release 1.0.0 goes into the test's folder first.
    ASSERT_EQ(installation.install("", olderSetupExe()), 0);
    ASSERT_EQ(uninstallValue("DisplayVersion"), "1.0.0");
    // Without this difference, the file comparison after the upgrade would prove nothing.
    ASSERT_NE(gui::readFile(folder + "\\MENUEDIT.EXE"), gui::readFile(gui::fromUnixPath(DIST_DIR "/MENUEDIT.EXE")));
    // Files of the author's own, one in the install folder and one in samples, which neither the
    // upgrade nor the uninstall may touch.
    const std::string mine = folder + "\\Spring.TL2", mineInSamples = folder + "\\samples\\NOTES.TXT";
    ASSERT_TRUE(gui::writeFile(mine, "project", 7));
    ASSERT_TRUE(gui::writeFile(mineInSamples, "notes", 5));

    // No folder given: the new release finds the old one.
    EXPECT_EQ(Installation::run(setupExe(), "/S"), 0);
    const std::string location = uninstallValue("InstallLocation");
    EXPECT_TRUE(samePath(location, folder)) << location;
    // If the new release went somewhere else, that install is removed here; the destructor only
    // knows the test's folder.
    if (!samePath(location, folder) && exists(location + "\\Uninstall.exe"))
        Installation::run(location + "\\Uninstall.exe", "/S");

    EXPECT_EQ(uninstallValue("DisplayName"), "CD Menu Toolkit " RELEASE_VERSION);
    EXPECT_EQ(uninstallValue("DisplayVersion"), RELEASE_VERSION);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, UNINSTALL_KEY)) << "a second entry";
    for (const char* file : INSTALLED) {
        // Uninstall.exe is left out of the comparison with the built files.
        if (lstrcmpiA(file, "Uninstall.exe") == 0) continue;
        // For example, "samples\SAMPLE1.EXE" becomes DIST_DIR "/SAMPLE1.EXE", while "MENUEDIT.EXE"
        // stays as it is.
        const std::string built = std::string(DIST_DIR "/") + (std::strchr(file, '\\') ? std::strchr(file, '\\') + 1 : file);
        EXPECT_TRUE(gui::readFile(folder + "\\" + file) == gui::readFile(gui::fromUnixPath(built))) << file;
    }
    EXPECT_EQ(gui::readFile(mine), "project");
    EXPECT_EQ(gui::readFile(mineInSamples), "notes");
    EXPECT_EQ(ProjectType(HKEY_LOCAL_MACHINE).extension, PROJECT_TYPE);

    EXPECT_EQ(installation.uninstall(), 0);
    // The folder itself is not awaited: it still holds the author's files.
    EXPECT_TRUE(gui::waitUntil([&] { return !exists(installation.uninstaller()) && !uninstallEntryExists(); },
                               SETUP_WAIT_MS));
    EXPECT_EQ(gui::readFile(mine), "project");
    // The test removes the author's files itself. With the uninstaller gone, the destructor does
    // not run it again.
    DeleteFileA(mine.c_str());
    DeleteFileA(mineInSamples.c_str());
}

TEST(Installer, UninstallLeavesFilesItDidNotInstall) {
    Installation installation("installer-kept");
    const std::string& folder = installation.folder;
    ASSERT_EQ(installation.install(), 0);
    const std::string mine = folder + "\\SPRING.MNU", mineInSamples = folder + "\\samples\\NOTES.TXT";
    ASSERT_TRUE(gui::writeFile(mine, "project", 7));
    ASSERT_TRUE(gui::writeFile(mineInSamples, "notes", 5));

    EXPECT_EQ(installation.uninstall(), 0);
    // This waits for the uninstaller, the entry and the Start menu folder only, since the kept
    // files keep the folder in place.
    EXPECT_TRUE(gui::waitUntil(
        [&] { return !exists(installation.uninstaller()) && !uninstallEntryExists() && !exists(startMenuFolder()); },
        SETUP_WAIT_MS));
    // Every installed file goes, while the two written by the test stay.
    for (const char* file : INSTALLED) EXPECT_FALSE(exists(folder + "\\" + file)) << file;
    EXPECT_EQ(gui::readFile(mine), "project");
    EXPECT_EQ(gui::readFile(mineInSamples), "notes");
    DeleteFileA(mine.c_str());
    DeleteFileA(mineInSamples.c_str());
}

}  // namespace
