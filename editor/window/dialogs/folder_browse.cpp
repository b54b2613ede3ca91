/*
 * Runs the shell's folder chooser and turns the picked item into a file-system path in `chosen`,
 * which starts empty; the item list is freed once the path is read.
 */
#include "folder_browse.h"

#include <shlobj.h>

bool browseForFolder(HWND owner, const char* title, char (&chosen)[MAX_PATH]) {
    chosen[0] = '\0';
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = chosen;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
    LPITEMIDLIST list = SHBrowseForFolderA(&info);
    if (list == nullptr) return false;
    const bool gotPath = SHGetPathFromIDListA(list, chosen);
    CoTaskMemFree(list);
    return gotPath;
}
