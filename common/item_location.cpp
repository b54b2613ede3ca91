/*
 * Cuts full paths into a directory and a name, and joins item locations onto the player's drive or
 * directory; each function writes nothing unless the whole result fits.
 */
#include "item_location.h"

#include <cstring>

bool splitPath(const char* fullPath, char* directory, size_t directorySize, char* fileName,
               size_t fileNameSize) {
    const char* lastSlash = std::strrchr(fullPath, '\\');
    if (lastSlash == nullptr) return false;

    const size_t directoryLength = static_cast<size_t>(lastSlash - fullPath);
    // For "D:\SETUP.EXE" the cut lies at 2, so the directory keeps three characters, "D:\", not
    // the bare "D:".
    const bool bareDrive = directoryLength == 2 && fullPath[1] == ':';
    const size_t keptLength = bareDrive ? 3 : directoryLength;
    const size_t nameLength = std::strlen(lastSlash + 1);
    // Using >= leaves room for each terminator.
    if (keptLength >= directorySize || nameLength >= fileNameSize) return false;

    std::memcpy(directory, fullPath, keptLength);
    directory[keptLength] = '\0';
    std::memcpy(fileName, lastSlash + 1, nameLength + 1);
    return true;
}

bool resolveLocation(const char* location, const char* programDirectory, const char* drivePrefix,
                     char (&fullPath)[LAUNCH_BUFFER]) {
    const char* base = drivePrefix;
    size_t baseLength = std::strlen(drivePrefix);
    bool needsSlash = false;
    if (location[0] != '\\') {
        base = programDirectory;
        baseLength = std::strlen(programDirectory);
        // An empty directory still gets a slash, giving "\NAME", while a root such as "D:\" gets
        // none.
        needsSlash = baseLength == 0 || programDirectory[baseLength - 1] != '\\';
    }
    const size_t locationLength = std::strlen(location);
    if (baseLength + (needsSlash ? 1 : 0) + locationLength >= LAUNCH_BUFFER) return false;

    char* out = fullPath;
    std::memcpy(out, base, baseLength);
    out += baseLength;
    if (needsSlash) *out++ = '\\';
    std::memcpy(out, location, locationLength + 1);
    return true;
}
