// The editor's main window: initialisation, the command table, closing, painting.
#include <cstring>

#include "about_box.h"
#include "build_menu.h"
#include "centre_window.h"
#include "drop_commands.h"
#include "dpi_scale.h"
#include "editor_window.h"
#include "help_commands.h"
#include "history_commands.h"
#include "new_disc_command.h"
#include "project_commands.h"
#include "resource.h"
#include "setup_dialog.h"
#include "test_menu.h"
#include "window_dpi.h"

// The one editor state all functions here share: window handle, shown icon, document buffers,
// context menus and program directory.
EditorWindow editor;

namespace {

// The iconSpot's top left corner at 96 DPI, in client pixels.
constexpr int ICON_SPOT_LEFT = 300;
constexpr int ICON_SPOT_TOP = 10;

// Scales the 96-DPI corner to the window's DPI and makes a square of the icon size for that DPI;
// onPaint and setCurrentIcon both use it, so the drawn and the repainted rectangles match.
RECT iconSpot() {
    const unsigned dpi = windowDpi(editor.window);
    const int left = scaleToDpi(ICON_SPOT_LEFT, dpi);
    const int top = scaleToDpi(ICON_SPOT_TOP, dpi);
    const int size = iconSizeForDpi(dpi);
    return {left, top, left + size, top + size};
}

void onInitDialog(HWND window) {
    // Stored first: errorBox and closePath, called on the failure paths below, use editor.window.
    editor.window = window;
    editor.currentIcon = loadMainIcon();
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(editor.currentIcon));
    centreWindow(window);
    addAboutToSystemMenu(window, ID_ABOUT_SYSMENU);
    acceptDrops(window);

    // On failure the buffers are already freed and nulled, so closePath skips the unsaved-changes
    // question and just ends the program.
    if (!obtainDocumentBuffers(editor.document)) {
        errorBox("Cannot get memory. Invalid System.");
        closePath();
        return;
    }
    // Kept across New and Open, which clear it.
    static DroppedIcons droppedIcons;
    editor.document.dropped = &droppedIcons;
    setDefaultDocument(editor.document);
    MenuHeader* header = menuHeaderOf(editor.document.groupBlock);
    // infoBinding points into the group block itself, at the header's startup text.
    editor.infoBinding = header->startupText;
    SetDlgItemTextA(window, IDC_INFO, header->startupText);
    SetDlgItemTextA(window, IDC_TITLE, header->title);

    // One resource holds both context menus, the first popup for items and the second for groups;
    // closePath destroys only listMenus, which takes its popups with it.
    editor.listMenus = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LIST_MENUS));
    editor.itemMenu = GetSubMenu(editor.listMenus, 0);
    editor.groupMenu = GetSubMenu(editor.listMenus, 1);

    const DWORD length = GetModuleFileNameA(nullptr, editor.programDirectory, MAX_PATH);
    char* lastSlash = nullptr;
    // Starts at MAX_PATH - 1 at most, so a truncated name is still scanned inside the buffer; a
    // failed call gives length 0 and the loop never runs. For "C:\Tools\menu.exe" the backslash at
    // index 8 is found and the path is cut to "C:\Tools".
    for (DWORD i = length < MAX_PATH ? length : MAX_PATH - 1; i > 0; --i)
        if (editor.programDirectory[i - 1] == '\\') {
            lastSlash = editor.programDirectory + i - 1;
            break;
        }
    if (lastSlash == nullptr) {
        errorBox("General error: Broken DATA file, corrupted EXE, couldn't get modfilename, path to menu.exe "
                 "too long, .DAT file too big...");
        closePath();
        return;
    }
    *lastSlash = '\0';
    // Relative file names used from here on resolve against the program's own folder.
    SetCurrentDirectoryA(editor.programDirectory);

    // One less than the field width leaves room for the terminating zero: 47 characters for a
    // 48-byte title.
    SendDlgItemMessageA(window, IDC_TITLE, EM_LIMITTEXT, NAME_WIDTH - 1, 0);
    SendDlgItemMessageA(window, IDC_INFO, EM_LIMITTEXT, INFO_WIDTH - 1, 0);
    startHistory();
}

void showAbout() {
    takeBackInfoText();
    showStartupState();
    showAboutBox(editor.window);
}

// Delete, Ctrl+Up and Ctrl+Down act on the list that has the focus, and on nothing else.
void routeKey(int command) {
    const int focus = GetDlgCtrlID(GetFocus());
    // The key commands and both target triples keep one order, so the offset carries over:
    // Ctrl+Up, offset 1, becomes CMD_ITEM_UP or CMD_GROUP_UP. Posting sends the result back
    // through onCommand's commit and record steps; with neither list focused nothing happens.
    const int offset = command - CMD_KEY_DELETE;
    if (focus == IDC_ITEMS) PostMessageA(editor.window, WM_COMMAND, CMD_DELETE_ITEM + offset, 0);
    else if (focus == IDC_GROUPS) PostMessageA(editor.window, WM_COMMAND, CMD_DELETE_GROUP + offset, 0);
}

