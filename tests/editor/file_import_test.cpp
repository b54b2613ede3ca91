// Files dropped on the item list (and chosen through Add Files) and folders
// dropped on the group list: what becomes a record, where, and what is left
// out and why.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "disc_check.h"
#include "file_import.h"
#include "test_document.h"

namespace {

using R = ImportRefusal;

// The reason the report gives for any path or listing entry flagged foreign. It is kept here once
// because file drops, folder drops and folder entries all expect the same words.
constexpr const char* NOT_IN_CODE_PAGE =
    "its path holds characters this computer's code page has not (shown as ? or a look-alike), so no menu can name "
    "it: rename it";

std::string alreadyAs(const std::string& name) {
    return "the group has it already, as item \"" + name +
           "\" (Windows takes names that differ only in case for one file)";
}

// Fills a fixed char field, zeroing all W bytes first so nothing past the text survives; the
// whole-record memcmp checks depend on that. The ASSERT needs room for the terminator, so a
// 260-byte field takes at most 259 characters. A failure returns only from this helper, and the
// test goes on.
template <size_t W>
void putText(char (&field)[W], const std::string& text) {
    ASSERT_LT(text.size(), W);
    std::memset(field, 0, W);
    std::memcpy(field, text.data(), text.size());
}

// A document whose Setup passed its check, or not (`checked` false: no CD root).
struct Menu {
    // The document under test; every helper below reaches it through doc().
    TestDocument test;
    // Filled by checkSetupPaths in the constructor and handed to every import call. It stays
    // value-initialized when no check runs.
    PathCheckResults results{};
    // Counts and reasons of the last drop; beginImport clears it before each one.
    ImportReport report{};

    // With checked false, cdroot and menudir keep whatever TestDocument gave them and no check
    // runs, which is how the "no CD root yet" cases are built. The lambda answers true for every
    // path it is asked about, so the check passes without any real folder on disk.
    explicit Menu(const std::string& root = "M:\\CD", const std::string& menu = "M:\\CD\\MENU", bool checked = true) {
        if (!checked) return;
        putText(test.doc.setup->cdroot, root);
        putText(test.doc.setup->menudir, menu);
        const auto everyFolder = [](const char*) { return true; };
        EXPECT_EQ(checkSetupPaths(*test.doc.setup, results, everyFolder), PathCheckResult::Accepted);
    }
    MenuDocument& doc() { return test.doc; }

    // Groups named G1, G2, ... holding the given numbers of items named I1, I2, ...
    void groups(const std::vector<uint32_t>& items) {
        // Each group is inserted at the current count, so groups append in order as G1, G2, ...;
        // items are likewise appended as I1, I2, ... snprintf keeps each name within NAME_WIDTH.
        for (uint32_t n : items) {
            // Read before insertGroup, so it is both the new group's index and one less than its
            // number in the name.
            const uint32_t g = groupCount(doc());
            std::snprintf(insertGroup(doc(), g)->name, NAME_WIDTH, "G%u", g + 1);
            for (uint32_t i = 0; i < n; ++i) std::snprintf(insertItem(doc(), g, i)->name, NAME_WIDTH, "I%u", i + 1);
        }
    }

    // Resets the report so each drop counts alone. importFiles moves place onto the last item
    // taken, and the moved place is returned for the tests to check.
    ImportPlace dropFiles(const std::vector<ImportPath>& files, ImportPlace place) {
        beginImport(report);
        importFiles(doc(), results, place, files.data(), files.size(), report);
        return place;
    }
    // Same as dropFiles for a folder. The entries are the folder's listing as plain names, with no
    // folder path.
    ImportPlace dropFolder(const ImportPath& folder, std::vector<ImportName> entries, ImportPlace place) {
        beginImport(report);
        importFolder(doc(), results, place, folder, entries.data(), entries.size(), report);
        return place;
    }

