// The editor killed while it saves the largest menu, at times spread over a
// save: afterwards, and after the recovery an open makes, the project is the
// previous one or the new one, whole, and no temporary file stays.
// CRASH_SAVE_RUNS sets the number of kills (tools/crash-save.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "editor_session.h"
#include "gui_driver.h"
#include "project_store.h"
#include "stopping_files.h"
#include "test_document.h"

namespace {

constexpr int CMD_SAVE = 24323;
constexpr int IDC_TITLE = 1000;

int runs() {
    const char* asked = std::getenv("CRASH_SAVE_RUNS");
    const int n = asked ? std::atoi(asked) : 0;
    return n > 0 ? n : 6;
}

// The largest menu as project, with paths that pass the editor's check.
void largestMenu(TestDocument& t, const std::string& folder, const std::string& project, uint32_t options) {
    std::strcpy(t.doc.fileName, project.c_str());
    t.doc.extensionOffset = static_cast<uint16_t>(project.size() - 3);
    std::snprintf(t.doc.setup->cdroot, PATH_WIDTH, "%s\\CD", folder.c_str());
    std::snprintf(t.doc.setup->menudir, PATH_WIDTH, "%s\\CD\\MENU", folder.c_str());
    CharUpperA(t.doc.setup->cdroot);
    CharUpperA(t.doc.setup->menudir);
    t.doc.setup->options = options;
    fillLargestMenu(t.doc);
}

void writeProject(const std::string& folder, const std::string& project, const char* title, uint32_t options) {
    TestDocument t;
    largestMenu(t, folder, project, options);
    ASSERT_TRUE(saveProjectFiles(t.doc, title));
}

// The save of `title` over the project saved as `before`, stopped just
// before its commit or just after it: the files lie as a kill there leaves
// them, the save's record among them.
void stoppedSave(const std::string& folder, const std::string& project, const char* before, const char* title,
                 bool afterCommit) {
    TestDocument t;
    largestMenu(t, folder, project, 1);
    writeProject(folder, project, before, 1);
    StoppingFiles probe(systemFiles(), StoppingFiles::NEVER);
    ASSERT_EQ(saveProjectPair(probe, t.doc, title), SaveOutcome::Saved);
    const int commit = probe.stepRenamingTo(".~PC");
    ASSERT_NE(commit, StoppingFiles::NEVER);
    writeProject(folder, project, before, 1);
    StoppingFiles stopping(systemFiles(), afterCommit ? commit + 1 : commit);
    ASSERT_EQ(saveProjectPair(stopping, t.doc, title), SaveOutcome::Failed);
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> folderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : gui::filesIn(folder)) files[name] = gui::readFile(folder + "\\" + name);
    return files;
}

struct Pair {
    std::string project, data;
    bool operator==(const Pair&) const = default;
};

TEST(CrashSave, AKilledSaveLeavesThePreviousOrTheNewProjectAndNoTrace) {
    const std::string folder = gui::tempFolder("crash-save");
    CreateDirectoryA((folder + "\\CD").c_str(), nullptr);
    CreateDirectoryA((folder + "\\CD\\MENU").c_str(), nullptr);
    const std::string project = folder + "\\Big.TL2";
    auto pairNow = [&] { return Pair{gui::readFile(project), gui::readFile(folder + "\\Big.DAT")}; };
    writeProject(folder, project, "Opened", 1);

    const int n = runs();
    int previous = 0, saved = 0, broken = 0, traces = 0;
    DWORD saveMs = 0;
    for (int run = 0; run < n; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        gui::Program editor;
        ASSERT_TRUE(editor.start(editorExe(), folder, "\"" + project + "\""));
        HWND window = editor.waitForWindow(EDITOR_CAPTION);
        ASSERT_NE(window, nullptr);
        // The open is posted: it has happened once the title shows.
        ASSERT_TRUE(gui::waitUntil([&] { return gui::controlText(window, IDC_TITLE) == "Opened"; }));
        SetDlgItemTextA(window, IDC_TITLE, "Saved");

        // A save left to finish gives the new project and the time a save
        // takes, which the kills are spread over.
        const DWORD start = GetTickCount();
        SendMessageA(window, WM_COMMAND, CMD_SAVE, 0);
        if (run == 0) saveMs = GetTickCount() - start;
        const Pair next = pairNow();
        // The previous project differs from it in both files.
        writeProject(folder, project, "Previous", 7);
        const Pair before = pairNow();
        ASSERT_NE(before.project, next.project);
        ASSERT_NE(before.data, next.data);

        // Kills spread from before the save starts to well past its end.
        const DWORD delay = n == 1 ? saveMs / 2 : saveMs * 2 * run / (n - 1);
        PostMessageA(window, WM_COMMAND, CMD_SAVE, 0);
        Sleep(delay);
        editor.kill();
        editor.waitForExit();

        const Pair left = pairNow();
        recoverProjectFiles(project.c_str());
        const Pair opened = pairNow();
        const std::vector<std::string> files = gui::filesIn(folder);
        traces += static_cast<int>(files.size()) - 2;
        if (opened == before) {
            ++previous;
        } else if (opened == next) {
            ++saved;
        } else {
            ++broken;
            ADD_FAILURE() << "killed after " << delay << " ms: neither project (left "
                          << left.project.size() << " + " << left.data.size() << " bytes)";
        }
        EXPECT_EQ(files, (std::vector<std::string>{"Big.DAT", "Big.TL2"}));
        // The next run opens what is there; its title tells the editor has it.
        writeProject(folder, project, "Opened", 1);
    }
    std::printf("crash-save: %d kills over a save of %lu ms: %d previous, %d new, %d broken; %d traces left\n", n,
                static_cast<unsigned long>(saveMs), previous, saved, broken, traces);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(traces, 0);
}

