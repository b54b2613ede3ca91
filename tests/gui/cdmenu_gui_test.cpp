// CDMENU.EXE run as a console program: its output read through a pipe, its
// exit code, and the files it writes compared with the editor's Build Menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "build_outputs.h"
#include "editor_session.h"
#include "gui_driver.h"
#include "menu_builder.h"
#include "project_load.h"
#include "project_store.h"
#include "stopping_files.h"
#include "test_document.h"

namespace {

constexpr int IDC_GROUPS = 1003, CMD_BUILD = 24336;
constexpr const char* BUILD_DONE = "You've just successfully created the best menu ever. Man, you're GOOD!";

struct Outcome {
    long exitCode = -1;
    std::string output;  // stdout and stderr as they came, line ends made \n
    size_t lines() const { return static_cast<size_t>(std::count(output.begin(), output.end(), '\n')); }
    bool says(const std::string& part) const { return output.find(part) != std::string::npos; }
};

enum class Read { Both, OutputOnly, ErrorsOnly };

// Runs CDMENU.EXE with `arguments` in `folder`, reading its output until it
// ends; the stream not read goes to the test's own.
Outcome cdmenu(const std::string& arguments, const std::string& folder = "M:\\", Read read = Read::Both) {
    Outcome run;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = read == Read::ErrorsOnly ? GetStdHandle(STD_OUTPUT_HANDLE) : writeEnd;
    startup.hStdError = read == Read::OutputOnly ? GetStdHandle(STD_ERROR_HANDLE) : writeEnd;
    std::string line = "\"" + gui::fromUnixPath(DIST_DIR "/CDMENU.EXE") + "\" " + arguments;
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        folder.c_str(), &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
            for (DWORD i = 0; i < got; ++i)
                if (buffer[i] != '\r') run.output += buffer[i];
        DWORD code = 0;
        if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &code))
            run.exitCode = static_cast<long>(code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return run;
}

bool write(const std::string& path, const std::string& content) {
    return gui::writeFile(path, content.data(), content.size());
}
bool write(const std::string& path, const std::vector<uint8_t>& content) {
    return gui::writeFile(path, content.data(), content.size());
}

// M:\CLI: a disc with its menu two levels down, icons, and a project in a
// folder whose name has a space. Every item's target is there.
struct CliTree {
    const std::string top = "M:\\CLI";
    const std::string folder = top + "\\My Projects";
    const std::string project = folder + "\\Disc.TL2";
    const std::string data = folder + "\\Disc.DAT";
    const std::string root = top + "\\CD";
    const std::string menu = root + "\\MENU\\START";
    const std::string mainIcon = top + "\\MAIN.ICO";
    const std::string gamesIcon = top + "\\GAMES.ICO";
    const std::string targets[2] = {menu + "\\GAMES\\CHESS.EXE", root + "\\README.TXT"};
    std::vector<uint8_t> dataBytes;

    CliTree() {
        gui::removeTree(top);
        for (const std::string& f : {top, folder, root, root + "\\MENU", menu, menu + "\\GAMES"})
            CreateDirectoryA(f.c_str(), nullptr);
        const auto blue = gui::solidIcon(9), red = gui::solidIcon(12);
        gui::writeFile(mainIcon, red.data(), red.size());
        gui::writeFile(gamesIcon, blue.data(), blue.size());
        for (const std::string& target : targets) write(target, "target");
        TestMenu testMenu;
        testMenu.title = "Console Disc";
        testMenu.startupText = "Built from a console.";
        testMenu.groups = {{"Games", "Things to play", {{"Chess", "A board game", "GAMES\\CHESS.EXE"}}},
                           {"Texts", "Things to read", {{"Readme", "Read me", "..\\..\\README.TXT"}}}};
        dataBytes = buildMenuFile(testMenu);
        write(data, dataBytes);
        writeProject(root, menu, data);
    }
    void writeProject(const std::string& cdRoot, const std::string& menuDir, const std::string& dataName) const {
        write(project, "[MAIN]\r\ndatfile=" + dataName + "\r\ncdroot=" + cdRoot + "\r\nappicon=" + mainIcon +
                           "\r\nmenudir=" + menuDir + "\r\noptions=1\r\n[ICONS]\r\ngrp01=" + gamesIcon + "\r\n");
    }
    // Every file in the CD root and the menu directory, by path.
    std::map<std::string, std::string> outputs() const {
        std::map<std::string, std::string> files;
        for (const std::string& f : {root, menu})
            for (const std::string& name : gui::filesIn(f)) files[f + "\\" + name] = gui::readFile(f + "\\" + name);
        files.erase(targets[1]);
        return files;
    }
    void removeOutputs() const {
        for (const auto& [path, bytes] : outputs()) DeleteFileA(path.c_str());
    }
};

