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

}  // namespace
