#pragma once

#include <windows.h>

#include "menu_document.h"

// New Disc from Folder's question: the folder, typed or chosen with Browse.
// True with an existing folder's path; false when cancelled.
bool chooseNewDiscFolder(HWND owner, char (&folder)[PATH_WIDTH]);

inline constexpr char TITLE_BROWSE_NEW_DISC[] = "Select the folder whose files become your disc";
inline constexpr char MESSAGE_NEW_DISC_NO_FOLDER[] =
    "Enter the full path of an existing folder, or use the browse button.";