TEST(Cdmenu, BuildWritesByteForByteWhatTheEditorsBuildMenuWrites) {
    CliTree tree;
    std::map<std::string, std::string> byEditor;
    {
        EditorSession e("cdmenu", "\"" + tree.project + "\"");
        ASSERT_NE(e.window, nullptr);
        ASSERT_TRUE(gui::waitUntil(
            [&] { return gui::listEntries(e.window, IDC_GROUPS) == std::vector<std::string>{"Games", "Texts"}; },
            10000));
        PostMessageA(e.window, WM_COMMAND, CMD_BUILD, 0);
        EXPECT_EQ(e.answerBox(nullptr, IDOK), BUILD_DONE);
        EXPECT_EQ(e.program.waitForDialog(e.window, 1000), nullptr) << "the check found nothing to say";
        byEditor = tree.outputs();
    }
    ASSERT_EQ(byEditor.size(), 5u) << "AUTORUN.INF, ICON00.ICO, ICON01.ICO, MENU.EXE, MENU.DAT";
    tree.removeOutputs();
    ASSERT_TRUE(tree.outputs().empty());

    // A relative name with a space, from the folder above the project's.
    const Outcome run = cdmenu("build \"My Projects\\Disc.TL2\"", tree.top);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::map<std::string, std::string> byConsole = tree.outputs();
    EXPECT_EQ(byConsole.size(), byEditor.size());
    for (const auto& [path, bytes] : byEditor) {
        const auto found = byConsole.find(path);
        ASSERT_NE(found, byConsole.end()) << path;
        EXPECT_TRUE(found->second == bytes) << path << " differs";
        EXPECT_TRUE(run.says("Wrote " + path + "\n") || run.says("Wrote " + path + " (from ")) << path << run.output;
    }
    EXPECT_TRUE(run.says("Wrote " + tree.menu + "\\ICON01.ICO (from " + tree.gamesIcon + ")\n")) << run.output;
    EXPECT_TRUE(run.output.substr(run.output.rfind('\n', run.output.size() - 2) + 1).rfind("No problems found.", 0) == 0)
        << "the check's summary ends the output:\n" << run.output;
    EXPECT_TRUE(gui::filesIn(tree.menu, "~MB*").empty());
}

// The demo disc that tools/run.sh opens: what the editor's Build lays onto it
// and what CDMENU writes are the same files, byte for byte.
TEST(Cdmenu, TheDemoProjectBuildsAsTheEditorBuildsIt) {
    const std::string demo = "M:\\CLIDEMO", root = demo + "\\CD", menu = root + "\\MENU\\START";
    gui::removeTree(demo);
    CreateDirectoryA(demo.c_str(), nullptr);
    {
        gui::Program maker;
        ASSERT_TRUE(maker.start(gui::fromUnixPath(DEMO_MAKER), "", gui::fromUnixPath(DIST_DIR) + " " + demo));
        ASSERT_EQ(maker.waitForExit(), 0);
    }
    // What the build adds to the disc's own files.
    auto outputs = [&](const std::map<std::string, std::string>& disc) {
        std::map<std::string, std::string> files;
        for (const std::string& f : {root, menu})
            for (const std::string& name : gui::filesIn(f))
                if (!disc.count(f + "\\" + name)) files[f + "\\" + name] = gui::readFile(f + "\\" + name);
        return files;
    };
    const std::map<std::string, std::string> disc = outputs({});

    std::map<std::string, std::string> byEditor;
    {
        EditorSession e("cdmenu-demo", demo + "\\Demo.TL2");
        ASSERT_NE(e.window, nullptr);
        ASSERT_TRUE(gui::waitUntil([&] { return gui::listEntries(e.window, IDC_GROUPS).size() == 2; }, 10000));
        PostMessageA(e.window, WM_COMMAND, CMD_BUILD, 0);
        EXPECT_EQ(e.answerBox(nullptr, IDOK), BUILD_DONE);
        EXPECT_EQ(e.program.waitForDialog(e.window, 1000), nullptr) << "the demo disc passes its check";
        byEditor = outputs(disc);
    }
    ASSERT_EQ(byEditor.size(), 6u) << "AUTORUN.INF, ICON00.ICO to ICON02.ICO, MENU.EXE, MENU.DAT";
    for (const auto& [path, bytes] : byEditor) DeleteFileA(path.c_str());

    const Outcome run = cdmenu("build Demo.TL2", demo);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(outputs(disc), byEditor);
}

