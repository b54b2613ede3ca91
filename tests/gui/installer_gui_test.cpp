// The release's installer under Wine: its licence page, a silent install into
// a folder of the test, the installed editor starting, and a silent uninstall
// that takes away what it installed and nothing else.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include "editor_session.h"
#include "gui_driver.h"

namespace {

// NSIS puts each page's subtitle after the caption: a space under the modern UI.
constexpr const char* SETUP_CAPTION = "CD Menu Toolkit " RELEASE_VERSION " Setup ";
constexpr const char* UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CD Menu Toolkit";
constexpr const char* INSTALLED[] = {"MENUEDIT.EXE",         "CDMENU.EXE", "menu.chm",
                                     "license.txt",          "samples\\SAMPLE1.EXE",
                                     "samples\\SAMPLE2.EXE", "samples\\SAMPLE3.EXE",
                                     "samples\\SAMPLE4.EXE", "Uninstall.exe"};
// Silent runs are quick on Windows; under an emulated Wine they take seconds.
constexpr DWORD SETUP_WAIT_MS = 120000;

std::string setupExe() { return gui::fromUnixPath(SETUP_EXE); }

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A text value of the uninstall entry; empty when the entry or value is missing.
std::string uninstallValue(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    char text[MAX_PATH * 2] = {};
    DWORD size = sizeof text - 1, type = 0;
    const bool ok = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_SZ;
    RegCloseKey(key);
    return ok ? text : "";
}

bool uninstallEntryExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::string startMenuFolder() {
    char programs[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, programs);
    return std::string(programs) + "\\CD Menu Toolkit";
}

// The program a shortcut file starts; empty when it cannot be read.
std::string shortcutTarget(const std::string& link) {
    std::string target;
    IShellLinkA* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shellLink))))
        return target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t widePath[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, widePath, MAX_PATH);
        char path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(widePath, STGM_READ)) &&
            SUCCEEDED(shellLink->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)))
            target = path;
        file->Release();
    }
    shellLink->Release();
    return target;
}

bool samePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// An installation into a folder of the test, taken away again at the end even
// when the test fails half-way, so the prefix stays as other tests expect it.
struct Installation {
    std::string folder;

    explicit Installation(const std::string& name) : folder(gui::tempFolder(name) + "\\CD Menu Toolkit") {}
    ~Installation() {
        if (exists(uninstaller())) uninstall();
    }
    std::string uninstaller() const { return folder + "\\Uninstall.exe"; }

    long install() {
        gui::Program setup;
        if (!setup.start(setupExe(), "", "/S /D=" + folder)) return -1;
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

BOOL CALLBACK readRichEdit(HWND child, LPARAM text) {
    if (gui::className(child).rfind("RichEdit", 0) == 0) *reinterpret_cast<std::string*>(text) = gui::windowText(child);
    return TRUE;
}

struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

TEST(Installer, ShowsTheLicenceFirstAndCancelsCleanly) {
    gui::Program setup;
    ASSERT_TRUE(setup.start(setupExe(), ""));
    HWND window = setup.waitForWindow(SETUP_CAPTION, SETUP_WAIT_MS);
    ASSERT_NE(window, nullptr);

    // The licence sits in a rich edit control on the page inside the window.
    std::string licence;
    gui::waitUntil([&] {
        EnumChildWindows(window, readRichEdit, reinterpret_cast<LPARAM>(&licence));
        return licence.find("MIT License") != std::string::npos;
    });
    EXPECT_NE(licence.find("Permission is hereby granted"), std::string::npos) << licence;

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
    ASSERT_EQ(installation.install(), 0);

    for (const char* file : INSTALLED) EXPECT_TRUE(exists(folder + "\\" + file)) << file;
    EXPECT_EQ(gui::readFile(folder + "\\MENUEDIT.EXE"), gui::readFile(gui::fromUnixPath(DIST_DIR "/MENUEDIT.EXE")));
    EXPECT_EQ(gui::readFile(folder + "\\samples\\SAMPLE3.EXE"),
              gui::readFile(gui::fromUnixPath(DIST_DIR "/SAMPLE3.EXE")));

    EXPECT_EQ(uninstallValue("DisplayName"), "CD Menu Toolkit " RELEASE_VERSION);
    EXPECT_EQ(uninstallValue("DisplayVersion"), RELEASE_VERSION);
    EXPECT_TRUE(samePath(uninstallValue("InstallLocation"), folder)) << uninstallValue("InstallLocation");
    EXPECT_TRUE(samePath(uninstallValue("UninstallString"), "\"" + installation.uninstaller() + "\""))
        << uninstallValue("UninstallString");

    const std::string menu = startMenuFolder();
    EXPECT_TRUE(samePath(shortcutTarget(menu + "\\Menu Editor.lnk"), folder + "\\MENUEDIT.EXE"))
        << shortcutTarget(menu + "\\Menu Editor.lnk");
    EXPECT_TRUE(samePath(shortcutTarget(menu + "\\Menu Editor Guide.lnk"), folder + "\\menu.chm"))
        << shortcutTarget(menu + "\\Menu Editor Guide.lnk");

    {
        EditorSession editor("installed-editor", "", folder + "\\MENUEDIT.EXE");
        EXPECT_NE(editor.window, nullptr);
    }

    EXPECT_EQ(installation.uninstall(), 0);
    EXPECT_TRUE(gui::waitUntil([&] { return !exists(folder) && !uninstallEntryExists() && !exists(menu); },
                               SETUP_WAIT_MS));
    for (const char* file : INSTALLED) EXPECT_FALSE(exists(folder + "\\" + file)) << file;
    EXPECT_FALSE(exists(folder));
    EXPECT_FALSE(uninstallEntryExists());
    EXPECT_FALSE(exists(menu));
}

TEST(Installer, UninstallLeavesFilesItDidNotInstall) {
    Installation installation("installer-kept");
    const std::string& folder = installation.folder;
    ASSERT_EQ(installation.install(), 0);
    const std::string mine = folder + "\\SPRING.MNU", mineInSamples = folder + "\\samples\\NOTES.TXT";
    ASSERT_TRUE(gui::writeFile(mine, "project", 7));
    ASSERT_TRUE(gui::writeFile(mineInSamples, "notes", 5));

    EXPECT_EQ(installation.uninstall(), 0);
    EXPECT_TRUE(gui::waitUntil(
        [&] { return !exists(installation.uninstaller()) && !uninstallEntryExists() && !exists(startMenuFolder()); },
        SETUP_WAIT_MS));
    for (const char* file : INSTALLED) EXPECT_FALSE(exists(folder + "\\" + file)) << file;
    EXPECT_EQ(gui::readFile(mine), "project");
    EXPECT_EQ(gui::readFile(mineInSamples), "notes");
    DeleteFileA(mine.c_str());
    DeleteFileA(mineInSamples.c_str());
}

}  // namespace
