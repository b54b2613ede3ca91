// Path rules of the player: where its data and icon files lie. How a location
// is opened is shared with the editor (item_location.h).
#pragma once

#include <cstddef>

#include "item_location.h"

constexpr size_t PATH_BUFFER = 260;

// The program path with its last three characters replaced by "DAT".
bool dataFilePathFor(const char* programPath, char (&dataPath)[PATH_BUFFER]);

// "ICON00.ICO" for the main icon, "ICON01.ICO" for group 0 ... "ICON99.ICO" for group 98.
void iconFileName(unsigned number, char (&name)[11]);
