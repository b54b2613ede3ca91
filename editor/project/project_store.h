// The project file and its data file on disk, through kernel32 alone (no window).
#pragma once

#include "menu_document.h"

// Writes the project doc.fileName and its companion data file whole under
// temporary names in the project's folder, then puts both in place. False
// when anything fails: the previous files are then as they were and no
// temporary file is left. titleText (at most 47 characters) becomes the
// menu's title first; null keeps it.
bool saveProjectFiles(MenuDocument& doc, const char* titleText);
