// Titles read from the files themselves for the import: a program's or
// library's version information through the system's own readers, an HTML
// page's <title> and a PDF's Title through the readers beside this file;
// each turned into this computer's code page.
#pragma once

#include "file_title.h"

// The reader that drops, Add Files and New Disc from Folder hand to importFiles
// and importFolder.
FileTitles& systemFileTitles();

// Text into the code page without look-alikes: false (and `out` empty) when a
// character has no place in it.
bool titleInCodePage(const char16_t* text, char (&out)[FILE_TITLE_BYTES]);
