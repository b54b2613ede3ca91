// The project commands: file dialogs, messages and what the window shows.
#include "project_commands.h"

#include <windows.h>

#include <cstring>

#include "editor_window.h"
#include "project_logic.h"
#include "project_store.h"
#include "resource.h"
#include "setup_dialog.h"
#include "win_files.h"

namespace {

enum class LoadResult {
    Loaded,
    Unreadable,      // no data file to be found: nothing has changed
    Invalid,         // the document may be partly overwritten
    SetupRejected,   // loaded; the paths are cleared
    NoMemory,        // the fresh document could not be had; nothing has changed
    Unsettled,       // an interrupted save's traces could not be settled; said, nothing has changed
};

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

void readKey(const char* key, char (&value)[PATH_WIDTH], const char* project) {
    GetPrivateProfileStringA(SECTION_MAIN, key, MISSING_VALUE, value, PATH_WIDTH, project);
}

// A file named by the project; false, with the field empty, for a missing
// key and for a value longer than a path, which would name another file cut.
bool readFileKey(const char* section, const char* key, char (&field)[PATH_WIDTH], const char* project) {
    char value[PROFILE_PATH_WIDTH];
    const DWORD copied = GetPrivateProfileStringA(section, key, MISSING_VALUE, value, sizeof value, project);
    if (takeProfilePath(value, copied, field) && !isMissingValue(field)) return true;
    std::memset(field, 0, PATH_WIDTH);
    return false;
}

// Only a file that loads as an icon stays named.
bool loadsAsIcon(const char* path) {
    HCURSOR icon = LoadCursorFromFileA(path);
    if (icon == nullptr) return false;
    DestroyCursor(icon);
    return true;
}

void readGroupIcons(const char* project, uint32_t groups) {
    MenuDocument& doc = editor.document;
    for (uint32_t g = 0; g < groups; ++g) {
        char key[GROUP_KEY_WIDTH];
        groupIconKey(g + 1, key);
        char (&slot)[PATH_WIDTH] = doc.setup->groupIcons[g];
        if (!readFileKey(SECTION_ICONS, key, slot, project) || !loadsAsIcon(slot)) std::memset(slot, 0, PATH_WIDTH);
    }
}

void showLoadedDocument() {
    MenuDocument& doc = editor.document;
    SetDlgItemTextA(editor.window, IDC_TITLE, menuHeader(doc)->title);
    fillGroupList();
    showStartupState();
    SendMessageA(editor.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(editor.currentIcon));
}

// The steps between finding the data file and closing it. With `fresh`, a
// new default document is set up first, as Open does.
LoadResult readProject(const char* project, WinFiles& data, bool fresh) {
    if (fresh && !newDocument()) return LoadResult::NoMemory;
    MenuDocument& doc = editor.document;
    SetupRecord& setup = *doc.setup;
    if (!readFileKey(SECTION_MAIN, KEY_APPICON, doc.mainIconPath, project) || !loadsAsIcon(doc.mainIconPath))
        std::memset(doc.mainIconPath, 0, sizeof doc.mainIconPath);
    readKey(KEY_CDROOT, setup.cdroot, project);
    if (isMissingValue(setup.cdroot)) return LoadResult::Invalid;
    readKey(KEY_MENUDIR, setup.menudir, project);
    setup.options = optionsFromProfile(static_cast<uint32_t>(GetPrivateProfileIntA(SECTION_MAIN, KEY_OPTIONS, 1, project)));

    uint32_t groups = 0;
    if (!readDataGroupCount(data, groups)) return LoadResult::Invalid;
    readGroupIcons(project, groups);
    return readProjectData(data, doc) ? LoadResult::Loaded : LoadResult::Invalid;
}

// Reads the project into the document, shows it and checks its paths.
LoadResult loadProject(const char* project, bool fresh) {
    // An interrupted save is completed or undone first, so that what is read
    // is one whole project.
    const Recovery recovery = recoverProjectFiles(project);
    if (recovery == Recovery::Failed) {
        errorBox(MESSAGE_RECOVERY_FAILED);
        return LoadResult::Unsettled;
    }
    if (const char* told = recoveryMessage(recovery))
        MessageBoxA(editor.window, told, "Warning", MB_OK | MB_ICONINFORMATION);

    char dataName[PATH_WIDTH];
    WinFiles data;
    if (!readFileKey(SECTION_MAIN, KEY_DATFILE, dataName, project) || !data.open(dataName))
        return LoadResult::Unreadable;
    const LoadResult read = readProject(project, data, fresh);
    data.close();
    if (read != LoadResult::Loaded) return read;

    MenuDocument& doc = editor.document;
    SetupRecord& setup = *doc.setup;
    doc.modified = false;
    showLoadedDocument();

    // A path the profile reader cut to its buffer would name another folder.
    const bool pathsWhole = checkSetupField(setup.cdroot) != SetupFieldProblem::TooLong &&
                            checkSetupField(setup.menudir) != SetupFieldProblem::TooLong;
    if (pathsWhole && checkSetupPathsHere() == PathCheckResult::Accepted) return LoadResult::Loaded;
    errorBox(MESSAGE_SETUP_UNREADABLE);
    std::memset(setup.cdroot, 0, sizeof setup.cdroot);
    std::memset(setup.menudir, 0, sizeof setup.menudir);
    editor.pathCheck = {};
    return LoadResult::SetupRejected;
}

// Open and the start-up open answer a failed load alike; false when the project loaded.
bool reportedFailure(LoadResult result) {
    switch (result) {
    case LoadResult::Loaded:
    case LoadResult::SetupRejected: return false;
    case LoadResult::NoMemory:
    case LoadResult::Unsettled: return true;  // already said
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
    return true;
}

bool chooseSaveName() {
    char chosen[PATH_WIDTH] = {};
    OPENFILENAMEA dialog = projectDialog(chosen, SAVE_DIALOG_TITLE, SAVE_DIALOG_FLAGS);
    if (!GetSaveFileNameA(&dialog)) return false;
    std::memcpy(editor.document.fileName, chosen, PATH_WIDTH);
    editor.document.extensionOffset = dialog.nFileExtension;
    return true;
}

SaveResult saveProject() {
    MenuDocument& doc = editor.document;
    if (doc.fileName[0] == '\0' && !chooseSaveName()) return SaveResult::Cancelled;
    char title[NAME_WIDTH];
    GetDlgItemTextA(editor.window, IDC_TITLE, title, NAME_WIDTH);
    if (!saveProjectFiles(doc, title)) {
        errorBox(MESSAGE_SAVE_FAILED);
        return SaveResult::Failed;
    }
    doc.modified = false;
    SendDlgItemMessageA(editor.window, IDC_TITLE, EM_SETMODIFY, FALSE, 0);
    SendDlgItemMessageA(editor.window, IDC_INFO, EM_SETMODIFY, FALSE, 0);
    return SaveResult::Saved;
}

void openProject() {
    MenuDocument& doc = editor.document;
    char chosen[PATH_WIDTH];
    std::memcpy(chosen, doc.fileName, PATH_WIDTH);
    OPENFILENAMEA dialog = projectDialog(chosen, OPEN_DIALOG_TITLE, OPEN_DIALOG_FLAGS);
    if (!GetOpenFileNameA(&dialog)) return;

    // The document takes the chosen name only once it holds that project,
    // so a failed open leaves nothing that a save would write over it.
    if (reportedFailure(loadProject(chosen, true))) return;
    std::memcpy(doc.fileName, chosen, PATH_WIDTH);
    doc.extensionOffset = dialog.nFileExtension;
}

void openProjectFile(const char* project) {
    // Empty when the name could not be made whole; a relative one would be
    // looked for in the Windows folder by the profile functions.
    if (project[0] == '\0') {
        errorBox(MESSAGE_OPEN_FAILED);
        return;
    }
    const LoadResult result = loadProject(project, false);
    // A project whose paths were rejected stays without a name until it is saved.
    if (reportedFailure(result) || result == LoadResult::SetupRejected) return;
    MenuDocument& doc = editor.document;
    commandLineProjectName(project, doc.fileName, doc.extensionOffset);
}
