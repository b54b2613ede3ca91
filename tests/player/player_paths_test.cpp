#include <gtest/gtest.h>

#include <string>

#include "player_paths.h"

namespace {

TEST(DataFilePath, ReplacesTheLastThreeCharacters) {
    struct Case {
        const char* program;
        const char* data;
    } cases[] = {
        {"D:\\MENU\\MENU.EXE", "D:\\MENU\\MENU.DAT"},
        {"D:\\START.EXE", "D:\\START.DAT"},
        {"D:\\menu\\menu.exe", "D:\\menu\\menu.DAT"},
        {"D:\\NODOT\\MENUEXE", "D:\\NODOT\\MENUDAT"},  // no search for a dot
        {"C:\\A.B\\PLAYER", "C:\\A.B\\PLADAT"},
    };
    for (const auto& c : cases) {
        char data[PATH_BUFFER];
        ASSERT_TRUE(dataFilePathFor(c.program, data)) << c.program;
        EXPECT_STREQ(data, c.data);
    }
}

TEST(DataFilePath, RefusesWhatCannotHoldAnExtension) {
    char data[PATH_BUFFER];
    EXPECT_FALSE(dataFilePathFor("", data));
    EXPECT_FALSE(dataFilePathFor("D:", data));
    EXPECT_FALSE(dataFilePathFor(std::string(260, 'A').c_str(), data));
    EXPECT_TRUE(dataFilePathFor(std::string(259, 'A').c_str(), data));
}

TEST(IconFileName, TwoDigitsOfTheNumber) {
    const std::pair<unsigned, const char*> cases[] = {
        {0, "ICON00.ICO"}, {1, "ICON01.ICO"}, {10, "ICON10.ICO"}, {99, "ICON99.ICO"}};
    for (const auto& [number, name] : cases) {
        char text[11];
        iconFileName(number, text);
        EXPECT_STREQ(text, name);
    }
}

// What a double click hands the shell. An empty location opens nothing: its
// path would be the player's own folder, which the shell shows in a window.
// A location that names a folder still opens that folder.
TEST(LaunchTarget, WholePathAndItsFolderOrNothingForAnEmptyLocation) {
    struct Case {
        const char* location;
        const char* fullPath;  // nullptr: nothing opens
        const char* workingDirectory;
    } cases[] = {
        {"", nullptr, nullptr},
        {"SUB\\APP.EXE", "D:\\MENU\\SUB\\APP.EXE", "D:\\MENU\\SUB"},
        {"README.TXT", "D:\\MENU\\README.TXT", "D:\\MENU"},
        {"\\SETUP.EXE", "D:\\SETUP.EXE", "D:\\"},
        {"DOCS", "D:\\MENU\\DOCS", "D:\\MENU"},
        {"DOCS\\", "D:\\MENU\\DOCS\\", "D:\\MENU\\DOCS"},
        {"\\", "D:\\", "D:\\"},
    };
    for (const auto& c : cases) {
        char full[LAUNCH_BUFFER] = "untouched";
        char directory[LAUNCH_BUFFER] = "untouched";
        const bool opens = launchTarget(c.location, "D:\\MENU", "D:", full, directory);
        EXPECT_EQ(opens, c.fullPath != nullptr) << '"' << c.location << '"';
        if (c.fullPath == nullptr) continue;
        EXPECT_STREQ(full, c.fullPath) << c.location;
        EXPECT_STREQ(directory, c.workingDirectory) << c.location;
    }
    // From a drive root, an empty location would be the root itself.
    char full[LAUNCH_BUFFER];
    char directory[LAUNCH_BUFFER];
    EXPECT_FALSE(launchTarget("", "D:\\", "D:", full, directory));
    EXPECT_TRUE(launchTarget("APP.EXE", "D:\\", "D:", full, directory));
    EXPECT_STREQ(full, "D:\\APP.EXE");
    // A path that does not fit opens nothing either.
    const std::string longDirectory = "D:\\" + std::string(256, 'D');
    EXPECT_FALSE(launchTarget(std::string(256, 'L').c_str(), longDirectory.c_str(), "D:", full, directory));
}

}  // namespace
