/*
 * Exercises the test-drive helpers through tables of cases: picking a free drive letter from a bit
 * mask of used letters, planning which folder becomes the new drive and where the player then
 * lies, the texts shown when mapping or starting fails, the one-line record of a made drive and
 * its parsing, and comparing what a letter shows with what was recorded. Each failing expectation
 * prints its input beside it. Masks come from `drives`, bit n standing for the letter 'A' + n.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_drive.h"

namespace {

// Sets bit (letter - 'A') for each character and expects capital letters only; for example "CZ"
// sets bits 2 and 25, giving 0x02000004.
constexpr uint32_t drives(const char* letters) {
    uint32_t mask = 0;
    for (; *letters != '\0'; ++letters) mask |= 1u << (*letters - 'A');
    return mask;
}

// The cases pin down the rule: the highest letter missing from the mask, searching Z down to D
// only, 0 when D to Z are all used, and bits 26 to 31 ignored.
TEST(TestDrive, TheHighestFreeLetterFromZDownToD) {
    struct Case {
        uint32_t used;
        char letter;
    };
    const Case cases[] = {
        {drives("CZ"), 'Y'},                        // as under Wine
        {drives(""), 'Z'},
        {drives("ACDEFGHIJKLMNOPQRSTUVWXYZ"), 0},  // B: is no free letter for this
        {drives("EFGHIJKLMNOPQRSTUVWXYZ"), 'D'},
        {drives("DEFGHIJKLMNOPQRSTUVWXYZ"), 0},    // A:, B: and C: are never taken
        {drives("CDXYZ") | 0xFC000000u, 'W'},      // bits beyond Z: mean nothing
    };
    // Printed in hex so a failing mask reads as bits.
    for (const Case& c : cases) EXPECT_EQ(freeTestDriveLetter(c.used), c.letter) << std::hex << c.used;
}

// In every case C and Z are used, so Y is the letter. The target loses a trailing backslash unless
// it is a drive root such as "D:\", and the folder is the menu directory with the CD root replaced
// by "Y:", keeping the menu directory's own case. A folder of "Y:\" gets no second backslash
// before MENU.EXE.
TEST(TestDrive, ThePlayerLiesOnTheNewDriveWhereTheMenuDirectoryLiesBelowTheCdRoot) {
    struct Case {
        const char* cdroot;
        const char* menudir;
        const char* target;
        const char* folder;
        const char* player;
    };
    const Case cases[] = {
        {"C:\\CD", "C:\\CD\\MENU\\START", "C:\\CD", "Y:\\MENU\\START", "Y:\\MENU\\START\\MENU.EXE"},
        {"C:\\CD", "C:\\CD", "C:\\CD", "Y:\\", "Y:\\MENU.EXE"},
        {"C:\\CD\\", "c:\\cd\\menu\\", "C:\\CD", "Y:\\menu", "Y:\\menu\\MENU.EXE"},
        {"D:\\", "D:\\MENU", "D:\\", "Y:\\MENU", "Y:\\MENU\\MENU.EXE"},
        {"D:\\", "D:\\", "D:\\", "Y:\\", "Y:\\MENU.EXE"},
        {"\\\\SERVER\\SHARE\\CD", "\\\\SERVER\\SHARE\\CD\\M", "\\\\SERVER\\SHARE\\CD", "Y:\\M", "Y:\\M\\MENU.EXE"},
        {"M:\\A B (1)\\CD", "M:\\A B (1)\\CD\\X.Y", "M:\\A B (1)\\CD", "Y:\\X.Y", "Y:\\X.Y\\MENU.EXE"},
    };
    for (const Case& c : cases) {
        TestDrivePlan plan;
        ASSERT_EQ(planTestDrive(c.cdroot, c.menudir, drives("CZ"), plan), TestDriveResult::Planned) << c.menudir;
        EXPECT_STREQ(plan.device, "Y:");
        EXPECT_STREQ(plan.target, c.target) << c.menudir;
        EXPECT_STREQ(plan.folder, c.folder) << c.menudir;
        EXPECT_STREQ(plan.player, c.player) << c.menudir;
    }
}

// Every letter is marked used, so a refusal that came after the letter search would read
// NoFreeLetter; getting OutsideCdRoot shows the path check runs first. Prefixes, "..", "." and "/"
// are all refused rather than resolved.
TEST(TestDrive, AMenuDirectoryOutsideTheCdRootIsRefusedBeforeALetterIsSought) {
    struct Case {
        const char* cdroot;
        const char* menudir;
    };
    const Case cases[] = {
        {"C:\\CD", "C:\\CDX\\MENU"},  // the same letters, another folder
        {"C:\\CD", "C:\\"},
        {"C:\\CD\\MENU", "C:\\CD"},
        {"C:\\CD", "D:\\CD\\MENU"},
        {"C:\\CD", "C:\\CD\\..\\OTHER"},
        {"C:\\CD", "C:\\CD\\.\\..\\X"},
        {"C:\\CD", "C:\\CD\\\\MENU"},
        {"C:\\CD", "C:/CD/MENU"},
        {"", "C:\\CD"},
        {"C:\\CD", ""},
    };
    for (const Case& c : cases) {
        TestDrivePlan plan;
        EXPECT_EQ(planTestDrive(c.cdroot, c.menudir, 0xFFFFFFFFu, plan), TestDriveResult::OutsideCdRoot)
            << c.cdroot << " " << c.menudir;
        EXPECT_STREQ(plan.player, "");
    }
}

TEST(TestDrive, NoFreeLetterIsSaidAndTheLongestPathsFit) {
    TestDrivePlan plan;
    EXPECT_EQ(planTestDrive("C:\\CD", "C:\\CD\\MENU", drives("DEFGHIJKLMNOPQRSTUVWXYZ"), plan),
              TestDriveResult::NoFreeLetter);
    // A plan refused for want of a letter names no device.
    EXPECT_STREQ(plan.device, "");

    // A menu directory as long as Setup takes, below a short CD root.
    char menudir[PATH_WIDTH];
    // The menu directory is PATH_WIDTH - 1 characters long: "C:\X\" followed by 'A's, then the
    // terminator.
    std::memset(menudir, 'A', sizeof menudir - 1);
    std::memcpy(menudir, "C:\\X\\", 5);
    menudir[PATH_WIDTH - 1] = '\0';
    ASSERT_EQ(planTestDrive("C:\\X", menudir, 0, plan), TestDriveResult::Planned);
    // "Y:\" (3) plus the part after the 5-character prefix, plus a backslash, plus the player's
    // file name.
    EXPECT_EQ(std::strlen(plan.player), 3 + (PATH_WIDTH - 1 - 5) + 1 + std::strlen(PLAYER_FILE));
    // 9 characters is the backslash plus "MENU.EXE".
    EXPECT_EQ(std::strcmp(plan.player + std::strlen(plan.player) - 9, "\\MENU.EXE"), 0);

    char text[TEST_FAILED_WIDTH];
    testDriveFailedText(plan, text);
    // The used mask was 0, so the plan took Z.
    EXPECT_STREQ(text, "The CD root C:\\X could not be made drive Z:; the menu was built but not started.");
    testPlayerFailedText(plan, text);
    // The player's full path starts right after "The menu ".
    EXPECT_EQ(std::string(text).find(plan.player), std::string("The menu ").size());
}

TEST(TestDrive, ARecordOfAMadeDriveReadsBackAsWrittenAndNothingElseIsARecord) {
    // The process id is the largest that fits in 32 bits, and the target holds spaces, which the
    // parser must keep.
    TestDriveRecord made = {TestDriveKind::Wine, 4294967295u, 0x01DB4C3F12345678ull, "/srv/my cd/"};
    char text[TEST_RECORD_WIDTH];
    ASSERT_TRUE(formatTestDriveRecord(made, text));
    EXPECT_STREQ(text, "W 4294967295 01DB4C3F12345678 /srv/my cd/");
    TestDriveRecord read;
    ASSERT_TRUE(parseTestDriveRecord(text, read));
    EXPECT_EQ(read.kind, made.kind);
    EXPECT_EQ(read.process, made.process);
    EXPECT_EQ(read.started, made.started);
    EXPECT_STREQ(read.target, made.target);

    made = {TestDriveKind::Device, 0, 0, "\\??\\C:\\CD"};
    ASSERT_TRUE(formatTestDriveRecord(made, text));
    ASSERT_TRUE(parseTestDriveRecord(text, read));
    EXPECT_EQ(read.kind, TestDriveKind::Device);
    EXPECT_STREQ(read.target, "\\??\\C:\\CD");

    made.target[0] = '\0';
    // An empty target is never formatted as a record.
    EXPECT_FALSE(formatTestDriveRecord(made, text)) << "a drive that shows nothing is no record";

    const std::string longest(TEST_TARGET_WIDTH - 1, 'x');
    // Together these require an upper-case kind letter, single spaces, a decimal process id
    // without a leading zero that fits in 32 bits, exactly 16 upper-case hex digits, and a
    // non-empty target.
    const char* const wrong[] = {
        "", "W", "W ", "X 1 0000000000000000 /cd", "W1 0000000000000000 /cd", "W  0000000000000000 /cd",
        "W 4294967296 0000000000000000 /cd",  // beyond a process id
        "W 12345678901 0000000000000000 /cd", "W 1 000000000000000 /cd", "W 1 00000000000000000 /cd",
        "W 1 00000000000000a0 /cd",           // written in upper case only
        "W 01 0000000000000000 /cd",          // nor with a leading zero
        "W 1 0000000000000000", "W 1 0000000000000000 ", "w 1 0000000000000000 /cd",
    };
    for (const char* text : wrong) EXPECT_FALSE(parseTestDriveRecord(text, read)) << '"' << text << '"';
    // A target of TEST_TARGET_WIDTH - 1 characters is accepted, and one character more is refused.
    EXPECT_TRUE(parseTestDriveRecord(("D 1 0000000000000000 " + longest).c_str(), read));
    EXPECT_FALSE(parseTestDriveRecord(("D 1 0000000000000000 " + longest + "x").c_str(), read));
}

// Device targets compare without regard to case and ignore a trailing backslash. Wine targets
// compare case-sensitively and ignore a trailing slash. An empty value never matches, even an
// empty one.
TEST(TestDrive, ALetterIsTheOneMadeOnlyWhileItShowsExactlyWhatWasRecorded) {
    struct Case {
        TestDriveKind kind;
        const char* recorded;
        const char* shown;
        bool same;
    };
    const Case cases[] = {
        {TestDriveKind::Device, "\\??\\C:\\CD", "\\??\\C:\\CD", true},
        {TestDriveKind::Device, "\\??\\C:\\CD", "\\??\\c:\\cd\\", true},  // names are case-blind
        {TestDriveKind::Device, "\\??\\C:\\CD", "\\??\\C:\\CD2", false},
        {TestDriveKind::Device, "\\??\\C:\\CD", "\\??\\C:\\C", false},
        {TestDriveKind::Device, "\\??\\C:\\CD", "\\Device\\HarddiskVolume2", false},
        {TestDriveKind::Device, "\\??\\C:\\CD", "", false},
        {TestDriveKind::Wine, "/srv/cd", "/srv/cd/", true},
        {TestDriveKind::Wine, "/srv/cd", "/srv/CD", false},  // Linux names are not
        {TestDriveKind::Wine, "/srv/cd", "/srv/cd/other", false},
        {TestDriveKind::Wine, "/", "/", true},
        {TestDriveKind::Wine, "/srv/cd", "", false},
        {TestDriveKind::Wine, "", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameTestDriveTarget(c.kind, c.recorded, c.shown), c.same) << c.recorded << " / " << c.shown;
}

}  // namespace