void clearChangeMarks() {
    SendDlgItemMessageA(editor.window, IDC_TITLE, EM_SETMODIFY, FALSE, 0);
    SendDlgItemMessageA(editor.window, IDC_INFO, EM_SETMODIFY, FALSE, 0);
}

// The document is marked unmodified only if the old one was let go and newDocument succeeded.
void newDocumentCommand() {
    if (!checkUnsavedChanges() || !newDocument()) return;
    editor.document.modified = false;
    clearChangeMarks();
}

void newDiscCommand() {
    if (!checkUnsavedChanges()) return;
    newDiscFromFolder();
    clearChangeMarks();
}

void openCommand() {
    if (!checkUnsavedChanges()) return;
    // Unlike New, the box flags are reset before opening, whether or not the project then opens.
    clearChangeMarks();
    openProject();
}

void saveAsCommand() {
    // The name stays cleared even if the save does not complete.
    editor.document.fileName[0] = '\0';
    saveProject();
}

// Undo and Redo have no case here: onCommand returns on them before any command runs. Ids without
// a case do nothing.
void runCommand(int command) {
    switch (command) {
    case CMD_NEW: newDocumentCommand(); break;
    case CMD_OPEN: openCommand(); break;
    case CMD_SAVE: saveProject(); break;
    case CMD_SAVE_AS: saveAsCommand(); break;
    case CMD_EXIT: closePath(); break;
    case CMD_ADD_GROUP: addGroup(); break;
    case CMD_ADD_ITEM: addItem(); break;
    case CMD_ADD_FILES: addFiles(); break;
    case CMD_EDIT_GROUP: editGroup(); break;
    case CMD_EDIT_ITEM: editItem(); break;
    case CMD_STARTUP_STATE: showStartupState(); break;
    case CMD_SETUP: runSetupDialog(); break;
    case CMD_HELP_INDEX: showHelpIndex(); break;
    case CMD_SHOW_LICENSE: showLicense(); break;
    case CMD_USING_HELP: showUsingHelp(); break;
    case CMD_ABOUT: showAbout(); break;
    case CMD_BUILD: buildMenu(); break;
    case CMD_DELETE_ITEM: deleteItemCommand(); break;
    case CMD_ITEM_UP: moveItem(-1); break;
    case CMD_ITEM_DOWN: moveItem(+1); break;
    case CMD_DELETE_GROUP: deleteGroupCommand(); break;
    case CMD_GROUP_UP: moveGroup(-1); break;
    case CMD_GROUP_DOWN: moveGroup(+1); break;
    case CMD_KEY_DELETE:
    case CMD_KEY_UP:
    case CMD_KEY_DOWN: routeKey(command); break;
    case CMD_SET_MAIN_ICON: setMainIcon(); break;
    case CMD_TEST_MENU: testMenu(); break;
    case CMD_NEW_DISC: newDiscCommand(); break;
    }
}

void onCommand(WPARAM wParam) {
    int id = LOWORD(wParam);
    int notification = HIWORD(wParam);
    // Before anything takes the boxes' typing: Ctrl+Z may be theirs.
    if (id == CMD_UNDO) return undoCommand();
    if (id == CMD_REDO) return redoCommand();
    // Text typed into a box becomes a step of its own once the box is left.
    if (notification == EN_KILLFOCUS && (id == IDC_TITLE || id == IDC_INFO)) return commitTexts();
    // Return reaches the window as IDOK: in a list it does what a double click does.
    if (id == IDOK) {
        // With focus on neither list, the block below posts nothing and returns.
        id = GetDlgCtrlID(GetFocus());
        notification = LBN_DBLCLK;
    }
    if (notification == LBN_DBLCLK) {
        if (id == IDC_ITEMS && selectedItem() >= 0) PostMessageA(editor.window, WM_COMMAND, CMD_EDIT_ITEM, 0);
        if (id == IDC_GROUPS && selectedGroup() >= 0) PostMessageA(editor.window, WM_COMMAND, CMD_EDIT_GROUP, 0);
        return;
    }
    // Code 1 is a selection change, and also every command from an accelerator key.
    if (notification == LBN_SELCHANGE) {
        // Accelerator commands, which also carry code 1, pass through here as well and go on to
        // the range check below.
        takeBackInfoText();
        if (id == IDC_GROUPS) {
            showSelectedGroup();
            return;
        }
        if (id == IDC_ITEMS) {
            showSelectedItem();
            return;
        }
    }
    // Notifications from other controls stop here.
    if (id < CMD_FIRST || id > CMD_LAST) return;
    // The boxes' pending text becomes part of the document before any command acts on it.
    commitTexts();
    recordChanges();
    runCommand(id);
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even with no icon, so the update region is validated and the
    // paint request does not repeat.
    HDC dc = BeginPaint(window, &paint);
    const RECT spot = iconSpot();
    if (editor.currentIcon)
        DrawIconEx(dc, spot.left, spot.top, editor.currentIcon, spot.right - spot.left, spot.bottom - spot.top, 0,
                   nullptr, DI_NORMAL);
    EndPaint(window, &paint);
}