// What an open finds after a save was killed: before its commit the previous
// project opens, after it the save is completed, and traces held by another
// program open nothing. Each time one message says which.
TEST(CrashSave, OpeningAfterAKillSettlesTheSaveAndSaysWhatItDid) {
    enum class Killed { BeforeCommit, AfterCommit, AfterCommitHeld };
    const struct Case {
        const char* what;
        Killed killed;
        const char* told;
        const char* caption;
        const char* title;  // what the editor shows afterwards
    } cases[] = {
        {"before the commit", Killed::BeforeCommit, MESSAGE_RECOVERY_DISCARDED, "Warning", "Saved before"},
        {"after the commit", Killed::AfterCommit, MESSAGE_RECOVERY_COMPLETED, "Warning", "Saved last"},
        {"after the commit, held", Killed::AfterCommitHeld, MESSAGE_RECOVERY_FAILED, "Error", "Title of your CD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = gui::tempFolder("crash-open");
        CreateDirectoryA((folder + "\\CD").c_str(), nullptr);
        CreateDirectoryA((folder + "\\CD\\MENU").c_str(), nullptr);
        const std::string project = folder + "\\Cut.TL2";
        // The new pair beside the previous one, as the kill left it.
        stoppedSave(folder, project, "Saved before", "Saved last", c.killed != Killed::BeforeCommit);
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.killed == Killed::AfterCommitHeld)
            held = CreateFileA((folder + "\\Cut.~DN").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);

        {
            EditorSession editor("crash-open-start", "\"" + project + "\"");
            std::string caption;
            EXPECT_EQ(editor.answerBox(nullptr, IDOK, &caption), c.told);
            EXPECT_EQ(caption, c.caption);
            EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(editor.window, IDC_TITLE) == c.title; }))
                << gui::controlText(editor.window, IDC_TITLE);
        }
        if (held != INVALID_HANDLE_VALUE) {
            // Nothing was settled; once the file is free, the next open is.
            EXPECT_EQ(gui::filesIn(folder, "Cut.~*"),
                      (std::vector<std::string>{"Cut.~DN", "Cut.~DO", "Cut.~PC", "Cut.~SR"}));
            CloseHandle(held);
            EXPECT_EQ(recoverProjectFiles(project.c_str()), Recovery::Completed);
        }
        EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"Cut.DAT", "Cut.TL2"}));
    }
}

// A project folder copied after a save was killed past its commit: the
// copy's recovery completes the copy's pair, and the copy then reads that
// pair's data file, not the one of the folder it was copied from.
TEST(CrashSave, ACopiedFolderCompletesAndReadsItsOwnPair) {
    const std::string from = gui::tempFolder("crash-copy-from"), to = gui::tempFolder("crash-copy-to");
    CreateDirectoryA((from + "\\CD").c_str(), nullptr);
    CreateDirectoryA((from + "\\CD\\MENU").c_str(), nullptr);
    stoppedSave(from, from + "\\P.TL2", "Saved before", "Saved last", true);
    for (const std::string& name : gui::filesIn(from))
        ASSERT_TRUE(CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE));
    writeProject(from, from + "\\P.TL2", "Original", 1);
    {
        EditorSession editor("crash-copy-start", "\"" + to + "\\P.TL2\"");
        EXPECT_EQ(editor.answerBox(nullptr, IDOK), MESSAGE_RECOVERY_COMPLETED);
        EXPECT_EQ(editor.answerBox(nullptr, IDOK), "The project names its data file as " + from +
                                                       "\\P.DAT, but the data file beside it is read: " + to +
                                                       "\\P.DAT. A save keeps the menu there.");
        EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(editor.window, IDC_TITLE) == "Saved last"; }))
            << gui::controlText(editor.window, IDC_TITLE);
    }
    EXPECT_EQ(gui::filesIn(to), (std::vector<std::string>{"P.DAT", "P.TL2"}));
    EXPECT_STREQ(gui::readFile(from + "\\P.DAT").c_str(), "Original");
}

