// Entry of the editor: the main window, its accelerators and the message loop.
#include <windows.h>

#include <commctrl.h>

#include "editor_window.h"
#include "project_logic.h"
#include "resource.h"
#include "test_menu.h"

namespace {

char commandLine[PATH_WIDTH + 1];
// The name stays in this buffer until the posted message has opened it.
char commandLineProject[MAX_PATH];

int windowMain(HINSTANCE instance, const char* line) {
    // A relative name means the folder the editor was started in: it is made
    // whole before the main window makes the editor's own folder current.
    // A name that cannot be made whole is left empty, and fails to open.
    lstrcpynA(commandLine, line, sizeof commandLine);
    if (const char* name = commandLineFileName(commandLine)) {
        const DWORD length = GetFullPathNameA(name, MAX_PATH, commandLineProject, nullptr);
        if (length == 0 || length >= MAX_PATH) commandLineProject[0] = '\0';
        editor.commandLineProject = commandLineProject;
    } else if (commandLineNameOutOfReach(line)) {
        // A project on a path too long to be read from the line: said, not ignored.
        commandLineProject[0] = '\0';
        editor.commandLineProject = commandLineProject;
    }

    // The manifest asks for common controls 6; Windows XP draws the dialogs in
    // its visual styles only once the library is loaded.
    InitCommonControls();
    settleTestMenus();
    HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, mainWindowProc, 0);
    editor.accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    // The project named on the command line opens once the window is up.
    if (editor.commandLineProject != nullptr) PostMessageA(window, WM_OPEN_COMMANDLINE_FILE, 0, 0);

    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Escape closes nothing in the window: the multi-line info box would
        // take it for a close of the whole editor.
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && IsChild(window, message.hwnd)) continue;
        if (TranslateAcceleratorA(window, editor.accelerators, &message)) continue;
        if (IsDialogMessageA(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    ExitProcess(static_cast<UINT>(windowMain(instance, GetCommandLineA())));
}
