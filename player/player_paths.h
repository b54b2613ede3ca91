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

// What a double click on an item hands the shell: the whole path, and the
// item's folder as working directory. False when there is nothing to open:
// an empty location, whose path would be the player's own folder, or a path
// that does not fit.
bool launchTarget(const char* location, const char* programDirectory, const char* drivePrefix,
                  char (&fullPath)[LAUNCH_BUFFER], char (&workingDirectory)[LAUNCH_BUFFER]);
