// The editor started for a test and left without saving at its end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gui_driver.h"

constexpr const char* EDITOR_CAPTION = "Tessaloom v2.01 \xDF" "eta";

inline std::string editorExe() { return gui::fromUnixPath(DIST_DIR "/MENUEDIT.EXE"); }

struct EditorSession {
    gui::Program program;
    HWND window = nullptr;

    explicit EditorSession(const std::string& folderName, const std::string& exe = editorExe()) {
        EXPECT_TRUE(program.start(exe, gui::tempFolder(folderName)));
        window = program.waitForWindow(EDITOR_CAPTION);
    }
    ~EditorSession() {
        if (!program.running()) return;
        PostMessageA(window, WM_CLOSE, 0, 0);
        // Leave without saving whatever the test changed.
        if (HWND box = program.waitForDialog(window, 3000)) gui::answer(box, IDNO);
        EXPECT_EQ(program.waitForExit(), 1);
    }
};
