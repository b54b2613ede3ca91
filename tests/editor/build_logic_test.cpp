/*
 * Tests the editor's build logic as pure functions over buffers. It covers the AUTORUN.INF text
 * for a menu directory below the CD root and patching the subsystem version of a carried player
 * image. It also covers the list of icon copies with the warning naming failed ones, and the
 * output paths, temporary names and build error text. Outputs land in fixed buffers that are
 * pre-filled with a marker or sized exactly, so a write past the reported length shows up. The
 * icon tests set a TestDocument's group count and icon paths, then read back targets and sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "build_logic.h"
#include "test_document.h"

namespace {

// ---------------------------------------------------------------------------
// AUTORUN.INF

TEST(Autorun, BytesForEachMenuDirectoryAndMainIcon) {
    struct Case {
        std::string relative;
        bool mainIcon;
        std::string bytes;
    };
    // An empty relative path is a menu at the CD root, with no directory prefix; the ICON line
    // appears only with a main icon, and the text ends without a line break.
    const std::vector<Case> cases = {
        {"", false, "[autorun]\r\nOPEN=MENU.EXE"},
        {"", true, "[autorun]\r\nOPEN=MENU.EXE\r\nICON=ICON00.ICO"},
        {"MENU", false, "[autorun]\r\nOPEN=MENU\\MENU.EXE"},
        {"MENU", true, "[autorun]\r\nOPEN=MENU\\MENU.EXE\r\nICON=MENU\\ICON00.ICO"},
        {"MENU\\START", false, "[autorun]\r\nOPEN=MENU\\START\\MENU.EXE"},
        {"MENU\\START", true, "[autorun]\r\nOPEN=MENU\\START\\MENU.EXE\r\nICON=MENU\\START\\ICON00.ICO"},
    };
    for (const Case& c : cases) {
        AutorunFile file;
        std::memset(file.bytes, '#', sizeof file.bytes);
        ASSERT_TRUE(autorunFile(c.relative.c_str(), static_cast<uint32_t>(c.relative.size()), c.mainIcon, file));
        EXPECT_EQ(std::string(file.bytes, file.size), c.bytes) << c.relative << (c.mainIcon ? " with icon" : "");
        EXPECT_EQ(file.bytes[file.size], '#') << "nothing written past the size";
    }
}

TEST(Autorun, PathIsTakenByItsLengthFromWithinTheMenuDirectory) {
    const char menudir[] = "D:\\CDIMAGE\\MENU\\START";
    AutorunFile file;
    ASSERT_TRUE(autorunFile(menudir + 11, 10, true, file));
    EXPECT_EQ(std::string(file.bytes, file.size),
              "[autorun]\r\nOPEN=MENU\\START\\MENU.EXE\r\nICON=MENU\\START\\ICON00.ICO");

    // A drive root as CD root: the rest of the menu directory follows the
    // root's own backslash.
    const char fromDriveRoot[] = "D:\\MENU";
    ASSERT_TRUE(autorunFile(fromDriveRoot + 3, 4, false, file));
    EXPECT_EQ(std::string(file.bytes, file.size), "[autorun]\r\nOPEN=MENU\\MENU.EXE");
}

TEST(Autorun, LongestPathFitsAndImpossibleOnesAreRefused) {
    const std::string longest(PATH_WIDTH - 1, 'M');
    AutorunFile file;
    // The fixed text is 16 characters for the header and OPEN=, 9 for \MENU.EXE, 7 for the line
    // break and ICON= and 11 for \ICON00.ICO, so the maximum is 43 plus twice PATH_WIDTH − 1.
    ASSERT_TRUE(autorunFile(longest.c_str(), static_cast<uint32_t>(longest.size()), true, file));
    EXPECT_EQ(file.size, AUTORUN_MAX_BYTES);
    EXPECT_EQ(std::string(file.bytes, file.size),
              "[autorun]\r\nOPEN=" + longest + "\\MENU.EXE\r\nICON=" + longest + "\\ICON00.ICO");

    const std::string tooLong(PATH_WIDTH, 'M');
    EXPECT_FALSE(autorunFile(tooLong.c_str(), static_cast<uint32_t>(tooLong.size()), true, file));
    EXPECT_FALSE(autorunFile("MENU", 10, true, file)) << "a length running past the path's end";
}

// ---------------------------------------------------------------------------
// MENU.EXE

constexpr uint32_t CARRIED_BYTES = 27136;
// The PE header at 192 puts the subsystem version fields, at its offsets 72 and 74, on image bytes
// 264 and 266.
constexpr uint32_t CARRIED_PE = 192;

// A player image as the editor carries one: headers where a linker puts
// them, marked 3.99, and every other byte distinct enough to see a stray write.
std::vector<uint8_t> playerImage(uint32_t bytes = CARRIED_BYTES, uint32_t peAt = CARRIED_PE) {
    std::vector<uint8_t> image(bytes);
    // Neighbouring bytes differ by 7, so overwriting a run of bytes with one value shows.
    for (uint32_t i = 0; i < bytes; ++i) image[i] = static_cast<uint8_t>(i * 7 + 1);
    image[0] = 'M';
    image[1] = 'Z';
    // Offset 60 of the DOS header holds the PE header's offset.
    std::memcpy(image.data() + 60, &peAt, 4);
    // As much of the headers as fits, so that only the missing part is amiss.
    auto fits = [&](uint32_t offset, uint32_t size) { return uint64_t{peAt} + offset + size <= bytes; };
    if (fits(0, 4)) std::memcpy(image.data() + peAt, "PE\0\0", 4);
    // 224 is the 32-bit optional header size; the version fields end at its byte 52, so the 51 in
    // a later case is one byte short.
    const uint16_t optionalHeader = 224;
    if (fits(20, 2)) std::memcpy(image.data() + peAt + 20, &optionalHeader, 2);
    const uint8_t version399[] = {3, 0, 99, 0};
    if (fits(72, 4)) std::memcpy(image.data() + peAt + 72, version399, 4);
    return image;
}

std::vector<size_t> differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<size_t> at;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) at.push_back(i);
    return at;
}

TEST(SubsystemVersion, EitherOptionWritesBothFieldsAndNothingElse) {
    struct Case {
        bool windows4;
        uint8_t fields[4];
    };
    const Case cases[] = {{true, {4, 0, 0, 0}}, {false, {3, 0, 99, 0}}};
    for (const Case& c : cases) {
        for (bool patchedBefore : {false, true}) {
            std::vector<uint8_t> image = playerImage();
            // Patching to the other version first shows that the second patch overwrites both
            // fields, such as clearing the minor 99 when 4.0 follows 3.99.
            if (patchedBefore) ASSERT_TRUE(setSubsystemVersion(image.data(), CARRIED_BYTES, !c.windows4));
            ASSERT_TRUE(setSubsystemVersion(image.data(), CARRIED_BYTES, c.windows4));
            EXPECT_EQ(std::memcmp(image.data() + 264, c.fields, 4), 0)
                << (c.windows4 ? "4.0" : "3.99") << (patchedBefore ? " after the other" : "");
            std::vector<uint8_t> rest = image;
            std::vector<uint8_t> original = playerImage();
            // Zeroing the four field bytes in both images compares everything else.
            std::memset(rest.data() + 264, 0, 4);
            std::memset(original.data() + 264, 0, 4);
            EXPECT_EQ(rest, original);
        }
    }

    std::vector<uint8_t> four = playerImage();
    std::vector<uint8_t> threeNinetyNine = playerImage();
    ASSERT_TRUE(setSubsystemVersion(four.data(), CARRIED_BYTES, true));
    ASSERT_TRUE(setSubsystemVersion(threeNinetyNine.data(), CARRIED_BYTES, false));
    // 4.0 and 3.99 differ only in the low bytes of major and minor; both high bytes are zero.
    EXPECT_EQ(differences(four, threeNinetyNine), (std::vector<size_t>{264, 266}));
}

TEST(SubsystemVersion, FieldsFollowTheImagesOwnHeaderOffset) {
    const uint32_t peAt = 128;
    std::vector<uint8_t> image = playerImage(4096, peAt);
    const std::vector<uint8_t> before = image;
    ASSERT_TRUE(setSubsystemVersion(image.data(), 4096, true));
    // With the header at 128, the fields move to bytes 200 and 202.
    EXPECT_EQ(differences(before, image), (std::vector<size_t>{peAt + 72, peAt + 74}));
}

TEST(SubsystemVersion, ImagesThatDoNotLeadToTheFieldsAreLeftAlone) {
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        bool accepted;
    };
    std::vector<Case> cases;
    cases.push_back({"no bytes", {}, false});
    {
        auto image = playerImage();
        image.resize(63);
        cases.push_back({"shorter than the DOS header", image, false});
    }
    {
        auto image = playerImage();
        image[1] = 'X';
        cases.push_back({"no MZ", image, false});
    }
    {
        auto image = playerImage();
        image[CARRIED_PE + 1] = 'X';
        cases.push_back({"no PE signature", image, false});
    }
    {
        auto image = playerImage();
        const uint16_t small = 51;
        std::memcpy(image.data() + CARRIED_PE + 20, &small, 2);
        cases.push_back({"optional header too short for the fields", image, false});
    }
    // A header at 924 puts the fields on bytes 996 to 999, the image's last four; a header at 925
    // would make them reach byte 1000.
    cases.push_back({"fields end exactly at the end", playerImage(1000, 1000 - 76), true});
    cases.push_back({"fields one byte past the end", playerImage(1000, 1000 - 75), false});
    cases.push_back({"header offset past the end", playerImage(1000, 5000), false});
    // 0xFFFFFFF0 + 76 wraps past 2^32 to 60, inside the image, so only a bounds check that allows
    // for the wrap refuses it.
    cases.push_back({"header offset wrapping around", playerImage(1000, 0xFFFFFFF0u), false});
    cases.push_back({"header offset at the top", playerImage(1000, 0xFFFFFFFFu), false});

    for (const Case& c : cases) {
        // Exactly the image's size, so a stray write is caught by the sanitizer.
        std::unique_ptr<uint8_t[]> image(new uint8_t[c.image.size() + (c.image.empty() ? 1 : 0)]);
        std::copy(c.image.begin(), c.image.end(), image.get());
        const auto bytes = static_cast<uint32_t>(c.image.size());
        EXPECT_EQ(setSubsystemVersion(image.get(), bytes, true), c.accepted) << c.what;
        // A refused image must come back byte for byte unchanged.
        if (!c.accepted) EXPECT_TRUE(std::equal(c.image.begin(), c.image.end(), image.get())) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Icon files

TEST(IconFiles, NamesAreTwoDigitsTensFirst) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "ICON00.ICO"}, {1, "ICON01.ICO"}, {9, "ICON09.ICO"}, {12, "ICON12.ICO"}, {99, "ICON99.ICO"}};
    for (const auto& [number, expected] : cases) {
        char name[ICON_NAME_WIDTH];
        // Filled with # so the test passes only if iconFileName writes its own terminator.
        std::memset(name, '#', sizeof name);
        iconFileName(number, name);
        EXPECT_STREQ(name, expected);
    }
}

TEST(IconFiles, CopiesRunOverTheGroupsThenTheMainIcon) {
    struct Case {
        uint32_t groups;
        std::vector<uint32_t> slotsWithIcon;
        bool mainIcon;
        std::vector<std::string> targets;
    };
    // Slot n of groupIcons becomes icon number n + 1. Groups come first in slot order and the main
    // icon last, and empty slots or slots at or past the group count give no copy.
    const std::vector<Case> cases = {
        {0, {}, false, {}},
        {0, {}, true, {"ICON00.ICO"}},
        {4, {0, 1, 3}, true, {"ICON01.ICO", "ICON02.ICO", "ICON04.ICO", "ICON00.ICO"}},
        {4, {2}, false, {"ICON03.ICO"}},
        {2, {1, 5}, false, {"ICON02.ICO"}},  // slot 5 lies past the groups
        {99, {0, 98}, true, {"ICON01.ICO", "ICON99.ICO", "ICON00.ICO"}},
    };
    for (const Case& c : cases) {
        TestDocument t;
        MenuDocument& doc = t.doc;
        menuHeader(doc)->groupCount = c.groups;
        for (uint32_t slot : c.slotsWithIcon) std::snprintf(doc.setup->groupIcons[slot], PATH_WIDTH, "C:\\ART\\G%u.ICO", slot);
        if (c.mainIcon) std::strcpy(doc.mainIconPath, "C:\\ART\\MAIN.ICO");

        IconCopies copies;
        ASSERT_TRUE(iconCopies(doc, copies));
        ASSERT_EQ(copies.count, c.targets.size()) << c.groups << " groups";
        for (uint32_t i = 0; i < copies.count; ++i) {
            EXPECT_EQ(copies.copies[i].target, c.targets[i]);
            const std::string& target = c.targets[i];
            // Characters 4 and 5 of a target are its number: 0 maps back to the main icon path,
            // and n maps to group slot n − 1.
            const uint32_t number = static_cast<uint32_t>(std::stoul(target.substr(4, 2)));
            const char* expected = number == 0 ? doc.mainIconPath : doc.setup->groupIcons[number - 1];
            EXPECT_EQ(copies.copies[i].source, expected) << target;
        }
    }
}

TEST(IconFiles, APathWithoutTerminatorRefusesTheCopies) {
    TestDocument t;
    menuHeader(t.doc)->groupCount = 3;
    // Slot 2 is the last of three groups, so its path is read.
    char* fields[] = {t.doc.mainIconPath, t.doc.setup->groupIcons[2]};
    for (char* field : fields) {
        std::memset(field, 'x', PATH_WIDTH);
        IconCopies copies;
        EXPECT_FALSE(iconCopies(t.doc, copies));
        // Restores a terminator so that the next field is tested alone.
        field[0] = '\0';
    }
}

TEST(IconFiles, TheWarningNamesEachFailedCopyWithItsSourceAndFitsAllOfThem) {
    TestDocument t;
    MenuDocument& doc = t.doc;
    menuHeader(doc)->groupCount = 99;
    // Every path but slot 1's is PATH_WIDTH − 1 characters long, so a warning that names all
    // copies is near its longest.
    for (uint32_t g = 0; g < 99; ++g) std::memset(doc.setup->groupIcons[g], 'p', PATH_WIDTH - 1);
    std::strcpy(doc.setup->groupIcons[1], "C:\\ART\\TOOLS.ICO");
    std::memset(doc.mainIconPath, 'm', PATH_WIDTH - 1);
    // Static storage keeps these large buffers off the test's stack.
    static IconCopies copies;
    ASSERT_TRUE(iconCopies(doc, copies));
    static char text[ICON_WARNING_WIDTH];

    // With no failed copy there is nothing to warn of, and the text is emptied.
    EXPECT_FALSE(iconCopyWarning(copies, text));
    EXPECT_STREQ(text, "");

    copies.copies[1].failed = true;
    ASSERT_TRUE(iconCopyWarning(copies, text));
    EXPECT_EQ(std::string(text), std::string(MESSAGE_ICONS_NOT_COPIED) + "\r\nICON02.ICO from C:\\ART\\TOOLS.ICO");

    // Every copy failing with the longest paths still fits, the main icon last.
    for (uint32_t c = 0; c < copies.count; ++c) copies.copies[c].failed = true;
    ASSERT_TRUE(iconCopyWarning(copies, text));
    const std::string all = text;
    // The 18 characters are the line break, the ten-character name and the six of " from ", so the
    // text ends with the main icon's entry and its whole path.
    EXPECT_EQ(all.substr(all.size() - 18 - (PATH_WIDTH - 1), 18), "\r\nICON00.ICO from ");
    EXPECT_NE(all.find("ICON99.ICO from " + std::string(PATH_WIDTH - 1, 'p')), std::string::npos);
}

// ---------------------------------------------------------------------------
// Replacing the outputs

TEST(Outputs, PathsJoinFolderAndNameAsSetupStoresTheFolder) {
    struct Case {
        std::string folder;
        const char* name;
        std::string path;
    };
    const std::string longest(PATH_WIDTH - 1, 'f');
    // A folder that already ends in a backslash, as a drive root does, gets no second one.
    const std::vector<Case> cases = {
        {"D:\\CD\\MENU", PLAYER_FILE, "D:\\CD\\MENU\\MENU.EXE"},
        {"D:\\", AUTORUN_FILE, "D:\\AUTORUN.INF"},
        {"\\\\SERVER\\SHARE\\CD", "ICON07.ICO", "\\\\SERVER\\SHARE\\CD\\ICON07.ICO"},
        {longest, AUTORUN_FILE, longest + "\\AUTORUN.INF"},
    };
    for (const Case& c : cases) {
        char path[OUTPUT_PATH_WIDTH];
        ASSERT_TRUE(outputPath(c.folder.c_str(), c.name, path)) << c.path;
        EXPECT_EQ(std::string(path), c.path);
    }
    char path[OUTPUT_PATH_WIDTH];
    EXPECT_FALSE(outputPath("", PLAYER_FILE, path)) << "no folder";
    const std::string unterminated(PATH_WIDTH + 5, 'f');
    EXPECT_FALSE(outputPath(unterminated.c_str(), PLAYER_FILE, path)) << "no terminator within a path's width";
}

TEST(Outputs, TemporaryNamesAreMarkedShortAndDistinct) {
    std::vector<std::string> names;
    // 0x12345 gives ~MB12345: three characters of mark and five hex digits make eight, the length
    // of MENU.EXE.
    for (uint32_t number : {0u, 1u, 0xAu, 0x10u, 0xFFFFFu, 0x12345u}) {
        char name[TEMPORARY_NAME_WIDTH];
        temporaryName(number, name);
        names.push_back(name);
        EXPECT_EQ(names.back().substr(0, 3), "~MB");
        EXPECT_LE(names.back().size(), std::strlen(PLAYER_FILE)) << "no longer than the shortest output";
    }
    EXPECT_EQ(names[0], "~MB00000");
    EXPECT_EQ(names[5], "~MB12345");
    // Sorting and then calling unique finds any two equal names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST(Outputs, TheBuildErrorNamesTheFileOnALineOfItsOwn) {
    static char text[BUILD_FAILED_WIDTH];
    // A null or empty file gives the message alone; a path follows it after a blank line.
    buildFailedText(nullptr, text);
    EXPECT_STREQ(text, MESSAGE_BUILD_FAILED);
    buildFailedText("", text);
    EXPECT_STREQ(text, MESSAGE_BUILD_FAILED);
    buildFailedText("D:\\CD\\MENU\\MENU.DAT", text);
    EXPECT_EQ(std::string(text), std::string(MESSAGE_BUILD_FAILED) + "\n\nD:\\CD\\MENU\\MENU.DAT");

    // The longest output path fits whole.
    char path[OUTPUT_PATH_WIDTH];
    const std::string longest(PATH_WIDTH - 1, 'f');
    // The longest folder plus \AUTORUN.INF, twelve characters, is the longest output path that the
    // error text must hold.
    ASSERT_TRUE(outputPath(longest.c_str(), AUTORUN_FILE, path));
    buildFailedText(path, text);
    EXPECT_EQ(std::string(text), std::string(MESSAGE_BUILD_FAILED) + "\n\n" + path);
}

}  // namespace