TEST(Cdmenu, TheExitCodeSaysWhetherTheCheckFoundAnything) {
    CliTree tree;
    const Outcome clean = cdmenu("check \"" + tree.project + "\"");
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_EQ(clean.lines(), 1u) << clean.output;
    EXPECT_TRUE(clean.says("No problems found. The CD root holds")) << clean.output;
    EXPECT_TRUE(tree.outputs().empty()) << "check writes nothing";

    DeleteFileA(tree.targets[1].c_str());
    // Icons that opening leaves out are still the author's, named as the project names them.
    DeleteFileA(tree.gamesIcon.c_str());
    write(tree.mainIcon, "not an icon");
    const Outcome found = cdmenu("CHECK \"" + tree.project + "\"");
    EXPECT_EQ(found.exitCode, 1) << found.output;
    EXPECT_EQ(found.output, "Group 1 \"Games\", its icon: icon file not found: " + tree.gamesIcon +
                                "\nGroup 2 \"Texts\", item 1 \"Readme\": not on the disc: " + tree.targets[1] +
                                " (location \"..\\..\\README.TXT\")\nMain icon: not an icon file: " + tree.mainIcon +
                                "\n3 problems found. The CD root holds 0.0 MB (6 bytes).\n");

    // build writes all the same, then says what the disc will not open.
    const Outcome built = cdmenu("build \"" + tree.project + "\"");
    EXPECT_EQ(built.exitCode, 1) << built.output;
    EXPECT_TRUE(built.says("Wrote " + tree.menu + "\\MENU.DAT\nGroup 1 \"Games\", its icon: icon file not found"))
        << built.output;
    EXPECT_TRUE(gui::readFile(tree.menu + "\\MENU.DAT") == std::string(tree.dataBytes.begin(), tree.dataBytes.end()));
}

// A project folder copied elsewhere, its original gone: check and build
// read the data file beside the copy, as the editor does, and say so in one
// line; with no data file at all they name the one that is missing.
TEST(Cdmenu, ACopiedProjectIsReadWithTheDataFileBesideIt) {
    CliTree tree;
    const std::string copy = tree.top + "\\Copy";
    CreateDirectoryA(copy.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(tree.project.c_str(), (copy + "\\Disc.TL2").c_str(), FALSE));
    ASSERT_TRUE(MoveFileA(tree.data.c_str(), (copy + "\\Disc.DAT").c_str()));
    DeleteFileA(tree.project.c_str());
    RemoveDirectoryA(tree.folder.c_str());
    const std::string told = "CDMENU: " + copy + "\\Disc.TL2: The project names its data file as " + tree.data +
                             ", but the data file beside it is read: " + copy + "\\Disc.DAT. A save keeps the menu there.\n";
    const Outcome checked = cdmenu("check \"" + copy + "\\Disc.TL2\"");
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_TRUE(checked.says(told + "No problems found.")) << checked.output;
    const Outcome built = cdmenu("build \"" + copy + "\\Disc.TL2\"");
    EXPECT_EQ(built.exitCode, 0) << built.output;
    EXPECT_TRUE(built.says(told)) << built.output;
    EXPECT_TRUE(gui::readFile(tree.menu + "\\MENU.DAT") == std::string(tree.dataBytes.begin(), tree.dataBytes.end()));

    DeleteFileA((copy + "\\Disc.DAT").c_str());
    const Outcome missing = cdmenu("check \"" + copy + "\\Disc.TL2\"");
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_EQ(missing.output, "CDMENU: " + copy + "\\Disc.TL2: The data file of this project is missing: " + copy +
                                  "\\Disc.DAT (the project names " + tree.data +
                                  "). It belongs beside the project file, under the project's name.\n");
}

// A project open in the editor is built as it was last saved, and build
// says so in one line; check, which only reads, says nothing of it.
TEST(Cdmenu, BuildSaysWhenTheProjectIsOpenInTheEditor) {
    CliTree tree;
    EditorSession editor("cdmenu-open", "\"" + tree.project + "\"");
    ASSERT_TRUE(gui::waitUntil([&] { return gui::controlText(editor.window, 1000) == "Console Disc"; }));
    const Outcome built = cdmenu("build \"" + tree.project + "\"");
    EXPECT_EQ(built.exitCode, 0) << built.output;
    EXPECT_TRUE(built.says("CDMENU: " + tree.project +
                           ": the project is open in the editor; the menu is made from it as it was last saved\n"))
        << built.output;
    EXPECT_TRUE(gui::readFile(tree.menu + "\\MENU.DAT") == std::string(tree.dataBytes.begin(), tree.dataBytes.end()));
    const Outcome checked = cdmenu("check \"" + tree.project + "\"");
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_EQ(checked.lines(), 1u) << checked.output;
}

