/*
 * Tests the project logic around the editor's two files: taking a project name from the command
 * line, naming the companion data file, building the project file's INI keys, writing and reading
 * the data file's blocks, the history around a save, and choosing which data file to open.
 * fillDocument builds menus whose texts hide older bytes behind their terminators and whose
 * reserved bytes are set, so a round trip shows every byte travels. VectorSink and VectorFile keep
 * writes and serve reads in memory, and applyIniWrites lays the key writes out as an INI writer
 * would.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document_history.h"
#include "menu_builder.h"
#include "project_logic.h"
#include "test_document.h"

namespace {

// Groups with the given item counts; every text typed over a longer older
// one, so bytes behind the terminators must travel too, and the reserved
// bytes hold something.
void fillDocument(MenuDocument& doc, const std::vector<int>& counts) {
    MenuHeader* header = menuHeader(doc);
    // Non-zero patterns in both reserved areas, so a write or read that dropped or zeroed them
    // would change the compared bytes.
    std::memset(header->reserved, 0xA5, sizeof header->reserved);
    std::memset(itemHeader(doc)->reserved, 0x5A, sizeof itemHeader(doc)->reserved);
    typeText(header->startupText, "An older, much longer startup text of the disc");
    typeText(header->startupText, "Welcome");
    // Running index over the whole item table: the items of group g follow all those of earlier
    // groups.
    uint32_t record = 0;
    for (size_t g = 0; g < counts.size(); ++g) {
        GroupRecord* group = groupRecordOf(doc.groupBlock, static_cast<uint32_t>(g));
        typeText(group->name, "An older, longer group name " + std::to_string(g));
        typeText(group->name, "Group " + std::to_string(g));
        typeText(group->infoText, "Info " + std::to_string(g) + "\r\nsecond line");
        // Each group's count is a single byte, so counts above 255 would wrap; the cases keep to
        // 255 at most.
        itemHeader(doc)->itemCount[g] = static_cast<uint8_t>(counts[g]);
        for (int i = 0; i < counts[g]; ++i) {
            ItemRecord* item = itemRecordOf(doc.itemTable, record++);
            const std::string k = std::to_string(g) + "." + std::to_string(i);
            typeText(item->name, "A longer, older item name " + k);
            typeText(item->name, "Item " + k);
            typeText(item->infoText, "Info of item " + k);
            typeText(item->location, "..\\SUB\\ITEM" + k + ".EXE");
        }
    }
    // The group count is set last, after every group and item record is filled.
    header->groupCount = static_cast<uint32_t>(counts.size());
}

// Deals items round-robin: spread(3, 7) gives {3, 2, 2}. groups must be non-zero, since i % 0 is
// undefined.
std::vector<int> spread(uint32_t groups, uint32_t items) {
    std::vector<int> counts(groups, 0);
    for (uint32_t i = 0; i < items; ++i) ++counts[i % groups];
    return counts;
}

// Appends what each write delivers and records every requested size, so tests can check the
// writers' block sizes and their order.
struct VectorSink {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> writeSizes;
    // -1 shortens no write; the index counts writes from 0.
    int shortAtWrite = -1;  // this write delivers one byte less

    uint32_t write(const void* data, uint32_t size) {
        // Tested before the size is recorded, so the index counts earlier writes only.
        const bool cut = static_cast<int>(writeSizes.size()) == shortAtWrite;
        writeSizes.push_back(size);
        // A zero-size write cannot be shortened.
        const uint32_t delivered = cut && size > 0 ? size - 1 : size;
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + delivered);
        return delivered;
    }
};

struct VectorFile {
    std::vector<uint8_t> bytes;
    // Serves what lies at the offset, fewer bytes near the end and none past it, so a file that
    // ends early gives short reads.
    uint32_t readAt(uint32_t offset, void* into, uint32_t size) {
        if (offset >= bytes.size()) return 0;
        const size_t delivered = std::min<size_t>(size, bytes.size() - offset);
        std::memcpy(into, bytes.data() + offset, delivered);
        return static_cast<uint32_t>(delivered);
    }
};

// Writes with a null title, which leaves the title as it is, and returns the bytes; the write also
// sets the item table's group count in doc, so the document itself changes.
std::vector<uint8_t> dataFileOf(MenuDocument& doc) {
    VectorSink sink;
    EXPECT_EQ(writeMenuBlocks(doc, nullptr, sink), MenuDataResult::Ok);
    return sink.bytes;
}

// ---------------------------------------------------------------------------
// The command line

struct CommandLineCase {
    const char* line;
    std::optional<std::string> name;
    const char* restAfterName;  // what follows the terminator put in; null: the name ends the line
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

// The line is copied into a writable buffer with its terminator, since commandLineFileName puts a
// terminator after the name and returns a pointer inside the line. When the name ends where the
// line ended no terminator was added; otherwise the text after the added terminator is compared
// with restAfterName.
TEST_P(CommandLine, PicksTheFirstArgument) {
    const CommandLineCase& c = GetParam();
    std::vector<char> line(c.line, c.line + std::strlen(c.line) + 1);
    const char* name = commandLineFileName(line.data());
    if (!c.name) {
        EXPECT_EQ(name, nullptr);
        EXPECT_STREQ(line.data(), c.line) << "a line that names nothing is left as it was";
        return;
    }
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), *c.name);
    ASSERT_GE(name, line.data());
    ASSERT_LT(name, line.data() + line.size());
    const char* end = name + std::strlen(name);
    // The name ends at the line's own terminator exactly when nothing followed it.
    const bool endOfLine = end == line.data() + line.size() - 1;
    EXPECT_EQ(endOfLine, c.restAfterName == nullptr);
    if (!endOfLine && c.restAfterName != nullptr) EXPECT_STREQ(end + 1, c.restAfterName);
}

// The program's name, quoted or not, is skipped and only the first argument returned. A quoted
// name's closing quote becomes the terminator, leaving " more"; a closing quote followed by
// another character, an unclosed quote, an empty "" argument even with more after it, or nothing
// after the program gives no name; a quote inside an unquoted name is kept; a name may follow the
// program's closing quote directly; a trailing space becomes the terminator, leaving "".
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLine,
    testing::Values(
        CommandLineCase{R"("C:\Program Files\MENUEDIT.EXE" "C:\My Projects\Demo.TL2")", "C:\\My Projects\\Demo.TL2",
                        ""},
        CommandLineCase{R"(MENUEDIT.EXE C:\Projects\Demo.TL2 another)", "C:\\Projects\\Demo.TL2", "another"},
        CommandLineCase{R"("C:\Tools\MENUEDIT.EXE" "C:\Demo.TL2"x)", std::nullopt, nullptr},
        CommandLineCase{R"("C:\Tools\MENUEDIT.EXE" "C:\Demo.TL2" more)", "C:\\Demo.TL2", " more"},
        CommandLineCase{R"("C:\Tools\MENUEDIT.EXE" "C:\Demo.TL2)", std::nullopt, nullptr},
        CommandLineCase{R"("C:\Tools\MENUEDIT.EXE C:\Demo.TL2)", std::nullopt, nullptr},
        CommandLineCase{R"("C:\Tools\MENUEDIT.EXE"Demo.TL2)", "Demo.TL2", nullptr},
        CommandLineCase{R"("C:\Tools\MENUEDIT.EXE" "")", std::nullopt, nullptr},
        CommandLineCase{R"(MENUEDIT.EXE "" Demo.TL2)", std::nullopt, nullptr},
        CommandLineCase{"MENUEDIT.EXE    Demo.TL2", "Demo.TL2", nullptr},
        CommandLineCase{"MENUEDIT.EXE Demo.TL2 ", "Demo.TL2", ""},
        CommandLineCase{R"(MENUEDIT.EXE C:\A"B.TL2)", "C:\\A\"B.TL2", nullptr},
        CommandLineCase{"MENUEDIT.EXE", std::nullopt, nullptr},
        CommandLineCase{R"("C:\Program Files\MENUEDIT.EXE")", std::nullopt, nullptr},
        CommandLineCase{R"("C:\Program Files\MENUEDIT.EXE" )", std::nullopt, nullptr},
        CommandLineCase{"MENUEDIT.EXE   ", std::nullopt, nullptr},
        CommandLineCase{"", std::nullopt, nullptr}));

// Positions 1 to 259 are searched: a name may end there, not beyond.
TEST(CommandLineReach, EndsBeyondTheSearchYieldNone) {
    struct Case {
        std::string line;
        bool found;
    };
    // After "P ", name257 fills positions 2 to 258.
    const std::string name257(257, 'n');
    const std::string name256(256, 'q');
    const std::vector<Case> cases = {
        {"P " + name257, true},                  // end of line at 259
        {"P " + name257 + "n", false},           // at 260
        {"P " + name257 + " more", true},        // the space at 259
        {"P \"" + name256 + "\"", true},         // closing quote at 259
        {"P \"" + name256 + "q\"", false},       // at 260
        {"\"" + std::string(255, 'p') + "\" x", true},  // the name ends at 259
        {"\"" + std::string(256, 'p') + "\" x", false},
        {std::string(257, 'p') + " x", true},
        {std::string(258, 'p') + " x", false},
        {"P" + std::string(257, ' ') + "x", true},
        {"P" + std::string(258, ' ') + "x", false},
        {std::string(300, 'p') + " x", false},
    };
    // Each line gets its own writable copy with a terminator, since the search writes into it.
    for (const Case& c : cases) {
        std::vector<char> line(c.line.begin(), c.line.end());
        line.push_back('\0');
        const char* name = commandLineFileName(line.data());
        EXPECT_EQ(name != nullptr, c.found) << "line of " << c.line.size() << " characters: " << c.line.substr(0, 8);
        if (name != nullptr) EXPECT_LE(std::strlen(name), 258u) << "always fits the file name buffer";
    }
}

// A project the search cannot reach is told apart from a line that names none.
TEST(CommandLineReach, ANameBeyondTheSearchIsToldApartFromNone) {
    // The quoted program name is 47 characters; with the 242-character project path after it the
    // name's end lies past position 259 whether the path is quoted or not.
    const std::string program = "\"C:\\Program Files\\CD Menu Toolkit\\MENUEDIT.EXE\"";
    const std::string deep = "C:\\" + std::string(230, 'f') + "\\Demo.TL2";
    struct Case {
        std::string line;
        bool outOfReach;
    };
    // Only a real argument whose end cannot be reached counts as out of reach: a line of spaces,
    // an empty quoted argument, a short name that is found, a program name with no end and an
    // empty line all report false.
    const Case cases[] = {
        {program + " \"" + deep + "\"", true},
        {program + " " + deep, true},
        {program + std::string(300, ' '), false},
        {program + std::string(250, ' ') + "\"\"", false},
        {program + " \"C:\\Demo.TL2\"", false},  // within reach: found, not out of it
        {"\"" + std::string(300, 'p'), false},       // no end to the program's name
        {"", false},
    };
    for (const Case& c : cases) {
        std::vector<char> line(c.line.begin(), c.line.end());
        line.push_back('\0');
        EXPECT_EQ(commandLineNameOutOfReach(line.data()), c.outOfReach) << c.line.substr(0, 60);
        // A name out of reach is also never returned by commandLineFileName.
        if (c.outOfReach) EXPECT_EQ(commandLineFileName(line.data()), nullptr);
    }
}

// The offset is the name's length minus three whatever those characters are, "Demo.TL2" giving 5
// and "C:\Projects\Demo" 13; a name of three characters or fewer leaves nothing before them and is
// refused, as is one of 259 characters, and a refusal leaves the buffer's '#' and the offset 7777
// as they were.
TEST(CommandLineProjectName, TakesTheLastThreeCharactersAsExtension) {
    struct Case {
        std::string name;
        bool kept;
        uint16_t offset;
    };
    const std::vector<Case> cases = {
        {"C:\\Projects\\Demo.TL2", true, 17},
        {"Demo.TL2", true, 5},
        {"C:\\Projects\\Demo", true, 13},  // whatever the last three are
        {"a.TL", true, 1},
        {"a.b", false, 0},  // nothing would be left before the extension
        {"", false, 0},
        {"C:\\" + std::string(255, 'x'), true, 255},  // 258 characters
        {"C:\\" + std::string(256, 'x'), false, 0},
    };
    for (const Case& c : cases) {
        char fileName[PATH_WIDTH];
        std::memset(fileName, '#', sizeof fileName);
        uint16_t offset = 7777;
        EXPECT_EQ(commandLineProjectName(c.name.c_str(), fileName, offset), c.kept) << c.name;
        if (c.kept) {
            EXPECT_STREQ(fileName, c.name.c_str());
            EXPECT_EQ(offset, c.offset) << c.name;
        } else {
            EXPECT_EQ(fileName[0], '#') << "a name not kept leaves the buffer alone";
            EXPECT_EQ(offset, 7777);
        }
    }
}

// ---------------------------------------------------------------------------
// Names of the project and its data file

TEST(CompanionDataName, ReplacesTheExtensionAndNeverThePathBeforeIt) {
    struct Case {
        std::string fileName;
        size_t offset;
        std::optional<std::string> dataName;
    };
    const std::string longDir = "C:\\" + std::string(250, 'd') + "\\";  // 254 characters
    // The characters from the offset on are replaced by "DAT", so "Demo.TL2" at 5 gives
    // "Demo.DAT", "Demo.project" at 17 gives "Demo.DAT" too, and "C:\Projects\Demo" at 13 keeps
    // "C:\Projects\D" and gives "C:\Projects\DDAT". The result must fit: 256 + 3 is 259 characters
    // and accepted, 257 + 3 is refused. An offset of 0 or past the name, and a result equal to the
    // project's own name ignoring case, are refused.
    const std::vector<Case> cases = {
        {"C:\\Projects\\Demo.TL2", 17, "C:\\Projects\\Demo.DAT"},
        {"C:\\Projects\\Demo.tl2", 17, "C:\\Projects\\Demo.DAT"},
        {"C:\\Projects\\Demo.MNU", 17, "C:\\Projects\\Demo.DAT"},
        {"C:\\Projects\\Demo.project", 17, "C:\\Projects\\Demo.DAT"},
        {"C:\\Projects\\Demo.", 17, "C:\\Projects\\Demo.DAT"},  // offset at the terminator
        {"Demo.TL2", 5, "Demo.DAT"},
        {"C:\\Projects\\Demo", 13, "C:\\Projects\\DDAT"},       // from the command line
        {longDir + "a.b", 256, longDir + "a.DAT"},              // 259 characters
        {longDir + "ab.b", 257, std::nullopt},                  // 260 would not fit
        {"C:\\Projects\\Demo.TL2", 0, std::nullopt},            // no name left
        {"C:\\Projects\\Demo.TL2", 21, std::nullopt},           // beyond the name
        {"C:\\Projects\\Demo.DAT", 17, std::nullopt},           // the project itself
        {"C:\\Projects\\demo.dat", 17, std::nullopt},
    };
    for (const Case& c : cases) {
        // Zeroed first, so the copy has zeros after its terminator and the whole width can be
        // compared afterwards.
        char fileName[PATH_WIDTH] = {};
        std::memcpy(fileName, c.fileName.c_str(), c.fileName.size() + 1);
        char before[PATH_WIDTH];
        std::memcpy(before, fileName, PATH_WIDTH);
        char dataName[PATH_WIDTH];
        std::memset(dataName, '#', sizeof dataName);
        const bool made = companionDataName(fileName, static_cast<uint16_t>(c.offset), dataName);
        EXPECT_EQ(made, c.dataName.has_value()) << c.fileName << " at " << c.offset;
        if (made && c.dataName) EXPECT_EQ(std::string(dataName), *c.dataName);
        if (!made) EXPECT_EQ(dataName[0], '#');
        EXPECT_EQ(std::memcmp(fileName, before, PATH_WIDTH), 0) << "the project keeps its own name";
    }
}

// With no terminator anywhere in the name's width, even an offset of 10 inside it is refused.
TEST(CompanionDataName, RefusesANameWithoutTerminator) {
    char fileName[PATH_WIDTH];
    std::memset(fileName, 'x', sizeof fileName);
    char dataName[PATH_WIDTH];
    EXPECT_FALSE(companionDataName(fileName, 10, dataName));
}

// ---------------------------------------------------------------------------
// The project file as the platform's INI writer leaves it

// Reads the text into sections, sets each key, writes the text back: lines
// end in CR LF, a key joins the end of its section, a new section goes to
// the end of the file.
std::string applyIniWrites(const std::string& text, const std::vector<IniWrite>& writes) {
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    std::vector<Section> sections;
    size_t at = 0;
    // Lines are split at CR LF; a last line without one is still read, which matters because the
    // head ends without a line end.
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // Moves past the CR LF; when none was found this lands beyond the end and stops the loop.
        at = end + 2;
        // Only "[name]" lines open sections; key lines before the first section, and lines without
        // '=', are dropped.
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
        } else if (!sections.empty() && line.find('=') != std::string::npos) {
            const size_t eq = line.find('=');
            sections.back().keys.push_back({line.substr(0, eq), line.substr(eq + 1)});
        }
    }
    // A key already present keeps its position and only its value changes.
    for (const IniWrite& w : writes) {
        auto s = std::find_if(sections.begin(), sections.end(), [&](const Section& x) { return x.name == w.section; });
        if (s == sections.end()) s = sections.insert(sections.end(), Section{w.section, {}});
        auto k = std::find_if(s->keys.begin(), s->keys.end(), [&](const auto& x) { return x.first == w.key; });
        if (k == s->keys.end())
            s->keys.push_back({w.key, w.value});
        else
            k->second = w.value;
    }
    // Every line, the last included, ends in CR LF.
    std::string out;
    for (const Section& s : sections) {
        out += "[" + s.name + "]\r\n";
        for (const auto& [key, value] : s.keys) out += key + "=" + value + "\r\n";
    }
    return out;
}

// The whole save of the project file: head under the project's name, then
// the keys.
std::string projectFileText(MenuDocument& doc, uint16_t extensionOffset) {
    // The head names the companion data file, then the keys from projectKeys are applied over it
    // in their order; a failed expectation marks the test but still returns a text.
    char dataName[PATH_WIDTH];
    EXPECT_TRUE(companionDataName(doc.fileName, extensionOffset, dataName));
    VectorSink head;
    EXPECT_TRUE(writeProjectHead(head, dataName));
    // The head must arrive in exactly two writes.
    EXPECT_EQ(head.writeSizes.size(), 2u);
    ProjectKeys keys;
    EXPECT_TRUE(projectKeys(doc, keys));
    return applyIniWrites(std::string(head.bytes.begin(), head.bytes.end()),
                          std::vector<IniWrite>(keys.writes, keys.writes + keys.count));
}

// datfile comes from the head; the keys follow in their writing order, with appicon between cdroot
// and menudir because it is set here. Icon keys are written from the last group down, so grp03
// precedes grp01, and group 2's empty slot gives no key. The two flags together are written as
// options=5.
TEST(ProjectFile, ExampleWithMainIconAndTwoGroupIconsReadsLineByLine) {
    TestDocument t;
    MenuDocument& doc = t.doc;
    fillDocument(doc, {0, 0, 0});
    std::strcpy(doc.fileName, "C:\\Projects\\Demo.TL2");
    std::strcpy(doc.setup->cdroot, "D:\\CDIMAGE");
    std::strcpy(doc.setup->menudir, "D:\\CDIMAGE\\MENU");
    std::strcpy(doc.mainIconPath, "C:\\Icons\\Main.ico");
    doc.setup->options = OPTION_AUTORUN | OPTION_OPEN_FOLDER;
    std::strcpy(doc.setup->groupIcons[0], "C:\\Icons\\Games.ico");
    std::strcpy(doc.setup->groupIcons[2], "C:\\Icons\\Tools.ico");

    // 17 is the 20-character project name minus three.
    EXPECT_EQ(projectFileText(doc, 17),
              "[MAIN]\r\n"
              "datfile=C:\\Projects\\Demo.DAT\r\n"
              "cdroot=D:\\CDIMAGE\r\n"
              "appicon=C:\\Icons\\Main.ico\r\n"
              "menudir=D:\\CDIMAGE\\MENU\r\n"
              "options=5\r\n"
              "[ICONS]\r\n"
              "grp03=C:\\Icons\\Tools.ico\r\n"
              "grp01=C:\\Icons\\Games.ico\r\n");
}

// Empty paths still get their keys, but an empty main icon gives no appicon key and empty group
// slots no icon keys; a fresh document's options are 1. The offset 16 is the 19-character name
// minus three.
TEST(ProjectFile, EmptyDocumentHasEmptyPathsAndNoIconKeys) {
    TestDocument t;
    std::strcpy(t.doc.fileName, "C:\\Projects\\New.TL2");
    EXPECT_EQ(projectFileText(t.doc, 16),
              "[MAIN]\r\n"
              "datfile=C:\\Projects\\New.DAT\r\n"
              "cdroot=\r\n"
              "menudir=\r\n"
              "options=1\r\n");
}

// "[MAIN]\r\n" and "datfile=" make the first 16 bytes; the 13-byte path follows with no line end.
// A write that delivers one byte short, first or second, makes the head fail.
TEST(ProjectFile, HeadIsSixteenBytesThenTheDataPathWithoutLineEnd) {
    VectorSink sink;
    ASSERT_TRUE(writeProjectHead(sink, "C:\\P\\Demo.DAT"));
    EXPECT_EQ(sink.writeSizes, (std::vector<uint32_t>{16, 13}));
    EXPECT_EQ(std::string(sink.bytes.begin(), sink.bytes.end()), "[MAIN]\r\ndatfile=C:\\P\\Demo.DAT");

    for (int shortWrite : {0, 1}) {
        VectorSink failing;
        failing.shortAtWrite = shortWrite;
        EXPECT_FALSE(writeProjectHead(failing, "C:\\P\\Demo.DAT")) << "write " << shortWrite << " cut short";
    }
}

// With 99 groups the keys after the first three run grp99, grp98 and on down to grp01. Then with
// only 2 live groups and slot 0 emptied just grp02 is written, while the filled slots 2 to 98 lie
// past the groups and give no key.
TEST(ProjectKeys, IconKeysRunFromTheLastGroupDownAndOnlyOverLiveGroups) {
    TestDocument t;
    MenuDocument& doc = t.doc;
    fillDocument(doc, std::vector<int>(99, 0));
    for (uint32_t g = 0; g < 99; ++g) std::snprintf(doc.setup->groupIcons[g], PATH_WIDTH, "I%u.ICO", g + 1);

    ProjectKeys keys;
    ASSERT_TRUE(projectKeys(doc, keys));
    ASSERT_EQ(keys.count, 3u + 99u);
    for (uint32_t k = 3; k < keys.count; ++k) {
        // Key k, counted from 3, belongs to group 99 - (k - 3): k = 3 gives grp99, k = 101 gives
        // grp01.
        const uint32_t number = 99 - (k - 3);
        char key[8];
        std::snprintf(key, sizeof key, "grp%02u", number);
        EXPECT_STREQ(keys.writes[k].section, "ICONS");
        EXPECT_STREQ(keys.writes[k].key, key);
        EXPECT_EQ(keys.writes[k].value, doc.setup->groupIcons[number - 1]) << "the value is the slot itself";
    }

    // A slot past the groups is not a group's icon.
    menuHeader(doc)->groupCount = 2;
    doc.setup->groupIcons[0][0] = '\0';
    ASSERT_TRUE(projectKeys(doc, keys));
    ASSERT_EQ(keys.count, 4u);
    EXPECT_STREQ(keys.writes[3].key, "grp02");
}

// Every value from 0 to 7 is written as its one decimal digit as the third key of an empty
// document, and reads back unchanged.
TEST(ProjectKeys, OptionsAreOneDigit) {
    TestDocument t;
    for (uint32_t options = 0; options <= 7; ++options) {
        t.doc.setup->options = options;
        ProjectKeys keys;
        ASSERT_TRUE(projectKeys(t.doc, keys));
        ASSERT_EQ(keys.count, 3u);
        EXPECT_STREQ(keys.writes[2].key, "options");
        EXPECT_EQ(keys.writes[2].value, std::to_string(options));
        EXPECT_EQ(optionsFromProfile(options), options) << "reads back as it was written";
    }
}

// Each field in turn is filled across its whole width with no terminator, which makes projectKeys
// refuse the save; it is then emptied so only one field is bad at a time. Slot 5 lies past the two
// groups and is never read, so filling it leaves the save possible.
TEST(ProjectKeys, APathWithoutTerminatorRefusesTheSave) {
    TestDocument t;
    MenuDocument& doc = t.doc;
    fillDocument(doc, {0, 0});
    char* fields[] = {doc.setup->cdroot, doc.setup->menudir, doc.mainIconPath, doc.setup->groupIcons[1]};
    for (char* field : fields) {
        std::memset(field, 'x', PATH_WIDTH);
        ProjectKeys keys;
        EXPECT_FALSE(projectKeys(doc, keys));
        field[0] = '\0';
    }
    // Past the groups nothing is read.
    std::memset(doc.setup->groupIcons[5], 'x', PATH_WIDTH);
    ProjectKeys keys;
    EXPECT_TRUE(projectKeys(doc, keys));
}

// ---------------------------------------------------------------------------
// The data file

TEST(MenuData, SizesFollowTheGroupsAndItemsInUse) {
    struct Case {
        uint32_t groups;
        uint32_t items;
        uint32_t groupBlock;
        uint32_t itemTable;
    };
    // The group block takes 320 bytes plus 304 per group and the item table 112 plus 560 per item,
    // written as three pieces with the 16-byte marker between them; 99 groups and 1000 items give
    // 320 + 99 × 304 = 30416 and 112 + 1000 × 560 = 560112. The file's total is 448 = 320 + 16 +
    // 112 plus the per-group and per-item bytes.
    const Case cases[] = {
        {0, 0, 320, 112},
        {1, 0, 624, 112},
        {3, 7, 320 + 3 * 304, 112 + 7 * 560},
        {1, 255, 624, 112 + 255 * 560},
        {99, 1000, 30416, 560112},
    };
    for (const Case& c : cases) {
        TestDocument t;
        // spread needs at least one group, so a document without groups is filled as one empty
        // group before the count is set to 0.
        fillDocument(t.doc, spread(c.groups == 0 ? 1 : c.groups, c.items));
        menuHeader(t.doc)->groupCount = c.groups;
        VectorSink sink;
        ASSERT_EQ(writeMenuBlocks(t.doc, "Disc", sink), MenuDataResult::Ok);
        EXPECT_EQ(sink.writeSizes, (std::vector<uint32_t>{c.groupBlock, 16, c.itemTable}))
            << c.groups << " groups, " << c.items << " items";
        EXPECT_EQ(sink.bytes.size(), 448u + 304u * c.groups + 560u * c.items);
        // The marker sits right after the group block, and both blocks are the document's own
        // bytes.
        EXPECT_EQ(std::memcmp(sink.bytes.data() + c.groupBlock, "!!!!@@@@####$$$$", 16), 0);
        EXPECT_EQ(std::memcmp(sink.bytes.data(), t.doc.groupBlock, c.groupBlock), 0);
        EXPECT_EQ(std::memcmp(sink.bytes.data() + c.groupBlock + 16, t.doc.itemTable, c.itemTable), 0);
    }
}

// The item table's own group count, here 77, is replaced by the header's 2 before writing, both in
// the document and in the file, and the count of a group past the header's count adds nothing: the
// 2 + 1 items make the file, not the 200 in the third slot.
TEST(MenuData, ItemTableCarriesTheMenusGroupCountAndIgnoresSurplusCounts) {
    TestDocument t;
    fillDocument(t.doc, {2, 1});
    itemHeader(t.doc)->groupCount = 77;
    itemHeader(t.doc)->itemCount[2] = 200;  // left by a file from elsewhere
    const std::vector<uint8_t> file = dataFileOf(t.doc);
    EXPECT_EQ(file.size(), 448u + 2 * 304 + 3 * 560);
    EXPECT_EQ(itemHeader(t.doc)->groupCount, 2u);
    uint32_t written;
    // itemTableOffset(2) is where the item table starts in the file; its first four bytes hold the
    // group count.
    std::memcpy(&written, file.data() + itemTableOffset(2), 4);
    EXPECT_EQ(written, 2u);
}

TEST(MenuData, RefusalsWriteNothingAndChangeNoCount) {
    struct Case {
        uint32_t groupCount;
        std::vector<int> counts;
        MenuDataResult result;
    };
    // Group counts of 100 or more, including values with the top bit set, are TooManyGroups; item
    // counts are summed over the live groups, so 255 + 255 + 255 + 235 + 1 = 1001 is TooManyItems
    // while the same with 0 last is the 1000 allowed.
    const std::vector<Case> cases = {
        {100, {1}, MenuDataResult::TooManyGroups},
        {0xFFFFFFFFu, {1}, MenuDataResult::TooManyGroups},
        {0x80000000u, {1}, MenuDataResult::TooManyGroups},
        {5, {255, 255, 255, 235, 1}, MenuDataResult::TooManyItems},  // 1001
        {99, spread(99, 1001), MenuDataResult::TooManyItems},
        {5, {255, 255, 255, 235, 0}, MenuDataResult::Ok},       // 1000
    };
    for (const Case& c : cases) {
        TestDocument t;
        fillDocument(t.doc, {});
        for (size_t g = 0; g < c.counts.size(); ++g) itemHeader(t.doc)->itemCount[g] = static_cast<uint8_t>(c.counts[g]);
        menuHeader(t.doc)->groupCount = c.groupCount;
        itemHeader(t.doc)->groupCount = 42;
        VectorSink sink;
        EXPECT_EQ(writeMenuBlocks(t.doc, nullptr, sink), c.result) << c.groupCount;
        // A refusal writes no byte and leaves the item table's group count at 42.
        if (c.result != MenuDataResult::Ok) {
            EXPECT_TRUE(sink.writeSizes.empty());
            EXPECT_EQ(itemHeader(t.doc)->groupCount, 42u);
        }
    }
}

// A short delivery at the group block, the marker or the item table makes the write fail, and no
// write follows the short one.
TEST(MenuData, AShortWriteOfAnyBlockFailsAndStopsTheWriting) {
    for (int shortWrite = 0; shortWrite < 3; ++shortWrite) {
        TestDocument t;
        fillDocument(t.doc, {1, 2});
        VectorSink sink;
        sink.shortAtWrite = shortWrite;
        EXPECT_EQ(writeMenuBlocks(t.doc, nullptr, sink), MenuDataResult::WriteFailed) << "write " << shortWrite;
        EXPECT_EQ(sink.writeSizes.size(), static_cast<size_t>(shortWrite + 1));
    }
}

// The typed title is copied with a terminator and cut to its first 47 characters; bytes after the
// new terminator keep the older 'o's, and the title field is the first NAME_WIDTH bytes of the
// file.
TEST(MenuData, TitleIsTakenAsTheTitleBoxHandsItOver) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    const std::string long47(47, 'T');
    const std::vector<Case> cases = {
        {"New CD", "New CD"},
        {"", ""},
        {long47, long47},
        {long47 + "overflow", long47},
    };
    for (const Case& c : cases) {
        TestDocument t;
        char* title = menuHeader(t.doc)->title;
        // An older title filling the field to its last byte, so bytes the copy does not reach stay
        // visible.
        std::memset(title, 'o', NAME_WIDTH - 1);  // an older, longer title
        title[NAME_WIDTH - 1] = '\0';
        VectorSink sink;
        ASSERT_EQ(writeMenuBlocks(t.doc, c.typed.c_str(), sink), MenuDataResult::Ok);
        EXPECT_EQ(std::string(title), c.stored);
        for (size_t i = c.stored.size() + 1; i < NAME_WIDTH; ++i)
            ASSERT_EQ(title[i], i == NAME_WIDTH - 1 ? '\0' : 'o') << "bytes behind the terminator stay";
        EXPECT_EQ(std::memcmp(sink.bytes.data(), title, NAME_WIDTH), 0);
    }

    TestDocument t;
    VectorSink sink;
    ASSERT_EQ(writeMenuBlocks(t.doc, nullptr, sink), MenuDataResult::Ok);
    EXPECT_STREQ(menuHeader(t.doc)->title, DEFAULT_TITLE) << "null keeps the title";
}

// Blocks of their exact size, as the player's reader gets them.
struct ExactBlocks {
    std::vector<uint8_t> group;
    std::vector<uint8_t> table;
    // Each request replaces the block with one zeroed buffer of exactly the size asked, so the
    // test can check the sizes readMenuBlocks requests.
    uint8_t* groupBlock(uint32_t bytes) {
        group.assign(bytes, 0);
        return group.data();
    }
    uint8_t* itemTable(uint32_t bytes) {
        table.assign(bytes, 0);
        return table.data();
    }
};

TEST(MenuData, RoundTripGivesBackTheSameBytes) {
    // A menu with no group, one empty group, an empty group between full ones, a full 255-item
    // group and the largest 99-group, 1000-item menu.
    const std::vector<std::vector<int>> documents = {{}, {0}, {3, 0, 7}, {255}, spread(99, 1000)};
    for (const std::vector<int>& counts : documents) {
        TestDocument original;
        fillDocument(original.doc, counts);
        const std::vector<uint8_t> file = dataFileOf(original.doc);
        // Sizes computed from the written document, used to check the blocks read back.
        const uint32_t groups = groupCount(original.doc);
        const uint32_t groupBytes = static_cast<uint32_t>(groupBlockSize(groups));
        const uint32_t tableBytes = static_cast<uint32_t>(itemTableSize(totalItems(original.doc)));

        VectorFile reading{file};
        ExactBlocks blocks;
        // readMenuBlocks must request exactly the written sizes and fill them with the written
        // bytes.
        ASSERT_EQ(readMenuBlocks(reading, EDITOR_READER, blocks), ReadResult::Ok) << counts.size() << " groups";
        ASSERT_EQ(blocks.group.size(), groupBytes);
        ASSERT_EQ(blocks.table.size(), tableBytes);
        EXPECT_EQ(std::memcmp(blocks.group.data(), original.doc.groupBlock, groupBytes), 0);
        EXPECT_EQ(std::memcmp(blocks.table.data(), original.doc.itemTable, tableBytes), 0);

        // Into a document that held something else: the same bytes, and
        // writing it again gives the same file.
        TestDocument loaded;
        // soilBuffers(0xEE) before reading, so any byte the read leaves unwritten would differ.
        loaded.soilBuffers(0xEE);
        VectorFile again{file};
        ASSERT_TRUE(readProjectData(again, loaded.doc));
        EXPECT_EQ(std::memcmp(loaded.doc.groupBlock, original.doc.groupBlock, groupBytes), 0);
        EXPECT_EQ(std::memcmp(loaded.doc.itemTable, original.doc.itemTable, tableBytes), 0);
        // Rewriting the loaded document gives a byte-identical file.
        EXPECT_EQ(dataFileOf(loaded.doc), file);
    }
}

// A save writes the document as it stands: it leaves no change of its own
// for the history to keep, so the first Undo after it takes back the
// command before it, whatever that command was.
TEST(SaveThenUndo, TheFirstUndoTakesBackTheCommandBeforeTheSave) {
    // itemTableGroups is written into the file's item table before it is opened; 9 covers a file
    // whose item table counts other groups than the 2 it holds.
    struct Case {
        const char* command;
        void (*run)(MenuDocument&);
        uint32_t itemTableGroups = 2;  // the item table's group count in the opened file
    };
    const Case cases[] = {
        {"Add Group at the end", [](MenuDocument& d) { typeText(insertGroup(d, 2)->name, "Docs"); }},
        {"Add Group between", [](MenuDocument& d) { insertGroup(d, 1); }},
        {"a folder dropped on the groups",
         [](MenuDocument& d) {
             typeText(insertGroup(d, 0)->name, "Docs");
             typeText(insertItem(d, 0, 0)->name, "Guide");
             typeText(insertItem(d, 0, 1)->name, "Notes");
         }},
        {"Delete Group", [](MenuDocument& d) { deleteGroup(d, 0); }},
        {"Delete Group, the last", [](MenuDocument& d) { deleteGroup(d, 1); }},
        {"files dropped on the items", [](MenuDocument& d) { typeText(insertItem(d, 1, 1)->name, "One"); }},
        {"Delete Item", [](MenuDocument& d) { deleteItem(d, 0, 0); }},
        {"Move Group", [](MenuDocument& d) {
             uint8_t area[3 * sizeof(ItemRecord)];
             swapGroups(d, 0, area);
         }},
        {"Edit Item", [](MenuDocument& d) { typeText(item(d, 0, 1)->name, "Renamed"); }},
        {"Edit Item, opened from a file whose item table counts other groups",
         [](MenuDocument& d) { typeText(item(d, 0, 1)->name, "Renamed"); }, 9},
    };
    // One history buffer of HISTORY_BUFFER_BYTES serves every case; each case calls resetHistory
    // on it after loading.
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[HISTORY_BUFFER_BYTES]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TestDocument written;
        fillDocument(written.doc, {2, 1});
        std::vector<uint8_t> file = dataFileOf(written.doc);
        // The file is patched before opening, so the loaded item table starts with the case's
        // count.
        std::memcpy(file.data() + itemTableOffset(2), &c.itemTableGroups, 4);
        TestDocument t;
        VectorFile reading{file};
        ASSERT_TRUE(readProjectData(reading, t.doc));
        MenuDocument& doc = t.doc;
        DocumentHistory history{};
        history.buffer = buffer.get();
        // Reset after the load, so the opened menu is the history's starting point.
        resetHistory(history, doc);
        // The menu, all but the item table's group count, which each save writes anew.
        auto bytes = [&doc] {
            // The whole maximum size of both blocks is compared, so a change beyond the used
            // records also shows; the item table's first four bytes are left out.
            std::vector<uint8_t> b(doc.groupBlock, doc.groupBlock + GROUP_BLOCK_MAX);
            b.insert(b.end(), doc.itemTable + 4, doc.itemTable + ITEM_TABLE_MAX);
            return b;
        };
        const std::vector<uint8_t> opened = bytes();

        c.run(doc);
        recordStep(history, doc);  // as the command's message ends
        // The save itself: dataFileOf rewrites the item table's group count in the document.
        const std::vector<uint8_t> saved = dataFileOf(doc);  // the save
        markSaved(history, doc);

        // Undo returns the menu to its opened bytes with nothing older left to undo, and Redo to
        // bytes that write the same file as the save, matching the saved state.
        ASSERT_TRUE(undoStep(history, doc));
        EXPECT_TRUE(bytes() == opened) << "the first Undo takes back the command";
        EXPECT_FALSE(canUndo(history)) << "nothing before the command";
        ASSERT_TRUE(redoStep(history, doc));
        EXPECT_EQ(dataFileOf(doc), saved);
        EXPECT_TRUE(isClean(history)) << "redone to the saved menu";
    }
}

// ---------------------------------------------------------------------------
// Opening the data file

TEST(OpenData, GroupCountForTheIconKeys) {
    struct Case {
        std::vector<uint8_t> file;
        bool accepted;
        uint32_t count;
    };
    // A zeroed 1000-byte file with the count at offset 304, then cut to the given size.
    auto withCount = [](uint32_t count, size_t size) {
        std::vector<uint8_t> file(1000, 0);
        std::memcpy(file.data() + 304, &count, 4);
        file.resize(size);
        return file;
    };
    const std::vector<Case> cases = {
        {withCount(3, 308), true, 3},
        {withCount(99, 1000), true, 99},
        {withCount(0, 308), true, 0},
        {withCount(100, 1000), false, 0},
        {withCount(0xFFFFFFFFu, 1000), false, 0},
        {withCount(3, 307), false, 0},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        VectorFile file{c.file};
        uint32_t count = 12345;
        EXPECT_EQ(readDataGroupCount(file, count), c.accepted) << c.file.size();
        EXPECT_EQ(count, c.accepted ? c.count : 12345u);
    }
}

TEST(OpenData, BrokenFilesAreRefused) {
    // Each case breaks a valid three-group menu in one way.
    auto sample = [] {
        TestMenu menu = menuWithGroups(3, 2);
        return buildMenuFile(menu);
    };
    auto setCount = [](std::vector<uint8_t>& f, uint32_t count) { std::memcpy(f.data() + 304, &count, 4); };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    {
        auto f = sample();
        // Cut at 300, before the group count at 304.
        f.resize(300);
        cases.push_back({"shorter than the group count", f});
    }
    {
        auto f = sample();
        setCount(f, 100);
        cases.push_back({"group count 100", f});
    }
    {
        auto f = sample();
        // One byte of "!!!!" changed.
        f[markerOffset(3) + 3] = '?';
        cases.push_back({"marker not !!!!", f});
    }
    {
        auto f = sample();
        // Ends three bytes into the marker.
        f.resize(markerOffset(3) + 3);
        cases.push_back({"ends inside the marker", f});
    }
    {
        auto f = buildMenuFile(menuWithGroups(5, 0));
        const uint8_t counts[] = {255, 255, 255, 235, 1};
        // The item counts start 13 bytes into the item table; these five add up to 1001.
        std::memcpy(f.data() + itemTableOffset(5) + 13, counts, sizeof counts);
        cases.push_back({"1001 items", f});
    }
    for (const Case& c : cases) {
        TestDocument t;
        VectorFile file{c.file};
        EXPECT_FALSE(readProjectData(file, t.doc)) << c.what;
    }
}

// A marker whose bytes after "!!!!" differ, an item table group count of 9 and stray counts for
// slots 3 and 98 still load; counts past the three groups read as 0, giving 3 × 2 = 6 items; icon
// slots past the groups are cleared at their first and last bytes, while the slots of live groups
// keep what the document held.
TEST(OpenData, WhatTheEditorToleratesLoadsAndIsSettled) {
    TestMenu menu = menuWithGroups(3, 2);
    std::vector<uint8_t> file = buildMenuFile(menu);
    const size_t table = itemTableOffset(3);
    // Bytes 4 to 15 of the marker are overwritten, so only "!!!!" is left of it.
    std::memcpy(file.data() + markerOffset(3) + 4, "not the rest", 12);
    const uint32_t otherCount = 9;
    std::memcpy(file.data() + table, &otherCount, 4);  // item table's group count: not used
    file[table + 13 + 3] = 17;                         // a count past the groups
    file[table + 13 + 98] = 4;

    TestDocument t;
    // Filled with 0xEE before reading, so anything the load does not set would show.
    t.soilBuffers(0xEE);
    std::strcpy(t.doc.setup->groupIcons[1], "G2.ICO");
    VectorFile reading{file};
    ASSERT_TRUE(readProjectData(reading, t.doc));
    EXPECT_EQ(groupCount(t.doc), 3u);
    EXPECT_EQ(totalItems(t.doc), 6u);
    for (uint32_t g = 3; g < MAX_GROUPS; ++g) {
        ASSERT_EQ(itemCount(t.doc, g), 0u) << g;
        ASSERT_EQ(groupIcon(t.doc, g)[0], '\0') << "slot " << g << " lies past the groups";
        ASSERT_EQ(groupIcon(t.doc, g)[PATH_WIDTH - 1], '\0');
    }
    EXPECT_STREQ(groupIcon(t.doc, 1), "G2.ICO") << "icons of the groups are the project file's business";
    EXPECT_STREQ(item(t.doc, 2, 1)->name, "Item 3.2");
}

// Reading stops at the file's end and the rest reads as zeros, and the item total comes from the
// counts actually read: cut one byte into the counts, only group 0's 3 items count, and cut before
// them none do.
TEST(OpenData, AFileEndingEarlyReadsItsMissingPartAsZeros) {
    const std::vector<uint8_t> whole = buildMenuFile(menuWithGroups(2, 3));
    const size_t table = itemTableOffset(2);
    struct Case {
        size_t size;
        uint32_t items;  // counted from what could be read
    };
    const Case cases[] = {
        {whole.size() - 100, 6},      // inside the last record
        {table + 112 + 560 * 2, 6},   // after two records
        {table + 112, 6},             // after the item table header
        {table + 13 + 1, 3},          // inside the item counts
        {table + 4, 0},               // inside the item table header
        {table, 0},                   // right after the marker
        {304 + 4 + 1, 0},             // inside the group block
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
        // Sizes that end before the marker's "!!!!" is complete are refused.
        if (c.size < markerOffset(2) + 4) {
            VectorFile reading{file};
            TestDocument t;
            EXPECT_FALSE(readProjectData(reading, t.doc)) << "no marker in " << c.size << " bytes";
            continue;
        }
        TestDocument t;
        t.soilBuffers(0xEE);
        VectorFile reading{file};
        ASSERT_TRUE(readProjectData(reading, t.doc)) << c.size;
        EXPECT_EQ(totalItems(t.doc), c.items) << c.size;
        const size_t tableBytes = itemTableSize(c.items);
        for (size_t at = 0; at < tableBytes; ++at) {
            // The file's byte where the file reaches, 0 beyond it.
            const uint8_t expected = table + at < file.size() ? file[table + at] : 0;
            ASSERT_EQ(t.doc.itemTable[at], expected) << "item table byte " << at << " of a " << c.size << "-byte file";
        }
    }
}

// Seven text fields, in the header, the groups and the last of four item records, are filled with
// 'x' across their whole width; after loading each reads as width - 1 'x's, its last byte made the
// terminator, while terminated texts are unchanged.
TEST(OpenData, TextsWithoutTerminatorAreEndedInTheirLastByte) {
    TestMenu menu = menuWithGroups(2, 2);
    std::vector<uint8_t> file = buildMenuFile(menu);
    const size_t table = itemTableOffset(2);
    // The last of the four item records: 112 table bytes, then three 560-byte records.
    const size_t lastRecord = table + 112 + 560 * 3;
    struct Field {
        size_t offset;
        size_t width;
    };
    const Field fields[] = {
        {0, 48}, {48, 256}, {320, 48}, {320 + 304 + 48, 256}, {lastRecord, 48}, {lastRecord + 48, 256},
        {lastRecord + 304, 256},
    };
    for (const Field& f : fields) std::memset(file.data() + f.offset, 'x', f.width);

    TestDocument t;
    VectorFile reading{file};
    ASSERT_TRUE(readProjectData(reading, t.doc));
    for (const Field& f : fields) {
        const uint8_t* field = f.offset < table ? t.doc.groupBlock + f.offset : t.doc.itemTable + (f.offset - table);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(field)), std::string(f.width - 1, 'x')) << f.offset;
    }
    EXPECT_STREQ(item(t.doc, 1, 0)->location, "SUB\\ITEM1.EXE") << "terminated texts stay as they are";
}

TEST(OpenData, OptionsOutsideTheThreeBitsBecomeANewDocumentsValue) {
    // Values 0 to 7 are kept; 8, 9 and larger values here become 1, a new document's options. Only
    // MISSING_VALUE counts as missing; an empty text is a value.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0}, {5, 5}, {7, 7}, {8, 1}, {9, 1}, {0xFFFFFFFFu, 1}, {0x80000000u, 1},
    };
    for (const auto& [read, stored] : cases) EXPECT_EQ(optionsFromProfile(read), stored) << read;
    EXPECT_TRUE(isMissingValue(MISSING_VALUE));
    EXPECT_FALSE(isMissingValue("C:\\Icons\\Main.ico"));
    EXPECT_FALSE(isMissingValue(""));
}

// As the profile reader fills a buffer: what fits, a terminator, the count copied.
uint32_t profileRead(const std::string& stored, char (&buffer)[PROFILE_PATH_WIDTH]) {
    // The count excludes the terminator, and a value longer than the buffer arrives cut with the
    // count of what fits.
    const size_t copied = std::min(stored.size(), PROFILE_PATH_WIDTH - 1);
    std::memcpy(buffer, stored.data(), copied);
    buffer[copied] = '\0';
    return static_cast<uint32_t>(copied);
}

// Values up to PATH_WIDTH - 1 characters are taken whole and the rest of the field zeroed; each
// longer value, cut by the profile reader or not, leaves the field all zeros. The lengths straddle
// the boundary on both sides.
TEST(OpenPaths, AValueLongerThanAPathIsRefusedNotCut) {
    const std::string folder = "C:\\" + std::string(300, 'D');
    for (size_t length : {0u, 1u, 100u, 258u, 259u, 260u, 261u, 262u, 268u, 300u}) {
        SCOPED_TRACE(length);
        const std::string stored = folder.substr(0, length);
        char buffer[PROFILE_PATH_WIDTH];
        char field[PATH_WIDTH];
        std::memset(field, 'x', sizeof field);
        const bool whole = length <= PATH_WIDTH - 1;
        EXPECT_EQ(takeProfilePath(buffer, profileRead(stored, buffer), field), whole);
        EXPECT_EQ(std::string(field), whole ? stored : "") << "nothing of a refused value stays";
        // Counts zero bytes: PATH_WIDTH minus the text's length, or the whole width after a
        // refusal.
        EXPECT_EQ(std::count(field, field + PATH_WIDTH, '\0'), static_cast<long>(PATH_WIDTH - (whole ? length : 0)))
            << "the rest of the field cleared";
    }
}

// The count must equal the text's length, 11 for "C:\MAIN.ICO"; a mismatch either way is refused
// and empties the field.
TEST(OpenPaths, ACountThatDisagreesWithTheTextIsRefused) {
    char buffer[PROFILE_PATH_WIDTH] = "C:\\MAIN.ICO";
    char field[PATH_WIDTH];
    EXPECT_FALSE(takeProfilePath(buffer, 5, field)) << "the text runs on past the count";
    EXPECT_FALSE(takeProfilePath(buffer, 20, field)) << "the text ends before the count";
    EXPECT_EQ(field[0], '\0');
    EXPECT_TRUE(takeProfilePath(buffer, 11, field));
    EXPECT_STREQ(field, "C:\\MAIN.ICO");
}

// Numbers are written as "grp" and two decimal digits, with a leading zero below 10.
TEST(IconKeys, TwoDigitsTensFirst) {
    const std::pair<uint32_t, const char*> cases[] = {{1, "grp01"}, {7, "grp07"}, {12, "grp12"}, {99, "grp99"}};
    for (const auto& [number, expected] : cases) {
        char key[GROUP_KEY_WIDTH];
        groupIconKey(number, key);
        EXPECT_STREQ(key, expected);
    }
}

}  // namespace

namespace {

// A copied or moved project still records the data file of the folder it
// came from; the data file beside the opened project is the one it owns.
TEST(DataFileChoice, TheCompanionBesideTheProjectWinsOverTheRecordedName) {
    // Each case gives the project, the name the project file records, the files on disk, the
    // expected choice, the name to read and the message; a null told leaves the message unchecked.
    const struct Case {
        const char* what;
        const char* project;
        const char* stored;
        std::vector<std::string> files;  // what lies on the disk
        DataFile which;
        const char* read;
        const char* told;  // "" for none
    } cases[] = {
        {"saved in place", "D:\\P\\Demo.TL2", "D:\\P\\Demo.DAT", {"D:\\P\\Demo.DAT"}, DataFile::Companion,
         "D:\\P\\Demo.DAT", ""},
        {"case differs", "D:\\P\\Demo.TL2", "d:\\p\\DEMO.dat", {"D:\\P\\Demo.DAT"}, DataFile::Companion,
         "D:\\P\\Demo.DAT", ""},
        {"copied beside the original", "D:\\Copy\\Demo.TL2", "D:\\P\\Demo.DAT", {"D:\\P\\Demo.DAT", "D:\\Copy\\Demo.DAT"},
         DataFile::CompanionOverStored, "D:\\Copy\\Demo.DAT",
         "The project names its data file as D:\\P\\Demo.DAT, but the data file beside it is read: "
         "D:\\Copy\\Demo.DAT. A save keeps the menu there."},
        {"moved, the original gone", "E:\\Backup\\Demo.TL2", "D:\\P\\Demo.DAT", {"E:\\Backup\\Demo.DAT"},
         DataFile::CompanionOverStored, "E:\\Backup\\Demo.DAT", nullptr},
        {"renamed project", "D:\\P\\Other.TL2", "D:\\P\\Demo.DAT", {"D:\\P\\Demo.DAT", "D:\\P\\Other.DAT"},
         DataFile::CompanionOverStored, "D:\\P\\Other.DAT", nullptr},
        {"recorded name empty", "D:\\P\\Demo.TL2", "", {"D:\\P\\Demo.DAT"}, DataFile::CompanionOverStored,
         "D:\\P\\Demo.DAT", nullptr},
        {"copied without its data file", "D:\\Copy\\Demo.TL2", "D:\\P\\Demo.DAT", {"D:\\P\\Demo.DAT"},
         DataFile::StoredElsewhere, "D:\\P\\Demo.DAT", ""},
        {"neither, original folder gone", "E:\\Backup\\Demo.TL2", "D:\\Gone\\Demo.DAT", {}, DataFile::Missing,
         "E:\\Backup\\Demo.DAT",
         "The data file of this project is missing: E:\\Backup\\Demo.DAT (the project names D:\\Gone\\Demo.DAT). It "
         "belongs beside the project file, under the project's name."},
        {"neither, saved in place", "D:\\P\\Demo.TL2", "D:\\P\\Demo.DAT", {}, DataFile::Missing, "D:\\P\\Demo.DAT",
         "The data file of this project is missing: D:\\P\\Demo.DAT. It belongs beside the project file, under the "
         "project's name."},
        {"none beside, the recorded one elsewhere", "D:\\P\\Demo.TL2", "D:\\Q\\Demo.DAT", {"D:\\Q\\Demo.DAT"},
         DataFile::StoredElsewhere, "D:\\Q\\Demo.DAT", nullptr},
        {"project named as a data file", "D:\\P\\Demo.DAT", "D:\\Q\\Demo.DAT", {"D:\\Q\\Demo.DAT"},
         DataFile::StoredOnly, "D:\\Q\\Demo.DAT", ""},
    };
    // The companion beside the project wins when it exists, matching the recorded name when they
    // differ only in case; failing that an existing recorded file is read; with neither the
    // companion is named as missing, and the message adds the recorded name only when it differs;
    // a project named like a data file has no companion, so the recorded name is read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Names are found only by exact, case-sensitive comparison, so each case lists the
        // spelling chooseDataFile asks for.
        auto isFile = [&](const char* name) {
            return std::any_of(c.files.begin(), c.files.end(), [&](const std::string& f) { return f == name; });
        };
        // The extension is taken as the project name's last three characters.
        const uint16_t offset = static_cast<uint16_t>(std::strlen(c.project) - 3);
        const DataFileChoice choice = chooseDataFile(c.project, offset, c.stored, isFile);
        EXPECT_EQ(choice.which, c.which);
        EXPECT_STREQ(choice.read, c.read);
        char told[DATA_FILE_TEXT_WIDTH];
        dataFileMessage(choice, c.stored, told);
        if (c.told != nullptr) EXPECT_STREQ(told, c.told);
        // A message is made for CompanionOverStored and Missing; Companion, StoredOnly and
        // StoredElsewhere leave it empty.
        EXPECT_EQ(told[0] == '\0', c.which == DataFile::Companion || c.which == DataFile::StoredOnly ||
                                        c.which == DataFile::StoredElsewhere);
    }
}

}  // namespace

namespace {

// The extension a name keeps once the system has made it long: the
// companion data file follows from it, so a short name must not shift it.
TEST(LongNameExtension, FollowsTheLongNameNotTheSpellingGiven) {
    // The expected offset lies just past the last dot of the long name's final component, or at
    // its end when that component has no dot: "a.b.tl2" gives 9, "Demo project" 27 and
    // "LongProjectName.TL2" 21, whatever offset the short spelling had.
    const struct Case {
        const char* given;
        uint16_t offset;
        const char* longName;
        uint16_t expected;
    } cases[] = {
        {"D:\\P\\Demo.TL2", 10, "D:\\P\\Demo.TL2", 10},
        {"D:\\P\\LONGPR~1.TL2", 14, "D:\\P\\LongProjectName.TL2", 21},
        {"D:\\P\\Sub\\..\\Demo.TL2", 15, "D:\\P\\Demo.TL2", 10},
        {"D:\\My.Projects\\DEMOPR~1", 23, "D:\\My.Projects\\Demo project", 27},
        {"D:\\P\\A~1.B", 9, "D:\\P\\a.b.tl2", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(longNameExtensionOffset(c.given, c.offset, c.longName), c.expected);
    }
}

}  // namespace
