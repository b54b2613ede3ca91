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

// Copies the path into the fixed fileName field and sets extensionOffset to the index just after
// the last dot, or to the path's length when there is no dot. For "C:\T\New.TL2" the dot is at
// index 8, so the offset is 9.
bool nameProject(MenuDocument& doc, const std::string& name) {
    // The >= keeps one byte for the terminator, so a field of N bytes takes at most N - 1
    // characters. A longer name is rejected before anything is copied.
    if (name.size() >= sizeof doc.fileName) return false;
    std::strcpy(doc.fileName, name.c_str());
    const size_t dot = name.rfind('.');
    doc.extensionOffset = static_cast<uint16_t>(dot == std::string::npos ? name.size() : dot + 1);
    return true;
}

// A fresh TestDocument saves with an empty cdroot and menudir, options 1 and no main icon line.
// Its data file is the 448 bytes the test expects, and it begins with the title and a zero byte,
// because EXPECT_STREQ stops reading at the first zero.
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
    // The listing must hold exactly the two names, so any temporary file the save used must be
    // gone.
    EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"New.DAT", "New.TL2"}));
}

TEST(ProjectStore, TheLargestMenuSavesWhole) {
    const std::string folder = gui::tempFolder("store-largest");
    TestDocument t;
    fillLargestMenu(t.doc);
    // The item count is checked before saving, so a shortfall points at the fill and not at the
    // save.
    ASSERT_EQ(totalItems(t.doc), MAX_ITEMS);
    ASSERT_TRUE(nameProject(t.doc, folder + "\\Big.TL2"));
    // A null title is accepted.
    ASSERT_TRUE(saveProjectFiles(t.doc, nullptr));
    // At its maximum, the data file is the largest group block plus 16 bytes plus the largest item
    // table. size_t{} keeps the sum in the type that size() returns.
    EXPECT_EQ(gui::readFile(folder + "\\Big.DAT").size(), size_t{GROUP_BLOCK_MAX} + 16 + ITEM_TABLE_MAX);
}

TEST(ProjectStore, RefusedSavesWriteNothingAndLeaveNothing) {
    const std::string folder = gui::tempFolder("store-refused");
    const std::string taken = folder + "\\Taken.DAT";  // a folder where the data file would go
    CreateDirectoryA(taken.c_str(), nullptr);
    const std::string readOnly = folder + "\\Kept.TL2";
    // The file is created read-only, but the creating handle still writes, so it holds "kept". Any
    // later open for writing, such as the save's, is denied.
    HANDLE kept = CreateFileA(readOnly.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(kept, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(kept, "kept", 4, &written, nullptr);
    CloseHandle(kept);
    // Before and after every case, only Kept.TL2 is expected in the listing.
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
    // Each case gets a fresh document. A refusal must leave the listing exactly as before, so no
    // case may leave a temporary or partial file for the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument t;
        ASSERT_TRUE(nameProject(t.doc, c.name));
        EXPECT_FALSE(saveProjectFiles(t.doc, nullptr));
        EXPECT_EQ(gui::filesIn(folder), before);
    }
    // Checked after all cases, so no case wrote over the read-only file's four bytes.
    EXPECT_EQ(gui::readFile(readOnly), "kept");
    // This is an exact compare: the folder in the data file's place keeps just the directory
    // attribute, so the save neither removed nor replaced it.
    EXPECT_EQ(GetFileAttributesA(taken.c_str()), DWORD{FILE_ATTRIBUTE_DIRECTORY}) << "the folder stays a folder";

    TestDocument unterminated;
    ASSERT_TRUE(nameProject(unterminated.doc, folder + "\\Setup.TL2"));
    // Filling cdroot with 'C' over its whole size leaves it with no terminating zero, and the save
    // must refuse such a setup with nothing left behind.
    std::memset(unterminated.doc.setup->cdroot, 'C', sizeof unterminated.doc.setup->cdroot);
    EXPECT_FALSE(saveProjectFiles(unterminated.doc, nullptr));
    EXPECT_EQ(gui::filesIn(folder), before);
}

// The first save writes a main icon line. 5000 bytes are then appended to the project file, and
// the second save drops the icon. The expected text has neither, so a save that only wrote over
// the start of the old file would fail here.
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
    // The pointer moves to the end so the bytes are added after the saved text, making the old
    // file longer than any new one.
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, longer.data(), static_cast<DWORD>(longer.size()), &written, nullptr);
    CloseHandle(file);

    // Clearing the icon path makes the second project text shorter than the first.
    t.doc.mainIconPath[0] = '\0';
    ASSERT_TRUE(saveProjectFiles(t.doc, "Second"));
    EXPECT_EQ(gui::readFile(folder + "\\P.TL2"),
              "[MAIN]\r\ndatfile=" + folder + "\\P.DAT\r\ncdroot=\r\nmenudir=\r\noptions=1\r\n");
    EXPECT_STREQ(gui::readFile(folder + "\\P.DAT").c_str(), "Second");
    EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"P.DAT", "P.TL2"}));
}

}  // namespace

