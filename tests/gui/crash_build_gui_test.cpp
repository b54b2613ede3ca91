// The editor and CDMENU killed while they build the largest menu (99 groups,
// each with its icon), at times spread over a build: after the settling the
// next build starts with, the disc tree is the previous build or the new
// one, whole, and no file of the build stays; the next build is the new one.
// CRASH_BUILD_RUNS sets the number of kills (tools/crash-build.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "build_protocol.h"
#include "disc_check.h"
#include "editor_session.h"
#include "gui_driver.h"
#include "project_store.h"
#include "test_document.h"

namespace {

constexpr int CMD_BUILD = 24336;
constexpr int IDC_TITLE = 1000;

int runs() {
    const char* asked = std::getenv("CRASH_BUILD_RUNS");
    const int n = asked ? std::atoi(asked) : 0;
    return n > 0 ? n : 4;
}

struct Disc {
    std::string folder, root, menu, icons, project;

    Disc() : folder(gui::tempFolder("crash-build")) {
        root = folder + "\\CD";
        menu = root + "\\MENU";
        icons = folder + "\\ICONS";
        project = folder + "\\Big.TL2";
        for (const std::string& f : {root, menu, icons}) CreateDirectoryA(f.c_str(), nullptr);
    }

    // The largest menu, an icon for each group and a main icon; version
    // changes the title, the icons' bytes and the player's version.
    void writeProject(int version) const {
        TestDocument t;
        std::strcpy(t.doc.fileName, project.c_str());
        t.doc.extensionOffset = static_cast<uint16_t>(project.size() - 3);
        std::snprintf(t.doc.setup->cdroot, PATH_WIDTH, "%s", root.c_str());
        std::snprintf(t.doc.setup->menudir, PATH_WIDTH, "%s", menu.c_str());
        CharUpperA(t.doc.setup->cdroot);
        CharUpperA(t.doc.setup->menudir);
        t.doc.setup->options = OPTION_AUTORUN | (version == 2 ? OPTION_WIN4_EXE : 0);
        fillLargestMenu(t.doc);
        const auto icon = gui::solidIcon(version == 2 ? 9 : 12);
        for (uint32_t g = 0; g <= MAX_GROUPS; ++g) {
            const std::string path = icons + "\\" + std::to_string(g) + ".ICO";
            gui::writeFile(path, icon.data(), icon.size());
            std::snprintf(g < MAX_GROUPS ? t.doc.setup->groupIcons[g] : t.doc.mainIconPath, PATH_WIDTH, "%s",
                          path.c_str());
        }
        ASSERT_TRUE(saveProjectFiles(t.doc, version == 2 ? "The new build" : "The previous build"));
    }

