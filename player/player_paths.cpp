/*
 * Derives the player's data file path from its program path, names the icon files by number, and
 * turns an item's location into the full path and working directory that a launch needs.
 */
#include "player_paths.h"

#include <cstring>

bool dataFilePathFor(const char* programPath, char (&dataPath)[PATH_BUFFER]) {
    const size_t length = std::strlen(programPath);
    // At most 259 characters, so the result fits 260 bytes with its terminator; D:\MENU\MENU.EXE
    // becomes D:\MENU\MENU.DAT.
    if (length < 3 || length >= PATH_BUFFER) return false;
    std::memcpy(dataPath, programPath, length - 3);
    std::memcpy(dataPath + length - 3, "DAT", 4);
    return true;
}

void iconFileName(unsigned number, char (&name)[11]) {
    std::memcpy(name, "ICON00.ICO", sizeof name);
    name[4] = static_cast<char>('0' + number / 10 % 10);
    name[5] = static_cast<char>('0' + number % 10);
}

bool launchTarget(const char* location, const char* programDirectory, const char* drivePrefix,
                  char (&fullPath)[LAUNCH_BUFFER], char (&workingDirectory)[LAUNCH_BUFFER]) {
    if (location[0] == '\0') return false;
    char file[LAUNCH_BUFFER];
    return resolveLocation(location, programDirectory, drivePrefix, fullPath) &&
           splitPath(fullPath, workingDirectory, sizeof workingDirectory, file, sizeof file);
}