namespace {

// The largest menu, with an icon for every group on a long path, so that the
// project file spans several pages too.
struct LargestMenu {
    // Each group icon path is "C:\" plus the folder, a backslash, the group number padded with
    // zeros to 200 digits, and ".ICO". That gives 216 characters for PREVIOUS and 240 for the next
    // save's folder, and snprintf bounds both by PATH_WIDTH.
    TestDocument t;
    LargestMenu(const std::string& project, const char* iconFolder, uint32_t options) {
        nameProject(t.doc, project);
        fillLargestMenu(t.doc);
        for (uint32_t g = 0; g < MAX_GROUPS; ++g)
            std::snprintf(groupIcon(t.doc, g), PATH_WIDTH, "C:\\%s\\%0200u.ICO", iconFolder, g);
        // The options value also goes into the project text, so 1 and 7 make the two saves' texts
        // differ.
        t.doc.setup->options = options;
    }
};

ULONGLONG freeBytes(const char* drive) {
    ULARGE_INTEGER available{};
    // A failed query gives 0, which the disk test reads as no usable drive S:.
    if (!GetDiskFreeSpaceExA(drive, &available, nullptr, nullptr)) return 0;
    return available.QuadPart;
}

// The file that takes the space a case does not give the save.
bool fillLeaving(const std::string& filler, ULONGLONG leave) {
    // CREATE_ALWAYS truncates a filler left over from the case before.
    HANDLE file = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The page is static, so it is zero-filled and reused for every write.
    static char page[4096];
    DWORD written = 0;
    // Pages are written until a write fails or comes up short, which on this drive means the disk
    // is full.
    while (WriteFile(file, page, sizeof page, &written, nullptr) && written == sizeof page) {
    }
    // Full now: give back what the case leaves.
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    // The filler shrinks by leave bytes, but never below zero. For example, a full filler of
    // 3,000,000 bytes and a leave of 8,192 keep 2,991,808 bytes and free about 8,192 for the save.
    const LONGLONG keep = size.QuadPart - static_cast<LONGLONG>(leave) > 0 ? size.QuadPart - leave : 0;
    LARGE_INTEGER at{};
    at.QuadPart = keep;
    SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    // SetEndOfFile cuts the file at the pointer just set.
    SetEndOfFile(file);
    CloseHandle(file);
    return true;
}

// This runs on its own thread, keeps the handle open for 150 ms and then closes it. The save
// therefore finds its file held and can only succeed if it waits.
DWORD WINAPI releaseSoon(void* file) {
    Sleep(150);
    CloseHandle(static_cast<HANDLE>(file));
    return 0;
}

// A scanner or reader that holds a file for a moment: the save waits it out.
TEST(ProjectStore, ASaveWaitsOutAMomentaryHoldOnItsFiles) {
    const std::string folder = gui::tempFolder("store-held");
    // After a first save, each of the two files is held in turn, so both the data side and the
    // project side are tried.
    for (const char* heldName : {"\\Held.DAT", "\\Held.TL2"}) {
        SCOPED_TRACE(heldName);
        TestDocument t;
        ASSERT_TRUE(nameProject(t.doc, folder + "\\Held.TL2"));
        ASSERT_TRUE(saveProjectFiles(t.doc, "Before"));
        const std::string held = folder + heldName;
        // Share mode 0 opens the file exclusively, and every other open of it fails until
        // releaseSoon closes the handle.
        HANDLE file = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        HANDLE release = CreateThread(nullptr, 0, releaseSoon, file, 0, nullptr);
        EXPECT_TRUE(saveProjectFiles(t.doc, "After"));
        // Joining the thread makes sure the handle is closed before the checks and before the next
        // iteration opens the file again.
        WaitForSingleObject(release, INFINITE);
        CloseHandle(release);
        EXPECT_STREQ(gui::readFile(folder + "\\Held.DAT").c_str(), "After");
        EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"Held.DAT", "Held.TL2"}));
    }
}

