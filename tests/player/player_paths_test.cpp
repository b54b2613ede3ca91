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

    const std::string longDirectory = "D:\\" + std::string(300, 'D') + "\\F.EXE";
    EXPECT_FALSE(splitPath(longDirectory.c_str(), directory, sizeof directory, file, sizeof file));
    char big[LAUNCH_BUFFER];
    EXPECT_TRUE(splitPath(longDirectory.c_str(), big, sizeof big, file, sizeof file));
    EXPECT_EQ(std::string(big).size(), 303u);

    // "D:\" needs four bytes with its terminator.
    char tiny[3];
    EXPECT_FALSE(splitPath("D:\\X", tiny, sizeof tiny, file, sizeof file));
}

}  // namespace
