// Setup: the dialog edits the record in place; Cancel puts the first 524 bytes back.
#include "setup_dialog.h"

#include <cstring>

#include "centre_window.h"
#include "editor_window.h"
#include "folder_browse.h"
#include "path_rules.h"
#include "project_load.h"
#include "resource.h"

namespace {

// Cancel restores everything in SetupRecord before groupIcons. The assert pins that at 524 bytes,
// so moving a field ahead of groupIcons breaks the build rather than the undo.
constexpr size_t RESTORED_BYTES = offsetof(SetupRecord, groupIcons);
static_assert(RESTORED_BYTES == 524);

// Bit k of setup.options belongs to OPTION_BOXES[k]. Both onInitDialog and onOk walk this table
// for bits 0 to 2.
constexpr int OPTION_BOXES[] = {IDC_OPTION_AUTORUN, IDC_OPTION_WIN4, IDC_OPTION_OPEN_FOLDER};

void stopBox(HWND owner, const char* text) { MessageBoxA(owner, text, "Error", MB_OK | MB_ICONSTOP); }

void onInitDialog(HWND dialog) {
    centreWindow(dialog);
    const SetupRecord& setup = *editor.document.setup;
    for (int bit = 0; bit < 3; ++bit)
        if (setup.options & (1u << bit)) SendDlgItemMessageA(dialog, OPTION_BOXES[bit], BM_SETCHECK, BST_CHECKED, 0);
    SetDlgItemTextA(dialog, IDC_CDROOT, setup.cdroot);
    SetDlgItemTextA(dialog, IDC_MENUDIR, setup.menudir);
    if (setup.cdroot[0] == '\0') return;
    // When paths are already set, the warning's answer decides whether editing goes on. Here
    // EndDialog returns 0, the same code OK uses, so runSetupDialog keeps the record as it stands.
    if (MessageBoxA(editor.window, MESSAGE_SETUP_CHANGE_WARNING, "Warning", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
        EndDialog(dialog, 0);  // declined: nothing changed, and the history finds no change
        return;
    }
    SendDlgItemMessageA(dialog, IDC_CDROOT, EM_LIMITTEXT, PATH_WIDTH - 1, 0);
    SendDlgItemMessageA(dialog, IDC_MENUDIR, EM_LIMITTEXT, PATH_WIDTH - 1, 0);
}

// The chooser fills only the edit boxes. Nothing reaches the record until OK reads them.
void browse(HWND dialog, const char* title, bool cdRoot) {
    char chosen[MAX_PATH];
    if (!browseForFolder(dialog, title, chosen)) return;
    // Choosing the CD root also proposes it as the menu directory.
    if (cdRoot) SetDlgItemTextA(dialog, IDC_CDROOT, chosen);
    SetDlgItemTextA(dialog, IDC_MENUDIR, chosen);
}

// Each missing folder from the CD root down to the menu directory; the
// check that follows says whether they all came.
void makeMenuDir(const SetupRecord& setup, size_t belowStart) {
    // Example: menudir "C:\cd\a\b\" loses its last backslash and has length 9. With belowStart 5
    // it creates "C:\cd" at i=5, "C:\cd\a" at i=7, then the whole path at i=9.
    char path[PATH_WIDTH];
    lstrcpynA(path, setup.menudir, PATH_WIDTH);
    size_t length = lstrlenA(path);
    // Without this cut, the backslash at length-1 and the end at i == length would both create the
    // same folder.
    if (length > 0 && path[length - 1] == '\\') path[--length] = '\0';
    for (size_t i = belowStart; i <= length; ++i) {
        if (i < length && path[i] != '\\') continue;
        const char kept = path[i];
        path[i] = '\0';
        // The result is ignored. A folder that already exists, or one that could not be made, is
        // left for the following check to judge.
        CreateDirectoryA(path, nullptr);
        path[i] = kept;
    }
}

// A missing menu directory inside the CD root: one question, then made and checked again.
// declined: the author answered No, and needs no second message.
PathCheckResult offerMenuDir(HWND dialog, PathCheckResult result, bool& declined) {
    size_t belowStart = 0;
    const SetupRecord& setup = *editor.document.setup;
    if (result != PathCheckResult::MenuDirMissing || !menuDirBelowCdRoot(setup, belowStart)) return result;
    // Room for both message parts, each with its NUL counted by sizeof, plus a menudir of up to
    // PATH_WIDTH bytes.
    char question[sizeof MESSAGE_MAKE_MENUDIR + PATH_WIDTH + sizeof MESSAGE_MAKE_MENUDIR_END];
    lstrcpyA(question, MESSAGE_MAKE_MENUDIR);
    lstrcatA(question, setup.menudir);
    lstrcatA(question, MESSAGE_MAKE_MENUDIR_END);
    declined = MessageBoxA(dialog, question, "Setup", MB_YESNO | MB_ICONQUESTION) != IDYES;
    if (declined) return result;
    makeMenuDir(setup, belowStart);
    // The second check decides. `declined` stays false, so onOk shows the message for any failure
    // here.
    return checkSetupPathsHere();
}

void onOk(HWND dialog) {
    SetupRecord& setup = *editor.document.setup;
    // Each box is read straight into the record, so a refused OK leaves the typed text there.
    // Cancel's restore of the first 524 bytes takes it out again.
    GetDlgItemTextA(dialog, IDC_CDROOT, setup.cdroot, PATH_WIDTH);
    SetupFieldProblem problem = checkSetupField(setup.cdroot);
    if (problem != SetupFieldProblem::None) {
        stopBox(dialog, problem == SetupFieldProblem::TooLong ? MESSAGE_PATH_TOO_LONG : MESSAGE_CDROOT_EMPTY);
        return;
    }
    GetDlgItemTextA(dialog, IDC_MENUDIR, setup.menudir, PATH_WIDTH);
    problem = checkSetupField(setup.menudir);
    if (problem != SetupFieldProblem::None) {
        stopBox(dialog, problem == SetupFieldProblem::TooLong ? MESSAGE_PATH_TOO_LONG : MESSAGE_MENUDIR_EMPTY);
        return;
    }
    bool declined = false;
    // offerMenuDir acts only when this first check reports MenuDirMissing. Any other result passes
    // through unchanged.
    const PathCheckResult result = offerMenuDir(dialog, checkSetupPathsHere(), declined);
    if (result != PathCheckResult::Accepted) {
        if (!declined) stopBox(dialog, pathCheckMessage(result));
        return;
    }
    // The options are rebuilt from the three boxes only once both paths pass. A refused OK leaves
    // the old bits in place.
    uint32_t options = 0;
    for (int bit = 0; bit < 3; ++bit)
        if (SendDlgItemMessageA(dialog, OPTION_BOXES[bit], BM_GETCHECK, 0, 0) == BST_CHECKED) options |= 1u << bit;
    setup.options = options;
    EndDialog(dialog, 0);
}

INT_PTR CALLBACK setupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: onInitDialog(dialog); break;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: onOk(dialog); break;
        // 1 marks Cancel for runSetupDialog. OK and the declined warning both end with 0.
        case IDCANCEL: EndDialog(dialog, 1); break;
        case IDC_BROWSE_ROOT: browse(dialog, TITLE_BROWSE_CDROOT, true); break;
        case IDC_BROWSE_MENUDIR: browse(dialog, TITLE_BROWSE_MENUDIR, false); break;
        }
        break;
    // Not by its buttons: taken as Cancel, so no unchecked path stays in the record.
    case WM_CLOSE: EndDialog(dialog, 1); break;
    }
    return 0;
}

}  // namespace

PathCheckResult checkSetupPathsHere() { return checkSetupPathsOnDisk(*editor.document.setup, editor.pathCheck); }

void runSetupDialog() {
    char saved[RESTORED_BYTES];
    // The copy is taken before the dialog opens, because the dialog writes into the record itself.
    std::memcpy(saved, editor.document.setup, RESTORED_BYTES);
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETUP), editor.window, setupProc, 0);
    // 0 means OK or the declined warning. Any other result copies the saved bytes back: Cancel,
    // the close box, or -1 when DialogBoxParamA fails.
    if (result == 0) {
        editor.document.modified = true;
        return;
    }
    std::memcpy(editor.document.setup, saved, RESTORED_BYTES);
}
