// The project commands: file dialogs, messages and what the window shows.
#include "project_commands.h"

#include <windows.h>

#include <cstring>

#include "code_page_dialog.h"
#include "editor_window.h"
#include "file_names_win.h"
#include "history_commands.h"
#include "project_load.h"
#include "project_logic.h"
#include "project_mark_win.h"
#include "project_store.h"
#include "resource.h"

namespace {

OPENFILENAMEA projectDialog(char* path, const char* title, DWORD flags) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = editor.window;
    dialog.lpstrFilter = PROJECT_FILTER;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = PATH_WIDTH;
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = PROJECT_EXTENSION;
    dialog.Flags = flags;
    return dialog;
}

void showLoadedDocument() {
    MenuDocument& doc = editor.document;
    SetDlgItemTextA(editor.window, IDC_TITLE, menuHeader(doc)->title);
    fillGroupList();
    showStartupState();
    SendMessageA(editor.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(editor.currentIcon));
}

bool freshDocument() { return newDocument(); }

// The pair as this editor last read or wrote it. An editor that opened the
// project while another had it open asks before a save replaces a pair
// that is no longer this.
struct PairStamp {
    FileStamp project, data;
    bool operator==(const PairStamp& o) const {
        return project.present == o.project.present && project.size == o.project.size && project.sum == o.project.sum &&
               data.present == o.data.present && data.size == o.data.size && data.sum == o.data.sum;
    }
};
PairStamp knownPair;
bool sharedWithAnother = false;  // opened while another editor marked it

PairStamp stampPair(const char* project, uint16_t extensionOffset) {
    constexpr uint32_t LIMIT = 64u << 20;
    PairStamp stamp = {};
    systemFiles().stampFile(project, LIMIT, stamp.project);
    static char data[PATH_WIDTH];
    if (companionDataName(project, extensionOffset, data)) systemFiles().stampFile(data, LIMIT, stamp.data);
    return stamp;
}

// The project is this editor's now: it marks it, or says that another has it open.
void holdProject(const char* project, uint16_t extensionOffset, bool announce) {
    knownPair = stampPair(project, extensionOffset);
    sharedWithAnother = markProject(project, extensionOffset) == ProjectMark::HeldElsewhere;
    if (sharedWithAnother && announce)
        MessageBoxA(editor.window, MESSAGE_OPEN_ELSEWHERE, "Warning", MB_OK | MB_ICONINFORMATION);
}

