/*
 * Tests the path helpers shared by player and editor. splitPath cuts a path at its last backslash
 * into directory and file, refusing a path with no backslash or whose parts overflow their
 * buffers. resolveLocation joins an item's location to the program's directory, or to its drive
 * when the location starts with a backslash. The launch cases repeat the player's sequence: split
 * the program path, resolve the location, then split the result into working directory and file.
 */
#include <gtest/gtest.h>

#include <string>

#include "item_location.h"

namespace {

// The player's path buffer size; results that join two paths use the larger LAUNCH_BUFFER.
constexpr size_t PATH_BUFFER = 260;

TEST(SplitPath, SplitsAtTheLastBackslash) {
    struct Case {
        const char* full;
        const char* directory;
        const char* file;
    } cases[] = {
        {"D:\\MENU\\MENU.EXE", "D:\\MENU", "MENU.EXE"},
        {"D:\\MENU.EXE", "D:\\", "MENU.EXE"},
        {"D:\\MENU\\..\\DOCS\\README.TXT", "D:\\MENU\\..\\DOCS", "README.TXT"},
        {"D:\\MENU\\", "D:\\MENU", ""},
        {"D:\\A/B\\C/D.EXE", "D:\\A/B", "C/D.EXE"},  // a forward slash is an ordinary character
        {"\\\\SERVER\\SHARE\\MENU.EXE", "\\\\SERVER\\SHARE", "MENU.EXE"},
        {"\\APP.EXE", "", "APP.EXE"},
        {"AB\\X", "AB", "X"},  // two characters, but no drive
    };
    // The backslash is kept for D:\MENU.EXE, giving D:\, but not for AB\X, giving AB, nor for
    // \APP.EXE, giving an empty directory.
    for (const auto& c : cases) {
        char directory[PATH_BUFFER];
        char file[PATH_BUFFER];
        ASSERT_TRUE(splitPath(c.full, directory, sizeof directory, file, sizeof file)) << c.full;
        EXPECT_STREQ(directory, c.directory) << c.full;
        EXPECT_STREQ(file, c.file) << c.full;
    }
}

TEST(SplitPath, RefusesAPathWithoutBackslashOrTooLongForItsParts) {
    char directory[PATH_BUFFER];
    char file[PATH_BUFFER];
    EXPECT_FALSE(splitPath("D:MENU.EXE", directory, sizeof directory, file, sizeof file));
    EXPECT_FALSE(splitPath("", directory, sizeof directory, file, sizeof file));

    // Three characters of drive and 300 of name make a 303-character directory: too long for 260
    // bytes, yet within LAUNCH_BUFFER.
    const std::string longDirectory = "D:\\" + std::string(300, 'D') + "\\F.EXE";
    EXPECT_FALSE(splitPath(longDirectory.c_str(), directory, sizeof directory, file, sizeof file));
    char big[LAUNCH_BUFFER];
    EXPECT_TRUE(splitPath(longDirectory.c_str(), big, sizeof big, file, sizeof file));
    EXPECT_EQ(std::string(big).size(), 303u);

    // "D:\" needs four bytes with its terminator.
    char tiny[3];
    EXPECT_FALSE(splitPath("D:\\X", tiny, sizeof tiny, file, sizeof file));
}

struct Launch {
    const char* program;
    const char* location;
    const char* fullPath;
    const char* workingDirectory;
    const char* file;
};

// Where a double click leads, for the location forms the editor writes.
TEST(ResolveLocation, LocationFormsGiveFileAndWorkingDirectory) {
    const std::string maximal(255, 'L');
    // An empty location resolves to the program's folder with an empty file name, which is why
    // launchTarget refuses it before resolving.
    const Launch cases[] = {
        {"D:\\MENU\\MENU.EXE", "\\SETUP\\SETUP.EXE", "D:\\SETUP\\SETUP.EXE", "D:\\SETUP", "SETUP.EXE"},
        {"D:\\MENU\\MENU.EXE", "\\SETUP.EXE", "D:\\SETUP.EXE", "D:\\", "SETUP.EXE"},
        {"D:\\MENU\\MENU.EXE", "..\\DOCS\\README.TXT", "D:\\MENU\\..\\DOCS\\README.TXT", "D:\\MENU\\..\\DOCS",
         "README.TXT"},
        {"D:\\MENU\\MENU.EXE", "SUB\\APP.EXE", "D:\\MENU\\SUB\\APP.EXE", "D:\\MENU\\SUB", "APP.EXE"},
        {"D:\\MENU\\MENU.EXE", "README.TXT", "D:\\MENU\\README.TXT", "D:\\MENU", "README.TXT"},
        {"D:\\MENU.EXE", "APP.EXE", "D:\\APP.EXE", "D:\\", "APP.EXE"},
        {"D:\\MENU.EXE", "..\\APP.EXE", "D:\\..\\APP.EXE", "D:\\..", "APP.EXE"},
        {"D:\\MENU\\MENU.EXE", "", "D:\\MENU\\", "D:\\MENU", ""},
        // A drive letter in a location is not recognised: the path does not exist.
        {"D:\\MENU\\MENU.EXE", "C:\\APP.EXE", "D:\\MENU\\C:\\APP.EXE", "D:\\MENU\\C:", "APP.EXE"},
        {"D:\\MENU\\MENU.EXE", "SUB/APP.EXE", "D:\\MENU\\SUB/APP.EXE", "D:\\MENU", "SUB/APP.EXE"},
    };
    for (const auto& c : cases) {
        char directory[PATH_BUFFER];
        char program[PATH_BUFFER];
        // As the player does: the program's own directory, and its first two characters as the
        // drive prefix.
        ASSERT_TRUE(splitPath(c.program, directory, sizeof directory, program, sizeof program));
        const char drive[3] = {c.program[0], c.program[1], '\0'};
        char full[LAUNCH_BUFFER];
        ASSERT_TRUE(resolveLocation(c.location, directory, drive, full)) << c.location;
        EXPECT_STREQ(full, c.fullPath);
        char workingDirectory[LAUNCH_BUFFER];
        char file[LAUNCH_BUFFER];
        // The working directory handed to the shell is the resolved path's directory part.
        ASSERT_TRUE(splitPath(full, workingDirectory, sizeof workingDirectory, file, sizeof file));
        EXPECT_STREQ(workingDirectory, c.workingDirectory) << c.location;
        EXPECT_STREQ(file, c.file) << c.location;
    }
}

TEST(ResolveLocation, TheLongestDirectoryAndLocationFit) {
    const std::string directory = "D:\\" + std::string(256, 'D');  // 259 characters
    const std::string location(255, 'L');
    char full[LAUNCH_BUFFER];
    // 259 + 1 + 255 gives a 515-character path that fits; lengthening both the directory and the
    // location by one is refused.
    ASSERT_TRUE(resolveLocation(location.c_str(), directory.c_str(), "D:", full));
    EXPECT_EQ(std::string(full), directory + "\\" + location);
    EXPECT_FALSE(resolveLocation((location + "X").c_str(), (directory + "X").c_str(), "D:", full));
}

}  // namespace
