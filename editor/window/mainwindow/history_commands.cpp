// Undo and Redo: the window side of the document's history.
#include "history_commands.h"

#include <cstring>

#include "document_history.h"
#include "editor_window.h"
#include "project_load.h"
#include "resource.h"

namespace {

DocumentHistory history;
bool ready;
int depth;  // messages of the main window in progress, one inside another

LRESULT listMessage(int list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(editor.window, list, message, wParam, lParam);
}

// The title or info box with the focus, while it holds typing of its own to undo.
HWND typingToUndo() {
    HWND focus = GetFocus();
    if (focus == nullptr || GetParent(focus) != editor.window) return nullptr;
    const int id = GetDlgCtrlID(focus);
    if (id != IDC_TITLE && id != IDC_INFO) return nullptr;
    if (!SendMessageA(focus, EM_GETMODIFY, 0, 0) || !SendMessageA(focus, EM_CANUNDO, 0, 0)) return nullptr;
    return focus;
}

void takeBackTitleText() {
    if (!SendDlgItemMessageA(editor.window, IDC_TITLE, EM_GETMODIFY, 0, 0)) return;
    // As a save hands the title over: the characters and one NUL.
    GetDlgItemTextA(editor.window, IDC_TITLE, menuHeader(editor.document)->title, NAME_WIDTH);
    SendDlgItemMessageA(editor.window, IDC_TITLE, EM_SETMODIFY, FALSE, 0);
}

void showModified() {
    editor.document.modified = !isClean(history);
    updateHistoryMenu();
}

// Undo and redo can change the paths Setup checked: the results follow
// them when the paths still pass, checked on a copy so the document stays as it was.
void recheckSetupPaths(const char (&before)[2][PATH_WIDTH]) {
    const SetupRecord& setup = *editor.document.setup;
    if (std::memcmp(before[0], setup.cdroot, PATH_WIDTH) == 0 && std::memcmp(before[1], setup.menudir, PATH_WIDTH) == 0)
        return;
    static SetupRecord probe;
    std::memcpy(&probe, &setup, sizeof probe);
    PathCheckResults results;
    if (checkSetupPathsOnDisk(probe, results) == PathCheckResult::Accepted) editor.pathCheck = results;
}

// The lists, boxes and icons anew, with the selection kept where it still fits.
void showChangedDocument(int g, int i) {
    const MenuDocument& doc = editor.document;
    SetDlgItemTextA(editor.window, IDC_TITLE, menuHeader(doc)->title);
    fillGroupList();
    const int groups = static_cast<int>(groupCount(doc));
    if (g >= groups) g = groups - 1;
    if (g < 0) {
        showStartupState();
    } else {
        listMessage(IDC_GROUPS, LB_SETCURSEL, g);
        showSelectedGroup();
        const int items = static_cast<int>(itemCount(doc, g));
        if (i >= items) i = items - 1;
        if (i >= 0) {
            listMessage(IDC_ITEMS, LB_SETCURSEL, i);
            showSelectedItem();
        }
    }
    SendMessageA(editor.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(loadMainIcon()));
}

// The first group whose record the step changed, added or took away; -1 when none.
int firstChangedGroup(const uint8_t* before, const uint8_t* after) {
    const uint32_t was = menuHeaderOf(before)->groupCount;
    const uint32_t is = menuHeaderOf(after)->groupCount;
    const uint32_t most = was > is ? was : is;
    for (uint32_t g = 0; g < most && g < MAX_GROUPS; ++g)
        if (g >= was || g >= is ||
            std::memcmp(groupRecordOf(before, g), groupRecordOf(after, g), sizeof(GroupRecord)) != 0)
            return static_cast<int>(g);
    return -1;
}

void step(bool (*move)(DocumentHistory&, MenuDocument&)) {
    commitTexts();
    recordChanges();
    int g = selectedGroup();
    int i = selectedItem();
    MenuDocument& doc = editor.document;
    char before[2][PATH_WIDTH];
    std::memcpy(before[0], doc.setup->cdroot, PATH_WIDTH);
    std::memcpy(before[1], doc.setup->menudir, PATH_WIDTH);
    static uint8_t groupsBefore[GROUP_BLOCK_MAX];
    std::memcpy(groupsBefore, doc.groupBlock, GROUP_BLOCK_MAX);
    if (!move(history, doc)) return;
    recheckSetupPaths(before);
    // A step that added, deleted or moved groups shows the first group it touched.
    if (const int changed = firstChangedGroup(groupsBefore, doc.groupBlock); changed >= 0) {
        g = changed;
        i = -1;
    }
    showChangedDocument(g, i);
    showModified();
}

}  // namespace

bool startHistory() {
    history.buffer = static_cast<uint8_t*>(LocalAlloc(LMEM_FIXED, HISTORY_BUFFER_BYTES));
    ready = history.buffer != nullptr;
    forgetHistory();
    return ready;
}

void forgetHistory() {
    if (!ready) return;
    resetHistory(history, editor.document);
    showModified();
}

void historySaved() {
    if (!ready) return;
    markSaved(history, editor.document);
    showModified();
}

void commitTexts() {
    if (editor.document.groupBlock == nullptr) return;
    takeBackInfoText();
    takeBackTitleText();
}

void recordChanges() {
    if (!ready || editor.document.groupBlock == nullptr) return;
    recordStep(history, editor.document);
    showModified();
}

bool documentDiffersFromSaved() {
    commitTexts();
    if (!ready) return editor.document.modified;
    recordChanges();
    return !isClean(history);
}

void undoCommand() {
    // Typing not yet taken into the document is the box's own to undo.
    if (HWND box = typingToUndo()) {
        SendMessageA(box, EM_UNDO, 0, 0);
        return;
    }
    if (ready) step(undoStep);
}

void redoCommand() {
    if (ready) step(redoStep);
}

void updateHistoryMenu() {
    HMENU menu = GetMenu(editor.window);
    if (menu == nullptr) return;
    const bool undo = typingToUndo() != nullptr || (ready && canUndo(history));
    const bool redo = ready && canRedo(history);
    EnableMenuItem(menu, CMD_UNDO, MF_BYCOMMAND | (undo ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, CMD_REDO, MF_BYCOMMAND | (redo ? MF_ENABLED : MF_GRAYED));
}

HistoryScope::HistoryScope(UINT message)
    : counts_(message == WM_COMMAND || message == WM_DROPFILES || message == WM_SYSCOMMAND ||
              message == WM_OPEN_COMMANDLINE_FILE) {
    if (counts_) ++depth;
}

HistoryScope::~HistoryScope() {
    if (!counts_) return;
    if (--depth == 0) recordChanges();
}
