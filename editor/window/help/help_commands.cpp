// The help viewers are the platform's; the editor only says what to show.
#include "help_commands.h"

#include <windows.h>

#include <htmlhelp.h>
#include <shellapi.h>

#include "editor_window.h"

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

// Bound at the first call, so the editor starts and runs where the HTML Help
// control is missing; every call then does nothing.
HWND htmlHelp(HWND owner, const char* file, UINT command, DWORD_PTR data) {
    static HtmlHelpFunction function = nullptr;
    static bool bound = false;
    if (!bound) {
        bound = true;
        if (HMODULE control = LoadLibraryA("hhctrl.ocx"))
            function = reinterpret_cast<HtmlHelpFunction>(GetProcAddress(control, "HtmlHelpA"));
    }
    return function ? function(owner, file, command, data) : nullptr;
}

}  // namespace

void showHelpIndex() {
    // The viewer resolves "menu.chm" in the current directory, which must not move for good.
    char before[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof before, before);
    SetCurrentDirectoryA(editor.programDirectory);
    htmlHelp(editor.window, "menu.chm", HH_DISPLAY_TOPIC, 0);
    SetCurrentDirectoryA(before);
}

void showLicense() {
    ShellExecuteA(editor.window, nullptr, "license.txt", nullptr, editor.programDirectory, SW_SHOWNORMAL);
}

void showUsingHelp() { WinHelpA(editor.window, nullptr, HELP_HELPONHELP, 0); }

void closeHelpWindows() { htmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0); }
