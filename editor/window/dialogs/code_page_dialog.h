// The common file dialogs in Unicode, answering in this computer's code page
// as the ANSI ones do. The ANSI dialogs give '?' or a look-alike for a
// character the code page has not: a path that names no file, or another
// file (manual.txt for mānual.txt), which Browse would store and a save
// would write over. These say so instead.
#pragma once

#include <windows.h>

#include <commdlg.h>

// Runs the dialog `ansi` describes (owner, filters, filter index, title,
// default extension, flags, the answer's buffer and its initial name) in
// Unicode. On true the buffer, the filter index and the offsets hold what
// the ANSI dialog would have given, with foreign[k] set where the answer's
// k-th part (the folder, then each name; or one full path) lost characters
// to the code page; at most `parts` are marked. TooLong, with the buffer
// empty, when the answer does not fit it (a path of more than 259
// characters in a 260-byte buffer); the caller says so.
enum class FileChoice { Chosen, Cancelled, TooLong };
FileChoice openFileNameInCodePage(OPENFILENAMEA& ansi, bool* foreign, DWORD parts);
FileChoice saveFileNameInCodePage(OPENFILENAMEA& ansi, bool* foreign);

#include "folder_listing_win.h"  // inCodePage

inline constexpr char MESSAGE_NAME_NOT_IN_CODE_PAGE[] =
    "The name of this file, or of a folder above it, holds characters that this computer's code page does "
    "not have, and menus and projects store names in that code page. Rename it, or choose another.";
inline constexpr char MESSAGE_CHOSEN_PATH_TOO_LONG[] =
    "The full path of this file is longer than the 259 characters that menus and projects store. Choose a "
    "file on a shorter path.";
