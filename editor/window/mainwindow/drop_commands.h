// Files and folders dropped from the file manager, and Add Files: the
// window's side of the import rules (file_import.h).
#pragma once

#include <windows.h>

// The main window takes drops from the moment it exists.
void acceptDrops(HWND window);
// WM_DROPFILES of the main window: files on the item list, folders on the
// group list. The document changes here only, in one step.
void dropFiles(HDROP drop);
// CMD_ADD_FILES: several files at once through the open-file dialog.
void addFiles();
