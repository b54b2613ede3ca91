// The player's paths: its data file beside itself, its directory and drive
// as the loader splits its own path, and an item's location resolved and
// split as a double click does. Each result fits its buffer, and the parts
// join back into what they were made of.
//
// Input: the player's path (as GetModuleFileNameA fills its buffer, which
// may end without terminator), then the item's location.
#include "fuzz_input.h"
#include "menu_format.h"
#include "player_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    char programPath[PATH_BUFFER + 1];
    const size_t programLength = in.field(programPath, PATH_BUFFER + 1);
    if (programLength == PATH_BUFFER + 1) return 0;  // the player refuses such a path before any of this
    char location[LOCATION_WIDTH];
    in.text(location, sizeof location);

    char dataPath[PATH_BUFFER];
    if (dataFilePathFor(programPath, dataPath)) {
        FUZZ_CHECK(std::strlen(dataPath) == programLength && std::memcmp(dataPath, programPath, programLength - 3) == 0);
        FUZZ_CHECK(std::strcmp(dataPath + programLength - 3, "DAT") == 0);
    } else {
        FUZZ_CHECK(programLength < 3 || programLength >= PATH_BUFFER);
    }

    // As loadMenuData keeps them.
    char directory[PATH_BUFFER];
    char fileName[PATH_BUFFER];
    if (!splitPath(programPath, directory, sizeof directory, fileName, sizeof fileName)) {
        FUZZ_CHECK(std::strchr(programPath, '\\') == nullptr || programLength >= PATH_BUFFER);
        return 0;
    }
    const char drivePrefix[3] = {programPath[0], programPath[1], '\0'};
    const size_t directoryLength = std::strlen(directory);
    FUZZ_CHECK(std::strchr(fileName, '\\') == nullptr);
    FUZZ_CHECK(std::memcmp(programPath, directory, directoryLength) == 0 || std::strcmp(directory + 2, "\\") == 0);
    const bool bareDrive = directoryLength == 3 && directory[1] == ':' && programPath[2] == '\\' &&
                           std::strchr(programPath + 3, '\\') == nullptr;
    FUZZ_CHECK(bareDrive ? std::strcmp(programPath + 3, fileName) == 0
                         : programPath[directoryLength] == '\\' &&
                               std::strcmp(programPath + directoryLength + 1, fileName) == 0);

    // As a double click opens the item.
    char fullPath[LAUNCH_BUFFER];
    const bool fromDrive = location[0] == '\\';
    const char* base = fromDrive ? drivePrefix : directory;
    const size_t baseLength = std::strlen(base);
    const bool slash = !fromDrive && (baseLength == 0 || base[baseLength - 1] != '\\');
    const size_t expectedLength = baseLength + slash + std::strlen(location);
    if (!resolveLocation(location, directory, drivePrefix, fullPath)) {
        FUZZ_CHECK(expectedLength >= LAUNCH_BUFFER);
        return 0;
    }
    FUZZ_CHECK(std::strlen(fullPath) == expectedLength && std::memcmp(fullPath, base, baseLength) == 0);
    FUZZ_CHECK(!slash || fullPath[baseLength] == '\\');
    FUZZ_CHECK(std::strcmp(fullPath + baseLength + slash, location) == 0);

    char workingDirectory[LAUNCH_BUFFER];
    char file[LAUNCH_BUFFER];
    if (splitPath(fullPath, workingDirectory, sizeof workingDirectory, file, sizeof file)) {
        const size_t workingLength = std::strlen(workingDirectory);
        FUZZ_CHECK(std::strchr(file, '\\') == nullptr);
        const size_t fileLength = std::strlen(file);
        FUZZ_CHECK(std::strcmp(fullPath + expectedLength - fileLength, file) == 0);
        FUZZ_CHECK(std::memcmp(fullPath, workingDirectory, workingLength < 3 ? workingLength : 2) == 0);
    }
    return 0;
}