// Before a save: true when it may go ahead.
bool replacingAllowed(const MenuDocument& doc) {
    const bool otherHasIt = markedElsewhere(doc.fileName, doc.extensionOffset);
    const bool changed = sharedWithAnother && !(stampPair(doc.fileName, doc.extensionOffset) == knownPair);
    if (!otherHasIt && !changed) return true;
    return MessageBoxA(editor.window, MESSAGE_SAVE_OVER_ELSEWHERE, "Warning", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// Reads the project into the document, shows it and says what went wrong.
LoadResult loadProject(const char* project, uint16_t extensionOffset, bool fresh) {
    MenuDocument& doc = editor.document;
    static ProjectLoad load;
    // Files of a save beside a project another editor has open may be that
    // save's, under way: they are left to it.
    const bool otherHasIt = markedElsewhere(project, extensionOffset);
    load = loadProjectFiles(project, extensionOffset, doc, editor.pathCheck, fresh ? freshDocument : nullptr,
                            !otherHasIt);
    if (load.result == LoadResult::TracesLeft) {
        errorBox(MESSAGE_OPEN_WHILE_SAVING);
        return load.result;
    }
    if (load.result == LoadResult::Unsettled) {
        errorBox(MESSAGE_RECOVERY_FAILED);
        return load.result;
    }
    if (load.told[0] != '\0') MessageBoxA(editor.window, load.told, "Warning", MB_OK | MB_ICONINFORMATION);
    if (load.result == LoadResult::DataMissing) {
        errorBox(load.dataTold);
        return load.result;
    }
    if (load.dataTold[0] != '\0' && (load.result == LoadResult::Loaded || load.result == LoadResult::SetupRejected))
        MessageBoxA(editor.window, load.dataTold, "Warning", MB_OK | MB_ICONINFORMATION);
    if (load.result != LoadResult::Loaded && load.result != LoadResult::SetupRejected) return load.result;
    showLoadedDocument();
    forgetHistory();
    if (load.result == LoadResult::SetupRejected) errorBox(MESSAGE_SETUP_UNREADABLE);
    return load.result;
}

// Open and the start-up open answer a failed load alike; false when the project loaded.
bool reportedFailure(LoadResult result) {
    switch (result) {
    case LoadResult::Loaded:
    case LoadResult::SetupRejected: return false;
    case LoadResult::NoMemory:
    case LoadResult::Unsettled:
    case LoadResult::TracesLeft:
    case LoadResult::DataMissing: return true;  // already said (the editor always settles)
    case LoadResult::Unreadable: break;
    case LoadResult::Invalid: newDocument(); break;
    }
    errorBox(MESSAGE_OPEN_FAILED);
    return true;
}

}  // namespace

bool newDocument() {
    MenuDocument fresh = {};
    if (!obtainDocumentBuffers(fresh)) {
        errorBox(MESSAGE_NEW_NO_MEMORY);
        return false;
    }
    MenuDocument& doc = editor.document;
    editor.infoBinding = nullptr;
    releaseProjectMark();
    sharedWithAnother = false;
    releaseDocumentBuffers(doc);
    doc.groupBlock = fresh.groupBlock;
    doc.itemTable = fresh.itemTable;
    doc.setup = fresh.setup;
    setDefaultDocument(doc);
    SetCurrentDirectoryA(editor.programDirectory);

    MenuHeader* header = menuHeader(doc);
    editor.infoBinding = header->startupText;
    SetDlgItemTextA(editor.window, IDC_INFO, header->startupText);
    SetDlgItemTextA(editor.window, IDC_TITLE, header->title);
    editor.currentIcon = loadMainIcon();
    SendMessageA(editor.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(editor.currentIcon));
    UpdateWindow(editor.window);
    showStartupState();
    SendDlgItemMessageA(editor.window, IDC_GROUPS, LB_RESETCONTENT, 0, 0);
    forgetHistory();
    return true;
}

namespace {

// A project name the code page cannot hold would come back as another
// name, perhaps another project's, which the save would write over; one
// too long for the name's buffer is said too, never dropped in silence.
bool refused(FileChoice choice, bool foreign) {
    if (choice == FileChoice::Cancelled) return true;
    if (choice == FileChoice::Chosen && !foreign) return false;
    const char* text = choice == FileChoice::TooLong ? MESSAGE_CHOSEN_PATH_TOO_LONG : MESSAGE_NAME_NOT_IN_CODE_PAGE;
    MessageBoxA(editor.window, text, "Error", MB_OK | MB_ICONINFORMATION);
    return true;
}

}  // namespace

bool chooseSaveName() {
    char chosen[PATH_WIDTH] = {};
    OPENFILENAMEA dialog = projectDialog(chosen, SAVE_DIALOG_TITLE, SAVE_DIALOG_FLAGS);
    bool foreign = false;
    // The answer first: the order in which a call's arguments are worked out is the compiler's.
    const FileChoice choice = saveFileNameInCodePage(dialog, &foreign);
    if (refused(choice, foreign)) return false;
    // The name the project is known by is its long, full one, whatever was typed.
    char name[PATH_WIDTH];
    if (!longFullName(chosen, name)) {
        errorBox(MESSAGE_SAVE_FAILED);
        return false;
    }
    editor.document.extensionOffset = longNameExtensionOffset(chosen, dialog.nFileExtension, name);
    std::memcpy(editor.document.fileName, name, PATH_WIDTH);
    return true;
}

SaveResult saveProject() {
    MenuDocument& doc = editor.document;
    if (doc.fileName[0] == '\0' && !chooseSaveName()) return SaveResult::Cancelled;
    char title[NAME_WIDTH];
    GetDlgItemTextA(editor.window, IDC_TITLE, title, NAME_WIDTH);
    if (!replacingAllowed(doc)) return SaveResult::Cancelled;
    static char told[RECOVERY_TEXT_WIDTH];
    if (!saveProjectFiles(doc, title, told)) {
        errorBox(told[0] != '\0' ? told : MESSAGE_SAVE_FAILED);
        return SaveResult::Failed;
    }
    // The mark stays, or moves to the name saved under (Save As).
    holdProject(doc.fileName, doc.extensionOffset, false);
    doc.modified = false;
    SendDlgItemMessageA(editor.window, IDC_TITLE, EM_SETMODIFY, FALSE, 0);
    SendDlgItemMessageA(editor.window, IDC_INFO, EM_SETMODIFY, FALSE, 0);
    historySaved();
    return SaveResult::Saved;
}

void openProject() {
    MenuDocument& doc = editor.document;
    char chosen[PATH_WIDTH];
    std::memcpy(chosen, doc.fileName, PATH_WIDTH);
    OPENFILENAMEA dialog = projectDialog(chosen, OPEN_DIALOG_TITLE, OPEN_DIALOG_FLAGS);
    bool foreign = false;
    const FileChoice choice = openFileNameInCodePage(dialog, &foreign, 1);
    if (refused(choice, foreign)) return;

    // A short or relative spelling would hide the project's interrupted save
    // and name a second data file: the project is known by its long name.
    char project[PATH_WIDTH];
    if (!longFullName(chosen, project)) {
        errorBox(MESSAGE_OPEN_FAILED);
        return;
    }
    const uint16_t offset = longNameExtensionOffset(chosen, dialog.nFileExtension, project);
    // The document takes the chosen name only once it holds that project,
    // so a failed open leaves nothing that a save would write over it.
    if (reportedFailure(loadProject(project, offset, true))) return;
    std::memcpy(doc.fileName, project, PATH_WIDTH);
    doc.extensionOffset = offset;
    holdProject(project, offset, true);
}

void openProjectFile(const char* project) {
    // Empty when the name could not be made whole; a relative one would be
    // looked for in the Windows folder by the profile functions.
    char name[PATH_WIDTH];
    static char fileName[PATH_WIDTH];
    uint16_t offset = 0;
    if (project[0] == '\0' || !longFullName(project, name) || !commandLineProjectName(name, fileName, offset)) {
        errorBox(MESSAGE_OPEN_FAILED);
        return;
    }
    const LoadResult result = loadProject(fileName, offset, false);
    // A project whose paths were rejected stays without a name until it is saved.
    if (reportedFailure(result) || result == LoadResult::SetupRejected) return;
    MenuDocument& doc = editor.document;
    std::memcpy(doc.fileName, fileName, PATH_WIDTH);
    doc.extensionOffset = offset;
    holdProject(fileName, offset, true);
}
