// Build Menu: the outputs (build_outputs), then what the window says of them.
#include "build_menu.h"

#include <windows.h>

#include <cstring>

#include "build_logic.h"
#include "build_outputs.h"
#include "build_report.h"
#include "disc_probe_win.h"
#include "editor_window.h"
#include "path_rules.h"
#include "resource.h"

namespace {

// The check's findings lie in memory obtained once: too large for the stack.
// Null when there was none to be had.
const DiscCheck* checkBuiltDisc() {
    static DiscCheck* check = nullptr;
    if (check == nullptr) check = static_cast<DiscCheck*>(LocalAlloc(LMEM_FIXED, sizeof(DiscCheck)));
    if (check == nullptr) return nullptr;
    const WinDiscProbe probe;
    if (!checkDisc(editor.document, editor.pathCheck, probe, *check)) return nullptr;
    return check;
}

}  // namespace

bool buildMenu(bool sayDone) {
    const SetupRecord& setup = *editor.document.setup;
    if (buildNeedsSetup(setup) || !pathsAreChecked(setup, editor.pathCheck)) {
        MessageBoxA(editor.window, MESSAGE_BUILD_NEEDS_SETUP, "Warning", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    MenuDocument& doc = editor.document;
    char title[NAME_WIDTH];
    GetDlgItemTextA(editor.window, IDC_TITLE, title, NAME_WIDTH);
    static BuildOutcome outcome;
    writeBuildOutputs(doc, editor.pathCheck, title, carriedPlayerImage(IDR_PLAYER_IMAGE), outcome);
    if (!outcome.built) {
        static char text[BUILD_FAILED_WIDTH + 2 + BUILD_FILE_LIST_WIDTH];
        static char failed[BUILD_FAILED_WIDTH];
        buildFailedText(outcome.failed, failed, outcome.reason);
        lstrcpynA(text, failed, BUILD_FAILED_WIDTH);
        // What only removal by hand clears, listed where the author can see it.
        static char left[BUILD_FILE_LIST_WIDTH];
        if (outcome.reason == BuildRefusal::JournalDamaged && listBuildFiles(setup, left)) {
            lstrcatA(text, "\n\n");
            lstrcatA(text, left);
        }
        errorBox(text);
        return false;
    }
    if (setup.options & OPTION_OPEN_FOLDER)
        ShellExecuteA(editor.window, nullptr, setup.menudir, nullptr, setup.menudir, SW_SHOWNORMAL);
    SetCurrentDirectoryA(setup.cdroot);
    if (sayDone) {
        MessageBeep(0xFFFFFFFF);
        MessageBoxA(editor.window, MESSAGE_BUILD_DONE, CAPTION_BUILD_DONE, MB_OK | MB_ICONINFORMATION);
    }
    // What the build could not copy and what the disc will not open: one box.
    static char warning[BUILD_WARNING_WIDTH];
    if (buildWarningText(outcome.copies, checkBuiltDisc(), warning))
        MessageBoxA(editor.window, warning, "Warning", MB_OK | MB_ICONEXCLAMATION);
    return true;
}
