// A program's or library's first icon as an .ICO file the player can load.
// The file is written into a folder of the menu's (beside the project, or the
// menu directory while there is no project file) under the program's name:
// SETUP.ICO for SETUP.EXE, or SETUP~2.ICO to SETUP~99.ICO when that name is
// taken by other bytes. A file of that name with the same bytes is used
// again; no file is ever written over.
#pragma once

#include <cstdint>

#include "menu_document.h"

enum class ProgramIconResult : uint8_t {
    Written,    // icoPath names the .ICO
    NoIcon,     // the system cannot load it as a program, or it has no icon
    NoFolder,   // the document has neither a project file nor a menu directory
    NotWritten, // no free name, or the file could not be written
};

// The folder the .ICO files of a document go to: its project file's, else its menu directory.
bool programIconFolder(const MenuDocument& doc, char (&folder)[PATH_WIDTH]);

// `program` a full path in the code page.
ProgramIconResult saveProgramIcon(const char* program, const char* folder, char (&icoPath)[PATH_WIDTH]);

// For New Disc from Folder. A group's icon from the first of `programs`
// (full paths in the group's order; files other than .EXE and .DLL are
// passed over) that has one; the main icon likewise from the first program
// at the disc's root. True when an icon was set; the document is not marked
// modified here.
bool setGroupIconFromPrograms(MenuDocument& doc, uint32_t g, const char* const* programs, uint32_t count);
bool setMainIconFromPrograms(MenuDocument& doc, const char* const* programs, uint32_t count);

inline constexpr char MESSAGE_PROGRAM_HAS_NO_ICON[] = "This file has no icon that can be used.";
inline constexpr char MESSAGE_PROGRAM_ICON_NO_FOLDER[] =
    "The icon of a program is written as an .ICO file beside the project. Save the project, or run Setup, first.";
inline constexpr char MESSAGE_PROGRAM_ICON_NOT_WRITTEN[] =
    "The icon of this program could not be written as an .ICO file beside the project.";