// A project opened through another spelling of its name (its 8.3 short
// name, a way through "..") is the same project: the open finds its
// interrupted save, and a save writes its one data file and no second.
TEST(CrashSave, EverySpellingOfTheProjectFindsItsSaveAndKeepsOneDataFile) {
    const std::string folder = gui::tempFolder("crash-spelling");
    CreateDirectoryA((folder + "\\CD").c_str(), nullptr);
    CreateDirectoryA((folder + "\\CD\\MENU").c_str(), nullptr);
    CreateDirectoryA((folder + "\\Sub").c_str(), nullptr);
    const std::string project = folder + "\\LongProjectName.TL2";
    writeProject(folder, project, "Saved before", 1);
    char shortName[MAX_PATH] = {};
    ASSERT_NE(GetShortPathNameA(project.c_str(), shortName, MAX_PATH), 0u);
    const std::string shortLeaf = std::strrchr(shortName, '\\') + 1;
    // Without a short name of its own the first case would prove nothing.
    ASSERT_NE(lstrcmpiA(shortLeaf.c_str(), "LongProjectName.TL2"), 0) << shortName;
    const struct Case {
        const char* what;
        std::string given;
    } cases[] = {
        {"short name", shortName},
        {"short name, relative", shortLeaf},
        {"through ..", folder + "\\Sub\\..\\LongProjectName.TL2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stoppedSave(folder, project, "Saved before", "Saved last", true);
        {
            EditorSession editor(EditorSession::WorkingFolder{folder}, "\"" + c.given + "\"", editorExe());
            EXPECT_EQ(editor.answerBox(nullptr, IDOK), MESSAGE_RECOVERY_COMPLETED);
            EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(editor.window, IDC_TITLE) == "Saved last"; }))
                << gui::controlText(editor.window, IDC_TITLE);
            SendMessageA(editor.window, WM_COMMAND, CMD_SAVE, 0);
        }
        EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"LongProjectName.DAT", "LongProjectName.TL2"}));
        EXPECT_NE(gui::readFile(project).find("datfile=" + folder + "\\LongProjectName.DAT\r\n"), std::string::npos);
        EXPECT_STREQ(gui::readFile(folder + "\\LongProjectName.DAT").c_str(), "Saved last");
    }
}

std::string untrustedText(const std::string& names) {
    return std::string(MESSAGE_RECOVERY_UNTRUSTED) + names + MESSAGE_RECOVERY_UNTRUSTED_END;
}

// Files named like traces that are not the opened project's: a stray text
// in the commit's place, and a project's own traces when its backup
// (P.BAK, whose traces would have the same names) is opened. Open names
// them in one message, opens the file as it stands and moves or removes
// nothing; the real project's traces still settle it afterwards.
TEST(CrashSave, OpenLeavesFilesNamedLikeTracesThatAreNotTheProjectsAsTheyLie) {
    const std::string folder = gui::tempFolder("crash-foreign");
    CreateDirectoryA((folder + "\\CD").c_str(), nullptr);
    CreateDirectoryA((folder + "\\CD\\MENU").c_str(), nullptr);
    const std::string project = folder + "\\P.TL2";
    writeProject(folder, project, "Saved before", 1);
    ASSERT_TRUE(gui::writeFile(folder + "\\P.~PC", "not a save\r\n", 12));
    std::map<std::string, std::string> files = folderFiles(folder);
    {
        EditorSession editor("crash-foreign-start", "\"" + project + "\"");
        std::string caption;
        EXPECT_EQ(editor.answerBox(nullptr, IDOK, &caption), untrustedText("P.~PC"));
        EXPECT_EQ(caption, "Warning");
        EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(editor.window, IDC_TITLE) == "Saved before"; }));
    }
    EXPECT_EQ(folderFiles(folder), files);
    DeleteFileA((folder + "\\P.~PC").c_str());

    stoppedSave(folder, project, "Saved before", "Saved last", true);
    ASSERT_TRUE(CopyFileA(project.c_str(), (folder + "\\P.BAK").c_str(), FALSE));
    files = folderFiles(folder);
    {
        EditorSession editor("crash-foreign-start", "\"" + folder + "\\P.BAK\"");
        std::string caption;
        EXPECT_EQ(editor.answerBox(nullptr, IDOK, &caption), untrustedText("P.~DN, P.~DO, P.~PC, P.~SR"));
        EXPECT_EQ(caption, "Warning");
        EXPECT_TRUE(gui::waitUntil([&] { return gui::controlText(editor.window, IDC_TITLE) == "Saved before"; }));
        // Saving the backup would need those names: refused, with the same message.
        PostMessageA(editor.window, WM_COMMAND, CMD_SAVE, 0);
        EXPECT_EQ(editor.answerBox(nullptr, IDOK, &caption), untrustedText("P.~DN, P.~DO, P.~PC, P.~SR"));
        EXPECT_EQ(caption, "Error");
    }
    EXPECT_EQ(folderFiles(folder), files);
    EXPECT_EQ(recoverProjectFiles(project.c_str()), Recovery::Completed);
    EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"P.BAK", "P.DAT", "P.TL2"}));
    EXPECT_EQ(gui::readFile(folder + "\\P.BAK"), files["P.TL2"]);
    EXPECT_STREQ(gui::readFile(folder + "\\P.DAT").c_str(), "Saved last");
}

}  // namespace