// Names are stored in the ANSI code page, 1252 under Wine: a real file and
// icon whose names hold "\xDF" are found, and named as opening only there.
TEST(Cdmenu, NamesBeyondAsciiAreNamedWithTheCodePageTheyNeed) {
    CliTree tree;
    const std::string target = tree.root + "\\STRA\xDF" "E.TXT", icon = tree.top + "\\BLAU\xDF.ICO";
    ASSERT_TRUE(write(target, "target"));
    const auto blue = gui::solidIcon(9);
    ASSERT_TRUE(gui::writeFile(icon, blue.data(), blue.size()));
    TestMenu testMenu;
    testMenu.groups = {{"Games", "", {{"Chess", "", "GAMES\\CHESS.EXE"}}},
                       {"Texts", "", {{"Strasse", "", "..\\..\\STRA\xDF" "E.TXT"}}}};
    write(tree.data, buildMenuFile(testMenu));
    write(tree.project, "[MAIN]\r\ndatfile=" + tree.data + "\r\ncdroot=" + tree.root + "\r\nappicon=" + icon +
                            "\r\nmenudir=" + tree.menu + "\r\n");

    const Outcome run = cdmenu("check \"" + tree.project + "\"");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output, "Group 2 \"Texts\", item 1 \"Strasse\": opens only where Windows uses code page 1252, as "
                          "this computer does: " + target + " (location \"..\\..\\STRA\xDF" "E.TXT\")\n"
                          "Main icon: opens only where Windows uses code page 1252, as this computer does: " + icon +
                          "\n2 problems found. The CD root holds 0.0 MB (18 bytes).\n");
    const auto files = tree.outputs();
    EXPECT_TRUE(files.size() == 1 && files.count(target) == 1) << "check writes nothing";
}

// M:\\TWINS\\CD\\Manual holds Index.html and index.html, made from Linux
// (case_twins.cmake). Both items open one of them on the disc, whose other
// page nothing reaches: check and build say so.
TEST(Cdmenu, NamesThatDifferOnlyInCaseAreOneFileOnTheDisc) {
    const std::string top = "M:\\TWINS", project = top + "\\Twins.TL2", data = top + "\\Twins.DAT";
    TestMenu testMenu;
    testMenu.groups = {{"Manual",
                        "",
                        {{"Index", "", "..\\MANUAL\\INDEX.HTML"}, {"index", "", "..\\MANUAL\\INDEX.HTML"}}},
                       {"Pages", "", {{"Page", "", "..\\Manual\\page.html"}, {"PAGE", "", "..\\MANUAL\\PAGE.HTML"}}}};
    ASSERT_TRUE(write(data, buildMenuFile(testMenu)));
    ASSERT_TRUE(write(project, "[MAIN]\r\ndatfile=" + data + "\r\ncdroot=" + top + "\\CD\r\nmenudir=" + top +
                                   "\\CD\\MENU\r\noptions=0\r\n"));
    for (const char* command : {"check", "build"}) {
        SCOPED_TRACE(command);
        const Outcome run = cdmenu(std::string(command) + " \"" + project + "\"");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.says("Group 2 \"Pages\", item 2 \"PAGE\": opens the same file as item 1 of group 2 (Windows "
                             "ignores case in names): M:\\TWINS\\CD\\MANUAL\\PAGE.HTML (location "
                             "\"..\\MANUAL\\PAGE.HTML\")\n"))
            << run.output;
        // Which of the two the listing gives first is the file system's order.
        EXPECT_TRUE(run.says("\nCD root: a name that differs only in case from another in its folder, one file on the "
                             "disc: M:\\TWINS\\CD\\Manual\\"))
            << run.output;
        EXPECT_TRUE(run.says("Index.html and \"index.html\"\n") || run.says("index.html and \"Index.html\"\n"))
            << run.output;
        EXPECT_TRUE(run.says("\n2 problems found.")) << run.output;
    }
}

