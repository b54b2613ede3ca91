// The shell's folder chooser, as Setup's two Browse buttons and New Disc from
// Folder's use it.
#pragma once

#include <windows.h>

// True with the chosen folder's path in `chosen`; false when the author
// cancelled or the choice is no folder of the file system.
bool browseForFolder(HWND owner, const char* title, char (&chosen)[MAX_PATH]);
