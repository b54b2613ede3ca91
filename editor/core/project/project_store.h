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
// The same; told is empty unless the save was refused because files under
// the names of its traces are not this project's: it then names them.
bool saveProjectFiles(MenuDocument& doc, const char* titleText, char (&told)[RECOVERY_TEXT_WIDTH]);

// Before a project is read: settles what an interrupted save left beside it.
// told receives the one message that says what was done (empty for Clean).
Recovery recoverProjectFiles(const char* projectName);
Recovery recoverProjectFiles(const char* projectName, char (&told)[RECOVERY_TEXT_WIDTH]);

// Whether any file lies beside the project under a trace's name; reads no file.
bool hasProjectTraces(const char* projectName);
