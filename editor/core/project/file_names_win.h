// The one name of a file: long and full, as the system spells it, so that
// two spellings of one file (a short 8.3 name, a relative name, "..") are
// known as one before anything compares them.
#pragma once

#include "menu_document.h"

// False, with long left empty, for a name that is no path, does not fit, or
// whose long form the code page cannot hold. A name not (yet) on the disk
// keeps its last part as given, its folder made long.
bool longFullName(const char* given, char (&name)[PATH_WIDTH]);
