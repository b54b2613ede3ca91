// The names in a folder as FindFirstFileW lists them, for a drop on the
// Groups list and for New Disc from Folder.
#pragma once

#include <windows.h>

#include <cstddef>

#include "new_disc.h"

// Whether a name the system holds in Unicode comes through the code page unchanged.
bool inCodePage(const WCHAR* name);

// The names in a folder (not below it), in an area from LocalAlloc that the
// caller frees; none (but an area) when the folder cannot be listed, null
// without memory.
ImportName* listFolder(const char* folder, size_t& count);

// The same for the walk of New Disc from Folder: null for a folder that cannot be listed.
class WinFolderLister final : public FolderLister {
public:
    ImportName* list(const char* folder, size_t& count) override;
    void release(ImportName* names) override;
};
