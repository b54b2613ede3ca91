// The one parameter block of the editor's open-file dialogs: the filter index and
// the folder a choice leaves behind are where the next dialog starts.
#pragma once

#include <windows.h>

#include "code_page_dialog.h"
#include "menu_document.h"

struct FileDialogParams {
    OPENFILENAMEA dialog;
    char path[MAX_PATH];
};

extern FileDialogParams fileDialogParams;

// The filters of the files an item opens: Browse and Add Files share them,
// and so the filter index.
extern const char ITEM_FILE_FILTERS[];

// Set Icon's and Set Main Icon's: icons, then programs whose icon is taken.
extern const char ICON_FILE_FILTERS[];

// Runs the open-file dialog; true with the chosen file in fileDialogParams.path.
// A file whose path the code page cannot hold is refused with a message.
bool chooseFile(HWND owner, const char* filters, const char* title, const char* defaultExtension);

// The same dialog, several files at once: true with the dialog's answer in
// `answer` (the folder, then each name, each ended by a NUL, the list by a
// second; or one full path) in this computer's code page. The dialog runs
// in Unicode, so that foreign[k] can say that the answer's k-th part holds
// characters the code page has not ('?' or a look-alike stands for them);
// foreign has room for `size` parts. TooLong when the answer does not fit
// `size` bytes.
FileChoice chooseFiles(HWND owner, const char* filters, const char* title, char* answer, bool* foreign,
                       DWORD size);

// Set Icon and Set Main Icon: an .ICO, or a program or library whose first
// icon is written as an .ICO beside the project (program_icon_win.h); true
// with the .ICO's path in fileDialogParams.path. A program without an icon,
// or one that cannot be written, is refused with a message.
bool chooseIconFile(HWND owner, const MenuDocument& doc, const char* title);