TEST(ProjectStore, AProjectWhosePathJustFitsSavesAndLeavesNoOtherFile) {
    std::string folder = gui::tempFolder("store-longest");
    // Folders of up to 200 characters until the project's path is 259 long.
    const std::string name = "\\Long.TL2";
    // Example: a 40-character temp folder and the 9-character name give a room of 209, so a
    // 200-character folder is added (241). Room is then 8, so an 8-character folder follows (250),
    // and 250 + 9 = 259 ends the loop.
    while (folder.size() + name.size() < PATH_WIDTH - 1) {
        // The final - 1 keeps space for the backslash that each new folder adds.
        const size_t room = PATH_WIDTH - 1 - name.size() - folder.size() - 1;
        folder += "\\" + std::string(room < 200 ? room : 200, 'L');
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    }
    const std::string project = folder + name;
    ASSERT_EQ(project.size(), PATH_WIDTH - 1);
    // The second save meets the first one's files, so replacing a pair at this path length is
    // covered as well as creating one.
    for (const char* title : {"First", "Second"}) {
        TestDocument t;
        ASSERT_TRUE(nameProject(t.doc, project));
        ASSERT_TRUE(saveProjectFiles(t.doc, title)) << title;
        EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"Long.DAT", "Long.TL2"}));
        EXPECT_STREQ(gui::readFile(folder + "\\Long.DAT").c_str(), title);
    }
}

// A nearly full disk: the data file fits and the project file does not, or
// neither does, or both. The save is reported as failed unless both files
// are whole, and the previous project stays as it was.
TEST(ProjectStore, ASaveOnANearlyFullDiskFailsWholeOrSucceedsWhole) {
    // The test runs only when drive S: has at most 4u << 20 = 4,194,304 free bytes; otherwise it
    // is skipped.
    const ULONGLONG total = freeBytes("S:\\");
    if (total == 0 || total > 4u << 20) GTEST_SKIP() << "no small drive S: (tools/small-drive.sh needs root)";
    const std::string folder = "S:\\Save";
    // Removing the folder clears what an earlier run left, so the listings start from empty.
    gui::removeTree(folder);
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string project = folder + "\\Full.TL2";
    const std::string filler = "S:\\filler";

    // The previous project is saved with room to spare, and its bytes are the reference for every
    // failed case.
    LargestMenu previous(project, "PREVIOUS", 1);
    ASSERT_TRUE(saveProjectFiles(previous.t.doc, "Previous"));
    const std::string previousProject = gui::readFile(project);
    const std::string previousData = gui::readFile(folder + "\\Full.DAT");

    // The next save's longer icon paths and options 7 make its project file larger than the
    // previous one. Its data file, also the largest menu, must still come to dataBytes.
    LargestMenu next(project, "A LONGER FOLDER OF THE NEXT SAVE", 7);
    const ULONGLONG dataBytes = previousData.size();
    // Extra room is counted in 4096-byte pages; 40 pages is the widest margin in the set.
    const ULONGLONG pages[] = {0, 1, 2, 3, 4, 5, 40};
    int failed = 0, saved = 0;
    for (ULONGLONG extraPages : pages) {
        // Each page count is tried from a base 8192 bytes short of the data file and from exactly
        // its size. For example, base dataBytes with 3 pages leaves dataBytes + 12,288 bytes.
        for (ULONGLONG base : {dataBytes - 8192, dataBytes}) {
            const ULONGLONG leave = base + extraPages * 4096;
            SCOPED_TRACE("room for " + std::to_string(leave) + " bytes");
            ASSERT_TRUE(fillLeaving(filler, leave));
            // On success, the data file must be whole and every [ICONS] key must read back the
            // next save's path. The default "*" makes a missing key fail. Keys start at grp01,
            // while groups start at 0.
            if (saveProjectFiles(next.t.doc, "Next")) {
                ++saved;
                const std::string data = gui::readFile(folder + "\\Full.DAT");
                EXPECT_EQ(data.size(), dataBytes);
                EXPECT_STREQ(data.c_str(), "Next");
                char value[PATH_WIDTH + 2];
                for (uint32_t g = 1; g <= MAX_GROUPS; ++g) {
                    char key[8];
                    std::snprintf(key, sizeof key, "grp%02u", g);
                    GetPrivateProfileStringA("ICONS", key, "*", value, sizeof value, project.c_str());
                    EXPECT_STREQ(value, groupIcon(next.t.doc, g - 1)) << key;
                }
                // Back to the previous project for the next case.
                DeleteFileA(filler.c_str());
                ASSERT_TRUE(saveProjectFiles(previous.t.doc, "Previous"));
            } else {
                ++failed;
                // A failed save must leave both files byte for byte as the previous save wrote
                // them.
                EXPECT_EQ(gui::readFile(project), previousProject);
                EXPECT_EQ(gui::readFile(folder + "\\Full.DAT"), previousData);
            }
            // Whether the save succeeded or failed, only the two files remain.
            EXPECT_EQ(gui::filesIn(folder), (std::vector<std::string>{"Full.DAT", "Full.TL2"}));
            // The next fillLeaving starts from a drive with no filler; after a success this call
            // removes nothing.
            DeleteFileA(filler.c_str());
        }
    }
    // Both kinds of case happened: the small margins fail, the largest succeeds.
    EXPECT_GT(failed, 0);
    // Together with failed, this requires that both branches were taken at least once over the
    // fourteen margins.
    EXPECT_GT(saved, 0);
    gui::removeTree(folder);
}

}  // namespace
