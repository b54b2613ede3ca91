// What an item's location means: the one rule by which the player opens it
// and the editor's disc check follows it. No window code.
#pragma once

#include <cstddef>

// A directory of up to 259 characters, a backslash and a 255-character location.
constexpr size_t LAUNCH_BUFFER = 516;

// The shell opens nothing by a longer full path (MAX_PATH with its terminator).
constexpr size_t SHELL_PATH_MAX = 259;

// Splits at the last backslash; a bare drive becomes its root ("D:\").
// False without a backslash or when a part does not fit its buffer.
bool splitPath(const char* fullPath, char* directory, size_t directorySize, char* fileName,
               size_t fileNameSize);

// The full path a double click opens: a location with a leading backslash is
// taken from the player's drive, any other from the player's directory.
// Only the backslash separates; ..\ is left for Windows to follow.
// False when the result would not fit.
bool resolveLocation(const char* location, const char* programDirectory, const char* drivePrefix,
                     char (&fullPath)[LAUNCH_BUFFER]);
