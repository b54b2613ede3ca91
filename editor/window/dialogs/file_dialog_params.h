// The one parameter block of the editor's open-file dialogs: the filter index and
// the folder a choice leaves behind are where the next dialog starts.
#pragma once

#include <windows.h>

struct FileDialogParams {
    OPENFILENAMEA dialog;
    char path[MAX_PATH];
};

extern FileDialogParams fileDialogParams;

// Runs the open-file dialog; true with the chosen file in fileDialogParams.path.
bool chooseFile(HWND owner, const char* filters, const char* title, const char* defaultExtension);