// Asked for, help and the version succeed on standard output, as console
// programs do; the version is its one line.
TEST(Cdmenu, HelpAndVersionSucceedOnStandardOutput) {
    for (const char* asked : {"--help", "-h", "/?", "check A.TL2 --help"}) {
        const Outcome help = cdmenu(asked, "M:\\", Read::OutputOnly);
        EXPECT_EQ(help.exitCode, 0) << asked;
        EXPECT_EQ(help.output.rfind("Usage: CDMENU check PROJECT.TL2", 0), 0u) << asked << "\n" << help.output;
        EXPECT_EQ(cdmenu(asked, "M:\\", Read::ErrorsOnly).output, "") << asked;
    }
    const Outcome version = cdmenu("--version", "M:\\", Read::OutputOnly);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "CDMENU " RELEASE_VERSION "\n");
    EXPECT_EQ(cdmenu("--version", "M:\\", Read::ErrorsOnly).output, "");
}

TEST(Cdmenu, CommandLinesItCannotUseGetTheUsageAndExitCodeTwo) {
    for (const char* wrong : {"", "burn M:\\A.TL2", "check", "build", "--force", "check A.TL2 B.TL2", "--version check"}) {
        const Outcome run = cdmenu(wrong, "M:\\", Read::ErrorsOnly);
        EXPECT_EQ(run.exitCode, 2) << wrong;
        EXPECT_TRUE(run.says("CDMENU: ") && run.says("Usage: CDMENU")) << wrong << "\n" << run.output;
        EXPECT_EQ(cdmenu(wrong, "M:\\", Read::OutputOnly).output, "") << wrong;
    }
}