// Onto a monitor of another scale: the suggested place, the icon at the new size.
void onDpiChanged(HWND window, WPARAM wParam, LPARAM lParam) {
    followDpiChange(window, wParam, lParam);
    reloadCurrentIcon();
}

}  // namespace

// LPTR gives fixed, zero-filled blocks at the format's maximum sizes; if any of the three fails,
// all are released and nulled.
bool obtainDocumentBuffers(MenuDocument& doc) {
    doc.groupBlock = static_cast<uint8_t*>(LocalAlloc(LPTR, GROUP_BLOCK_MAX));
    doc.itemTable = static_cast<uint8_t*>(LocalAlloc(LPTR, ITEM_TABLE_MAX));
    doc.setup = static_cast<SetupRecord*>(LocalAlloc(LPTR, sizeof(SetupRecord)));
    if (doc.groupBlock && doc.itemTable && doc.setup) return true;
    releaseDocumentBuffers(doc);
    return false;
}

// Pointers are nulled after freeing, so a second call, as in closePath after a failed start, frees
// nothing twice.
void releaseDocumentBuffers(MenuDocument& doc) {
    if (doc.setup) LocalFree(doc.setup);
    if (doc.groupBlock) LocalFree(doc.groupBlock);
    if (doc.itemTable) LocalFree(doc.itemTable);
    doc.setup = nullptr;
    doc.groupBlock = nullptr;
    doc.itemTable = nullptr;
}

bool isDocumentDirty() { return documentDiffersFromSaved(); }

// True lets the caller go on: no changes, No, or Yes with a completed save. Cancel, or a save that
// does not complete, gives false.
bool checkUnsavedChanges() {
    if (!isDocumentDirty()) return true;
    const int answer = MessageBoxA(editor.window, "There are unsaved changes. Do you want to save these changes?",
                                   "Warning", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDNO) return true;
    return answer == IDYES && saveProject() == SaveResult::Saved;
}

void closePath() {
    // The close box comes without a command, so what was typed into the info
    // box is taken back here, as every command does, before the question.
    if (editor.document.groupBlock) takeBackInfoText();
    // groupBlock is null only when the buffers were never obtained, leaving nothing to ask about;
    // a false answer keeps the window open.
    if (editor.document.groupBlock && !checkUnsavedChanges()) return;
    if (editor.listMenus) DestroyMenu(editor.listMenus);
    editor.listMenus = nullptr;
    closeHelpWindows();
    endTestMenus();
    releaseDocumentBuffers(editor.document);
    EndDialog(editor.window, 0);
    // The process ends here, so nothing after a call to closePath runs once the question is
    // passed.
    ExitProcess(1);
}

void refuse(const char* text) { MessageBoxA(editor.window, text, "Error", MB_OK | MB_ICONINFORMATION); }

// Unlike refuse, uses the stop icon and returns the button pressed.
int errorBox(const char* text) { return MessageBoxA(editor.window, text, "Error", MB_OK | MB_ICONSTOP); }

void setCurrentIcon(HICON icon) {
    editor.currentIcon = icon;
    const RECT spot = iconSpot();
    // Erasing matters when icon is null: onPaint then draws nothing, and only the erase removes
    // the old icon.
    InvalidateRect(editor.window, &spot, TRUE);
}

// A HistoryScope lives for each message's handling. Returning 0 lets the dialog manager's default
// processing run for every message.
INT_PTR CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HistoryScope scope(message);
    switch (message) {
    case WM_INITDIALOG: onInitDialog(window); break;
    case WM_COMMAND: onCommand(wParam); break;
    case WM_CLOSE:
    case WM_DESTROY: closePath(); break;
    case WM_PAINT: onPaint(window); break;
    // Not handled, so that Windows goes on to scale the dialog's controls and font.
    case WM_DPICHANGED: onDpiChanged(window, wParam, lParam); break;
    case WM_SYSCOMMAND:
        if (wParam == ID_ABOUT_SYSMENU) showAbout();
        break;
    case WM_OPEN_COMMANDLINE_FILE:
        // The name is the process's own; another program posting this message opens nothing.
        if (const char* name = editor.commandLineProject) {
            editor.commandLineProject = nullptr;
            openProjectFile(name);
        }
        break;
    case WM_CONTEXTMENU: showListMenu(reinterpret_cast<HWND>(wParam), lParam); break;
    case WM_DROPFILES: dropFiles(reinterpret_cast<HDROP>(wParam)); break;
    // The history menu is refreshed whenever any popup opens.
    case WM_INITMENUPOPUP: updateHistoryMenu(); break;
    }
    return 0;
}
