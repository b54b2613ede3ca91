#include "player_paths.h"

#include <cstring>

bool dataFilePathFor(const char* programPath, char (&dataPath)[PATH_BUFFER]) {
    const size_t length = std::strlen(programPath);
    if (length < 3 || length >= PATH_BUFFER) return false;
    std::memcpy(dataPath, programPath, length - 3);
    std::memcpy(dataPath + length - 3, "DAT", 4);
    return true;
}

bool splitPath(const char* fullPath, char* directory, size_t directorySize, char* fileName,
               size_t fileNameSize) {
    const char* lastSlash = std::strrchr(fullPath, '\\');
    if (lastSlash == nullptr) return false;

    const size_t directoryLength = static_cast<size_t>(lastSlash - fullPath);
    const bool bareDrive = directoryLength == 2 && fullPath[1] == ':';
    const size_t keptLength = bareDrive ? 3 : directoryLength;
    const size_t nameLength = std::strlen(lastSlash + 1);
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

void iconFileName(unsigned number, char (&name)[11]) {
    std::memcpy(name, "ICON00.ICO", sizeof name);
    name[4] = static_cast<char>('0' + number / 10 % 10);
    name[5] = static_cast<char>('0' + number % 10);
}
