/*
 * Checks how buildWarningText joins failed icon copies and the disc check into one warning text.
 * The text has an icon part and a findings part, each under its own heading and parted by a blank
 * line. The findings part opens with a summary, and a long list shows only its start followed by a
 * count of the rest. checkWith builds a DiscCheck of missing-target findings, and lineOf renders a
 * finding through describeFinding, so the expected texts are made from the same lines the report
 * itself uses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "build_report.h"

namespace {

// Zeroes the whole struct, so every field not set here and every unused finding slot is zero.
// Finding f is named from f + 1, so finding 0 is "Game 1" at C:\CD\GAME1.EXE. count gives the
// listed findings and unlisted gives those beyond the list; the tests pass up to
// MAX_DISC_FINDINGS.
std::unique_ptr<DiscCheck> checkWith(uint32_t missingTargets, uint32_t unlisted = 0) {
    auto check = std::make_unique<DiscCheck>();
    std::memset(check.get(), 0, sizeof *check);
    // 3 * 1024 * 1024 = 3,145,728 bytes, which the summary shows as "3.0 MB (3,145,728 bytes)".
    check->cdRootBytes = 3 * 1024 * 1024;
    for (uint32_t f = 0; f < missingTargets; ++f) {
        DiscFinding& finding = check->findings[f];
        finding.subject = DiscSubject::Item;
        finding.problem = DiscProblem::TargetMissing;
        finding.group = 0;
        finding.item = f;
        std::strcpy(finding.groupName, "Games");
        std::strcpy(finding.itemName, ("Game " + std::to_string(f + 1)).c_str());
        std::strcpy(finding.location, ("GAME" + std::to_string(f + 1) + ".EXE").c_str());
        std::strcpy(finding.resolvedPath, ("C:\\CD\\GAME" + std::to_string(f + 1) + ".EXE").c_str());
    }
    check->count = missingTargets;
    check->unlisted = unlisted;
    return check;
}

std::string lineOf(const DiscFinding& finding) {
    char line[DISC_LINE_WIDTH];
    describeFinding(finding, line);
    return line;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Each search resumes one character past the last match, so overlapping matches count: "..."
    // is found twice in "....".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// copies is value-initialized, so its count starts at zero and there is no icon part unless a test
// fills one.
struct Warning {
    IconCopies copies{};
    char text[BUILD_WARNING_WIDTH];
};

TEST(BuildWarning, NothingToSayGivesNoBox) {
    auto w = std::make_unique<Warning>();
    // Filling the buffer with '#' first proves that an empty result is written out, not left
    // unchanged.
    std::memset(w->text, '#', sizeof w->text);
    EXPECT_FALSE(buildWarningText(w->copies, checkWith(0).get(), w->text));
    EXPECT_STREQ(w->text, "");
}

TEST(BuildWarning, FailedIconCopiesAndFindingsShareOneText) {
    auto w = std::make_unique<Warning>();
    w->copies.count = 2;
    // Only copies whose last field is true are listed, so A.ICO does not appear and B.ICO does, as
    // "target from source".
    w->copies.copies[0] = {"C:\\ICONS\\A.ICO", "ICON01.ICO", false};
    w->copies.copies[1] = {"C:\\ICONS\\B.ICO", "ICON00.ICO", true};
    const auto check = checkWith(2);
    ASSERT_TRUE(buildWarningText(w->copies, check.get(), w->text));
    // Icon heading, one line per failed copy, a blank line, the findings heading, the summary,
    // then one line per finding, all joined by CRLF with none at the end.
    const std::string expected = std::string(MESSAGE_ICONS_NOT_COPIED) + "\r\nICON00.ICO from C:\\ICONS\\B.ICO\r\n\r\n" +
                                 MESSAGE_DISC_FINDINGS + "\r\n2 problems found. The CD root holds 3.0 MB (3,145,728 bytes).\r\n" +
                                 lineOf(check->findings[0]) + "\r\n" + lineOf(check->findings[1]);
    EXPECT_EQ(w->text, expected);

    // Either part alone.
    ASSERT_TRUE(buildWarningText(w->copies, checkWith(0).get(), w->text));
    EXPECT_EQ(w->text, std::string(MESSAGE_ICONS_NOT_COPIED) + "\r\nICON00.ICO from C:\\ICONS\\B.ICO");
    // With no failed copy left, the findings heading must open the text.
    w->copies.copies[1].failed = false;
    ASSERT_TRUE(buildWarningText(w->copies, check.get(), w->text));
    EXPECT_EQ(std::string(w->text).rfind(MESSAGE_DISC_FINDINGS, 0), 0u) << w->text;
}

TEST(BuildWarning, ALongListShowsItsStartAndCountsTheRest) {
    struct Case {
        uint32_t listed, unlisted;
        size_t shown;
        const char* rest;  // null: no count line
    };
    // The count of the rest is listed minus shown plus unlisted. In the last row all 3 listed
    // findings are shown, and the 2 unlisted still earn a count line.
    const Case cases[] = {
        {WARNING_SHOWN_FINDINGS, 0, WARNING_SHOWN_FINDINGS, nullptr},
        {WARNING_SHOWN_FINDINGS + 1, 0, WARNING_SHOWN_FINDINGS, "\r\n... and 1 more"},
        {MAX_DISC_FINDINGS, 7, WARNING_SHOWN_FINDINGS, "\r\n... and 1093 more"},
        {3, 2, 3, "\r\n... and 2 more"},
    };
    // Ties the literal 1093 in the table to the two constants it is made from.
    static_assert(MAX_DISC_FINDINGS - WARNING_SHOWN_FINDINGS + 7 == 1093);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        auto w = std::make_unique<Warning>();
        const auto check = checkWith(c.listed, c.unlisted);
        ASSERT_TRUE(buildWarningText(w->copies, check.get(), w->text));
        const std::string text = w->text;
        // Each shown missing-target line holds this phrase exactly once, so the count equals the
        // number of lines shown.
        EXPECT_EQ(occurrences(text, ": not on the disc: "), c.shown);
        EXPECT_NE(text.find(lineOf(check->findings[c.shown - 1])), std::string::npos);
        if (c.rest == nullptr) {
            EXPECT_EQ(text.find("... and"), std::string::npos);
        } else {
            // The count line, when present, ends the text.
            EXPECT_EQ(text.substr(text.size() - std::strlen(c.rest)), c.rest);
        }
    }
}

TEST(BuildWarning, LongLinesKeepTheirStartAndTheirFileName) {
    auto w = std::make_unique<Warning>();
    const auto check = checkWith(1);
    // A 200-character folder pushes the single finding's line past WARNING_LINE_MAX.
    const std::string folder(200, 'D');
    std::strcpy(check->findings[0].resolvedPath, ("C:\\CD\\" + folder + "\\SETUP.EXE").c_str());
    std::strcpy(check->findings[0].location, (folder + "\\SETUP.EXE").c_str());
    ASSERT_TRUE(buildWarningText(w->copies, check.get(), w->text));
    const std::string text = w->text;
    // The finding is the last line, so it begins after the final CRLF.
    const std::string line = text.substr(text.rfind("\r\n") + 2);
    // The shortened line keeps its opening words and its closing file name with the quote and
    // parenthesis, and has exactly one "..." in between.
    EXPECT_EQ(line.size(), WARNING_LINE_MAX);
    EXPECT_EQ(line.rfind("Group 1 \"Games\", item 1 \"Game 1\": not on the disc: C:\\CD\\DDD", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 15), "DDD\\SETUP.EXE\")") << line;
    EXPECT_EQ(occurrences(line, "..."), 1u);

    // An empty line and a line of exactly WARNING_LINE_MAX characters come back unchanged.
    for (const std::string& fits : {std::string(""), std::string(WARNING_LINE_MAX, 'x')}) {
        std::string copy = fits;
        shortenLine(copy.data(), WARNING_LINE_MAX);
        EXPECT_EQ(copy, fits);
    }
}

TEST(BuildWarning, ACheckThatCouldNotRunIsSaid) {
    auto w = std::make_unique<Warning>();
    // A null check still yields a warning (true), and that warning is MESSAGE_DISC_NOT_CHECKED
    // alone.
    ASSERT_TRUE(buildWarningText(w->copies, nullptr, w->text));
    EXPECT_STREQ(w->text, MESSAGE_DISC_NOT_CHECKED);
}

}  // namespace
