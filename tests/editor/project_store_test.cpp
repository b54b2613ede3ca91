// The save on real files under Wine: where it writes, what it refuses, and
// that nothing but the two files stays behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui_driver.h"
#include "project_store.h"
#include "test_document.h"

namespace {

bool nameProject(MenuDocument& doc, const std::string& name) {
    if (name.size() >= sizeof doc.fileName) return false;
    std::strcpy(doc.fileName, name.c_str());
    const size_t dot = name.rfind('.');
    doc.extensionOffset = static_cast<uint16_t>(dot == std::string::npos ? name.size() : dot + 1);
    return true;
}

TEST(ProjectStore, ADocumentWithoutSetupSavesItsEmptyKeysAndA448ByteDataFile) {
    const std::string folder = gui::tempFolder("store-empty");
    TestDocument t;
    ASSERT_TRUE(nameProject(t.doc, folder + "\\New.TL2"));
    ASSERT_TRUE(saveProjectFiles(t.doc, "My disc"));
    EXPECT_EQ(gui::readFile(folder + "\\New.TL2"),
              "[MAIN]\r\ndatfile=" + folder + "\\New.DAT\r\ncdroot=\r\nmenudir=\r\noptions=1\r\n");
    const std::string data = gui::readFile(folder + "\\New.DAT");
    ASSERT_EQ(data.size(), 448u);
    EXPECT_STREQ(data.c_str(), "My disc");
    EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"New.DAT", "New.TL2"}));
}

TEST(ProjectStore, TheLargestMenuSavesWhole) {
    const std::string folder = gui::tempFolder("store-largest");
    TestDocument t;
    menuHeader(t.doc)->groupCount = MAX_GROUPS;
    uint32_t items = 0;
    for (uint32_t g = 0; g < MAX_GROUPS && items < MAX_ITEMS; ++g) {
        const uint32_t n = MAX_ITEMS - items < 11 ? MAX_ITEMS - items : 11;
        itemHeader(t.doc)->itemCount[g] = static_cast<uint8_t>(n);
        items += n;
    }
    ASSERT_EQ(items, MAX_ITEMS);
    ASSERT_TRUE(nameProject(t.doc, folder + "\\Big.TL2"));
    ASSERT_TRUE(saveProjectFiles(t.doc, nullptr));
    EXPECT_EQ(gui::readFile(folder + "\\Big.DAT").size(), size_t{GROUP_BLOCK_MAX} + 16 + ITEM_TABLE_MAX);
}

TEST(ProjectStore, RefusedSavesWriteNothingAndLeaveNothing) {
    const std::string folder = gui::tempFolder("store-refused");
    const std::string taken = folder + "\\Taken.DAT";  // a folder where the data file would go
    CreateDirectoryA(taken.c_str(), nullptr);
    const std::string readOnly = folder + "\\Kept.TL2";
    HANDLE kept = CreateFileA(readOnly.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(kept, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(kept, "kept", 4, &written, nullptr);
    CloseHandle(kept);
    const std::vector<std::string> before = {"Kept.TL2"};
    struct Case {
        const char* what;
        std::string name;
    } cases[] = {
        {"the data file's own name", folder + "\\Project.DAT"},
        {"a folder that does not exist", folder + "\\NoSuchFolder\\P.TL2"},
        {"a folder in the data file's place", folder + "\\Taken.TL2"},
        {"a read-only project file", readOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument t;
        ASSERT_TRUE(nameProject(t.doc, c.name));
        EXPECT_FALSE(saveProjectFiles(t.doc, nullptr));
        EXPECT_EQ(gui::filesIn(folder), before);
    }
    EXPECT_EQ(gui::readFile(readOnly), "kept");
    EXPECT_EQ(GetFileAttributesA(taken.c_str()), DWORD{FILE_ATTRIBUTE_DIRECTORY}) << "the folder stays a folder";

    TestDocument unterminated;
    ASSERT_TRUE(nameProject(unterminated.doc, folder + "\\Setup.TL2"));
    std::memset(unterminated.doc.setup->cdroot, 'C', sizeof unterminated.doc.setup->cdroot);
    EXPECT_FALSE(saveProjectFiles(unterminated.doc, nullptr));
    EXPECT_EQ(gui::filesIn(folder), before);
}

TEST(ProjectStore, ASaveReplacesThePreviousFilesWholly) {
    const std::string folder = gui::tempFolder("store-replace");
    TestDocument t;
    ASSERT_TRUE(nameProject(t.doc, folder + "\\P.TL2"));
    std::strcpy(t.doc.mainIconPath, "C:\\ICONS\\MAIN.ICO");
    ASSERT_TRUE(saveProjectFiles(t.doc, "First"));
    // A longer project and data file before: nothing of them may stay.
    const std::string longer(5000, 'x');
    HANDLE file = CreateFileA((folder + "\\P.TL2").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, longer.data(), static_cast<DWORD>(longer.size()), &written, nullptr);
    CloseHandle(file);

    t.doc.mainIconPath[0] = '\0';
    ASSERT_TRUE(saveProjectFiles(t.doc, "Second"));
    EXPECT_EQ(gui::readFile(folder + "\\P.TL2"),
              "[MAIN]\r\ndatfile=" + folder + "\\P.DAT\r\ncdroot=\r\nmenudir=\r\noptions=1\r\n");
    EXPECT_STREQ(gui::readFile(folder + "\\P.DAT").c_str(), "Second");
    EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"P.DAT", "P.TL2"}));
}

}  // namespace