    // The item names of group g, read back in list order.
    std::vector<std::string> itemNames(uint32_t g) {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < itemCount(doc(), g); ++i) names.emplace_back(item(doc(), g, i)->name);
        return names;
    }
    std::vector<std::string> groupNames() {
        std::vector<std::string> names;
        for (uint32_t g = 0; g < groupCount(doc()); ++g) names.emplace_back(group(doc(), g)->name);
        return names;
    }
    // describeLeftOut writes into one static buffer shared by every call. The text is copied into
    // the returned string before another call can overwrite it.
    std::string message() {
        static char text[IMPORT_MESSAGE_WIDTH];
        describeLeftOut(report, text);
        return text;
    }
    // The message's lines after its first.
    std::vector<std::string> reasons() {
        std::vector<std::string> lines;
        const std::string text = message();
        size_t at = text.find('\n');
        while (at != std::string::npos) {
            const size_t next = text.find('\n', at + 1);
            // When no further newline exists, next is npos and the rest of the text is taken.
            // Otherwise the length is next - at - 1, which drops both newlines.
            lines.push_back(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
            at = next;
        }
        return lines;
    }
};

// A dropped path as the file system reported a file: folder, foreign and cut are all false through
// value-initialization.
ImportPath file(const std::string& path) {
    ImportPath p{};
    putText(p.path, path);
    return p;
}
// A dropped path the file system reported as a folder.
ImportPath folder(const std::string& path) {
    ImportPath p = file(path);
    p.folder = true;
    return p;
}
// As the shell gives a name that this computer's code page cannot hold.
ImportPath foreign(ImportPath p) {
    p.foreign = true;
    return p;
}
// One entry of a dropped folder's listing: a bare name, optionally marked as a subfolder.
ImportName entry(const std::string& name, bool isFolder = false) {
    ImportName n{};
    putText(n.name, name);
    n.folder = isFolder;
    return n;
}
ImportName foreignEntry(const std::string& name) {
    ImportName n = entry(name);
    n.foreign = true;
    return n;
}
// Joins each name to folderPath with one backslash, as the shell would hand the paths over.
std::vector<ImportPath> files(const std::string& folderPath, const std::vector<std::string>& names) {
    std::vector<ImportPath> list;
    for (const std::string& name : names) list.push_back(file(folderPath + "\\" + name));
    return list;
}
// Gives F1.EXE to Fcount.EXE. Taken items drop the extension, so they are named F1, F2, ..., which
// numberedNames reproduces.
std::vector<ImportPath> numbered(const std::string& folderPath, uint32_t count) {
    std::vector<ImportPath> list;
    for (uint32_t i = 1; i <= count; ++i) list.push_back(file(folderPath + "\\F" + std::to_string(i) + ".EXE"));
    return list;
}
// Expected item names F<first> to F<last>, both ends included.
std::vector<std::string> numberedNames(uint32_t first, uint32_t last) {
    std::vector<std::string> names;
    for (uint32_t i = first; i <= last; ++i) names.push_back("F" + std::to_string(i));
    return names;
}

// Group 0 with no item selected, so files taken go to the top of the group.
constexpr ImportPlace FIRST_GROUP{0, NO_SELECTION};

TEST(ImportFiles, NamesAndLocationsAreWhatBrowseAndTheDialogsGive) {
    // 47 characters is the longest item name; the cases below cut longer names to it.
    const std::string long47(47, 'n');
    struct Case {
        std::string root, menu, path, name, location;
    } cases[] = {
        {"M:\\CD", "M:\\CD\\MENU", "M:\\CD\\Tools\\Setup.exe", "Setup", "..\\TOOLS\\SETUP.EXE"},
        {"M:\\CD", "M:\\CD\\MENU", "M:\\CD\\MENU\\readme.txt", "readme", "README.TXT"},
        {"m:\\cd", "m:\\cd\\menu", "m:\\cd\\menu\\sub\\My Game.exe", "My Game", "SUB\\MY GAME.EXE"},
        {"M:\\CD", "M:\\CD", "M:\\CD\\Archive.tar.gz", "Archive.tar", "ARCHIVE.TAR.GZ"},
        {"M:\\CD", "M:\\CD", "M:\\CD\\v1.2\\Run", "Run", "V1.2\\RUN"},  // a dot in a folder is no extension
        {"M:\\CD", "M:\\CD", "M:\\CD\\.profile", ".profile", ".PROFILE"},
        {"M:\\CD", "M:\\CD", "M:\\CD\\ends.", "ends", "ENDS."},
        {"M:\\CD", "M:\\CD", "M:\\CD\\" + long47 + ".exe", long47, std::string(47, 'N') + ".EXE"},
        // Cut to the field as a typed name is: 47 characters.
        {"M:\\CD", "M:\\CD", "M:\\CD\\" + long47 + "xyz.exe", long47, std::string(47, 'N') + "XYZ.EXE"},
        {"E:\\", "E:\\", "E:\\Game.exe", "Game", "GAME.EXE"},
        {"E:\\", "E:\\MENU\\DEEP", "E:\\Game.exe", "Game", "..\\..\\GAME.EXE"},
        // Beyond ASCII is kept, as Browse keeps it; the disc check names the code page.
        {"M:\\CD", "M:\\CD", "M:\\CD\\M\xe4rchen.txt", "M\xe4rchen", "M\xe4RCHEN.TXT"},
    };
    // The name is the file name without its last extension, and the location is relative to the
    // menu directory and upper-cased. Each level the menu lies below the file's folder adds "..\":
    // menu M:\CD\MENU and file M:\CD\Tools\Setup.exe give "..\TOOLS\SETUP.EXE", and menu
    // E:\MENU\DEEP gives "..\..\GAME.EXE". The name ".profile" keeps its dot because a leading dot
    // starts no extension. "ends." keeps the dot in its location only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Menu m(c.root, c.menu);
        m.groups({0});
        // The group's info text is filled so the whole-record compare below would catch any of it
        // carried into the new item.
        std::memset(group(m.doc(), 0)->infoText, 'g', 10);
        const ImportPlace place = m.dropFiles({file(c.path)}, FIRST_GROUP);
        ASSERT_EQ(itemCount(m.doc(), 0), 1u);
        const ItemRecord* record = item(m.doc(), 0, 0);
        EXPECT_EQ(std::string(record->name), c.name);
        EXPECT_EQ(std::string(record->location), c.location);
        // Browse's own rule gives the same text.
        char browse[LOCATION_WIDTH];
        // Import and Browse must agree, since a location typed through Browse and one made by a
        // drop are later matched against each other.
        EXPECT_EQ(makeItemLocation(c.path.c_str(), *m.doc().setup, m.results, browse), ItemLocationResult::BelowCdRoot);
        EXPECT_STREQ(record->location, browse);
        // The record holds these texts and nothing else: the rest of each field is clear, the text empty.
        ItemRecord expected{};
        std::memcpy(expected.name, c.name.data(), c.name.size());
        std::memcpy(expected.location, c.location.data(), c.location.size());
        // Every other byte of the record, the info text included, must be zero.
        EXPECT_EQ(std::memcmp(record, &expected, sizeof expected), 0);
        // The item taken becomes the selection.
        EXPECT_EQ(place.item, 0);
        EXPECT_EQ(m.report.itemsTaken, 1u);
        EXPECT_EQ(m.report.leftOut, 0u);
    }
}

