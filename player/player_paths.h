// Path rules of the player: where its data lies and how a location is opened.
#pragma once

#include <cstddef>

constexpr size_t PATH_BUFFER = 260;
// A directory of up to 259 characters, a backslash and a 255-character location.
constexpr size_t LAUNCH_BUFFER = 516;

// The program path with its last three characters replaced by "DAT".
bool dataFilePathFor(const char* programPath, char (&dataPath)[PATH_BUFFER]);

// Splits at the last backslash; a bare drive becomes its root ("D:\").
// False without a backslash or when a part does not fit its buffer.
bool splitPath(const char* fullPath, char* directory, size_t directorySize, char* fileName,
               size_t fileNameSize);

// The full path a double click opens: a location with a leading backslash is
// taken from the player's drive, any other from the player's directory.
// False when the result would not fit.
bool resolveLocation(const char* location, const char* programDirectory, const char* drivePrefix,
                     char (&fullPath)[LAUNCH_BUFFER]);

// "ICON00.ICO" for the main icon, "ICON01.ICO" for group 0 ... "ICON99.ICO" for group 98.
void iconFileName(unsigned number, char (&name)[11]);
