// The project file and its data file on disk, through kernel32 alone (no window).
#pragma once

#include "menu_document.h"
#include "save_protocol.h"

// The save protocol's steps on this system's files.
FileOps& systemFiles();

// Saves doc as doc.fileName and its companion data file, so that a stop at
// any instant leaves the previous project or the new one (see save_protocol.h).
// False when the save was refused or failed: the previous files are then as
// they were. titleText (at most 47 characters) becomes the menu's title
// first; null keeps it.
bool saveProjectFiles(MenuDocument& doc, const char* titleText);

// Before a project is read: settles what an interrupted save left beside it.
Recovery recoverProjectFiles(const char* projectName);