    using Tree = std::map<std::string, std::string>;
    // The two folders hold exactly these files again.
    void restore(const Tree& files) const {
        for (const std::string& f : {root, menu})
            for (const std::string& name : gui::filesIn(f)) DeleteFileA((f + "\\" + name).c_str());
        for (const auto& [path, bytes] : files) gui::writeFile(path, bytes.data(), bytes.size());
    }
    // The outputs; the build's own files are counted apart.
    Tree tree(int* buildFiles = nullptr) const {
        Tree files;
        int own = 0;
        for (const std::string& f : {root, menu})
            for (const std::string& name : gui::filesIn(f)) {
                if (isBuildFileName(name.c_str())) ++own;
                else files[f + "\\" + name] = gui::readFile(f + "\\" + name);
            }
        if (buildFiles) *buildFiles = own;
        return files;
    }
};

// CDMENU build on the project; its exit code.
long cdmenuBuild(const Disc& disc, gui::Program& program, bool wait = true) {
    if (!program.start(gui::fromUnixPath(DIST_DIR "/CDMENU.EXE"), disc.folder, "build \"" + disc.project + "\""))
        return -2;
    return wait ? program.waitForExit(60000) : 0;
}

TEST(CrashBuild, AKilledBuildIsSettledIntoThePreviousOrTheNewBuildAndLeavesNoFile) {
    Disc disc;
    disc.writeProject(2);
    {
        gui::Program cli;
        ASSERT_EQ(cdmenuBuild(disc, cli), 1) << "the largest menu's items open nothing: findings";
    }
    const Disc::Tree next = disc.tree();
    disc.writeProject(1);
    DWORD cliMs = 0;
    {
        gui::Program cli;
        const DWORD start = GetTickCount();
        ASSERT_EQ(cdmenuBuild(disc, cli), 1);
        cliMs = GetTickCount() - start;
    }
    const Disc::Tree before = disc.tree();
    ASSERT_EQ(before.size(), next.size());
    ASSERT_FALSE(before == next);

    const int n = runs();
    int previous = 0, built = 0, mixed = 0, left = 0, killedEditor = 0;
    DWORD editorMs = 0;
    for (int run = 0; run < n; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const bool editorRun = run % 2 == 0;
        disc.writeProject(2);
        const int spread = run / 2;
        const int of = editorRun ? (n + 1) / 2 : n / 2;
        DWORD delay = 0;
        if (editorRun) {
            gui::Program editor;
            ASSERT_TRUE(editor.start(editorExe(), disc.folder, "\"" + disc.project + "\""));
            HWND window = editor.waitForWindow(EDITOR_CAPTION);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(gui::waitUntil([&] { return gui::controlText(window, IDC_TITLE) == "The new build"; }));
            if (editorMs == 0) {
                // A build left to finish: the time the kills are spread over.
                const DWORD start = GetTickCount();
                PostMessageA(window, WM_COMMAND, CMD_BUILD, 0);
                editor.waitForDialog(window, 60000);
                editorMs = GetTickCount() - start;
                editor.kill();
                editor.waitForExit();
                disc.restore(before);
                ASSERT_TRUE(editor.start(editorExe(), disc.folder, "\"" + disc.project + "\""));
                window = editor.waitForWindow(EDITOR_CAPTION);
                ASSERT_NE(window, nullptr);
                ASSERT_TRUE(gui::waitUntil([&] { return gui::controlText(window, IDC_TITLE) == "The new build"; }));
            }
            delay = of <= 1 ? editorMs / 2 : editorMs * 3 / 2 * static_cast<DWORD>(spread) / (of - 1);
            PostMessageA(window, WM_COMMAND, CMD_BUILD, 0);
            Sleep(delay);
            editor.kill();
            editor.waitForExit();
            ++killedEditor;
        } else {
            gui::Program cli;
            delay = of <= 1 ? cliMs / 2 : cliMs * 3 / 2 * static_cast<DWORD>(spread) / (of - 1);
            cdmenuBuild(disc, cli, false);
            Sleep(delay);
            cli.kill();
            cli.waitForExit();
        }

        // What the next build does first.
        char unsettled[OUTPUT_PATH_WIDTH];
        const BuildRecovery recovery = recoverInterruptedBuild(systemFiles(), disc.root.c_str(), disc.menu.c_str(), unsettled);
        EXPECT_NE(recovery, BuildRecovery::Failed) << unsettled;
        int own = 0;
        const Disc::Tree settled = disc.tree(&own);
        left += own;
        if (settled == before) {
            ++previous;
        } else if (settled == next) {
            ++built;
        } else {
            ++mixed;
            ADD_FAILURE() << (editorRun ? "editor" : "CDMENU") << " killed after " << delay << " ms: a mixed tree";
        }
        EXPECT_EQ(own, 0);

        // The next build itself, now and then (each takes seconds): the new
        // tree, whole. Then back to the previous build's files.
        if (run % 5 == 4 || run == n - 1) {
            gui::Program cli;
            EXPECT_EQ(cdmenuBuild(disc, cli), 1);
            EXPECT_TRUE(disc.tree(&own) == next);
            EXPECT_EQ(own, 0);
        }
        disc.restore(before);
        ASSERT_TRUE(disc.tree() == before);
    }
    std::printf("crash-build: %d kills (%d of the editor over a build of %lu ms, %d of CDMENU over %lu ms), "
                "%zu outputs: %d previous, %d new, %d mixed; %d build files left\n",
                n, killedEditor, static_cast<unsigned long>(editorMs), n - killedEditor,
                static_cast<unsigned long>(cliMs), before.size(), previous, built, mixed, left);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(left, 0);
}

}  // namespace
