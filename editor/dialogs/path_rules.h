// The Setup dialog's path rules and the location rule of the Edit Item
// dialog's Browse, free of the window system so that they run under test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu_document.h"

// ASCII letters only: the stored paths must compare equal byte for byte with
// what the file dialogs return, whatever the code page does above 0x7F.
void upperCaseAscii(char* buffer, size_t n);

// What the Setup dialog's OK finds wrong with a path text before the check.
enum class SetupFieldProblem { None, TooLong, Empty };

// A text the edit control filled to the brim (259 characters) may have been
// cut, so it counts as too long; a field without terminator too.
SetupFieldProblem checkSetupField(const char (&field)[PATH_WIDTH]);

constexpr char MESSAGE_PATH_TOO_LONG[] =
    "One of your directory paths is too long. Try keeping it below 256 characters.";
constexpr char MESSAGE_CDROOT_EMPTY[] =
    "You didn't enter a path for the CD root. This is the directory where the files are you want to "
    "make a menu for.";
constexpr char MESSAGE_MENUDIR_EMPTY[] =
    "You didn't enter a path for your menu. This is the directory where your menu should be built.";
constexpr char MESSAGE_SETUP_CHANGE_WARNING[] =
    "WARNING: Changing paths in the Setup of Tessaloom (tm) once you started a menu, might render all "
    "previously browsed documents/items non-working. You'll have to either browse to them again to get "
    "the right path, or know EXACTLY what you are doing.";
constexpr char TITLE_BROWSE_CDROOT[] = "Select the root directory of your new CD";
constexpr char TITLE_BROWSE_MENUDIR[] = "Select in which directory you want your QUILLFERN menu";
