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

    // A folder taken as it is, not made afresh.
    struct WorkingFolder {
        std::string path;
    };

    explicit EditorSession(const std::string& folderName, const std::string& arguments = "",
                           const std::string& exe = editorExe())
        : EditorSession(WorkingFolder{gui::tempFolder(folderName)}, arguments, exe) {}
    EditorSession(const WorkingFolder& folder, const std::string& arguments, const std::string& exe) {
        EXPECT_TRUE(program.start(exe, folder.path, arguments));
        window = program.waitForWindow(EDITOR_CAPTION);
    }
    ~EditorSession() {
        if (!program.running()) return;
        PostMessageA(window, WM_CLOSE, 0, 0);
        // Leave without saving whatever the test changed.
        if (HWND box = program.waitForDialog(window, 3000)) gui::answer(box, IDNO);
        EXPECT_EQ(program.waitForExit(), 1);
    }

    // Posts a command and waits for the window it opens.
    HWND open(int command, const char* caption) {
        PostMessageA(window, WM_COMMAND, command, 0);
        return program.waitForWindow(caption, 10000);
    }
    // A message box of the editor other than the windows given: its text, answered.
    std::string answerBox(HWND except, int button, std::string* caption = nullptr) {
        HWND box = nullptr;
        gui::waitUntil([&] {
            for (HWND w : program.visibleWindows())
                if (w != window && w != except && gui::className(w) == "#32770" &&
                    GetDlgItem(w, 0xFFFF) != nullptr &&
                    (GetDlgItem(w, IDOK + 0) != nullptr || GetDlgItem(w, IDYES + 0) != nullptr) &&
                    gui::settled(w, 2000) && gui::dialogComplete(w))
                    box = w;
            return box != nullptr;
        }, 5000);
        if (box == nullptr) return "(no message box)";
        const std::string text = gui::messageBoxText(box);
        if (caption) *caption = gui::windowText(box);
        gui::answer(box, button);
        return text;
    }
    void closeWith(HWND dialog, int button) {
        gui::clickButton(dialog, button);
        gui::waitUntil([&] { return !IsWindow(dialog); }, 5000);
        SendMessageA(window, WM_NULL, 0, 0);
    }
    // Types a full path into a file dialog and presses its OK.
    void chooseInFileDialog(const char* title, const std::string& path) {
        typeInFileDialog(title, [&](HWND files) { SetDlgItemTextA(files, 0x47C, path.c_str()); });
    }
    // The same with a path the code page may not hold.
    void chooseInFileDialog(const char* title, const std::wstring& path) {
        typeInFileDialog(title, [&](HWND files) { SetDlgItemTextW(files, 0x47C, path.c_str()); });
    }
    template <class Type>
    void typeInFileDialog(const char* title, Type type) {
        HWND files = program.waitForWindow(title, 10000);
        ASSERT_NE(files, nullptr) << title;
        type(files);
        gui::clickButton(files, IDOK);
        gui::waitUntil([&] { return !IsWindow(files); }, 5000);
    }
};