// Each project that cannot be used is refused in one line naming the file,
// and neither verb writes anything.
TEST(Cdmenu, ABadProjectIsNamedInOneLineAndNothingIsWritten) {
    CliTree tree;
    const std::string bad = tree.top + "\\BAD";
    CreateDirectoryA(bad.c_str(), nullptr);
    std::vector<uint8_t> brokenMarker = tree.dataBytes;
    brokenMarker[markerOffset(2)] = '?';
    write(bad + "\\MARKER.DAT", brokenMarker);
    write(bad + "\\SHORT.DAT", std::string("short"));
    const std::string setup = "cdroot=" + tree.root + "\r\nmenudir=" + tree.menu + "\r\n";
    struct Case {
        std::string project;
        std::string content;  // empty: no file is written
        std::string says;
    };
    const std::vector<Case> cases = {
        {bad + "\\MISSING.TL2", "", bad + "\\MISSING.TL2: no such project file"},
        {bad, "", bad + ": a folder, not a project file"},
        {bad + "\\TEXT.TL2", "Just some words.\r\n", bad + "\\TEXT.TL2: not a project file"},
        {bad + "\\NODATA.TL2", "[MAIN]\r\ndatfile=" + bad + "\\GONE.DAT\r\n" + setup, bad + "\\GONE.DAT"},
        {bad + "\\MARKER.TL2", "[MAIN]\r\ndatfile=" + bad + "\\MARKER.DAT\r\n" + setup, "damaged"},
        {bad + "\\SHORT.TL2", "[MAIN]\r\ndatfile=" + bad + "\\SHORT.DAT\r\n" + setup, "damaged"},
        {bad + "\\NOROOT.TL2", "[MAIN]\r\ndatfile=" + tree.data + "\r\nmenudir=" + tree.menu + "\r\n", "damaged"},
        {bad + "\\ROOTGONE.TL2",
         "[MAIN]\r\ndatfile=" + tree.data + "\r\ncdroot=M:\\CLI\\GONE\r\nmenudir=M:\\CLI\\GONE\\MENU\r\n",
         "the CD root folder does not exist: M:\\CLI\\GONE"},
        {bad + "\\MENUGONE.TL2",
         "[MAIN]\r\ndatfile=" + tree.data + "\r\ncdroot=" + tree.root + "\r\nmenudir=" + tree.root + "\\GONE\r\n",
         "the menu directory does not exist: " + tree.root + "\\GONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        if (!c.content.empty()) write(c.project, c.content);
        for (const char* verb : {"check", "build"}) {
            const Outcome run = cdmenu(std::string(verb) + " \"" + c.project + "\"");
            EXPECT_EQ(run.exitCode, 2) << verb;
            EXPECT_EQ(run.lines(), 1u) << verb << "\n" << run.output;
            EXPECT_TRUE(run.says("CDMENU: ")) << run.output;
            EXPECT_TRUE(run.says(c.says)) << verb << "\n" << run.output;
            EXPECT_TRUE(tree.outputs().empty()) << verb << " wrote something";
        }
    }
    EXPECT_TRUE(gui::readFile(tree.data) == std::string(tree.dataBytes.begin(), tree.dataBytes.end()));
}

TEST(Cdmenu, AnOutputThatCannotBeWrittenIsNamedAndNothingIsReplaced) {
    CliTree tree;
    const std::string player = tree.menu + "\\MENU.EXE", data = tree.menu + "\\MENU.DAT";
    write(player, "before");
    write(data, "before");
    SetFileAttributesA(data.c_str(), FILE_ATTRIBUTE_READONLY);
    const Outcome run = cdmenu("build \"" + tree.project + "\"");
    SetFileAttributesA(data.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(run.lines(), 1u) << run.output;
    EXPECT_TRUE(run.says(data)) << run.output;
    EXPECT_EQ(gui::readFile(player), "before");
    EXPECT_EQ(gui::readFile(data), "before");
    EXPECT_TRUE(gui::filesIn(tree.root).size() == 1) << "no AUTORUN.INF, only the target README.TXT";
    EXPECT_TRUE(gui::filesIn(tree.menu, "~MB*").empty());
}

// check looks and never writes: the files of a save interrupted after its
// commit, which a build or the editor's Open would settle, stay as they lie,
// said in one line with exit code 2. build then settles them and says so.
TEST(Cdmenu, CheckLeavesAnInterruptedSavesFilesAsTheyLie) {
    CliTree tree;
    TestDocument t;
    std::strcpy(t.doc.fileName, tree.project.c_str());
    t.doc.extensionOffset = static_cast<uint16_t>(tree.project.size() - 3);
    std::strcpy(t.doc.setup->cdroot, tree.root.c_str());
    std::strcpy(t.doc.setup->menudir, tree.menu.c_str());
    ASSERT_TRUE(saveProjectFiles(t.doc, "Before"));
    StoppingFiles probe(systemFiles(), StoppingFiles::NEVER);
    ASSERT_EQ(saveProjectPair(probe, t.doc, "After"), SaveOutcome::Saved);
    const int commit = probe.stepRenamingTo(".~PC");
    ASSERT_NE(commit, StoppingFiles::NEVER);
    ASSERT_TRUE(saveProjectFiles(t.doc, "Before"));
    StoppingFiles stopping(systemFiles(), commit + 1);
    ASSERT_EQ(saveProjectPair(stopping, t.doc, "After"), SaveOutcome::Failed);

    std::map<std::string, std::string> before;
    for (const std::string& name : gui::filesIn(tree.folder)) before[name] = gui::readFile(tree.folder + "\\" + name);
    ASSERT_EQ(before.size(), 6u);
    const Outcome check = cdmenu("check \"" + tree.project + "\"");
    EXPECT_EQ(check.exitCode, 2) << check.output;
    EXPECT_EQ(check.output, "CDMENU: " + tree.project +
                                ": an interrupted save left files beside the project, which check does not touch; "
                                "open the project in the editor, or build it, to settle them\n");
    std::map<std::string, std::string> after;
    for (const std::string& name : gui::filesIn(tree.folder)) after[name] = gui::readFile(tree.folder + "\\" + name);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(tree.outputs().empty());

    const Outcome built = cdmenu("build \"" + tree.project + "\"");
    EXPECT_NE(built.exitCode, 2) << built.output;
    EXPECT_TRUE(built.says("CDMENU: " + tree.project + ": " + MESSAGE_RECOVERY_COMPLETED + "\n")) << built.output;
    EXPECT_EQ(gui::filesIn(tree.folder), (std::vector<std::string>{"Disc.DAT", "Disc.TL2"}));
    EXPECT_STREQ(gui::readFile(tree.data).c_str(), "After");
}

// The player built last, started from the menu directory: the build stops
// before anything is replaced, names MENU.EXE and says to close the menu.
TEST(Cdmenu, TheMenuRunningFromTheMenuDirectoryStopsTheBuildBeforeAnythingIsReplaced) {
    CliTree tree;
    ASSERT_EQ(cdmenu("build \"" + tree.project + "\"").exitCode, 0);
    const std::string player = tree.menu + "\\MENU.EXE", data = tree.menu + "\\MENU.DAT";
    // Every output but the player differs from what the next build writes,
    // MENU.DAT by its title, so that the menu still starts.
    for (const auto& [path, bytes] : tree.outputs())
        if (path != player && path != data) write(path, "before");
    std::vector<uint8_t> changed = tree.dataBytes;
    std::memcpy(menuHeaderOf(changed.data())->title, "Changed", 8);
    write(tree.data, changed);
    const auto before = tree.outputs();

    gui::Program menu;
    ASSERT_TRUE(menu.start(player, tree.menu));
    ASSERT_NE(menu.waitForWindow("QUILLFERN CD Menu"), nullptr) << [&] {
        std::string shown;
        for (HWND w : menu.visibleWindows()) shown += gui::windowText(w) + " / " + gui::messageBoxText(w) + "\n";
        return shown;
    }();
    const Outcome run = cdmenu("build \"" + tree.project + "\"");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(run.lines(), 1u) << run.output;
    EXPECT_TRUE(run.says("nothing was replaced; the menu is running: " + player + "; close the menu, then build again"))
        << run.output;
    EXPECT_TRUE(tree.outputs() == before) << "an output was replaced";
    menu.kill();
    menu.waitForExit();

    EXPECT_EQ(cdmenu("build \"" + tree.project + "\"").exitCode, 0);
    EXPECT_TRUE(gui::readFile(data) == std::string(changed.begin(), changed.end()));
}


// Two builds of one menu at once, the second through another spelling of its
// folders (another project, another program): the second is refused while
// the first holds the menu directory, touches none of the first one's files
// (before, it took the live journal for an interrupted build's and discarded
// them, and the first then failed), and the first ends whole.

// The system's files; at the build's commit (its journal ~MBSTAGE renamed)
// atCommit runs first, while the build holds its menu directory.
class PausedAtCommit final : public FileOps {
public:
    FileOps& files = systemFiles();
    std::function<void()> atCommit;

    TargetKind kind(const char* path) override { return files.kind(path); }
    bool writeFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        return files.writeFile(path, blocks, count);
    }
    bool writeProjectFile(const char* path, const char* dataName, const ProjectKeys& keys) override {
        return files.writeProjectFile(path, dataName, keys);
    }
    bool holdsBytes(const char* path, const ByteBlock* blocks, uint32_t count) override {
        return files.holdsBytes(path, blocks, count);
    }
    bool holdsProject(const char* path, const char* dataName, const ProjectKeys& keys) override {
        return files.holdsProject(path, dataName, keys);
    }
    bool keepCopy(const char* from, const char* to) override { return files.keepCopy(from, to); }
    bool replace(const char* from, const char* to) override {
        const std::string moved = from;
        if (atCommit && moved.size() > 9 && moved.compare(moved.size() - 9, 9, "\\~MBSTAGE") == 0) {
            atCommit();
            atCommit = nullptr;
        }
        return files.replace(from, to);
    }
    bool remove(const char* path) override { return files.remove(path); }
    bool writeAtOnce(const char* path, const char* scratch, const ByteBlock* blocks, uint32_t count) override {
        return files.writeAtOnce(path, scratch, blocks, count);
    }
    bool appendFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        return files.appendFile(path, blocks, count);
    }
    ReadOutcome readSmallFile(const char* path, void* into, uint32_t capacity, uint32_t& size) override {
        return files.readSmallFile(path, into, capacity, size);
    }
    ReadOutcome stampFile(const char* path, uint32_t limit, FileStamp& stamp) override {
        return files.stampFile(path, limit, stamp);
    }
    bool inUse(const char* path) override { return files.inUse(path); }
    bool copyFile(const char* from, const char* to) override { return files.copyFile(from, to); }
};

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(Cdmenu, ASecondBuildOfOneMenuIsRefusedWhileTheFirstRunsAndTheFirstEndsWhole) {
    CliTree tree;
    const std::string other = tree.folder + "\\Other.TL2";
    write(other, "[MAIN]\r\ndatfile=" + tree.data + "\r\ncdroot=" + lowered(tree.root) + "\r\nappicon=" + tree.mainIcon +
                     "\r\nmenudir=" + lowered(tree.menu) + "\r\noptions=1\r\n[ICONS]\r\ngrp01=" + tree.gamesIcon + "\r\n");

    TestDocument t;
    PathCheckResults results{};
    ASSERT_EQ(loadProjectFiles(tree.project.c_str(), static_cast<uint16_t>(tree.project.size() - 3), t.doc, results).result, LoadResult::Loaded);
    SetCurrentDirectoryA("M:\\");  // the load left the CD root current: the tree must stay removable
    const std::string carried = gui::readFile(gui::fromUnixPath(DIST_DIR "/MENU.EXE"));
    ASSERT_FALSE(carried.empty());
    std::vector<uint8_t> player(carried.begin(), carried.end());
    char title[NAME_WIDTH];
    std::memcpy(title, menuHeader(t.doc)->title, NAME_WIDTH);
    title[NAME_WIDTH - 1] = '\0';

    // The first build's files in the menu directory and the CD root; its hold
    // is open to no one.
    auto buildFiles = [&] {
        std::map<std::string, std::string> files;
        for (const std::string& f : {tree.root, tree.menu})
            for (const std::string& name : gui::filesIn(f, "~MB*"))
                files[f + "\\" + name] = name == "~MBHOLD" ? "" : gui::readFile(f + "\\" + name);
        return files;
    };
    PausedAtCommit files;
    Outcome second;
    std::map<std::string, std::string> live, afterSecond;
    files.atCommit = [&] {
        live = buildFiles();
        second = cdmenu("build \"" + other + "\"");
        afterSecond = buildFiles();
    };
    BuildOutcome outcome{};
    buildMenuOutputs(files, systemHold(), t.doc, results, title, {player.data(), static_cast<uint32_t>(player.size())},
                     outcome);

    EXPECT_EQ(live.count(tree.menu + "\\~MBSTAGE"), 1u) << "the second build ran while the first one's journal was live";
    EXPECT_EQ(live.count(tree.menu + "\\~MBHOLD"), 1u);
    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_EQ(second.lines(), 1u) << second.output;
    EXPECT_TRUE(second.says("nothing was replaced; another build of this menu is running")) << second.output;
    EXPECT_TRUE(afterSecond == live) << "the second build touched the first one's files";
    EXPECT_TRUE(outcome.built) << outcome.failed;
    EXPECT_TRUE(buildFiles().empty()) << "the first build left a file of its own, or its hold";

    // Whole: what a build of its own writes, byte for byte.
    const auto first = tree.outputs();
    ASSERT_EQ(cdmenu("build \"" + other + "\"").exitCode, 0);
    EXPECT_TRUE(tree.outputs() == first);
    EXPECT_TRUE(buildFiles().empty());
}

