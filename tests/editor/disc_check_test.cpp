/*
 * Checks checkDisc, which compares a document's setup, group icons, main icon and item locations
 * with what a disc built from the CD root would hold, and fills a DiscCheck with findings.
 * MemoryDisk stands in for the author's disk behind the DiscProbe calls, and Disc builds a
 * document whose setup paths were accepted by checkSetupPaths before each run. Findings are
 * checked by field and by the lines that describeFinding and describeDiscCheck make. In the lines
 * seen here, the menu directory comes first, then each group's icon followed by its items, then
 * the main icon, then the CD root. findCaseTwins, upperCaseUnit and isBuildFileName are also
 * tested on their own.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "disc_check.h"
#include "menu_builder.h"
#include "test_document.h"

namespace {

// The author's disk, by full path.
class MemoryDisk final : public DiscProbe {
public:
    // Entries are keyed by exact path, so adding a path again replaces it. The icon flag is what
    // loadsAsIcon answers.
    void file(const std::string& path, bool icon = false) { entries[path] = {PathKind::File, icon}; }
    void folder(const std::string& path) { entries[path] = {PathKind::Folder, false}; }

    // An exact match is tried first, then, when caseBlind is set, any entry whose upper-cased path
    // matches. After that a device name counts as present.
    PathKind kind(const char* path) const override {
        const auto found = entries.find(path);
        if (found != entries.end()) return found->second.kind;
        if (caseBlind)  // as Windows finds a file: one of the spellings, whichever case is asked
            for (const auto& entry : entries)
                if (upper(entry.first) == upper(path)) return entry.second.kind;
        // As Windows answers: a device's name is there in every folder.
        std::string name = std::string(path).substr(std::string(path).rfind('\\') + 1);
        // The name is cut at its first dot, so CON.TXT and aux.dat count as devices. A space
        // before the dot is kept, so "lpt9 .log" does not match here and is answered as missing.
        name = name.substr(0, name.find('.'));
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const char* device : {"NUL", "CON", "PRN", "AUX", "COM1", "LPT9"})
            if (name == device) return PathKind::File;
        return PathKind::Missing;
    }
    void weighTree(const char* folder, TreeWeight& weight) const override {
        // The check must weigh exactly the CD root stored by setup.
        EXPECT_STREQ(folder, expectedRoot.c_str());
        weight = {};
        weight.bytes = rootBytes;
        weight.links = links;
        std::strcpy(weight.firstLink, firstLink.c_str());
        // Each folder's names, as a disk that tells case apart lists them.
        std::map<std::string, std::set<std::string>> folders;
        // Adds a backslash only when missing, so "E:\" and "C:\CD" both become a prefix that ends
        // in one.
        std::string root = folder;
        if (root.back() != '\\') root += '\\';
        for (const auto& entry : entries) {
            const std::string& path = entry.first;
            if (path.rfind(root, 0) != 0) continue;
            for (size_t start = root.size(); start < path.size();) {
                const size_t end = std::min(path.find('\\', start), path.size());
                folders[path.substr(0, start - 1)].insert(path.substr(start, end - start));
                start = end + 1;
            }
        }
        // std::set keeps each folder's names in byte order, so the positions that findCaseTwins
        // returns are positions in that order, read back with std::next.
        for (const auto& [parent, names] : folders) {
            std::vector<std::u16string> units;
            for (const std::string& name : names) units.emplace_back(name.begin(), name.end());  // Latin-1
            std::vector<FolderName> list;
            for (const std::u16string& u : units)
                list.push_back({reinterpret_cast<const uint16_t*>(u.data()), static_cast<uint32_t>(u.size())});
            std::vector<uint32_t> order(list.size());
            // findCaseTwins sets first and twin to the positions of one pair of names that are
            // equal apart from case.
            uint32_t first = 0, twin = 0;
            const uint32_t twins = findCaseTwins(list.data(), static_cast<uint32_t>(list.size()), order.data(), first,
                                                 twin);
            // Only the first folder with twins, in map order, is named; every later folder only
            // adds to the count.
            if (twins > 0 && weight.caseTwins == 0) {
                std::snprintf(weight.firstTwin, PATH_WIDTH, "%s\\%s", parent.c_str(),
                              std::next(names.begin(), first)->c_str());
                std::snprintf(weight.twinName, PATH_WIDTH, "%s", std::next(names.begin(), twin)->c_str());
            }
            weight.caseTwins += twins;
        }
    }
    // Counts the files directly in the folder, not in its subfolders, whose names are build file
    // names. first gets the first such name without its folder, or stays empty when there is none.
    // Map order puts "~MB0001F" before "~MBUNDO" and "~mbplace".
    uint32_t buildFiles(const char* folder, char (&first)[PATH_WIDTH]) const override {
        uint32_t count = 0;
        first[0] = '\0';
        const std::string prefix = std::string(folder) + "\\";
        for (const auto& [path, entry] : entries) {
            if (path.rfind(prefix, 0) != 0 || path.find('\\', prefix.size()) != std::string::npos) continue;
            if (entry.kind != PathKind::File || !isBuildFileName(path.c_str() + prefix.size())) continue;
            if (count++ == 0) std::snprintf(first, PATH_WIDTH, "%s", path.c_str() + prefix.size());
        }
        return count;
    }
    // True only for a path added exactly so and marked as an icon.
    bool loadsAsIcon(const char* path) const override {
        const auto found = entries.find(path);
        return found != entries.end() && found->second.icon;
    }

    // 1252 unless a test sets another value. 0 is used for a probe that knows no code page.
    uint32_t codePage() const override { return ansiCodePage; }

    // Set by Disc from the stored CD root and checked by weighTree.
    std::string expectedRoot;
    // When set, kind() finds a path in any case, as Windows does.
    bool caseBlind = false;
    uint32_t ansiCodePage = 1252;
    // Reported as the tree's size whatever the entries are.
    uint64_t rootBytes = 0;
    uint32_t links = 0;
    std::string firstLink;

private:
    static std::string upper(std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    struct Entry {
        PathKind kind;
        bool icon;
    };
    std::map<std::string, Entry> entries;
};

// A document whose setup passed its check, on a disk that holds the usual files.
struct Disc {
    TestDocument test;
    PathCheckResults results{};
    MemoryDisk disk;
    std::unique_ptr<DiscCheck> check = std::make_unique<DiscCheck>();

    // Stores both paths and runs checkSetupPaths with a folder test that accepts everything.
    // checkDisc needs these results, and it refuses stale ones.
    Disc(const std::string& root, const std::string& menu) {
        putText(test.doc.setup->cdroot, root);
        putText(test.doc.setup->menudir, menu);
        const auto everyFolder = [](const char*) { return true; };
        EXPECT_EQ(checkSetupPaths(*test.doc.setup, results, everyFolder), PathCheckResult::Accepted);
        disk.expectedRoot = test.doc.setup->cdroot;
    }
    // Appends the group at the end. Its icon path goes into the setup's groupIcons at the same
    // index, and the index is returned.
    uint32_t addGroup(const std::string& name, const std::string& icon = "") {
        const uint32_t g = groupCount(test.doc);
        putText(insertGroup(test.doc, g)->name, name);
        putText(test.doc.setup->groupIcons[g], icon);
        return g;
    }
    // Appends the item at the end of group g.
    void addItem(uint32_t g, const std::string& name, const std::string& location) {
        ItemRecord* record = insertItem(test.doc, g, itemCount(test.doc, g));
        putText(record->name, name);
        putText(record->location, location);
    }
    bool run() { return checkDisc(test.doc, results, disk, *check); }
    // Renders each listed finding through describeFinding, in list order.
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        for (uint32_t i = 0; i < check->count; ++i) {
            char line[DISC_LINE_WIDTH];
            describeFinding(check->findings[i], line);
            all.push_back(line);
        }
        return all;
    }
};

std::string repeat(const std::string& part, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += part;
    return text;
}

// A location under the menu directory MENU whose path on the disc,
// D:\MENU\ and the location, has `length` characters: ..\ steps that
// Windows takes back lead it to F.EXE in the menu directory.
std::string locationOfDiscPath(size_t length) {
    const size_t beforeFile = length - std::strlen("D:\\MENU\\") - std::strlen("F.EXE");
    const size_t steps = (beforeFile - 5) / 5;
    std::string location = repeat("X\\..\\", steps);
    location += std::string(beforeFile - location.size() - 4, 'Y') + "\\..\\F.EXE";
    EXPECT_EQ(location.size() + std::strlen("D:\\MENU\\"), length);
    return location;
}

// problem and resolvedPath are read only when found is true.
struct ItemCase {
    const char* what;
    std::string location;
    bool found;  // false: no finding
    DiscProblem problem;
    std::string resolvedPath;
};

// One item, under C:\CD\MENU, on a disk that holds what the clean forms reach.
TEST(DiscCheck, EachItemLocationAsThePlayerOnTheDiscResolvesIt) {
    const std::string name64(64, 'N');
    const std::string a30(30, 'A'), b30(30, 'B');
    const ItemCase cases[] = {
        {"relative down", "SUB\\APP.EXE", false, {}, ""},
        {"beside the player", "README.TXT", false, {}, ""},
        {"..\\ within the disc", "..\\DOCS\\GUIDE.PDF", false, {}, ""},
        {"leading backslash: the disc's root", "\\SETUP.EXE", false, {}, ""},
        {"outside the CD root, present at that path under it", "\\APPS\\F.EXE", false, {}, ""},
        {"a folder", "..\\TOOLS", false, {}, ""},
        {"the disc's root", "..\\", false, {}, ""},
        {".\\ and a doubled backslash, as Windows reads them", ".\\SUB\\\\APP.EXE", false, {}, ""},
        {"longest path the menu opens: 259", locationOfDiscPath(259), false, {}, ""},
        {"a name of 64 characters", "\\" + name64, false, {}, ""},
        {"a path the disc's long names just hold", "\\" + a30 + "\\" + b30 + "\\" + std::string(58, 'F'), false,
         {}, ""},

        {"renamed after Browse", "SUB\\SETUP.EXE", true, DiscProblem::TargetMissing, "C:\\CD\\MENU\\SUB\\SETUP.EXE"},
        {"outside the CD root, not under it", "\\TOOLS2\\F.EXE", true, DiscProblem::TargetMissing,
         "C:\\CD\\TOOLS2\\F.EXE"},
        {"a file, not a folder, on the way", "README.TXT\\X", true, DiscProblem::TargetMissing,
         "C:\\CD\\MENU\\README.TXT\\X"},
        {"empty", "", true, DiscProblem::LocationEmpty, "C:\\CD\\MENU"},
        {"a drive letter, though the author's disk has the file", "C:\\CD\\SETUP.EXE", true,
         DiscProblem::LocationDrive, "C:\\CD\\MENU\\C:\\CD\\SETUP.EXE"},
        {"forward slashes", "SUB/APP.EXE", true, DiscProblem::LocationForwardSlash, "C:\\CD\\MENU\\SUB/APP.EXE"},
        {"above the disc's root", "..\\..\\SETUP.EXE", true, DiscProblem::LocationAboveRoot,
         "C:\\CD\\MENU\\..\\..\\SETUP.EXE"},
        {"above the root on the way back down", "..\\DOCS\\..\\..\\CD\\SETUP.EXE", true,
         DiscProblem::LocationAboveRoot, "C:\\CD\\MENU\\..\\DOCS\\..\\..\\CD\\SETUP.EXE"},
        {"one character too long for the menu", locationOfDiscPath(260), true, DiscProblem::LocationTooLong,
         "C:\\CD\\MENU\\" + locationOfDiscPath(260)},
        {"a name the disc cuts", "\\" + name64 + "X", true, DiscProblem::NameTooLong, "C:\\CD\\" + name64 + "X"},
        {"a character the disc replaces", "SUB\\A;B\\APP.EXE", true, DiscProblem::NameCharacter,
         "C:\\CD\\MENU\\SUB\\A;B\\APP.EXE"},
        {"a device", "..\\NUL", true, DiscProblem::DeviceName, "C:\\CD\\NUL"},
        {"a serial port", "..\\COM1", true, DiscProblem::DeviceName, "C:\\CD\\COM1"},
        {"a device with an extension", "..\\CON.TXT", true, DiscProblem::DeviceName, "C:\\CD\\CON.TXT"},
        {"a device in a folder", "..\\DIR\\AUX", true, DiscProblem::DeviceName, "C:\\CD\\DIR\\AUX"},
        {"a device in lower case, a space before the dot", "SUB\\lpt9 .log", true, DiscProblem::DeviceName,
         "C:\\CD\\MENU\\SUB\\lpt9 .log"},
        {"a device as a folder on the way", "..\\PRN\\F.EXE", true, DiscProblem::DeviceName,
         "C:\\CD\\PRN\\F.EXE"},
        {"names that only start like a device", "..\\CONSOLE\\COM10.TXT", false, {}, ""},
        {"a name beyond ASCII", "SUB\\STRA\xDF" "E.TXT", true, DiscProblem::CodePage,
         "C:\\CD\\MENU\\SUB\\STRA\xDF" "E.TXT"},
        {"a folder beyond ASCII", "..\\\xC4PFEL\\F.EXE", true, DiscProblem::CodePage, "C:\\CD\\\xC4PFEL\\F.EXE"},
        {"DEL, which the disc keeps", "SUB\\A\x7F" "B.TXT", true, DiscProblem::CodePage,
         "C:\\CD\\MENU\\SUB\\A\x7F" "B.TXT"},
        {"beyond ASCII in a folder the location steps out of: a double-byte code page takes the backslash",
         "X\xDF\\..\\README.TXT", true, DiscProblem::CodePage, "C:\\CD\\MENU\\README.TXT"},
        {"beyond ASCII and not there: missing comes first", "SUB\\GR\xDC" "N.EXE", true, DiscProblem::TargetMissing,
         "C:\\CD\\MENU\\SUB\\GR\xDC" "N.EXE"},
        {"beyond ASCII with a character the disc replaces: the disc's change comes first",
         "SUB\\A;\xDF.TXT", true, DiscProblem::NameCharacter, "C:\\CD\\MENU\\SUB\\A;\xDF.TXT"},
        {"a control character: the disc replaces it first", "SUB\\A\tB.TXT", true, DiscProblem::NameCharacter,
         "C:\\CD\\MENU\\SUB\\A\tB.TXT"},
        {"beyond ASCII behind a drive letter", "C:\\CD\\STRA\xDF" "E.TXT", true, DiscProblem::LocationDrive,
         "C:\\CD\\MENU\\C:\\CD\\STRA\xDF" "E.TXT"},
        {"a path the disc leaves out", "\\" + a30 + "\\" + b30 + "\\" + std::string(59, 'F'), true,
         DiscProblem::PathTooLong, "C:\\CD\\" + a30 + "\\" + b30 + "\\" + std::string(59, 'F')},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh disc per case, so no entry or finding carries over from another case.
        Disc disc("C:\\CD", "C:\\CD\\MENU");
        // The files that the clean locations reach, plus the targets of cases that must fail for a
        // reason other than absence.
        for (const char* file : {"MENU\\README.TXT", "MENU\\SUB\\APP.EXE", "DOCS\\GUIDE.PDF", "SETUP.EXE",
                                 "APPS\\F.EXE", "MENU\\F.EXE", "MENU\\SUB\\A;B\\APP.EXE", "CONSOLE\\COM10.TXT",
                                 "MENU\\SUB\\STRA\xDF" "E.TXT", "\xC4PFEL\\F.EXE", "MENU\\SUB\\A\x7F" "B.TXT",
                                 "MENU\\SUB\\A;\xDF.TXT", "MENU\\SUB\\A\tB.TXT", "STRA\xDF" "E.TXT"})
            disc.disk.file(std::string("C:\\CD\\") + file);
        // The folders that "..\TOOLS" and "..\" reach.
        disc.disk.folder("C:\\CD\\TOOLS");
        disc.disk.folder("C:\\CD");
        // Both the 64- and the 65-character names exist, so the longer one fails on its length
        // alone; the same holds for the 58/59 pair.
        disc.disk.file("C:\\CD\\" + name64);
        disc.disk.file("C:\\CD\\" + name64 + "X");
        disc.disk.file("C:\\CD\\" + a30 + "\\" + b30 + "\\" + std::string(58, 'F'));
        disc.disk.file("C:\\CD\\" + a30 + "\\" + b30 + "\\" + std::string(59, 'F'));
        const uint32_t g = disc.addGroup("Tools");
        disc.addItem(g, "Setup", c.location);

        // Setup was accepted, so the check runs and returns true.
        ASSERT_TRUE(disc.run());
        if (!c.found) {
            // Streams the unexpected first line, if any, to help when the case fails.
            EXPECT_EQ(disc.check->count, 0u) << (disc.lines().empty() ? "" : disc.lines()[0]);
            continue;
        }
        ASSERT_EQ(disc.check->count, 1u);
        const DiscFinding& finding = disc.check->findings[0];
        EXPECT_EQ(finding.problem, c.problem) << disc.lines()[0];
        EXPECT_EQ(finding.subject, DiscSubject::Item);
        EXPECT_EQ(finding.group, 0u);
        EXPECT_EQ(finding.item, 0u);
        EXPECT_STREQ(finding.groupName, "Tools");
        EXPECT_STREQ(finding.itemName, "Setup");
        // The finding keeps the item's location as typed.
        EXPECT_EQ(finding.location, c.location);
        EXPECT_EQ(finding.resolvedPath, c.resolvedPath);
    }
}

// The figures and names that the findings carry, and the lines they make.
TEST(DiscCheck, LinesNameWhoWhatAndWhere) {
    // Group numbers in lines count from 1, while the group field counts from 0. "Games" has no
    // icon and no items, so it gives nothing.
    Disc disc("C:\\CD", "C:\\CD\\MENU");
    disc.disk.file("C:\\CD\\MENU\\SUB\\A;B\\APP.EXE");
    disc.disk.file("C:\\ART\\PLAIN.TXT");
    disc.disk.file("C:\\ART\\MAIN.ICO", true);
    disc.disk.file("C:\\CD\\" + std::string(70, 'L') + ".EXE");
    // One byte over: CD_BYTES is 737,280,000, and / 1,048,576 gives 703.125, shown as 703.1 MB.
    disc.disk.rootBytes = CD_BYTES + 1;
    disc.addGroup("Games");
    const uint32_t tools = disc.addGroup("Tools", "C:\\ART\\PLAIN.TXT");
    disc.addItem(tools, "Readme", "README.TXT");
    disc.addItem(tools, "Setup", "SUB\\A;B\\APP.EXE");
    disc.addItem(tools, "Long", "\\" + std::string(70, 'L') + ".EXE");
    // 263 characters on the disc, four more than the 259 the menu opens.
    disc.addItem(tools, "Far", locationOfDiscPath(263));
    disc.addItem(tools, "Empty", "");
    const uint32_t music = disc.addGroup("Music", "C:\\ART\\GONE.ICO");
    // This icon loads as an icon, so the main icon gives no finding.
    putText(disc.test.doc.mainIconPath, "C:\\ART\\MAIN.ICO");
    (void)music;

    ASSERT_TRUE(disc.run());
    const std::vector<std::string> expected = {
        "Group 2 \"Tools\", its icon: not an icon file: C:\\ART\\PLAIN.TXT",
        "Group 2 \"Tools\", item 1 \"Readme\": not on the disc: C:\\CD\\MENU\\README.TXT (location \"README.TXT\")",
        "Group 2 \"Tools\", item 2 \"Setup\": the disc changes the name \"A;B\" (it holds ;): "
        "C:\\CD\\MENU\\SUB\\A;B\\APP.EXE (location \"SUB\\A;B\\APP.EXE\")",
        "Group 2 \"Tools\", item 3 \"Long\": the disc cuts the name \"" + std::string(70, 'L') +
            ".EXE\" (74 characters, at most 64): C:\\CD\\" + std::string(70, 'L') + ".EXE (location \"\\" +
            std::string(70, 'L') + ".EXE\")",
        "Group 2 \"Tools\", item 4 \"Far\": the menu cannot open a path of 263 characters on the disc, at most 259: "
        "C:\\CD\\MENU\\" + locationOfDiscPath(263) + " (location \"" + locationOfDiscPath(263) + "\")",
        "Group 2 \"Tools\", item 5 \"Empty\": no location",
        "Group 3 \"Music\", its icon: icon file not found: C:\\ART\\GONE.ICO",
        "CD root: 703.1 MB (737,280,001 bytes), more than a 700 MB CD holds (737,280,000 bytes)",
    };
    EXPECT_EQ(disc.lines(), expected);
    // figure carries the number the line quotes: the name length, 70 'L' plus ".EXE" = 74.
    EXPECT_EQ(disc.check->findings[3].figure, 74u);
    EXPECT_EQ(disc.check->findings[4].figure, 263u);
    // For the size finding, figure is the byte count.
    EXPECT_EQ(disc.check->findings[7].figure, CD_BYTES + 1);

    char summary[DISC_LINE_WIDTH];
    describeDiscCheck(*disc.check, summary);
    // The summary counts all eight findings and repeats the size.
    EXPECT_STREQ(summary, "8 problems found. The CD root holds 703.1 MB (737,280,001 bytes).");
}

// MB is bytes / 1,048,576, shown to one decimal with the half rounded up: 52,428 gives 0.04999,
// shown as 0.0, and 52,429 gives 0.05000, shown as 0.1. Exactly CD_BYTES still fits, and one byte
// more is a finding. 5 << 40 bytes is 5,242,880.0 MB.
TEST(DiscCheck, TheCdRootIsWeighedAgainstA700MbCd) {
    struct Case {
        uint64_t bytes;
        bool tooLarge;
        const char* summary;
    } cases[] = {
        {0, false, "No problems found. The CD root holds 0.0 MB (0 bytes)."},
        {52428, false, "No problems found. The CD root holds 0.0 MB (52,428 bytes)."},
        {52429, false, "No problems found. The CD root holds 0.1 MB (52,429 bytes)."},
        {1048575, false, "No problems found. The CD root holds 1.0 MB (1,048,575 bytes)."},
        {CD_BYTES, false, "No problems found. The CD root holds 703.1 MB (737,280,000 bytes)."},
        {CD_BYTES + 1, true, "1 problem found. The CD root holds 703.1 MB (737,280,001 bytes)."},
        {5ull << 40, true, "1 problem found. The CD root holds 5,242,880.0 MB (5,497,558,138,880 bytes)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The CD root is also the menu directory, so no item or icon adds findings.
        Disc disc("E:\\", "E:\\");
        disc.disk.rootBytes = c.bytes;
        ASSERT_TRUE(disc.run());
        // The size is kept from the probe whether or not it is too large.
        EXPECT_EQ(disc.check->cdRootBytes, c.bytes);
        ASSERT_EQ(disc.check->count, c.tooLarge ? 1u : 0u);
        if (c.tooLarge) {
            EXPECT_EQ(disc.check->findings[0].subject, DiscSubject::CdRoot);
            EXPECT_EQ(disc.check->findings[0].problem, DiscProblem::DiscTooLarge);
        }
        char summary[DISC_LINE_WIDTH];
        describeDiscCheck(*disc.check, summary);
        EXPECT_STREQ(summary, c.summary);
    }
}

// With the menu directory as the CD root, a location is a path from the disc's root.
TEST(DiscCheck, AMenuDirectoryThatIsTheCdRoot) {
    for (const char* root : {"C:\\CD", "E:\\"}) {
        SCOPED_TRACE(root);
        Disc disc(root, root);
        // Adds a backslash only when the root lacks one, so "E:\" does not become "E:\\".
        const std::string below = std::string(root) + (root[std::strlen(root) - 1] == '\\' ? "" : "\\");
        disc.disk.file(below + "DOCS\\GUIDE.PDF");
        disc.disk.file(below + "APP.EXE");
        const uint32_t g = disc.addGroup("Docs");
        disc.addItem(g, "Guide", "DOCS\\GUIDE.PDF");
        disc.addItem(g, "App", "\\APP.EXE");
        disc.addItem(g, "Up", "..\\APP.EXE");
        disc.addItem(g, "Gone", "GONE.EXE");
        // 255 characters: the longest location; D:\ before it makes 258.
        disc.addItem(g, "Longest", repeat("X\\..\\", 48) + "YYYY\\..\\APP.EXE");

        ASSERT_TRUE(disc.run());
        // Only "Up" (item 2) and "Gone" (item 3) fail. "\APP.EXE" and the 255-character location
        // reach files at the root.
        ASSERT_EQ(disc.check->count, 2u) << disc.lines()[0];
        EXPECT_EQ(disc.check->findings[0].problem, DiscProblem::LocationAboveRoot);
        EXPECT_EQ(disc.check->findings[0].item, 2u);
        EXPECT_EQ(disc.check->findings[1].problem, DiscProblem::TargetMissing);
        EXPECT_EQ(disc.check->findings[1].resolvedPath, below + "GONE.EXE");
    }
}

// A menu directory whose name the disc changes is named once, not again in
// every item beside the player.
TEST(DiscCheck, TheMenuDirectoryIsCheckedOnceAndFirst) {
    // The menu directory's own name "START;1" is changed by the disc.
    Disc disc("C:\\CD", "C:\\CD\\START;1\\MENU");
    disc.disk.file("C:\\CD\\START;1\\MENU\\README.TXT");
    disc.disk.file("C:\\CD\\START;1\\A;B.TXT");
    const uint32_t g = disc.addGroup("Docs");
    disc.addItem(g, "Readme", "README.TXT");
    // A name the disc changes in the item's own path is still named for the item.
    disc.addItem(g, "Other", "..\\A;B.TXT");

    ASSERT_TRUE(disc.run());
    // README.TXT beside the player gives no finding of its own, because the menu directory's
    // finding covers it.
    ASSERT_EQ(disc.check->count, 2u);
    const DiscFinding& menu = disc.check->findings[0];
    EXPECT_EQ(menu.subject, DiscSubject::MenuDirectory);
    EXPECT_EQ(menu.problem, DiscProblem::NameCharacter);
    EXPECT_STREQ(menu.location, "C:\\CD\\START;1\\MENU");
    // nameStart and nameLength mark, inside resolvedPath, the one name the finding is about.
    EXPECT_EQ(std::string(menu.resolvedPath + menu.nameStart, menu.nameLength), "START;1");
    const DiscFinding& other = disc.check->findings[1];
    EXPECT_EQ(other.item, 1u);
    EXPECT_EQ(std::string(other.resolvedPath + other.nameStart, other.nameLength), "A;B.TXT");

    // Deep enough that the disc leaves out the player's files, not the folder itself.
    const std::string deep = "C:\\CD\\" + std::string(60, 'M') + "\\" + std::string(50, 'N');
    // The folder is 111 characters below the root. The finding is PathTooLong on the last folder's
    // name, with the menu directory as its path.
    Disc deepMenu("C:\\CD", deep);
    ASSERT_TRUE(deepMenu.run());
    ASSERT_EQ(deepMenu.check->count, 1u);
    const DiscFinding& finding = deepMenu.check->findings[0];
    EXPECT_EQ(finding.problem, DiscProblem::PathTooLong);
    EXPECT_EQ(std::string(finding.resolvedPath), deep);
    EXPECT_EQ(std::string(finding.resolvedPath + finding.nameStart, finding.nameLength), std::string(50, 'N'));
}

TEST(DiscCheck, IconsMustBeFilesThatLoadAsIcons) {
    Disc disc("C:\\CD", "C:\\CD\\MENU");
    disc.disk.file("C:\\ART\\GOOD.ICO", true);
    disc.disk.file("C:\\ART\\TEXT.ICO");
    disc.disk.folder("C:\\ART");
    // A group with no icon is not checked.
    disc.addGroup("No icon");
    disc.addGroup("Good", "C:\\ART\\GOOD.ICO");
    disc.addGroup("Not an icon", "C:\\ART\\TEXT.ICO");
    disc.addGroup("Gone", "C:\\ART\\GONE.ICO");
    // A folder at the icon's path is reported as a missing icon file.
    disc.addGroup("A folder", "C:\\ART");
    // The main icon is checked after all group icons, with group NO_POSITION.
    putText(disc.test.doc.mainIconPath, "C:\\ART\\TEXT.ICO");

    ASSERT_TRUE(disc.run());
    ASSERT_EQ(disc.check->count, 4u);
    // Both location and resolvedPath hold the icon path unchanged.
    const struct {
        DiscSubject subject;
        uint32_t group;
        DiscProblem problem;
        const char* path;
    } expected[] = {
        {DiscSubject::GroupIcon, 2, DiscProblem::IconNotAnIcon, "C:\\ART\\TEXT.ICO"},
        {DiscSubject::GroupIcon, 3, DiscProblem::IconMissing, "C:\\ART\\GONE.ICO"},
        {DiscSubject::GroupIcon, 4, DiscProblem::IconMissing, "C:\\ART"},
        {DiscSubject::MainIcon, NO_POSITION, DiscProblem::IconNotAnIcon, "C:\\ART\\TEXT.ICO"},
    };
    for (uint32_t i = 0; i < 4; ++i) {
        const DiscFinding& finding = disc.check->findings[i];
        EXPECT_EQ(finding.subject, expected[i].subject) << i;
        EXPECT_EQ(finding.group, expected[i].group) << i;
        EXPECT_EQ(finding.problem, expected[i].problem) << i;
        EXPECT_STREQ(finding.location, expected[i].path) << i;
        EXPECT_STREQ(finding.resolvedPath, expected[i].path) << i;
    }
    EXPECT_EQ(disc.lines()[3], "Main icon: not an icon file: C:\\ART\\TEXT.ICO");
}

TEST(DiscCheck, ADeviceNameIsNamedInItsLine) {
    Disc disc("C:\\CD", "C:\\CD\\MENU");
    // A device name in lower case, with an extension, two folders below the root.
    disc.addItem(disc.addGroup("Tools"), "Aux", "..\\DIR\\aux.dat");
    ASSERT_TRUE(disc.run());
    ASSERT_EQ(disc.check->count, 1u);
    EXPECT_EQ(disc.lines()[0], "Group 1 \"Tools\", item 1 \"Aux\": the name \"aux.dat\" is a device, never a file on a "
                               "disc: C:\\CD\\DIR\\aux.dat (location \"..\\DIR\\aux.dat\")");
}

// The menu stores its names in the author's ANSI code page: a name beyond
// printable ASCII opens only where Windows reads those bytes the same way.
// Icons are found first, then named; a menu directory beyond ASCII is named
// once, not in every item beside the player.
TEST(DiscCheck, NamesBeyondPrintableAsciiOpenOnlyUnderTheAuthorsCodePage) {
    // The menu directory's name holds a byte beyond ASCII, so every item beside the player would
    // too; it is named once, under the menu directory.
    Disc disc("C:\\CD", "C:\\CD\\M\xDC" "SIK");
    disc.disk.file("C:\\ART\\BLAU\xDF.ICO", true);
    // \x01 is a control character, below printable ASCII, and is named as a code page finding as
    // well.
    disc.disk.file("C:\\ART\\MAIN\x01.ICO", true);
    // Loads but is not an icon: that is named, not its code page.
    disc.disk.file("C:\\ART\\TEXT\xDF.ICO");
    disc.disk.file("C:\\CD\\M\xDC" "SIK\\README.TXT");
    disc.disk.file("C:\\CD\\M\xDC" "SIK\\STRA\xDF" "E.TXT");
    const uint32_t g = disc.addGroup("Lieder", "C:\\ART\\BLAU\xDF.ICO");
    disc.addItem(g, "Readme", "README.TXT");
    disc.addItem(g, "Strasse", "STRA\xDF" "E.TXT");
    disc.addGroup("Text", "C:\\ART\\TEXT\xDF.ICO");
    // Missing: that is named, not its code page.
    disc.addGroup("Gone", "C:\\ART\\GONE\xDF.ICO");
    putText(disc.test.doc.mainIconPath, "C:\\ART\\MAIN\x01.ICO");

    ASSERT_TRUE(disc.run());
    // The code page from the probe, 1252, is quoted in the line and kept in figure.
    const std::string tail = ", as this computer does: ";
    const std::vector<std::string> expected = {
        "Menu directory: opens only where Windows uses code page 1252" + tail + "C:\\CD\\M\xDC" "SIK",
        "Group 1 \"Lieder\", its icon: opens only where Windows uses code page 1252" + tail +
            "C:\\ART\\BLAU\xDF.ICO",
        "Group 1 \"Lieder\", item 2 \"Strasse\": opens only where Windows uses code page 1252" + tail +
            "C:\\CD\\M\xDC" "SIK\\STRA\xDF" "E.TXT (location \"STRA\xDF" "E.TXT\")",
        "Group 2 \"Text\", its icon: not an icon file: C:\\ART\\TEXT\xDF.ICO",
        "Group 3 \"Gone\", its icon: icon file not found: C:\\ART\\GONE\xDF.ICO",
        "Main icon: opens only where Windows uses code page 1252" + tail + "C:\\ART\\MAIN\x01.ICO",
    };
    EXPECT_EQ(disc.lines(), expected);
    EXPECT_EQ(disc.check->findings[0].figure, 1252u);
    EXPECT_EQ(disc.check->findings[2].problem, DiscProblem::CodePage);

    // A probe that knows no code page still names the fault.
    disc.disk.ansiCodePage = 0;
    // With the probe's code page set to 0, the line names this computer's code page instead of a
    // number.
    ASSERT_TRUE(disc.run());
    EXPECT_EQ(disc.lines()[5], "Main icon: opens only where Windows uses the code page of this computer: "
                               "C:\\ART\\MAIN\x01.ICO");
}

// Icons that opening left out of the document (their file missing or no
// icon) are still reported, as the project named them, while the author has
// set no other in their place.
TEST(DiscCheck, IconsDroppedOnOpeningAreReported) {
    // Each dropped slot holds why an icon was left out on opening and the path the project named.
    // Group slots share the index of their group.
    Disc disc("C:\\CD", "C:\\CD\\MENU");
    DroppedIcons dropped{};
    disc.test.doc.dropped = &dropped;
    disc.disk.file("C:\\ART\\NEW.ICO", true);
    const auto drop = [](DroppedIcon& slot, IconDrop why, const char* path) {
        slot.why = why;
        std::strcpy(slot.path, path);
    };
    disc.addGroup("Kept");
    disc.addGroup("Gone");
    disc.addGroup("Text");
    // This group now has an icon that loads, so its dropped old icon is not reported.
    disc.addGroup("Replaced", "C:\\ART\\NEW.ICO");
    drop(dropped.groups[1], IconDrop::Missing, "C:\\ART\\GONE.ICO");
    drop(dropped.groups[2], IconDrop::NotAnIcon, "C:\\ART\\README.TXT");
    drop(dropped.groups[3], IconDrop::Missing, "C:\\ART\\OLD.ICO");
    // The main icon's dropped path is reported even though it points to another drive.
    drop(dropped.main, IconDrop::Missing, "D:\\ART\\MAIN.ICO");

    ASSERT_TRUE(disc.run());
    const std::vector<std::string> expected = {
        "Group 2 \"Gone\", its icon: icon file not found: C:\\ART\\GONE.ICO",
        "Group 3 \"Text\", its icon: not an icon file: C:\\ART\\README.TXT",
        "Main icon: icon file not found: D:\\ART\\MAIN.ICO",
    };
    // Dropped group icons come in group order, and the main icon after them. Kept and Replaced
    // give nothing.
    EXPECT_EQ(disc.lines(), expected);
    EXPECT_EQ(disc.check->findings[1].problem, DiscProblem::IconNotAnIcon);
    EXPECT_STREQ(disc.check->findings[0].location, "C:\\ART\\GONE.ICO");

    // A path from a file may fill its field without a terminator.
    std::memset(dropped.main.path, 'P', PATH_WIDTH);
    // A path with no terminator is read up to PATH_WIDTH - 1 characters and no further.
    ASSERT_TRUE(disc.run());
    EXPECT_EQ(std::string(disc.check->findings[2].location), std::string(PATH_WIDTH - 1, 'P'));
}

TEST(DiscCheck, NothingIsCheckedBeforeSetup) {
    Disc disc("C:\\CD", "C:\\CD\\MENU");
    disc.addItem(disc.addGroup("Tools"), "Gone", "GONE.EXE");
    // Fills the check with garbage so the test can see that a refused run clears count and
    // unlisted.
    std::memset(disc.check.get(), 0x5A, sizeof(DiscCheck));
    PathCheckResults stale = disc.results;
    // Results that no longer match the setup make checkDisc return false without checking
    // anything.
    stale.relativeMenuLength = 0;  // results of another menu directory
    EXPECT_FALSE(checkDisc(disc.test.doc, stale, disc.disk, *disc.check));
    EXPECT_EQ(disc.check->count, 0u);
    EXPECT_EQ(disc.check->unlisted, 0u);

    TestDocument fresh;
    // A new document with empty results is refused too.
    EXPECT_FALSE(checkDisc(fresh.doc, PathCheckResults{}, disc.disk, *disc.check));
    EXPECT_EQ(disc.check->count, 0u);
}

// Links in the CD root, which the walk does not follow, are named once: the
// first and how many.
TEST(DiscCheck, LinksInTheCdRootAreNamedWithTheirNumber) {
    const struct {
        uint32_t links;
        uint64_t bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {0, 10, {}},
        {1, 10, {"CD root: a folder link, not followed or weighed: C:\\CD\\LOOP"}},
        {1234, CD_BYTES + 1,
         {"CD root: 1,234 folder links, not followed or weighed, the first: C:\\CD\\LOOP",
          "CD root: 703.1 MB (737,280,001 bytes), more than a 700 MB CD holds (737,280,000 bytes)"}},
    };
    // No links gives no line. One link gets the singular wording. 1,234 links are counted with
    // thousands separators and the first one is named. The link line comes before the size line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.links);
        // The menu directory is the CD root, so only the root's findings appear.
        Disc disc("C:\\CD", "C:\\CD");
        disc.disk.links = c.links;
        disc.disk.firstLink = "C:\\CD\\LOOP";
        disc.disk.rootBytes = c.bytes;
        ASSERT_TRUE(disc.run());
        EXPECT_EQ(disc.lines(), c.lines);
        // The size is kept whatever the links are.
        EXPECT_EQ(disc.check->cdRootBytes, c.bytes);
    }
}

// Windows, and a Joliet disc read on it, takes names that differ only in
// case for one file: two items that reach one file, however their
// locations are spelled, are named, the later one with the earlier.
TEST(DiscCheck, TwoItemsThatOpenOneFileAreNamed) {
    // disk holds paths below C:\CD. Each item is a group index and a location.
    struct Case {
        const char* what;
        std::vector<std::string> disk;  // below C:\CD
        std::vector<std::pair<uint32_t, std::string>> items;  // group, location
        std::vector<std::string> lines;
    };
    // Two spellings on the author's disk are one file on the disc, which gives a CD root finding.
    // Items spelled alike give no item finding. A later item that reaches an earlier one's file is
    // named once, with its own spelling of the path and with the first item it matches. Missing
    // files give only their missing findings.
    const Case cases[] = {
        {"two pages stored upper-cased, as the editor stores them: the CD root names them",
         {"DOCS\\Index.html", "DOCS\\index.html"},
         {{0, "..\\DOCS\\INDEX.HTML"}, {0, "..\\DOCS\\INDEX.HTML"}},
         {"CD root: a name that differs only in case from another in its folder, one file on the disc: "
          "C:\\CD\\DOCS\\Index.html and \"index.html\""}},
        {"one file twice, spelled alike: meant so", {"DOCS\\INDEX.HTML"},
         {{0, "..\\DOCS\\INDEX.HTML"}, {1, "\\DOCS\\INDEX.HTML"}}, {}},
        {"typed in two cases, two files on the author's disk",
         {"DOCS\\Index.html", "DOCS\\index.html"},
         {{0, "..\\DOCS\\Index.html"}, {1, "..\\DOCS\\index.html"}},
         {"Group 2 \"B\", item 1 \"I1\": opens the same file as item 1 of group 1 (Windows ignores case in names): "
          "C:\\CD\\DOCS\\index.html (location \"..\\DOCS\\index.html\")",
          "CD root: a name that differs only in case from another in its folder, one file on the disc: "
          "C:\\CD\\DOCS\\Index.html and \"index.html\""}},
        {"another way to the same file",
         {"DOCS\\A.TXT", "MENU\\X\\Y.TXT"},
         {{0, "..\\DOCS\\A.TXT"}, {0, "X\\..\\..\\docs\\.\\A.TXT"}},
         {"Group 1 \"A\", item 2 \"I2\": opens the same file as item 1 of group 1 (Windows ignores case in names): "
          "C:\\CD\\docs\\A.TXT (location \"X\\..\\..\\docs\\.\\A.TXT\")"}},
        {"three items, the third named with the first", {"A.TXT", "B.TXT"},
         {{0, "..\\A.TXT"}, {0, "..\\B.TXT"}, {1, "\\a.txt"}},
         {"Group 2 \"B\", item 1 \"I1\": opens the same file as item 1 of group 1 (Windows ignores case in names): "
          "C:\\CD\\a.txt (location \"\\a.txt\")"}},
        {"different files", {"A.TXT", "AB.TXT"}, {{0, "..\\A.TXT"}, {0, "..\\AB.TXT"}}, {}},
        {"an item whose file is missing is named for that alone", {"A.TXT"},
         {{0, "..\\GONE.TXT"}, {0, "..\\gone.txt"}, {0, "..\\A.TXT"}},
         {"Group 1 \"A\", item 1 \"I1\": not on the disc: C:\\CD\\GONE.TXT (location \"..\\GONE.TXT\")",
          "Group 1 \"A\", item 2 \"I2\": not on the disc: C:\\CD\\gone.txt (location \"..\\gone.txt\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Disc disc("C:\\CD", "C:\\CD\\MENU");
        for (const std::string& path : c.disk) disc.disk.file("C:\\CD\\" + path);
        // Any case finds a file, as Windows would on the disc.
        disc.disk.caseBlind = true;
        disc.addGroup("A");
        disc.addGroup("B");
        for (const auto& [g, location] : c.items)
            disc.addItem(g, "I" + std::to_string(itemCount(disc.test.doc, g) + 1), location);
        // Item names run I1, I2 and so on within each group.
        ASSERT_TRUE(disc.run());
        EXPECT_EQ(disc.lines(), c.lines);
    }
}

// The names of one folder that Windows takes for one, in UTF-16 as a
// Joliet disc and FindFirstFileW give them.
TEST(CaseTwins, NamesWindowsTakesForOne) {
    // twins counts the names beyond the first in each set that differs only in case. first and
    // twin are the positions of one such pair: README, readme and ReadMe give 2, at positions 1
    // and 3.
    struct Case {
        std::vector<std::u16string> names;
        uint32_t twins;
        uint32_t first, twin;
    };
    // Exact repeats and combining marks are not twins. ß maps one unit to one and stays ß, so
    // straße matches STRAßE but not STRASSE.
    const Case cases[] = {
        {{u"Index.html", u"index.html"}, 1, 0, 1},
        {{u"a.txt", u"README", u"b.txt", u"readme", u"ReadMe"}, 2, 1, 3},
        {{u"\u00C4pfel.txt", u"\u00E4pfel.txt"}, 1, 0, 1},              // Latin-1
        {{u"\u0141\u00D3D\u0179", u"\u0142\u00F3d\u017A"}, 1, 0, 1},    // Latin Extended-A, capital second
        {{u"\u0160KODA", u"\u0161koda"}, 1, 0, 1},                      // capital first
        {{u"\u00FFes", u"\u0178ES"}, 1, 0, 1},                          // ÿ and Ÿ
        {{u"\u03A3\u039F\u03A6\u039F\u03A3", u"\u03C3\u03BF\u03C6\u03BF\u03C2"}, 1, 0, 1},  // final sigma
        {{u"\u0386\u03A1\u0397\u03A3", u"\u03AC\u03C1\u03B7\u03C3"}, 1, 0, 1},
        {{u"\u041C\u041E\u0421\u041A\u0412\u0410", u"\u043C\u043E\u0441\u043A\u0432\u0430"}, 1, 0, 1},
        {{u"\u0401\u0416", u"\u0451\u0436"}, 1, 0, 1},                  // Ё Ж
        {{u"\u1EA0", u"\u1EA1"}, 1, 0, 1},                              // Vietnamese
        {{u"\uFF21\uFF22", u"\uFF41\uFF42"}, 1, 0, 1},                  // full width
        {{u"stra\u00DFe", u"STRASSE", u"STRA\u00DFE"}, 1, 0, 2},        // one unit for one: ß stays
        {{u"a", u"b", u"ab", u"abc", u"A\u0300"}, 0, 0, 0},
        {{u"x.txt", u"x.txt"}, 0, 0, 0},  // one name listed twice
        {{}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<FolderName> names;
        for (const std::u16string& n : c.names)
            names.push_back({reinterpret_cast<const uint16_t*>(n.data()), static_cast<uint32_t>(n.size())});
        // Scratch space of at least one entry per name.
        std::vector<uint32_t> order(names.size() + 1);
        // 99 shows that the values are set whenever twins are found.
        uint32_t first = 99, twin = 99;
        SCOPED_TRACE(names.size());
        EXPECT_EQ(findCaseTwins(names.data(), static_cast<uint32_t>(names.size()), order.data(), first, twin), c.twins);
        if (c.twins > 0) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(twin, c.twin);
        }
    }
    // Every letter of the Western code page that has a capital finds it.
    for (uint16_t c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) EXPECT_EQ(upperCaseUnit(c), c - 0x20) << c;
    // These units keep their value: they have no other case or are already capital (ß, ×, ÷,
    // dotless i, capital sigma, capital Zhe).
    for (uint16_t c : {0x20, 0x7E, 0xD7, 0xDF, 0xF7, 0x131, 0x3A3, 0x416})
        EXPECT_EQ(upperCaseUnit(c), c) << c << " has no other case, or is the capital";
}

// The largest menu, with everything wrong, fits the list: one finding for
// each item, group icon, the main icon, the menu directory, three for the CD
// root, and one each for the files of an unfinished build in both.
TEST(DiscCheck, EverythingWrongInTheLargestMenuFitsTheList) {
    // The menu directory's name holds ';', the size is twice a CD, and there is one link.
    Disc disc("C:\\CD", "C:\\CD\\ME;NU");
    disc.disk.rootBytes = CD_BYTES * 2;
    disc.disk.links = 1;
    for (uint32_t g = 0; g < MAX_GROUPS; ++g) {
        disc.addGroup("G" + std::to_string(g), "C:\\ART\\" + std::to_string(g) + ".ICO");
        // The first 10 groups get 11 items and the rest 10, which sums to MAX_ITEMS as asserted
        // below. Every item is missing and every group icon is absent.
        for (uint32_t i = 0; i < (g < 10 ? 11u : 10u); ++i)
            disc.addItem(g, "I" + std::to_string(i), "GONE" + std::to_string(i) + ".EXE");
    }
    ASSERT_EQ(totalItems(disc.test.doc), MAX_ITEMS);
    putText(disc.test.doc.mainIconPath, "C:\\ART\\MAIN.ICO");
    // Build files in both the menu directory and the CD root.
    disc.disk.file("C:\\CD\\ME;NU\\~MB00000");  // and a build that did not finish
    disc.disk.file("C:\\CD\\~MB00001");
    disc.disk.file("C:\\CD\\Index.html");  // and two names the disc takes for one
    disc.disk.file("C:\\CD\\index.html");

    ASSERT_TRUE(disc.run());
    // Every finding fits the list with none unlisted.
    EXPECT_EQ(disc.check->count, MAX_DISC_FINDINGS);
    EXPECT_EQ(disc.check->unlisted, 0u);
    // After the last item come one more finding, then the link, the twins, and last a CD root
    // finding.
    const DiscFinding& last = disc.check->findings[MAX_DISC_FINDINGS - 1];
    EXPECT_EQ(last.subject, DiscSubject::CdRoot);
    EXPECT_EQ(disc.check->findings[MAX_DISC_FINDINGS - 2].problem, DiscProblem::CaseTwins);
    EXPECT_EQ(disc.check->findings[MAX_DISC_FINDINGS - 3].problem, DiscProblem::LinkNotFollowed);
    // Each later group holds 10 items, so the last item is number 9.
    const DiscFinding& lastItem = disc.check->findings[MAX_DISC_FINDINGS - 5];
    EXPECT_EQ(lastItem.subject, DiscSubject::Item);
    EXPECT_EQ(lastItem.group, MAX_GROUPS - 1);
    EXPECT_EQ(lastItem.item, 9u);
    EXPECT_STREQ(lastItem.itemName, ("I" + std::to_string(lastItem.item)).c_str());
}

// Fields loaded from a file may lack their terminator; the check reads no
// further than their width.
TEST(DiscCheck, FieldsWithoutTerminatorStayWithinTheirWidth) {
    // Fields filled to their full width with no terminator, as a file could leave them.
    Disc disc("C:\\CD", "C:\\CD\\MENU");
    const uint32_t g = disc.addGroup("Tools");
    disc.addItem(g, "Item", "");
    disc.addItem(g, "Next", "");
    ItemRecord* record = item(disc.test.doc, g, 0);
    std::memset(record->name, 'N', NAME_WIDTH);
    // Read up to LOCATION_WIDTH - 1 characters, the location is still too long.
    std::memset(record->location, 'L', LOCATION_WIDTH);
    std::memset(group(disc.test.doc, g)->name, 'G', NAME_WIDTH);

    ASSERT_TRUE(disc.run());
    ASSERT_EQ(disc.check->count, 2u);
    const DiscFinding& finding = disc.check->findings[0];
    EXPECT_EQ(std::string(finding.itemName), std::string(NAME_WIDTH - 1, 'N'));
    EXPECT_EQ(std::string(finding.groupName), std::string(NAME_WIDTH - 1, 'G'));
    EXPECT_EQ(std::string(finding.location), std::string(LOCATION_WIDTH - 1, 'L'));
    EXPECT_EQ(finding.problem, DiscProblem::LocationTooLong);
    // The next item's empty location is found on its own, so reading the first item did not run
    // into the second record.
    EXPECT_EQ(disc.check->findings[1].problem, DiscProblem::LocationEmpty);
}

// What a build that did not finish leaves where it writes is a finding of
// its folder, never part of a disc that is fine; names that merely begin
// like the build's are the author's files.
TEST(DiscCheck, FilesOfAnUnfinishedBuildAreAFindingOfTheirFolder) {
    // Names that look like build files but are not: one with an extension, one with a non-hex
    // digit ("G"), and one with six digits. None counts.
    Disc disc("C:\\CD", "C:\\CD\\MENU");
    disc.disk.folder("C:\\CD");
    disc.disk.folder("C:\\CD\\MENU");
    for (const char* mine : {"C:\\CD\\~MBA.TXT", "C:\\CD\\MENU\\~MB0001G", "C:\\CD\\MENU\\~MB000123"})
        disc.disk.file(mine);
    ASSERT_TRUE(disc.run());
    EXPECT_EQ(disc.check->count, 0u) << disc.lines()[0];

    // Build files of three kinds in the menu directory, in any case, and one in the CD root.
    for (const char* left : {"C:\\CD\\MENU\\~MB0001F", "C:\\CD\\MENU\\~mbplace", "C:\\CD\\MENU\\~MBUNDO",
                             "C:\\CD\\~MB00000"})
        disc.disk.file(left);
    ASSERT_TRUE(disc.run());
    // One line per folder with its file count and the first file in the probe's order; the menu
    // directory comes before the CD root.
    const std::vector<std::string> expected = {
        "Menu directory: a build that did not finish left 3 files; build again, which finishes or undoes it "
        "(remove any that are not the build's): C:\\CD\\MENU\\~MB0001F",
        "CD root: a build that did not finish left 1 file; build again, which finishes or undoes it "
        "(remove any that are not the build's): C:\\CD\\~MB00000",
    };
    EXPECT_EQ(disc.lines(), expected);
    char summary[DISC_LINE_WIDTH];
    describeDiscCheck(*disc.check, summary);
    // Both folders' findings count in the summary.
    EXPECT_EQ(std::string(summary).rfind("2 problems found", 0), 0u) << summary;
}

TEST(DiscCheck, TheNamesOfABuildsOwnFiles) {
    // Accepted: ~MB in any case followed by exactly five hex digits, or by STAGE, PLACE, UNDO or
    // HOLD, with nothing after.
    for (const char* name : {"~MB00000", "~MBFFFFF", "~mb0a1b2", "~MBSTAGE", "~MBPLACE", "~MBUNDO", "~mbstage", "~MBHOLD"})
        EXPECT_TRUE(isBuildFileName(name)) << name;
    // Refused: four or six digits, a non-hex digit, an extension, a missing tilde, a word that is
    // longer or shorter, or an empty name.
    for (const char* name : {"~MB0000", "~MB000000", "~MB0000G", "~MB00000.ICO", "MB00000", "~MBSTAGES", "~MBUND", "~MBHOLDS",
                             "", "MENU.EXE"})
        EXPECT_FALSE(isBuildFileName(name)) << name;
}

}  // namespace
