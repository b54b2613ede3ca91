// Entry of the editor: the main window, its accelerators and the message loop.
#include <windows.h>

#include <commctrl.h>

#include "editor_window.h"
#include "project_logic.h"
#include "resource.h"

namespace {

// The name stays in this buffer until the posted message has opened it.
char commandLine[PATH_WIDTH + 1];

int windowMain(HINSTANCE instance, const char* line) {
    // The manifest asks for common controls 6; Windows XP draws the dialogs in
    // its visual styles only once the library is loaded.
    InitCommonControls();
    HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, mainWindowProc, 0);
    editor.accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    // The project named on the command line opens once the window is up.
    lstrcpynA(commandLine, line, sizeof commandLine);
    if (const char* name = commandLineFileName(commandLine)) {
        editor.commandLineProject = name;
        PostMessageA(window, WM_OPEN_COMMANDLINE_FILE, 0, 0);
    }

    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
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