// What lies at a name the build keeps for its own files and is no file of a
// build (a folder, a file of other bytes) is named by the check, and the
// build says what it is and what to do instead of asking to close programs.
TEST(Cdmenu, SomethingElseAtANameOfTheBuildsOwnIsNamedForWhatItIs) {
    const struct Case {
        const char* name;
        bool folder;
    } cases[] = {{"~MBPLACE", true}, {"~MBHOLD", true}, {"~MBUNDO", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CliTree tree;
        ASSERT_EQ(cdmenu("build \"" + tree.project + "\"").exitCode, 0);
        const auto before = tree.outputs();
        const std::string path = tree.menu + "\\" + c.name;
        if (c.folder) ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
        else write(path, "notes");

        const Outcome check = cdmenu("check \"" + tree.project + "\"");
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_TRUE(check.says(path)) << check.output;

        const Outcome build = cdmenu("build \"" + tree.project + "\"");
        EXPECT_EQ(build.exitCode, 2) << build.output;
        EXPECT_EQ(build.lines(), 1u) << build.output;
        EXPECT_TRUE(build.says("what lies there is no file of a build (a folder, or a file of other bytes)"))
            << build.output;
        EXPECT_TRUE(build.says(path)) << build.output;
        EXPECT_FALSE(build.says("close any program")) << build.output;
        EXPECT_TRUE(tree.outputs() == (c.folder ? before : [&] {
                        auto with = before;
                        with[path] = "notes";
                        return with;
                    }()));
        EXPECT_EQ(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, true) << "left where it lies";
    }
}


// A journal of a build that does not read whole past its commit: no build can
// tell the files it left old from new, and only removal by hand clears them.
// The message says so and lists every one; nothing is touched.
TEST(Cdmenu, ADamagedJournalListsTheFilesItLeftForRemovalByHand) {
    CliTree tree;
    ASSERT_EQ(cdmenu("build \"" + tree.project + "\"").exitCode, 0);
    const std::string journal = tree.menu + "\\~MBPLACE";
    write(journal, "CD menu build journal 1\r\n" + tree.menu + "\\~MB00000|" + tree.menu + "\\MEN");
    std::vector<std::string> left = {journal, tree.root + "\\~MB00040"};
    for (int n = 0; n < 40; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "\\~MB%05X", n);
        left.push_back(tree.menu + name);
    }
    for (const std::string& path : left)
        if (path != journal) write(path, "half a build");
    const auto before = tree.outputs();

    const Outcome build = cdmenu("build \"" + tree.project + "\"");
    EXPECT_EQ(build.exitCode, 2) << build.output;
    EXPECT_TRUE(build.says("the journal of an interrupted build is damaged")) << build.output;
    EXPECT_TRUE(build.says("remove them and the journal by hand")) << build.output;
    for (const std::string& path : left) EXPECT_TRUE(build.says(path + "\n")) << path << " not listed";
    EXPECT_FALSE(build.says("close any program")) << build.output;
    EXPECT_TRUE(tree.outputs() == before) << "a file was touched";
}

}  // namespace
