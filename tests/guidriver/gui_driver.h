// Drives a real program from outside, through the messages a user's actions send.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace gui {

constexpr DWORD DEFAULT_WAIT_MS = 20000;

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Starts `exePath` with `arguments` in `workingDirectory`.
    bool start(const std::string& exePath, const std::string& workingDirectory,
               const std::string& arguments = "");

    // A visible top-level window of the program with this caption, once its
    // thread has answered (so what it did before showing the window is done).
    HWND waitForWindow(const std::string& caption, DWORD timeoutMs = DEFAULT_WAIT_MS) const;
    // A visible message box (or any dialog) of the program other than `except`,
    // answered and complete: its caption set, a message box's text too.
    HWND waitForDialog(HWND except, DWORD timeoutMs = DEFAULT_WAIT_MS) const;
    std::vector<HWND> visibleWindows() const;

    // The exit code, or -1 if the program is still running after the wait.
    long waitForExit(DWORD timeoutMs = DEFAULT_WAIT_MS);
    bool running() const;
    void kill();
    DWORD processId() const { return info_.dwProcessId; }

private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

std::string windowText(HWND window);
// Whether the window's thread answers a message within the time: then it has
// done what it was doing when the window was found.
bool settled(HWND window, DWORD timeoutMs);
// A dialog with its caption (when it has a title bar), and a message box
// with its text as well.
bool dialogComplete(HWND dialog);
// A message box of any process with this caption, complete (see dialogComplete).
HWND waitForMessageBox(const char* caption, DWORD timeoutMs = DEFAULT_WAIT_MS);
// A visible top-level window of any process whose title contains `part`,
// once its thread has answered; null while it has not.
HWND windowContaining(const char* part);
std::string controlText(HWND dialog, int id);
std::string className(HWND window);
std::vector<std::string> listEntries(HWND dialog, int id);
int listSelection(HWND dialog, int id);

// Selects an entry the way a click does: the selection, then the notification the parent expects.
void selectListEntry(HWND dialog, int id, int index);
void doubleClickListEntry(HWND dialog, int id, int index);
void sendCommand(HWND window, int commandId);
void sendSysCommand(HWND window, WPARAM command);
void clickButton(HWND dialog, int id);

// A message box: its text, caption, and an answer by button id (IDOK, IDYES, ...).
std::string messageBoxText(HWND box);
void answer(HWND box, int buttonId);

// Waits until `done` holds, polling; false on time-out.
template <class Done>
bool waitUntil(Done done, DWORD timeoutMs = DEFAULT_WAIT_MS) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

// Files and folders for a test case.
std::string tempFolder(const std::string& name);  // created empty
void removeTree(const std::string& folder);       // the folder and all in it
// The names of the files (not folders) in a folder that match `pattern`, sorted.
std::vector<std::string> filesIn(const std::string& folder, const char* pattern = "*");
bool writeFile(const std::string& path, const void* data, size_t size);
bool copyFile(const std::string& from, const std::string& to);
// A path given by CMake in Linux form, as Windows programs under Wine see it.
std::string fromUnixPath(const std::string& unixPath);

}  // namespace gui

namespace gui {

std::string readFile(const std::string& path);  // empty when missing
// The colour on screen at a client pixel of `window`.
// Pixels of a window's client area from (left, top), `width` by `height`,
// row by row, copied from the screen in one go, so all are of one frame.
std::vector<COLORREF> clientPixels(HWND window, int left, int top, int width, int height);
COLORREF clientPixel(HWND window, int x, int y);
// A 32 x 32 icon file of one colour of the 16-colour palette.
std::vector<uint8_t> solidIcon(int paletteIndex);
// Sends a key press (down and up) to a window through its thread's queue.
void pressKey(HWND window, UINT virtualKey);

}  // namespace gui

namespace gui {

// Presses keys together as the keyboard does (first down to last, then up in
// reverse), into whatever window has the focus; for accelerators, which look at
// the state of Ctrl.
void pressChord(std::initializer_list<WORD> keys);
// Gives a control the keyboard focus the way a click does.
void clickControl(HWND control, int x = 4, int y = 4);
// The window that has the keyboard focus in the thread of `window`, or null.
HWND focusOf(HWND window);

}  // namespace gui

namespace gui {

// Drops files and folders (full paths) on `over`, a control of the top-level
// window `target` of another program, as the file manager does: WM_DROPFILES
// to the target with the drop point at the centre of `over`. Returns once
// the program has read the drop (it may still be showing what followed).
bool dropFiles(HWND target, HWND over, const std::vector<std::string>& paths);
// The same in Unicode, as the shell of a Windows NT hands a drop over.
bool dropFiles(HWND target, HWND over, const std::vector<std::wstring>& paths);

// Tells the top-level window `target` of another program that it now lies on
// a monitor of `dpi`, with the place Windows suggests for it there, as
// Windows does when the window is dragged across (one monitor here, so the
// message is all there is to it). Returns once the program has handled it.
bool sendDpiChanged(HWND target, unsigned dpi, const RECT& suggested);

}  // namespace gui