// Each path below is left out alone, and the report must give exactly one line naming the path and
// its reason.
TEST(ImportFiles, WhatCannotBeTakenIsLeftOutAndNamedWithWhy) {
    // Names weigh 1 + 2 per character on the disc: with a file "A", 241, two over.
    const std::string deep = "M:\\CD\\" + std::string(30, 'D') + "\\" + std::string(30, 'D') + "\\" +
                             std::string(30, 'D') + "\\" + std::string(27, 'D');
    struct Case {
        std::string root, menu;
        ImportPath path;
        std::string line;
    } cases[] = {
        {"M:\\CD", "M:\\CD\\MENU", file("M:\\OTHER\\A.EXE"), "M:\\OTHER\\A.EXE: outside the CD root"},
        {"M:\\CD", "M:\\CD\\MENU", file("M:\\CDX\\A.EXE"), "M:\\CDX\\A.EXE: outside the CD root"},
        {"M:\\CD", "M:\\CD\\MENU", file("\\\\server\\share\\A.EXE"), "\\\\server\\share\\A.EXE: outside the CD root"},
        {"", "", file("M:\\CD\\A.EXE"), "M:\\CD\\A.EXE: no CD root yet, run Setup (Ctrl+Q) first"},
        {"M:\\CD", "M:\\CD\\MENU", folder("M:\\CD\\DOCS"), "M:\\CD\\DOCS: a folder: drop a folder on the Groups list"},
        // A path that names no file is taken for a folder, whatever the file system said.
        {"M:\\CD", "M:\\CD\\MENU", file("M:\\CD\\DOCS\\"), "M:\\CD\\DOCS\\: a folder: drop a folder on the Groups list"},
        {"M:\\CD", "M:\\CD", file("M:\\"), "M:\\: a folder: drop a folder on the Groups list"},
        {"C:\\CD", "C:\\CD\\A\\B\\C", file("C:\\CD\\X\\" + std::string(245, 'F')),
         "C:\\CD\\X\\" + std::string(245, 'F') + ": its location would be longer than 255 characters"},
        {"M:\\CD", "M:\\CD", file("M:\\CD\\" + std::string(61, 'L') + ".EXE"),
         "M:\\CD\\" + std::string(61, 'L') + ".EXE: the disc cuts the name \"" + std::string(61, 'L') +
             ".EXE\" (65 characters, at most 64)"},
        {"M:\\CD", "M:\\CD", file("M:\\CD\\" + std::string(65, 'd') + "\\A.EXE"),
         "M:\\CD\\" + std::string(65, 'd') + "\\A.EXE: the disc cuts the name \"" + std::string(65, 'd') +
             "\" (65 characters, at most 64)"},
        {"M:\\CD", "M:\\CD", file("M:\\CD\\Big;Game.exe"),
         "M:\\CD\\Big;Game.exe: the disc changes the name \"Big;Game.exe\" (it holds ;)"},
        {"M:\\CD", "M:\\CD\\MENU", file("M:\\CD\\A*\\B.EXE"), "M:\\CD\\A*\\B.EXE: the disc changes the name \"A*\" (it holds *)"},
        {"M:\\CD", "M:\\CD", file("M:\\CD\\A\x01.EXE"),
         "M:\\CD\\A\x01.EXE: the disc changes the name \"A\x01.EXE\" (it holds character 1)"},
        {"M:\\CD", "M:\\CD", file(deep + "\\A"), deep + "\\A: the path is too long for the disc, which leaves it out"},
        // Not the disc's '?': the name has characters the '?' stands for, and names no file.
        {"M:\\CD", "M:\\CD", foreign(file("M:\\CD\\?????.TXT")), "M:\\CD\\?????.TXT: " + std::string(NOT_IN_CODE_PAGE)},
        {"M:\\CD", "M:\\CD", foreign(file("M:\\CD\\Cafe.TXT")), "M:\\CD\\Cafe.TXT: " + std::string(NOT_IN_CODE_PAGE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // An empty root means the Setup check is skipped, leaving the document without a CD root.
        Menu m(c.root, c.menu, !c.root.empty());
        m.groups({0});
        m.dropFiles({c.path}, FIRST_GROUP);
        EXPECT_EQ(itemCount(m.doc(), 0), 0u);
        EXPECT_EQ(m.report.itemsTaken, 0u);
        EXPECT_EQ(m.report.leftOut, 1u);
        EXPECT_EQ(m.reasons(), std::vector<std::string>{c.line});
    }

    // One character short of each limit is taken.
    Menu m("M:\\CD", "M:\\CD");
    m.groups({0});
    // One character under each limit: a 64-character name, and the deep path at weight 239.
    m.dropFiles({file("M:\\CD\\" + std::string(60, 'L') + ".EXE"), file(deep.substr(0, deep.size() - 1) + "\\A")},
                FIRST_GROUP);
    EXPECT_EQ(m.report.itemsTaken, 2u) << m.message();
}

// Windows opens one file for names that differ only in case: a group never
// gets a second item for a location it holds, whatever its case, nor for
// a file given twice.
TEST(ImportFiles, ALocationTheGroupHoldsIsLeftOut) {
    struct Case {
        const char* what;
        std::vector<std::string> held;  // locations of the group's items, then of the next group's
        std::vector<std::string> dropped;
        std::vector<std::string> locations;  // the group's afterwards
        std::vector<std::string> reasons;
    };
    const Case cases[] = {
        {"held as Browse stores it", {"..\\DOCS\\INDEX.HTML"}, {"M:\\CD\\DOCS\\index.html"}, {"..\\DOCS\\INDEX.HTML"},
         {"M:\\CD\\DOCS\\index.html: " + alreadyAs("I1")}},
        {"held as typed, in small letters", {"..\\docs\\Index.html"}, {"M:\\CD\\DOCS\\INDEX.HTML"},
         {"..\\docs\\Index.html"}, {"M:\\CD\\DOCS\\INDEX.HTML: " + alreadyAs("I1")}},
        {"two names of one file in one drop", {"..\\A.TXT"}, {"M:\\CD\\DOCS\\Index.html", "M:\\CD\\DOCS\\index.html"},
         {"..\\A.TXT", "..\\DOCS\\INDEX.HTML"}, {"M:\\CD\\DOCS\\index.html: " + alreadyAs("Index")}},
        {"one file given twice", {}, {"M:\\CD\\B.TXT", "M:\\CD\\C.TXT", "M:\\CD\\B.TXT"},
         {"..\\B.TXT", "..\\C.TXT"}, {"M:\\CD\\B.TXT: " + alreadyAs("B")}},
        {"other files are taken", {"..\\DOCS\\INDEX.HTM"}, {"M:\\CD\\DOCS\\INDEX.HTML", "M:\\CD\\INDEX.HTM"},
         {"..\\DOCS\\INDEX.HTM", "..\\DOCS\\INDEX.HTML", "..\\INDEX.HTM"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        // Group 0 gets one item per held location. Group 1 gets one item whose location matches
        // the first case, to show that only the target group's locations count.
        m.groups({static_cast<uint32_t>(c.held.size()), 1});
        for (size_t i = 0; i < c.held.size(); ++i)
            putText(item(m.doc(), 0, static_cast<uint32_t>(i))->location, c.held[i]);
        // Another group's location; it never blocks a drop into group 0.
        putText(item(m.doc(), 1, 0)->location, "..\\DOCS\\INDEX.HTML");  // another group's: no matter
        std::vector<ImportPath> paths;
        for (const std::string& p : c.dropped) paths.push_back(file(p));
        // Drops go after the last held item. For an empty group the index is -1.
        m.dropFiles(paths, {0, static_cast<int>(c.held.size()) - 1});
        std::vector<std::string> locations;
        for (uint32_t i = 0; i < itemCount(m.doc(), 0); ++i) locations.emplace_back(item(m.doc(), 0, i)->location);
        EXPECT_EQ(locations, c.locations);
        EXPECT_EQ(m.reasons(), c.reasons);
        // Every dropped path is either taken or left out; none is lost.
        EXPECT_EQ(m.report.itemsTaken + m.report.leftOut, c.dropped.size());
    }

    // Into another group the same file goes: each group is a list of its own.
    Menu m;
    // Group 0 holds the location, and the drop goes into group 1.
    m.groups({1, 0});
    putText(item(m.doc(), 0, 0)->location, "..\\DOCS\\INDEX.HTML");
    m.dropFiles({file("M:\\CD\\DOCS\\Index.html")}, {1, NO_SELECTION});
    EXPECT_EQ(m.itemNames(1), std::vector<std::string>{"Index"});
}

TEST(ImportFiles, APathTheShellCutIsNeverTakenForAnotherFile) {
    Menu m;
    m.groups({0});
    // The shell marked this path cut: it is only the start of a longer one and must not be read as
    // a file of its own.
    ImportPath cut = file("M:\\CD\\" + std::string(253, 'F'));
    cut.cut = true;
    ImportPath unterminated = file("M:\\CD\\A.EXE");
    // A path field with no terminator anywhere in its PATH_WIDTH bytes. Its reason echoes the
    // first PATH_WIDTH - 1 of them.
    std::memset(unterminated.path, 'F', PATH_WIDTH);
    m.dropFiles({cut, unterminated}, FIRST_GROUP);
    EXPECT_EQ(itemCount(m.doc(), 0), 0u);
    const std::vector<std::string> reasons = m.reasons();
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[0], "M:\\CD\\" + std::string(253, 'F') + ": its path is longer than 259 characters");
    EXPECT_EQ(reasons[1], std::string(PATH_WIDTH - 1, 'F') + ": its path is longer than 259 characters");
}

// The disc check names exactly the items whose names a drop leaves out:
// every item that a drop takes passes its name rules, and each one it
// leaves out for a name would be reported there.
TEST(ImportFiles, LeavesOutTheNamesTheDiscCheckReports) {
    // A probe that calls every path a file, weighs every tree as empty and loads any file as an
    // icon. With it, the only item findings left are those about names and path weight.
    struct AnyFile final : DiscProbe {
        PathKind kind(const char*) const override { return PathKind::File; }
        void weighTree(const char*, TreeWeight& weight) const override { weight = {}; }
        bool loadsAsIcon(const char*) const override { return true; }
    } disk;
    // The menu directory itself holds ';'. A file inside it gets a location with no menu part
    // ("A.EXE"), so the bad name is counted against the menu and not the item.
    const std::string paths[] = {
        "M:\\CD\\ME;NU\\A.EXE",           // in the menu directory: its name is the menu's finding
        "M:\\CD\\ME;NU\\SUB\\A.EXE",
        "M:\\CD\\ME;NUX\\A.EXE",
        "M:\\CD\\A;B.EXE",
        "M:\\CD\\" + std::string(64, 'N') + "\\A.EXE",
        "M:\\CD\\" + std::string(65, 'N') + "\\A.EXE",
        "M:\\CD\\ME;NU\\" + std::string(65, 'N'),
        "M:\\CD\\" + std::string(60, 'D') + "\\" + std::string(57, 'D') + "\\A",  // weighs 239
        "M:\\CD\\" + std::string(60, 'D') + "\\" + std::string(58, 'D') + "\\A",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Menu m("M:\\CD", "M:\\CD\\ME;NU");
        m.groups({0});
        m.dropFiles({file(path)}, FIRST_GROUP);
        // An item left out for its name is put in by hand with Browse's location. That lets the
        // disc check show it would have reported the same item.
        if (m.report.itemsTaken == 0) {
            ASSERT_EQ(m.report.leftOut, 1u);
            ASSERT_EQ(m.report.listed[0].why, R::DiscName);
            // Put in by hand with Browse's location, as a typed location would be.
            char location[LOCATION_WIDTH];
            ASSERT_EQ(makeItemLocation(path.c_str(), *m.doc().setup, m.results, location),
                      ItemLocationResult::BelowCdRoot);
            std::memcpy(insertItem(m.doc(), 0, 0)->location, location, LOCATION_WIDTH);
        }
        auto check = std::make_unique<DiscCheck>();
        ASSERT_TRUE(checkDisc(m.doc(), m.results, disk, *check));
        std::vector<DiscProblem> itemFindings;
        for (uint32_t k = 0; k < check->count; ++k)
            if (check->findings[k].subject == DiscSubject::Item) itemFindings.push_back(check->findings[k].problem);
        if (m.report.itemsTaken == 1) {
            EXPECT_TRUE(itemFindings.empty());
        } else {
            const LeftOut& out = m.report.listed[0];
            // Maps the import's reason kind to the disc check's finding: a name too long, a name
            // character, or otherwise the path's weight.
            const DiscProblem expected = out.discName == DiscNameProblem::TooLong     ? DiscProblem::NameTooLong
                                         : out.discName == DiscNameProblem::Character ? DiscProblem::NameCharacter
                                                                                      : DiscProblem::PathTooLong;
            EXPECT_EQ(itemFindings, std::vector<DiscProblem>{expected});
        }
    }
}

// Dropped files go below the selected item in the order given, not sorted, and the last one taken
// becomes the selection.
TEST(ImportFiles, GoBelowTheSelectedItemInTheOrderDroppedAndBecomeTheSelection) {
    struct Case {
        int selectedItem;
        std::vector<std::string> expected;
        int lastTaken;
    } cases[] = {
        {1, {"I1", "I2", "Zeta", "alpha", "Mid", "I3"}, 4},
        {NO_SELECTION, {"Zeta", "alpha", "Mid", "I1", "I2", "I3"}, 2},
        {2, {"I1", "I2", "I3", "Zeta", "alpha", "Mid"}, 5},
        {7, {"I1", "I2", "I3", "Zeta", "alpha", "Mid"}, 5},  // a stale selection beyond the group: the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectedItem);
        Menu m;
        m.groups({2, 3, 1});
        // The drop goes into group 1 of groups holding 2, 3 and 1 items. The other two groups are
        // checked to stay as they were.
        const ImportPlace place = m.dropFiles(files("M:\\CD\\X", {"Zeta.exe", "alpha.txt", "Mid"}), {1, c.selectedItem});
        EXPECT_EQ(m.itemNames(1), c.expected);
        EXPECT_EQ(m.itemNames(0), (std::vector<std::string>{"I1", "I2"}));
        EXPECT_EQ(m.itemNames(2), std::vector<std::string>{"I1"});
        EXPECT_EQ(place.group, 1);
        EXPECT_EQ(place.item, c.lastTaken);
    }
}

TEST(ImportFiles, WhatWasTakenStaysWhenOthersAreLeftOut) {
    Menu m;
    m.groups({1});
    const std::vector<ImportPath> dropped = {file("M:\\CD\\A.EXE"), file("M:\\ELSE\\B.EXE"), file("M:\\CD\\C.EXE"),
                                             folder("M:\\CD\\D"), file("M:\\CD\\E.EXE")};
    // Dropped below I1. A, C and E land at 1, 2 and 3 and close up around the two left out, so the
    // selection ends at 3.
    const ImportPlace place = m.dropFiles(dropped, {0, 0});
    EXPECT_EQ(m.itemNames(0), (std::vector<std::string>{"I1", "A", "C", "E"}));
    EXPECT_EQ(place.item, 3);
    EXPECT_EQ(m.report.itemsTaken, 3u);
    // The heading counts the paths left out, and the reasons follow in drop order.
    EXPECT_EQ(m.message(), "2 left out (what was taken stays):\n"
                           "M:\\ELSE\\B.EXE: outside the CD root\n"
                           "M:\\CD\\D: a folder: drop a folder on the Groups list");
}

TEST(ImportFiles, LimitsOfTheGroupAndTheMenu) {
    struct Case {
        const char* what;
        std::vector<uint32_t> groups;
        int group;
        uint32_t dropped, taken;
        std::string reason;
    } cases[] = {
        {"group at 253", {253}, 0, 4, 2, "the group holds 255 items"},
        {"group full", {255}, 0, 1, 0, "the group holds 255 items"},
        {"menu at 998", {255, 255, 255, 233}, 3, 4, 2, "the menu holds 1000 items"},
        {"menu full", {255, 255, 255, 235, 0}, 4, 3, 0, "the menu holds 1000 items"},
        {"no group selected", {3}, NO_SELECTION, 2, 0, "no group is selected"},
        {"stale group", {3}, 1, 2, 0, "no group is selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        m.groups(c.groups);
        // A byte copy of the item table, taken before the drop, so a drop that takes nothing can
        // be shown to change no byte.
        TestDocument before;
        std::memcpy(before.doc.itemTable, m.doc().itemTable, ITEM_TABLE_MAX);
        const std::vector<ImportPath> dropped = numbered("M:\\CD\\X", c.dropped);
        const ImportPlace place = m.dropFiles(dropped, {c.group, NO_SELECTION});
        EXPECT_EQ(m.report.itemsTaken, c.taken);
        EXPECT_EQ(m.report.leftOut, c.dropped - c.taken);
        const std::vector<std::string> reasons = m.reasons();
        for (uint32_t k = 0; k < reasons.size(); ++k)
            EXPECT_EQ(reasons[k], std::string(dropped[c.taken + k].path) + ": " + c.reason);
        if (c.taken > 0) {
            EXPECT_EQ(place.item, static_cast<int>(c.taken) - 1);
            const std::vector<std::string> names = m.itemNames(static_cast<uint32_t>(c.group));
            EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + c.taken), numberedNames(1, c.taken));
        } else {
            EXPECT_EQ(std::memcmp(before.doc.itemTable, m.doc().itemTable, ITEM_TABLE_MAX), 0);
            EXPECT_EQ(place.item, NO_SELECTION);
        }
    }
}

TEST(ImportFiles, TheMessageListsTheFirstAndCountsTheRest) {
    Menu m;
    m.groups({0});
    // 1234 paths outside the root: none is taken and all are left out.
    m.dropFiles(numbered("M:\\OUT", 1234), FIRST_GROUP);
    const std::string text = m.message();
    EXPECT_EQ(text.substr(0, text.find('\n')), "1,234 left out (what was taken stays):");
    const std::vector<std::string> reasons = m.reasons();
    // LEFT_OUT_LISTED reasons, then one line counting the rest. Index LEFT_OUT_LISTED - 1 holds
    // F20, and 1234 - 20 gives the 1,214 of the last line; counts are shown with thousands
    // separators.
    ASSERT_EQ(reasons.size(), LEFT_OUT_LISTED + 1);
    EXPECT_EQ(reasons[0], "M:\\OUT\\F1.EXE: outside the CD root");
    EXPECT_EQ(reasons[LEFT_OUT_LISTED - 1], "M:\\OUT\\F20.EXE: outside the CD root");
    EXPECT_EQ(reasons[LEFT_OUT_LISTED], "and 1,214 more");
}

TEST(ImportFolder, BecomesAGroupOfItsFilesSortedByName) {
    Menu m;
    m.groups({1, 2});
    const ImportPlace place =
        m.dropFolder(folder("M:\\CD\\Docs"),
                     {entry("b.txt"), entry("A.txt"), entry("sub", true), entry("C.TXT"), entry("."), entry(".."),
                      entry("a.txt"), entry("B~1.TXT"), entry(""), foreignEntry("D?.TXT")},
                     {0, 0});
    // The new group is inserted just after the selected group 0, between G1 and G2.
    EXPECT_EQ(m.groupNames(), (std::vector<std::string>{"G1", "Docs", "G2"}));
    // a.txt is A.txt to Windows: one item.
    EXPECT_EQ(m.itemNames(1), (std::vector<std::string>{"A", "b", "B~1", "C"}));
    EXPECT_EQ(std::string(item(m.doc(), 1, 0)->location), "..\\DOCS\\A.TXT");
    EXPECT_EQ(std::string(item(m.doc(), 1, 3)->location), "..\\DOCS\\C.TXT");
    EXPECT_EQ(m.itemNames(0), std::vector<std::string>{"I1"});
    EXPECT_EQ(m.itemNames(2), (std::vector<std::string>{"I1", "I2"}));
    EXPECT_EQ(place.group, 1);
    // The new group record holds only its name, and its icon is empty.
    GroupRecord expected{};
    std::memcpy(expected.name, "Docs", 4);
    EXPECT_EQ(std::memcmp(group(m.doc(), 1), &expected, sizeof expected), 0);
    EXPECT_EQ(groupIcon(m.doc(), 1)[0], '\0');
    EXPECT_EQ(m.report.groupsTaken, 1u);
    EXPECT_EQ(m.report.itemsTaken, 4u);
    // The reasons come as a.txt, D?.TXT, sub, which is name order rather than the order of the
    // listing.
    EXPECT_EQ(m.message(), "3 left out (what was taken stays):\nM:\\CD\\Docs\\a.txt: another name in its folder differs "
                           "from it only in case, and Windows reaches one of them through both\nM:\\CD\\Docs\\D?.TXT: " +
                               std::string(NOT_IN_CODE_PAGE) +
                               "\nM:\\CD\\Docs\\sub: a folder in the dropped one: only its files are taken");
}

TEST(ImportFolder, WhereTheGroupGoesAndWhatItIsNamed) {
    struct Case {
        std::string root, menu, folder;
        int selectedGroup;
        std::vector<std::string> groups;
        std::string location;  // of its one file, A.EXE
    } cases[] = {
        {"M:\\CD", "M:\\CD\\MENU", "M:\\CD\\Docs", NO_SELECTION, {"Docs", "G1", "G2"}, "..\\DOCS\\A.EXE"},
        {"M:\\CD", "M:\\CD\\MENU", "M:\\CD\\Docs\\", 1, {"G1", "G2", "Docs"}, "..\\DOCS\\A.EXE"},
        {"M:\\CD", "M:\\CD\\MENU", "M:\\CD", 0, {"G1", "CD", "G2"}, "..\\A.EXE"},
        {"M:\\CD", "M:\\CD\\MENU", "M:\\CD\\MENU", 0, {"G1", "MENU", "G2"}, "A.EXE"},
        {"E:\\", "E:\\", "E:\\", 0, {"G1", "E:", "G2"}, "A.EXE"},
        {"M:\\CD", "M:\\CD", "M:\\CD\\" + std::string(50, 'n'), 0, {"G1", std::string(47, 'n'), "G2"},
         std::string(50, 'N') + "\\A.EXE"},
    };
    // Each folder has one file, A.EXE, and two groups exist, so the selection decides where the
    // new group lands.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Menu m(c.root, c.menu);
        m.groups({0, 0});
        const ImportPlace place = m.dropFolder(folder(c.folder), {entry("A.EXE")}, {c.selectedGroup, 0});
        EXPECT_EQ(m.groupNames(), c.groups);
        ASSERT_GE(place.group, 0);
        ASSERT_EQ(itemCount(m.doc(), place.group), 1u);
        EXPECT_EQ(std::string(item(m.doc(), place.group, 0)->location), c.location);
        EXPECT_EQ(m.report.leftOut, 0u) << m.message();
    }
}

TEST(ImportFolder, WhatCannotBecomeAGroupIsLeftOutWhole) {
    struct Case {
        std::string root;
        ImportPath path;
        std::vector<uint32_t> groups;
        std::string line;
    } cases[] = {
        {"M:\\CD", folder("M:\\ELSE\\Docs"), {0}, "M:\\ELSE\\Docs: outside the CD root"},
        {"M:\\CD", folder("M:\\"), {0}, "M:\\: outside the CD root"},
        {"", folder("M:\\CD\\Docs"), {0}, "M:\\CD\\Docs: no CD root yet, run Setup (Ctrl+Q) first"},
        {"M:\\CD", file("M:\\CD\\A.EXE"), {0}, "M:\\CD\\A.EXE: a file: drop files on the Items list"},
        {"M:\\CD", folder("M:\\CD\\Do?cs"), {0}, "M:\\CD\\Do?cs: the disc changes the name \"Do?cs\" (it holds ?)"},
        // The file system found nothing at the '?' path, so it is no folder either.
        {"M:\\CD", foreign(file("M:\\CD\\Do?cs")), {0}, "M:\\CD\\Do?cs: " + std::string(NOT_IN_CODE_PAGE)},
        {"M:\\CD", folder("M:\\CD\\" + std::string(70, 'D')),
         {0},
         "M:\\CD\\" + std::string(70, 'D') + ": the disc cuts the name \"" + std::string(70, 'D') +
             "\" (70 characters, at most 64)"},
        {"M:\\CD", folder("M:\\CD\\" + std::string(252, 'D')),
         {0},
         "M:\\CD\\" + std::string(252, 'D') + ": its location would be longer than 255 characters"},
        {"M:\\CD", folder("M:\\CD\\Docs"), std::vector<uint32_t>(MAX_GROUPS, 0), "M:\\CD\\Docs: the menu holds 99 groups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The menu directory is the root itself; an empty root skips the Setup check.
        Menu m(c.root, c.root, !c.root.empty());
        m.groups(c.groups);
        const ImportPlace place = m.dropFolder(c.path, {entry("A.EXE"), entry("B.EXE")}, FIRST_GROUP);
        EXPECT_EQ(groupCount(m.doc()), c.groups.size());
        EXPECT_EQ(totalItems(m.doc()), 0u);
        // Nothing taken, so the selection stays on group 0.
        EXPECT_EQ(place.group, 0);
        EXPECT_EQ(m.reasons(), std::vector<std::string>{c.line});
    }
}

TEST(ImportFolder, FilesBeyondTheLimitsAreLeftOutAndTheGroupKeepsTheFirstByName) {
    struct Case {
        std::vector<uint32_t> groups;
        uint32_t files, taken;
        std::string reason;
    } cases[] = {
        {{}, 0, 0, ""},  // an empty folder is an empty group
        {{}, 300, 255, "the group holds 255 items"},
        {{255, 255, 255, 230}, 10, 5, "the menu holds 1000 items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        Menu m;
        m.groups(c.groups);
        std::vector<ImportName> entries;
        // The listing runs F300 down to F001, so the items coming out F001 up show they were
        // sorted before the limit cut them.
        for (uint32_t i = c.files; i >= 1; --i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%03u.EXE", i);
            entries.push_back(entry(name));
        }
        // Drops after the last existing group, so the new group's index equals the old count. With
        // no groups, -1 gives index 0.
        const ImportPlace place = m.dropFolder(folder("M:\\CD\\Many"), entries, {static_cast<int>(c.groups.size()) - 1, 0});
        ASSERT_EQ(place.group, static_cast<int>(c.groups.size()));
        EXPECT_EQ(std::string(group(m.doc(), place.group)->name), "Many");
        const std::vector<std::string> names = m.itemNames(place.group);
        ASSERT_EQ(names.size(), c.taken);
        for (uint32_t i = 0; i < c.taken; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%03u", i + 1);
            EXPECT_EQ(names[i], name);
        }
        EXPECT_EQ(m.report.leftOut, c.files - c.taken);
        if (c.files > c.taken) {
            char first[32];
            std::snprintf(first, sizeof first, "M:\\CD\\Many\\F%03u.EXE: ", c.taken + 1);
            EXPECT_EQ(m.reasons()[0], first + c.reason);
        }
    }
}

TEST(ImportFolder, SeveralFoldersFollowEachOther) {
    Menu m;
    m.groups({0, 0});
    // One place and one report carry across all three calls. Each folder's group goes after the
    // one made before it, and the counts add up.
    ImportPlace place{0, NO_SELECTION};
    beginImport(m.report);
    std::vector<ImportName> first = {entry("1.EXE")}, second = {entry("2.EXE"), entry("3.EXE")};
    importFolder(m.doc(), m.results, place, folder("M:\\CD\\One"), first.data(), first.size(), m.report);
    // A file handed to importFolder is left out with its reason and does not stop the folders
    // after it.
    importFolder(m.doc(), m.results, place, file("M:\\CD\\loose.txt"), nullptr, 0, m.report);
    importFolder(m.doc(), m.results, place, folder("M:\\CD\\Two"), second.data(), second.size(), m.report);
    EXPECT_EQ(m.groupNames(), (std::vector<std::string>{"G1", "One", "Two", "G2"}));
    EXPECT_EQ(m.itemNames(2), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(place.group, 2);
    EXPECT_EQ(m.report.groupsTaken, 2u);
    EXPECT_EQ(m.report.itemsTaken, 3u);
    EXPECT_EQ(m.reasons(), std::vector<std::string>{"M:\\CD\\loose.txt: a file: drop files on the Items list"});
}

TEST(SplitChosenFiles, TheFileDialogsAnswerForOneFileAndForSeveral) {
    struct Case {
        std::string answer;  // with its NULs
        std::vector<std::string> paths;
    } cases[] = {
        {std::string("M:\\CD\\A.EXE\0\0", 13), {"M:\\CD\\A.EXE"}},
        {std::string("M:\\CD\0A.EXE\0b c.txt\0\0", 21), {"M:\\CD\\A.EXE", "M:\\CD\\b c.txt"}},
        {std::string("M:\\\0A.EXE\0B.EXE\0\0", 17), {"M:\\A.EXE", "M:\\B.EXE"}},
        {std::string("\0\0", 2), {}},
        {std::string("M:\\CD\\A.EXE", 11), {}},            // nothing ended
        {std::string("M:\\CD\0A.EXE\0B.EX", 16), {"M:\\CD\\A.EXE"}},  // the last name not ended
        {std::string("M:\\CD\\A.EXE\0", 12), {"M:\\CD\\A.EXE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        ImportPath paths[4];
        const size_t n = splitChosenFiles(c.answer.data(), c.answer.size(), paths, 4);
        ASSERT_EQ(n, c.paths.size());
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(std::string(paths[i].path), c.paths[i]);
            EXPECT_FALSE(paths[i].cut);
            EXPECT_FALSE(paths[i].folder);
        }
    }

    // Counted first, then filled.
    const std::string three("M:\\CD\0A\0B\0C\0\0", 13);
    ImportPath one[1];
    // The return is the full count even past the capacity, so a first call with no room gives the
    // size to allocate. Only as many paths as fit are filled.
    EXPECT_EQ(splitChosenFiles(three.data(), three.size(), nullptr, 0), 3u);
    EXPECT_EQ(splitChosenFiles(three.data(), three.size(), one, 1), 3u);
    EXPECT_STREQ(one[0].path, "M:\\CD\\A");

    // A joined path beyond the field is marked, never taken as its start.
    const std::string folder = "M:\\" + std::string(250, 'D');
    const std::string longAnswer = folder + std::string("\0SHORT\0LONGNAME\0\0", 17);
    ImportPath two[2];
    ASSERT_EQ(splitChosenFiles(longAnswer.data(), longAnswer.size(), two, 2), 2u);
    EXPECT_FALSE(two[0].cut);  // 259 characters
    EXPECT_EQ(std::string(two[0].path), folder + "\\SHORT");
    EXPECT_TRUE(two[1].cut);
    Menu m("M:\\", "M:\\");
    m.groups({0});
    m.dropFiles({two[1]}, FIRST_GROUP);
    // A path marked cut is left out as too long rather than read as a shorter path.
    EXPECT_EQ(m.report.listed[0].why, R::PathTooLong);
}

}  // namespace

namespace {

// What each file says of itself, as the glue would hand it over; which paths were asked.
struct SaidTitles final : FileTitles {
    // What one file says of itself: its title, its info line, and whether either holds characters
    // outside the code page.
    struct Said {
        std::string path, name, info;
        bool nameForeign = false, infoForeign = false;
    };
    std::vector<Said> said;
    // Every path read was asked for, in order, so tests can check which files the import chose to
    // read.
    std::vector<std::string> asked;

    // Records the path, then copies the matching file's title and info with their terminators.
    // Returns false when the file says nothing.
    bool read(const char* path, FileTitle& title) override {
        asked.emplace_back(path);
        for (const Said& s : said) {
            if (s.path != path) continue;
            EXPECT_LT(s.name.size(), sizeof title.name);
            std::memcpy(title.name, s.name.c_str(), s.name.size() + 1);
            std::memcpy(title.info, s.info.c_str(), s.info.size() + 1);
            title.nameForeign = s.nameForeign;
            title.infoForeign = s.infoForeign;
            return true;
        }
        return false;
    }
};

TEST(FileImportTitles, TableOfDrops) {
    struct Case {
        const char* what;
        std::vector<SaidTitles::Said> said;
        std::vector<std::string> dropped;  // below M:\CD
        std::vector<std::string> names;    // the group's items afterwards: I1, then what was dropped
        std::vector<std::string> infos;
    };
    // Counting its characters, the 47th is the space after "of the", so the 47-character name
    // field would end in a space. The name is trimmed back to 46.
    const std::string longTitle = "An uncommonly long title for a document of the disc that goes on";
    const Case cases[] = {
        {"a program's title and line",
         {{"M:\\CD\\SETUP.EXE", "Sample setup", "Sample setup 1.0 by Company"}},
         {"SETUP.EXE"},
         {"I1", "Sample setup"},
         {"", "Sample setup 1.0 by Company"}},
        {"a title four files share gives way to their names",
         {{"M:\\CD\\S1.EXE", "Sample program", "Sample program 1.0 by Company"},
          {"M:\\CD\\S2.EXE", "Sample program", "Sample program 1.0 by Company"},
          {"M:\\CD\\S3.EXE", "Sample program", ""},
          {"M:\\CD\\S4.EXE", "sample PROGRAM", ""}},
         {"S1.EXE", "S2.EXE", "S3.EXE", "S4.EXE"},
         {"I1", "S1", "S2", "S3", "S4"},
         {"", "Sample program 1.0 by Company", "Sample program 1.0 by Company", "", ""}},
        {"a title the group has already", {{"M:\\CD\\A.HTM", "i1", ""}}, {"A.HTM"}, {"I1", "A"}, {"", ""}},
        {"a title another file is named by",
         {{"M:\\CD\\A.HTM", "Readme", ""}},
         {"A.HTM", "README.TXT"},
         {"I1", "A", "README"},
         {"", "", ""}},
        {"a long title cut, the whole of it the info",
         {{"M:\\CD\\LONG.PDF", longTitle, ""}},
         {"LONG.PDF"},
         {"I1", longTitle.substr(0, 46)},  // the cut leaves no space at the end
         {"", longTitle}},
        {"no space left at the cut",
         {{"M:\\CD\\LONG.PDF", std::string(46, 'a') + " b", ""}},
         {"LONG.PDF"},
         {"I1", std::string(46, 'a')},
         {"", std::string(46, 'a') + " b"}},
        {"a title outside the code page",
         {{"M:\\CD\\A.PDF", "", "", true, false}, {"M:\\CD\\B.EXE", "Tool", "", false, true}},
         {"A.PDF", "B.EXE"},
         {"I1", "A", "Tool"},
         {"", "", ""}},
        {"an info line too long for its field",
         {{"M:\\CD\\A.EXE", "Tool", std::string(300, 'x')}},
         {"A.EXE"},
         {"I1", "Tool"},
         {"", ""}},
        {"a file that says nothing", {}, {"PLAIN.TXT"}, {"I1", "PLAIN"}, {"", ""}},
        {"a title the name of a file whose own title gave way",
         {{"M:\\CD\\A.HTM", "Twin", ""}, {"M:\\CD\\B.HTM", "Twin", ""}, {"M:\\CD\\C.HTM", "a", ""}},
         {"A.HTM", "B.HTM", "C.HTM"},
         {"I1", "A", "B", "C"},
         {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        Menu m;
        m.groups({1});
        SaidTitles titles;
        titles.said = c.said;
        // Every case drops into group 0 after I1, passing the titles source as the last argument.
        std::vector<ImportPath> dropped = files("M:\\CD", c.dropped);
        beginImport(m.report);
        ImportPlace place{0, 0};
        importFiles(m.doc(), m.results, place, dropped.data(), dropped.size(), m.report, &titles);
        EXPECT_EQ(m.itemNames(0), c.names) << c.what;
        std::vector<std::string> infos;
        for (uint32_t i = 0; i < itemCount(m.doc(), 0); ++i) infos.emplace_back(item(m.doc(), 0, i)->infoText);
        EXPECT_EQ(infos, c.infos) << c.what;
    }
}

// Only files the import may take are read: no folder, no look-alike path, nothing cut.
TEST(FileImportTitles, ReadsOnlyWhatNamesAFile) {
    Menu m;
    m.groups({0});
    SaidTitles titles;
    std::vector<ImportPath> dropped = {file("M:\\CD\\A.EXE"), foreign(file("M:\\CD\\?.EXE")), folder("M:\\CD\\SUB"),
                                       file("M:\\CD\\" + std::string(253, 'F'))};
    dropped.back().cut = true;
    beginImport(m.report);
    ImportPlace place{0, NO_SELECTION};
    importFiles(m.doc(), m.results, place, dropped.data(), dropped.size(), m.report, &titles);
    EXPECT_EQ(titles.asked, std::vector<std::string>{"M:\\CD\\A.EXE"});
}

// A folder's files are named by their titles, shared ones by their names; its
// folders are still left out in the order of the listing.
TEST(FileImportTitles, DroppedFolder) {
    Menu m;
    SaidTitles titles;
    // The two SAMPLE files share a title, so both fall back to their file names.
    titles.said = {{"M:\\CD\\DISC\\SAMPLE1.EXE", "Sample program", ""},
                   {"M:\\CD\\DISC\\SAMPLE2.EXE", "Sample program", ""},
                   {"M:\\CD\\DISC\\INDEX.HTM", "Welcome", ""},
                   {"M:\\CD\\DISC\\SETUP.EXE", "Setup of the product", "Setup of the product 2.0 by Firm"}};
    std::vector<ImportName> entries = {entry("SETUP.EXE"), entry("SAMPLE2.EXE"), entry("A", true),
                                       entry("SAMPLE1.EXE"), entry("INDEX.HTM"), entry("."), entry("..")};
    beginImport(m.report);
    ImportPlace place{NO_SELECTION, NO_SELECTION};
    importFolder(m.doc(), m.results, place, folder("M:\\CD\\DISC"), entries.data(), entries.size(), m.report,
                 &titles);
    EXPECT_EQ(m.groupNames(), std::vector<std::string>{"DISC"});
    // Items are ordered by file name (INDEX, SAMPLE1, SAMPLE2, SETUP) and only then named by
    // title, so "Welcome" comes first and "Setup of the product" last.
    EXPECT_EQ(m.itemNames(0), (std::vector<std::string>{"Welcome", "SAMPLE1", "SAMPLE2", "Setup of the product"}));
    EXPECT_EQ(std::string(item(m.doc(), 0, 3)->infoText), "Setup of the product 2.0 by Firm");
    EXPECT_EQ(m.reasons(), std::vector<std::string>{"M:\\CD\\DISC\\A: a folder in the dropped one: only its files are taken"});
}

}  // namespace
