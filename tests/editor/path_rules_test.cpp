/*
 * Tests the rules for the two Setup paths and for item locations. checkSetupPaths upper-cases the
 * CD root and menu directory fields, judges the root before the menu, refuses a malformed, missing
 * or outside-the-root path, and on success stores the normal forms and fills PathCheckResults.
 * relativeMenuPath, pathsAreChecked and makeItemLocation later read those results together with
 * the same SetupRecord. FakeFolders answers the folder query for any spelling Windows would
 * resolve and records every path asked, so a refusal can be shown to come from the text's form
 * alone. The last test resolves each location from the menu directory and compares it with the
 * chosen file.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "item_location.h"
#include "path_rules.h"

namespace {

// n is sizeof text - 2, one less than the string's length, so the final 'z' stays lower case; the
// neighbours of the letter ranges ('@', '`', '{', '}') and the bytes from 0x80 up are left alone,
// showing that only 'a' to 'z' change.
TEST(UpperCaseAscii, ChangesOnlyTheAsciiLettersOfTheFirstNBytes) {
    char text[] = "c:\\Cd\\m\xe4nu_{`az}@\xff\x80z";
    upperCaseAscii(text, sizeof text - 2);
    EXPECT_STREQ(text, "C:\\CD\\M\xe4NU_{`AZ}@\xff\x80z");  // the last byte lies beyond n
}

// With the field's full width as n every byte is converted, so "old" stored at offset 4, past the
// terminator at offset 3, comes back as "OLD" while the visible text stays "E:\".
TEST(UpperCaseAscii, ReachesBeyondTheTerminator) {
    char field[PATH_WIDTH] = "e:\\";
    std::memcpy(field + 4, "old", 4);
    upperCaseAscii(field, sizeof field);
    EXPECT_STREQ(field, "E:\\");
    EXPECT_STREQ(field + 4, "OLD");
}

// Copies the text and one terminator into the array and leaves every later byte as it was, so
// tests can keep older text behind the terminator; a text of W or more characters fails the
// assertion, which returns from this helper only, not from the calling test.
template <size_t W>
void putText(char (&field)[W], const std::string& text) {
    ASSERT_LT(text.size(), W);
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
}

// The boundary lies between 258 characters, the longest accepted, and 259, reported TooLong; an
// empty text is Empty, and the 'X' bytes after each terminator must not count toward the length,
// as the one-character case shows.
TEST(SetupField, EmptyAndTooLongTexts) {
    struct Case {
        size_t length;
        SetupFieldProblem problem;
    } cases[] = {
        {0, SetupFieldProblem::Empty},
        {1, SetupFieldProblem::None},
        {258, SetupFieldProblem::None},
        {259, SetupFieldProblem::TooLong},  // all an edit control hands back into 260 bytes
    };
    for (const auto& c : cases) {
        char field[PATH_WIDTH];
        std::memset(field, 'X', sizeof field);  // older text behind the terminator
        putText(field, std::string(c.length, 'C'));
        EXPECT_EQ(checkSetupField(field), c.problem) << c.length;
    }
    // A field holding no terminator anywhere in its width is reported TooLong as well.
    char unterminated[PATH_WIDTH];
    std::memset(unterminated, 'C', sizeof unterminated);
    EXPECT_EQ(checkSetupField(unterminated), SetupFieldProblem::TooLong);
}

// Folders as Windows finds them: in any case, with either slash, repeated
// and trailing separators, "." and ".." steps and trailing dots and spaces.
class FakeFolders {
public:
    // Each listed folder and all its ancestors up to the drive root become known, so "C:\CD\MENU"
    // also makes "C:\CD" and "C:\" exist; parentOf returns an empty text for a drive root, which
    // ends the inner loop.
    FakeFolders(std::initializer_list<const char*> folders) {
        for (const char* folder : folders) {
            for (std::string path = canonical(folder); !path.empty(); path = parentOf(path)) known.insert(path);
        }
    }
    // Every query is appended to asked before it is answered, even one that canonical cannot read;
    // such a text gives an empty canonical form and is never found.
    bool operator()(const char* path) const {
        asked.push_back(path);
        const std::string found = canonical(path);
        return !found.empty() && known.count(found) > 0;
    }
    // Mutable so the const object returned by authorsDisk can still record queries; it grows
    // across calls until a test clears it.
    mutable std::vector<std::string> asked;

private:
    // Accepts only a drive letter, a colon and either slash, and reads the rest as Windows would:
    // characters upper-cased, a ".." component dropping the one before it but never the drive, and
    // trailing dots and spaces trimmed, so "." and empty components vanish. Example:
    // "c:/cd\..\CD.\menu " gives "C:\CD\MENU", since "CD" is popped by "..", "CD." loses its dot
    // and "MENU " its space.
    static std::string canonical(const std::string& path) {
        if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return "";
        std::vector<std::string> parts;
        std::string part;
        auto endPart = [&] {
            while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
            if (!part.empty()) parts.push_back(part);
            part.clear();
        };
        // Running to i == size closes the last component even when no separator follows it.
        for (size_t i = 3; i <= path.size(); ++i) {
            if (i == path.size() || path[i] == '\\' || path[i] == '/') {
                // ".." is tested before trimming, because endPart would trim it to nothing and
                // skip it instead of popping the component before it.
                if (part == "..") {
                    if (!parts.empty()) parts.pop_back();
                    part.clear();
                } else {
                    endPart();
                }
            } else {
                part += static_cast<char>(std::toupper(static_cast<unsigned char>(path[i])));
            }
        }
        // The drive letter is upper-cased too; the result keeps a trailing backslash only when no
        // components follow, as in "C:\".
        std::string result{static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), ':', '\\'};
        for (size_t i = 0; i < parts.size(); ++i) result += (i ? "\\" : "") + parts[i];
        return result;
    }
    // Strips the last component: "C:\CD\MENU" gives "C:\CD", a child of the drive root keeps the
    // root's backslash ("C:\CD" gives "C:\"), and the three-character root itself has no parent.
    static std::string parentOf(const std::string& path) {
        if (path.size() == 3) return "";
        const size_t slash = path.rfind('\\');
        return path.substr(0, slash == 2 ? 3 : slash);
    }
    // Canonical forms of every known folder, compared exactly by operator().
    std::set<std::string> known;
};

// 120 characters, so "C:\CD\" plus two of these, two backslashes and "1234567890" make the
// 258-character path used by the full-length tests.
const std::string LONG_NAME(120, 'N');

// Built once and shared by every test in this file; folders such as "C:\CDX", "C:\CD\AB" and
// "C:\CD\A\B" exist so that texts sharing a prefix with the root must be told apart by whole
// components.
const FakeFolders& authorsDisk() {
    static const FakeFolders disk{"C:\\CD\\MENU",   "C:\\CD\\A\\B", "C:\\CD\\AB", "C:\\CDX",
                                  "D:\\MENU",        "E:\\M",        "C:\\CD\\SUB\\M",
                                  ("C:\\CD\\" + LONG_NAME + "\\" + LONG_NAME + "\\1234567890").c_str()};
    return disk;
}

// One typed pair and its expected outcome; the stored texts, the relative part and the depth are
// read only for Accepted.
struct SetupCheck {
    std::string rootTyped;
    std::string menuTyped;
    PathCheckResult result;
    const char* rootStored = nullptr;  // for Accepted: the normal form
    const char* menuStored = nullptr;
    const char* relativeMenu = nullptr;
    // Count of components in the relative part: "A\B" gives 2, an empty part 0.
    uint32_t depth = 0;
};

// Filler results; a refusal must leave them byte for byte unchanged.
constexpr PathCheckResults UNTOUCHED{7, 7, 7, 7};

// Gives the expected field contents after a refusal, since checkSetupPaths upper-cases the fields
// even when it refuses them.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The record is filled with 'x' first, so every byte after the typed terminators is non-zero, as
// after an earlier document. On refusal both fields must hold the typed texts upper-cased and the
// results must be untouched; on acceptance the stored normal forms, the relative part, its length,
// the root length and the depth are compared.
void expectCheck(const SetupCheck& c) {
    SCOPED_TRACE(c.rootTyped + " | " + c.menuTyped);
    SetupRecord setup{};
    std::memset(&setup, 'x', sizeof setup);  // a previous document's bytes
    putText(setup.cdroot, c.rootTyped);
    putText(setup.menudir, c.menuTyped);
    PathCheckResults results = UNTOUCHED;

    ASSERT_EQ(checkSetupPaths(setup, results, authorsDisk()), c.result);
    if (c.result != PathCheckResult::Accepted) {
        // Compared up to the terminator, so the 'x' bytes behind it take no part in the check.
        EXPECT_EQ(setup.cdroot, upper(c.rootTyped));
        EXPECT_EQ(setup.menudir, upper(c.menuTyped));
        EXPECT_EQ(std::memcmp(&results, &UNTOUCHED, sizeof results), 0);
        return;
    }
    EXPECT_STREQ(setup.cdroot, c.rootStored);
    EXPECT_STREQ(setup.menudir, c.menuStored);
    EXPECT_STREQ(relativeMenuPath(setup, results), c.relativeMenu);
    EXPECT_EQ(results.rootLength, std::strlen(c.rootStored));
    EXPECT_EQ(results.relativeMenuLength, std::strlen(c.relativeMenu));
    EXPECT_EQ(results.menuDepth, c.depth);
    // The relative part must be the tail of the stored menu: for "C:\CD\MENU" (10 characters) and
    // "MENU" (4) it starts at 6.
    EXPECT_EQ(results.relativeMenuStart + results.relativeMenuLength, std::strlen(c.menuStored));
}

using R = PathCheckResult;

// A trailing backslash is dropped from both stored texts except for a drive root such as "E:\"; a
// menu equal to the root has an empty relative part and depth 0; "C:\CDX" lies outside "C:\CD"
// though its text begins with it; a root without a backslash after the colon, or a network path,
// is malformed.
TEST(CheckSetupPaths, TypedPathsAndTheirStoredForms) {
    const SetupCheck cases[] = {
        {"c:\\cd", "c:\\cd\\menu", R::Accepted, "C:\\CD", "C:\\CD\\MENU", "MENU", 1},
        {"C:\\CD\\", "C:\\CD\\", R::Accepted, "C:\\CD", "C:\\CD", "", 0},
        {"C:\\CD\\", "C:\\CD", R::Accepted, "C:\\CD", "C:\\CD", "", 0},
        {"C:\\CD", "C:\\CD\\", R::Accepted, "C:\\CD", "C:\\CD", "", 0},
        {"C:\\CD", "C:\\CD\\A\\B\\", R::Accepted, "C:\\CD", "C:\\CD\\A\\B", "A\\B", 2},
        {"E:\\", "E:\\", R::Accepted, "E:\\", "E:\\", "", 0},
        {"E:\\", "E:\\M", R::Accepted, "E:\\", "E:\\M", "M", 1},
        {"C:\\CD", "C:\\CDX", R::MenuDirOutsideCdRoot},
        {"C:\\CD", "D:\\MENU", R::MenuDirOutsideCdRoot},
        {"C:", "C:\\CD", R::CdRootMalformed},
        {"\\\\SERVER\\CD", "C:\\CD", R::CdRootMalformed},
    };
    for (const auto& c : cases) expectCheck(c);
}

// Lower case is accepted anywhere and stored upper-cased; "C:", "C:CD", a forward slash after the
// colon, a doubled backslash, even right after the colon, and an empty text are malformed, for the
// root and the menu alike.
TEST(CheckSetupPaths, FormCaseAndTrailingBackslashes) {
    const SetupCheck cases[] = {
        {"c:\\", "C:\\cd\\a\\", R::Accepted, "C:\\", "C:\\CD\\A", "CD\\A", 2},
        {"C:\\", "c:\\", R::Accepted, "C:\\", "C:\\", "", 0},
        {"C:\\CD\\SUB", "C:\\CD\\SUB\\M", R::Accepted, "C:\\CD\\SUB", "C:\\CD\\SUB\\M", "M", 1},
        {"C:\\\\DATA", "C:\\CD", R::CdRootMalformed},
        {"C:\\\\", "C:\\CD", R::CdRootMalformed},
        {"C:CD", "C:\\CD", R::CdRootMalformed},
        {"C:/CD", "C:\\CD", R::CdRootMalformed},
        {"", "C:\\CD", R::CdRootMalformed},
        {"C:\\CD", "C:", R::MenuDirMalformed},
        {"C:\\CD", "C:\\\\CD", R::MenuDirMalformed},
        {"C:\\CD", "", R::MenuDirMalformed},
        {"E:\\", "E:", R::MenuDirMalformed},
    };
    for (const auto& c : cases) expectCheck(c);
}

// Windows finds these folders, but their texts spell components the location
// rule would count and compare wrongly.
TEST(CheckSetupPaths, RefusesTextsThatSpellAFolderIndirectly) {
    const SetupCheck cases[] = {
        {"C:\\CD\\\\", "C:\\CD", R::CdRootMalformed},
        {"C:\\CD\\..\\CD", "C:\\CD", R::CdRootMalformed},
        {"C:\\CD\\.", "C:\\CD", R::CdRootMalformed},
        {"C:\\CD.", "C:\\CD", R::CdRootMalformed},
        {"C:\\CD ", "C:\\CD", R::CdRootMalformed},
        {"C:\\CD", "C:\\CD\\\\MENU", R::MenuDirMalformed},
        {"C:\\CD", "C:\\CD\\MENU\\..", R::MenuDirMalformed},
        {"C:\\CD", "C:\\CD\\.\\MENU", R::MenuDirMalformed},
        {"C:\\CD", "C:\\CD/MENU", R::MenuDirMalformed},
        {"C:\\CD", "C:\\CD\\A/B", R::MenuDirMalformed},
        {"C:\\CD", "C:\\CD\\MENU\\\\", R::MenuDirMalformed},
    };
    for (const auto& c : cases) {
        // The folder is there: only the form refuses it.
        const std::string& refused = c.result == R::CdRootMalformed ? c.rootTyped : c.menuTyped;
        EXPECT_TRUE(authorsDisk()(refused.c_str())) << refused;
        expectCheck(c);
    }
}

// Containment is by whole components, so "C:\CD\AB" is outside "C:\CD\A" and a menu equal to the
// drive root is outside the deeper root "C:\CD"; a menu on another drive is outside any root, the
// drive root included, and a menu whose folder is absent is MenuDirMissing.
TEST(CheckSetupPaths, MissingFoldersAndMenusOutsideTheRoot) {
    const SetupCheck cases[] = {
        {"C:\\NOPE", "C:\\NOPE", R::CdRootMissing},
        {"C:\\NOPE", "C:", R::CdRootMissing},  // the root is tested before the menu's form
        {"1:\\CD", "C:\\CD", R::CdRootMissing},  // the drive letter is left to the test
        {"C:", "C:\\NOPE", R::CdRootMalformed},
        {"C:\\CD", "C:\\CD\\NOPE", R::MenuDirMissing},
        {"C:\\CD", "C:\\", R::MenuDirOutsideCdRoot},
        {"C:\\CD\\MENU", "C:\\CD", R::MenuDirOutsideCdRoot},
        {"C:\\CD\\A", "C:\\CD\\AB", R::MenuDirOutsideCdRoot},
        {"C:\\CD\\AB", "C:\\CD\\A\\B", R::MenuDirOutsideCdRoot},
        {"E:\\", "D:\\MENU", R::MenuDirOutsideCdRoot},
        {"D:\\", "E:\\M", R::MenuDirOutsideCdRoot},
    };
    for (const auto& c : cases) expectCheck(c);
}

// Setup offers to make a missing menu directory only inside the CD root.
TEST(MenuDirBelowCdRoot, OnlyFoldersInsideTheRootInNormalForm) {
    // part is the expected text of menudir from start on.
    struct Case {
        const char* root;
        const char* menu;
        bool below;
        const char* part;  // below the CD root
    } cases[] = {
        {"C:\\CD", "C:\\CD\\MENU", true, "MENU"},
        {"c:\\cd\\", "C:\\CD\\New\\Deep\\", true, "New\\Deep\\"},
        {"C:\\", "C:\\MENU", true, "MENU"},
        {"C:\\CD", "C:\\CD", false, nullptr},
        {"C:\\CD", "C:\\CD\\", false, nullptr},
        {"C:\\CD", "C:\\CDX\\MENU", false, nullptr},
        {"C:\\CD", "C:\\CD\\..\\OUT", false, nullptr},
        {"C:\\CD", "C:\\CD\\.\\MENU", false, nullptr},
        {"C:\\CD", "C:\\CD\\MENU.", false, nullptr},
        {"C:\\CD", "C:\\CD\\\\MENU", false, nullptr},
        {"C:\\CD", "C:\\CD/MENU", false, nullptr},
        {"C:\\CD", "D:\\CD\\MENU", false, nullptr},
        {"C:\\CD\\..", "C:\\MENU", false, nullptr},
        {"CD", "CD\\MENU", false, nullptr},
    };
    // A zeroed record and start 0 each time. A lower-case root with a trailing backslash still
    // matches, yet the part is read from menudir as typed, keeping "New\Deep\" with its case and
    // final backslash; a menu equal to the root, a "..", "." or trailing-dot component, a doubled
    // backslash, a forward slash, another drive, a ".." in the root and a root without a drive are
    // all refused.
    for (const auto& c : cases) {
        SetupRecord setup{};
        putText(setup.cdroot, c.root);
        putText(setup.menudir, c.menu);
        size_t start = 0;
        EXPECT_EQ(menuDirBelowCdRoot(setup, start), c.below) << c.root << " | " << c.menu;
        // start is compared only for true results.
        if (c.below) EXPECT_STREQ(setup.menudir + start, c.part) << c.menu;
    }
}

// Shows the queries rather than the result: the root is asked first and the menu second, both in
// normal form (upper case, trailing backslash dropped except for "E:\"); "E:\" is asked twice
// though root and menu are the same; a malformed root asks nothing, a missing root stops before
// the menu, a malformed menu is never asked, and a menu on another drive is still asked, so
// existence is checked before containment.
TEST(CheckSetupPaths, AsksForTheFoldersInNormalFormAndStopsAtTheFirstFailure) {
    struct Case {
        const char* root;
        const char* menu;
        std::vector<std::string> asked;
    } cases[] = {
        {"c:\\cd\\", "c:\\cd\\menu\\", {"C:\\CD", "C:\\CD\\MENU"}},
        {"e:\\", "e:\\", {"E:\\", "E:\\"}},
        {"C:\\NOPE", "C:\\CD", {"C:\\NOPE"}},
        {"C:", "C:\\CD", {}},
        {"C:\\CD", "C:", {"C:\\CD"}},
        {"C:\\CD", "D:\\MENU", {"C:\\CD", "D:\\MENU"}},
    };
    for (const auto& c : cases) {
        SetupRecord setup{};
        putText(setup.cdroot, c.root);
        putText(setup.menudir, c.menu);
        PathCheckResults results{};
        // authorsDisk is shared, so the queries of earlier checks are cleared first.
        authorsDisk().asked.clear();
        checkSetupPaths(setup, results, authorsDisk());
        EXPECT_EQ(authorsDisk().asked, c.asked) << c.root << " | " << c.menu;
    }
}

TEST(CheckSetupPaths, OnlyTheTextBeforeTheTerminatorCounts) {
    SetupRecord setup{};
    std::memcpy(setup.cdroot, "\0:\\CD", 6);  // an empty field over an older "C:\CD"
    putText(setup.menudir, "C:\\CD");
    PathCheckResults results = UNTOUCHED;
    // The refusal leaves results at UNTOUCHED; the next call reuses them.
    EXPECT_EQ(checkSetupPaths(setup, results, authorsDisk()), R::CdRootMalformed);

    // The field's bytes after the terminator are upper-cased too, but do not
    // join the stored path.
    putText(setup.cdroot, "c:\\cd\\");
    // "c:\cd\" takes offsets 0 to 5 and its terminator 6, so "old" at 7 lies wholly behind it;
    // after acceptance the stored root is "C:\CD" and the old bytes are upper-cased but stay
    // separate from it.
    std::memcpy(setup.cdroot + 7, "old", 4);
    putText(setup.menudir, "c:\\cd\\menu");
    ASSERT_EQ(checkSetupPaths(setup, results, authorsDisk()), R::Accepted);
    EXPECT_STREQ(setup.cdroot, "C:\\CD");
    EXPECT_STREQ(setup.cdroot + 7, "OLD");
    EXPECT_STREQ(relativeMenuPath(setup, results), "MENU");

    // results still hold the accepted check's values; the refused menu leaves rootLength at 5, the
    // length of "C:\CD".
    std::memset(setup.menudir, 'C', sizeof setup.menudir);  // no terminator at all
    EXPECT_EQ(checkSetupPaths(setup, results, authorsDisk()), R::MenuDirMalformed);
    EXPECT_EQ(results.rootLength, 5u);
}

// Covers the field's limit: 258 characters accepted, 259 accepted when the last is a trailing
// backslash that the stored form drops, a root of that length equal to the menu, and a
// 259-character text that is well formed but absent from the disk.
TEST(CheckSetupPaths, PathsOfTheFullFieldLength) {
    const std::string deepest = "C:\\CD\\" + LONG_NAME + "\\" + LONG_NAME + "\\1234567890";
    // 6 + 120 + 1 + 120 + 1 + 10 = 258, asserted so the cases test the lengths they claim.
    ASSERT_EQ(deepest.size(), 258u);
    const std::string relative = LONG_NAME + "\\" + LONG_NAME + "\\1234567890";
    const SetupCheck cases[] = {
        {"C:\\CD", deepest, R::Accepted, "C:\\CD", deepest.c_str(), relative.c_str(), 3},
        {"C:\\CD", deepest + "\\", R::Accepted, "C:\\CD", deepest.c_str(), relative.c_str(), 3},  // 259
        {deepest + "\\", deepest + "\\", R::Accepted, deepest.c_str(), deepest.c_str(), "", 0},
        {"C:\\CD", deepest + "9", R::MenuDirMissing},
    };
    for (const auto& c : cases) expectCheck(c);
}

// The second check, with the drive root as both paths, must overwrite every result of the first
// rather than keep the depth 2 or relative length 3 of "A\B".
TEST(CheckSetupPaths, ASecondSuccessReplacesTheResults) {
    SetupRecord setup{};
    PathCheckResults results{};
    putText(setup.cdroot, "C:\\CD");
    putText(setup.menudir, "C:\\CD\\A\\B");
    ASSERT_EQ(checkSetupPaths(setup, results, authorsDisk()), R::Accepted);
    putText(setup.cdroot, "C:\\");
    putText(setup.menudir, "C:\\");
    ASSERT_EQ(checkSetupPaths(setup, results, authorsDisk()), R::Accepted);
    EXPECT_EQ(results.rootLength, 3u);
    EXPECT_EQ(results.relativeMenuStart, 3u);
    EXPECT_EQ(results.relativeMenuLength, 0u);
    EXPECT_EQ(results.menuDepth, 0u);
    EXPECT_STREQ(relativeMenuPath(setup, results), "");
}

// Every refusal maps to its own message constant and Accepted maps to a null pointer.
TEST(CheckSetupPaths, EveryFailureHasItsMessage) {
    const std::pair<PathCheckResult, const char*> cases[] = {
        {R::Accepted, nullptr},
        {R::CdRootMalformed, MESSAGE_CDROOT_MALFORMED},
        {R::CdRootMissing, MESSAGE_CDROOT_MISSING},
        {R::MenuDirMalformed, MESSAGE_MENUDIR_MALFORMED},
        {R::MenuDirMissing, MESSAGE_MENUDIR_MISSING},
        {R::MenuDirOutsideCdRoot, MESSAGE_MENUDIR_OUTSIDE_CDROOT},
    };
    for (const auto& [result, message] : cases) EXPECT_STREQ(pathCheckMessage(result), message);
    // Results 1 and 3 differ in a comma as well as in their subject.
    EXPECT_NE(std::strstr(MESSAGE_CDROOT_MALFORMED, "paths, including"), nullptr);
    EXPECT_NE(std::strstr(MESSAGE_MENUDIR_MALFORMED, "paths including"), nullptr);
}

// Results that do not fit the record, one set with a value past the five-character "C:\CD" and one
// over a field with no terminator, make relativeMenuPath return an empty text.
TEST(RelativeMenuPath, StaleResultsGiveAnEmptyText) {
    SetupRecord setup{};
    putText(setup.menudir, "C:\\CD");
    EXPECT_STREQ(relativeMenuPath(setup, PathCheckResults{3, 200, 10, 1}), "");
    std::memset(setup.menudir, 'M', sizeof setup.menudir);
    EXPECT_STREQ(relativeMenuPath(setup, PathCheckResults{3, 3, 10, 1}), "");
}

// A document after a successful Setup of the two typed paths.
struct CheckedSetup {
    SetupRecord setup{};
    PathCheckResults results{};

    CheckedSetup(const std::string& root, const std::string& menu) {
        putText(setup.cdroot, root);
        putText(setup.menudir, menu);
        // Every path exists, so only form and containment decide; a failed check is reported
        // without stopping the test, which then carries on with whatever the results hold.
        const auto everyFolder = [](const char*) { return true; };
        EXPECT_EQ(checkSetupPaths(setup, results, everyFolder), PathCheckResult::Accepted) << root << " | " << menu;
    }
};

struct LocationCase {
    std::string root;
    std::string menu;
    std::string chosen;
    ItemLocationResult result;
    std::string location;
};

using L = ItemLocationResult;

// location starts filled with '#', so an output left unterminated or untouched cannot match; a
// refused case must write an empty text.
template <size_t N>
void expectLocations(const LocationCase (&cases)[N]) {
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.root + " | " + c.menu + " | " + c.chosen);
        CheckedSetup checked(c.root, c.menu);
        char location[LOCATION_WIDTH];
        std::memset(location, '#', sizeof location);
        EXPECT_EQ(makeItemLocation(c.chosen.c_str(), checked.setup, checked.results, location), c.result);
        EXPECT_EQ(location, c.location);
    }
}

// Below the root the location climbs one "..\" per menu component not shared with the file's
// folder, then descends: for menu "C:\CD\A\B" and file "C:\CD\A\X\F.EXE" only "A" is shared, so
// one step up gives "..\X\F.EXE". Components are compared whole, so "A" and "AB" differ. Outside
// the root the drive letter is dropped and the path kept from its first backslash.
TEST(MakeItemLocation, FilesAroundTheMenuDirectory) {
    const LocationCase cases[] = {
        {"C:\\CD", "C:\\CD", "C:\\CD\\TOOLS\\SETUP.EXE", L::BelowCdRoot, "TOOLS\\SETUP.EXE"},
        {"C:\\CD", "C:\\CD\\MENU", "C:\\CD\\MENU\\README.TXT", L::BelowCdRoot, "README.TXT"},
        {"C:\\CD", "C:\\CD\\MENU", "C:\\CD\\DEMO\\RUN.EXE", L::BelowCdRoot, "..\\DEMO\\RUN.EXE"},
        {"C:\\CD", "C:\\CD\\A\\B", "C:\\CD\\A\\X\\F.EXE", L::BelowCdRoot, "..\\X\\F.EXE"},
        {"C:\\CD", "C:\\CD\\A\\B", "C:\\CD\\F.EXE", L::BelowCdRoot, "..\\..\\F.EXE"},
        {"C:\\CD", "C:\\CD\\AB", "C:\\CD\\A\\F.EXE", L::BelowCdRoot, "..\\A\\F.EXE"},
        {"C:\\CD", "C:\\CD\\A", "C:\\CD\\AB\\F.EXE", L::BelowCdRoot, "..\\AB\\F.EXE"},
        {"C:\\CD", "C:\\CD\\A\\B", "C:\\CD\\A\\BC\\F.EXE", L::BelowCdRoot, "..\\BC\\F.EXE"},
        {"E:\\", "E:\\", "E:\\DIR\\F.EXE", L::BelowCdRoot, "DIR\\F.EXE"},
        {"E:\\", "E:\\MENU", "E:\\F.EXE", L::BelowCdRoot, "..\\F.EXE"},
        {"C:\\CD", "C:\\CD", "C:\\CDX\\F.EXE", L::OutsideCdRoot, "\\CDX\\F.EXE"},
        {"C:\\CD", "C:\\CD\\MENU", "D:\\APPS\\F.EXE", L::OutsideCdRoot, "\\APPS\\F.EXE"},
    };
    expectLocations(cases);
}

// A lower-case chosen file comes back upper-cased; with root "C:\" the whole drive lies below it,
// so a file in "C:\WINDOWS" is reached by climbing from the menu; the root itself, "C:\CD", counts
// as outside; "SUBX" is not within "SUB"; and another drive, in either case, gives the path from
// its drive root.
TEST(MakeItemLocation, CaseComponentsAndRoots) {
    const LocationCase cases[] = {
        {"c:\\cd", "c:\\cd\\", "c:\\cd\\tools\\setup.exe", L::BelowCdRoot, "TOOLS\\SETUP.EXE"},
        {"C:\\CD", "C:\\CD", "C:\\CD\\F.EXE", L::BelowCdRoot, "F.EXE"},
        {"C:\\CD", "C:\\CD\\A\\B", "C:\\CD\\A\\B\\F.EXE", L::BelowCdRoot, "F.EXE"},
        {"C:\\CD", "C:\\CD\\A\\B", "C:\\CD\\A\\B\\C\\D\\F.EXE", L::BelowCdRoot, "C\\D\\F.EXE"},
        {"C:\\CD", "C:\\CD\\A\\B", "C:\\CD\\AB\\F.EXE", L::BelowCdRoot, "..\\..\\AB\\F.EXE"},
        {"C:\\CD", "C:\\CD\\A\\B\\C", "C:\\CD\\A\\F.EXE", L::BelowCdRoot, "..\\..\\F.EXE"},
        // A file named like the menu's folder is no step into it.
        {"C:\\CD", "C:\\CD\\A\\B", "C:\\CD\\A\\B", L::BelowCdRoot, "..\\B"},
        {"C:\\CD", "C:\\CD\\MENU", "C:\\CD\\MENU", L::BelowCdRoot, "..\\MENU"},
        {"C:\\CD\\SUB", "C:\\CD\\SUB\\M", "C:\\CD\\SUB\\X.EXE", L::BelowCdRoot, "..\\X.EXE"},
        {"C:\\", "C:\\CD\\MENU", "C:\\WINDOWS\\NOTEPAD.EXE", L::BelowCdRoot, "..\\..\\WINDOWS\\NOTEPAD.EXE"},
        {"E:\\", "E:\\", "E:\\F.EXE", L::BelowCdRoot, "F.EXE"},
        // The comparison is by byte after upper-casing ASCII only.
        {"C:\\CD", "C:\\CD\\M\xc4N", "C:\\CD\\M\xe4n\\F.EXE", L::BelowCdRoot, "..\\M\xe4N\\F.EXE"},
        {"C:\\CD", "C:\\CD", "C:\\CD", L::OutsideCdRoot, "\\CD"},
        {"C:\\CD", "C:\\CD", "C:\\F.EXE", L::OutsideCdRoot, "\\F.EXE"},
        {"C:\\CD\\SUB", "C:\\CD\\SUB", "C:\\CD\\SUBX\\F.EXE", L::OutsideCdRoot, "\\CD\\SUBX\\F.EXE"},
        {"E:\\", "E:\\", "F:\\DIR\\F.EXE", L::OutsideCdRoot, "\\DIR\\F.EXE"},
        {"e:\\", "e:\\menu", "d:\\apps\\f.exe", L::OutsideCdRoot, "\\APPS\\F.EXE"},
        // A network path keeps its path below the share, not the server's name.
        {"C:\\CD", "C:\\CD", "\\\\server\\share\\dir\\f.exe", L::OutsideCdRoot, "\\DIR\\F.EXE"},
    };
    expectLocations(cases);
}

// Each location must fit an item's 255 characters whole: one cut short would
// open another file, or none.
TEST(MakeItemLocation, LocationsOfUpTo255CharactersOnly) {
    // Menu "C:\CD\A\B\C" needs three "..\" (9 characters), so "..\..\..\X\" plus 244 letters is
    // 255 and one more letter is TooLong; the menu of four 60-letter components needs 12
    // characters of steps, and with 251 letters the location would be 263. Outside the root "\"
    // plus 254 letters fits and 255 letters do not.
    const std::string name251(251, 'F');
    const LocationCase cases[] = {
        {"C:\\", "C:\\", "C:\\" + std::string(255, 'F'), L::BelowCdRoot, std::string(255, 'F')},
        {"C:\\", "C:\\", "C:\\" + std::string(256, 'F'), L::TooLong, ""},  // 259 characters
        {"C:\\CD", "C:\\CD", "C:\\CD\\" + std::string(253, 'F'), L::BelowCdRoot, std::string(253, 'F')},
        {"C:\\CD", "C:\\CD\\A\\B\\C", "C:\\CD\\X\\" + std::string(244, 'F'), L::BelowCdRoot,
         "..\\..\\..\\X\\" + std::string(244, 'F')},
        {"C:\\CD", "C:\\CD\\A\\B\\C", "C:\\CD\\X\\" + std::string(245, 'F'), L::TooLong, ""},
        {"C:\\", "C:\\" + std::string(60, 'M') + "\\" + std::string(60, 'M') + "\\" + std::string(60, 'M') +
                     "\\" + std::string(60, 'M'),
         "C:\\" + name251, L::TooLong, ""},
        {"C:\\CD", "C:\\CD", "D:\\" + std::string(254, 'F'), L::OutsideCdRoot, "\\" + std::string(254, 'F')},
        {"C:\\CD", "C:\\CD", "D:\\" + std::string(255, 'F'), L::TooLong, ""},
        {"C:\\CD", "C:\\CD", "D:\\" + std::string(256, 'F'), L::TooLong, ""},  // 259 characters
    };
    expectLocations(cases);

    // The chosen name has no terminator in its PATH_WIDTH + 1 bytes; makeItemLocation answers
    // TooLong for it.
    CheckedSetup checked("C:\\CD", "C:\\CD");
    char unterminated[PATH_WIDTH + 1];
    std::memset(unterminated, 'F', sizeof unterminated);
    std::memcpy(unterminated, "C:\\CD\\", 6);
    char location[LOCATION_WIDTH];
    EXPECT_EQ(makeItemLocation(unterminated, checked.setup, checked.results, location), L::TooLong);
}

// attempt fills location with '#', expects an empty text, and checks that pathsAreChecked agrees
// with the result: it is false in every case here that gives SetupNeeded.
TEST(MakeItemLocation, NeedsResultsThatDescribeTheRecord) {
    char location[LOCATION_WIDTH];
    const auto attempt = [&](const CheckedSetup& s) {
        std::memset(location, '#', sizeof location);
        const ItemLocationResult result = makeItemLocation("C:\\CD\\F.EXE", s.setup, s.results, location);
        EXPECT_STREQ(location, "");
        EXPECT_EQ(pathsAreChecked(s.setup, s.results), result != L::SetupNeeded);
        return result;
    };

    CheckedSetup fresh("C:\\CD", "C:\\CD\\MENU");
    ASSERT_TRUE(pathsAreChecked(fresh.setup, fresh.results));

    CheckedSetup newDocument = fresh;  // New empties the paths and keeps the results
    std::memset(newDocument.setup.cdroot, 0, PATH_WIDTH);
    std::memset(newDocument.setup.menudir, 0, PATH_WIDTH);
    EXPECT_EQ(attempt(newDocument), L::SetupNeeded);

    // A failed OK left these in the record; closing the dialog would keep them.
    const std::pair<const char*, const char*> rejected[] = {
        {"C:\\CD\\", "C:\\CD\\MENU"},
        {"C:\\NEW", "C:\\NEW\\MENU"},
        {"C:\\CD", "C:\\CD\\A\\B"},
        {"C:\\CD", "C:\\CDX"},
        {"C:", "C:\\CD\\MENU"},
    };
    // Each pair no longer matches the results of "C:\CD" and "C:\CD\MENU": an extra backslash
    // changes the root's length, "C:\NEW" is another root, "A\B" another depth, "C:\CDX" lies
    // outside, and "C:" is malformed.
    for (const auto& [root, menu] : rejected) {
        CheckedSetup stale = fresh;
        putText(stale.setup.cdroot, root);
        putText(stale.setup.menudir, menu);
        EXPECT_EQ(attempt(stale), L::SetupNeeded) << root << " | " << menu;
    }

    CheckedSetup lowerCase = fresh;  // as Setup stored it, but not upper-cased
    putText(lowerCase.setup.menudir, "C:\\CD\\menu");
    EXPECT_EQ(attempt(lowerCase), L::SetupNeeded);
}

// "X:\A\..\B" as the file system reads it.
std::string withoutUpSteps(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '\\') continue;
        const std::string part = path.substr(start, i - start);
        if (part == ".." && parts.size() > 1) {
            parts.pop_back();
        } else {
            parts.push_back(part);
        }
        start = i + 1;
    }
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) joined += (i ? "\\" : "") + parts[i];
    return joined;
}

// The player in the menu directory opens the chosen file by the location.
TEST(MakeItemLocation, ThePlayerInTheMenuDirectoryOpensTheChosenFile) {
    // Roots in either case and with or without a trailing backslash; menus from the root itself to
    // three components deep; files whose names share prefixes with the menus ("AB", "BC") or cross
    // them ("B\A").
    const char* roots[] = {"c:\\cd", "E:\\", "C:\\CD\\SUB\\"};
    const char* menus[] = {"", "A", "a\\b", "AB", "A\\B\\C", "MENU"};
    const char* files[] = {"F.EXE",     "A\\F.EXE",           "A\\B\\F.EXE",   "a\\bc\\f.exe", "AB\\F.EXE",
                           "A\\B\\C\\D\\F.EXE", "MENU\\README.TXT", "X\\Y\\F.EXE", "B\\A\\F.EXE"};
    const char* elsewhere[] = {"C:\\CDX\\F.EXE", "c:\\f.exe", "D:\\APPS\\F.EXE", "E:\\F.EXE"};
    for (const std::string root : roots) {
        // below is the typed root with exactly one trailing backslash, so below + menu types the
        // menu under it.
        const std::string below = root.back() == '\\' ? root : root + "\\";
        for (const std::string menu : menus) {
            // With menu "" the menu directory is the root itself.
            CheckedSetup checked(root, below + menu);
            // The stored normal form, upper-cased by the check, is what the location is resolved
            // from.
            const std::string menuDirectory = checked.setup.menudir;
            const char drive[3] = {menuDirectory[0], menuDirectory[1], '\0'};
            // Resolves the location from the menu directory and its drive, removes the ".." steps
            // and upper-cases, so the comparison ignores case.
            const auto opened = [&](const std::string& chosen, ItemLocationResult expected) {
                SCOPED_TRACE(menuDirectory + " | " + chosen);
                char location[LOCATION_WIDTH];
                EXPECT_EQ(makeItemLocation(chosen.c_str(), checked.setup, checked.results, location), expected);
                char full[LAUNCH_BUFFER];
                EXPECT_TRUE(resolveLocation(location, menuDirectory.c_str(), drive, full));
                return upper(withoutUpSteps(full));
            };
            for (const std::string file : files) {
                const std::string chosen = below + file;
                EXPECT_EQ(opened(chosen, L::BelowCdRoot), upper(chosen));
            }
            for (const std::string chosen : elsewhere) {
                // Among these files only "E:\F.EXE" under root "E:\" lies below a root.
                const bool belowRoot = root == "E:\\" && chosen[0] == 'E';
                // An outside location keeps no drive, so it opens on the menu's drive:
                // "D:\APPS\F.EXE" chosen with the menu on C: resolves to "C:\APPS\F.EXE".
                const std::string sameDrive = drive + chosen.substr(2);
                EXPECT_EQ(opened(chosen, belowRoot ? L::BelowCdRoot : L::OutsideCdRoot), upper(sameDrive));
            }
        }
    }
}

}  // namespace
