/*
 * Runs the editor's open-file dialogs through one shared OPENFILENAMEA and a shared MAX_PATH
 * answer buffer, using the Unicode dialog so that a name outside the code page or too long is
 * refused with a message. chooseFile leaves the answer in fileDialogParams.path for the caller to
 * read right after true; chooseFiles writes into the caller's buffer and then points the shared
 * dialog back at that path. chooseIconFile builds on chooseFile and, when a program is chosen,
 * replaces the path with that of an icon saved from it.
 */
#include "file_dialog_params.h"

#include <commdlg.h>

#include "code_page_dialog.h"
#include "file_title.h"
#include "program_icon_win.h"

// Shared by every dialog here, so one dialog at a time; fields runOpenDialog does not set keep
// their values from the last call.
FileDialogParams fileDialogParams;

// Pairs of shown text and pattern, each ending in NUL; the literal's own NUL after the last pair
// gives the two NULs that end the list.
const char ITEM_FILE_FILTERS[] =
    "Executables, (*.EXE)\0*.EXE\0"
    "Text Files, (*.TXT)\0*.TXT\0"
    "Archives, (*.ZIP, *.RAR, *.ARJ)\0*.ZIP;*.RAR;*.ARJ\0"
    "Other Files, (*.PDF, *.MP3, *.DOC, *.WAV)\0*.PDF;*.MP3;*.DOC;*.WAV\0"
    "All Files, (*.*)\0*.*\0";

const char ICON_FILE_FILTERS[] =
    "Windows Icons, (*.ICO)\0*.ICO\0"
    "Programs, (*.EXE, *.DLL)\0*.EXE;*.DLL\0";

namespace {

// In Unicode (see code_page_dialog.h), with foreign[k] set for each part of
// the answer that the code page could not hold.
FileChoice runOpenDialog(HWND owner, const char* filters, const char* title, const char* defaultExtension, char* answer,
                   DWORD size, bool* foreign, DWORD parts, DWORD moreFlags) {
    OPENFILENAMEA& d = fileDialogParams.dialog;
    // The filter index stays from the last use; the initial directory stays unset,
    // so each dialog starts in the current directory the last one left.
    d.lStructSize = 76;  // the size every version of the dialog accepts
    d.hwndOwner = owner;
    d.hInstance = GetModuleHandleA(nullptr);
    d.lpstrFilter = filters;
    d.lpstrCustomFilter = nullptr;
    d.nMaxCustFilter = 0;
    // Emptied so the dialog opens with no initial name.
    answer[0] = '\0';
    d.lpstrFile = answer;
    d.nMaxFile = size;
    d.lpstrFileTitle = nullptr;
    d.nMaxFileTitle = 0;
    d.lpstrTitle = title;
    // Only an existing file in an existing folder is accepted; moreFlags adds multiple selection
    // for chooseFiles.
    d.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NONETWORKBUTTON | moreFlags;
    d.lpstrDefExt = defaultExtension;
    d.lCustData = 0;
    d.lpfnHook = nullptr;
    d.lpTemplateName = nullptr;
    return openFileNameInCodePage(d, foreign, parts);
}

}  // namespace

bool chooseFile(HWND owner, const char* filters, const char* title, const char* defaultExtension) {
    bool foreign = false;
    const FileChoice choice =
        runOpenDialog(owner, filters, title, defaultExtension, fileDialogParams.path, MAX_PATH, &foreign, 1, 0);
    if (choice == FileChoice::Cancelled) return false;
    if (choice == FileChoice::Chosen && !foreign) return true;
    MessageBoxA(owner, choice == FileChoice::TooLong ? MESSAGE_CHOSEN_PATH_TOO_LONG : MESSAGE_NAME_NOT_IN_CODE_PAGE,
                "Error", MB_OK | MB_ICONINFORMATION);
    // On a refusal the path is emptied, so a caller reading it finds nothing.
    fileDialogParams.path[0] = '\0';
    return false;
}

FileChoice chooseFiles(HWND owner, const char* filters, const char* title, char* answer, bool* foreign,
                       DWORD size) {
    // Up to `size` parts can be marked, so `foreign` must hold `size` entries.
    const FileChoice chosen = runOpenDialog(owner, filters, title, nullptr, answer, size, foreign, size,
                                      OFN_ALLOWMULTISELECT | OFN_EXPLORER);
    // The next single choice writes its own buffer; this one is the caller's.
    fileDialogParams.dialog.lpstrFile = fileDialogParams.path;
    fileDialogParams.dialog.nMaxFile = MAX_PATH;
    return chosen;
}

bool chooseIconFile(HWND owner, const MenuDocument& doc, const char* title) {
    if (!chooseFile(owner, ICON_FILE_FILTERS, title, "ICO")) return false;
    // An icon file is used as chosen; only a program has its icon written out first.
    if (titledKindOf(fileDialogParams.path) != TitledKind::Program) return true;
    char folder[PATH_WIDTH];
    char icon[PATH_WIDTH];
    const char* problem = nullptr;
    if (!programIconFolder(doc, folder)) {
        problem = MESSAGE_PROGRAM_ICON_NO_FOLDER;
    } else {
        // The program's icon is saved into the project's icon folder, and each failure has its own
        // message, except that a missing folder shares the one used when no folder could be found.
        switch (saveProgramIcon(fileDialogParams.path, folder, icon)) {
        case ProgramIconResult::Written: break;
        case ProgramIconResult::NoIcon: problem = MESSAGE_PROGRAM_HAS_NO_ICON; break;
        case ProgramIconResult::NoFolder: problem = MESSAGE_PROGRAM_ICON_NO_FOLDER; break;
        case ProgramIconResult::NotWritten: problem = MESSAGE_PROGRAM_ICON_NOT_WRITTEN; break;
        }
    }
    if (problem != nullptr) {
        MessageBoxA(owner, problem, "Error", MB_OK | MB_ICONEXCLAMATION);
        // Any problem leaves the path empty and returns false.
        fileDialogParams.path[0] = '\0';
        return false;
    }
    // The saved icon's path takes the chosen program's place; lstrcpynA stops at MAX_PATH - 1
    // characters and always ends it with NUL.
    lstrcpynA(fileDialogParams.path, icon, MAX_PATH);
    return true;
}
