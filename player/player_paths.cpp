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
