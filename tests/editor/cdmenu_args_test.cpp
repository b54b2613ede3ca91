/*
 * Checks parseCommandLine on words that follow the program name. The verbs check, build and test
 * take one project, and new takes a folder and then a project, with verbs matched in any case. A
 * help flag anywhere makes the command Help, and --version alone makes it Version. Anything else
 * gives Wrong, with a problem text and the word at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdmenu_args.h"

namespace {

// The vector is taken by value, so inserting argv[0] leaves the caller's words alone. The parser
// then sees the arguments as a real argv does.
CliCommand parse(std::vector<const char*> words) {
    words.insert(words.begin(), "CDMENU.EXE");
    return parseCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(CdmenuArgs, VerbsTakeOneProjectAsGiven) {
    struct Case {
        std::vector<const char*> words;
        CliVerb verb;
    };
    // A project is kept exactly as given: with spaces, relative with "..", or a lone "-".
    const Case cases[] = {
        {{"check", "Demo.TL2"}, CliVerb::Check},
        {{"build", "C:\\My Projects\\Demo.TL2"}, CliVerb::Build},
        {{"BUILD", "..\\Demo.TL2"}, CliVerb::Build},
        {{"Check", "-"}, CliVerb::Check},  // a lone dash is a name
        {{"test", "Demo.TL2"}, CliVerb::Test},
        {{"TeSt", "D:\\Demo.TL2"}, CliVerb::Test},
    };
    for (const Case& c : cases) {
        const CliCommand command = parse(c.words);
        EXPECT_EQ(command.verb, c.verb) << c.words[0];
        EXPECT_STREQ(command.project, c.words[1]);
    }
}

TEST(CdmenuArgs, NewTakesAFolderThenAProject) {
    for (const auto& words : std::vector<std::vector<const char*>>{
             {"new", "C:\\My Disc", "C:\\Demo.TL2"}, {"NEW", "..", "-"}, {"new", "D:\\", "A.TL2", "--version", "--help"}}) {
        const CliCommand command = parse(words);
        // The five-word row has --help after --version, and help wins there as well.
        if (words.size() == 5) {
            EXPECT_EQ(command.verb, CliVerb::Help);
            continue;
        }
        ASSERT_EQ(command.verb, CliVerb::New) << words[1];
        EXPECT_EQ(command.folder, words[1]);
        // project is compared as a pointer, so the parser must hand back the argv entry itself,
        // not a copy.
        EXPECT_EQ(command.project, words[2]);
    }
}

TEST(CdmenuArgs, HelpAndVersion) {
    // Help is recognised as --help, -h or /?, in any case, even after a valid command, an unknown
    // verb or --version.
    for (const auto& words : std::vector<std::vector<const char*>>{
             {"--help"}, {"-h"}, {"/?"}, {"build", "A.TL2", "--HELP"}, {"nonsense", "--help"}, {"--version", "--help"}})
        EXPECT_EQ(parse(words).verb, CliVerb::Help) << words.back();
    EXPECT_EQ(parse({"--version"}).verb, CliVerb::Version);
}

TEST(CdmenuArgs, WhatCannotBeUsedIsNamed) {
    struct Case {
        std::vector<const char*> words;
        const char* word;  // the one at fault; null when none is
    };
    // The word at fault is the verb when its project is missing or empty, and the extra word when
    // there are too many. For new without a project it is the folder, and an unknown option or
    // verb is named as typed. With no words at all there is no word at fault.
    const Case cases[] = {
        {{}, nullptr},
        {{"burn", "A.TL2"}, "burn"},
        {{"check"}, "check"},
        {{"test"}, "test"},
        {{"test", "A.TL2", "--iso"}, "--iso"},
        {{"tests", "A.TL2"}, "tests"},
        {{"build", ""}, "build"},
        {{"build", "A.TL2", "B.TL2"}, "B.TL2"},
        {{"check", "--force", "A.TL2"}, "--force"},
        {{"-x"}, "-x"},
        {{"--version", "check"}, "check"},
        {{"new"}, "new"},
        {{"new", ""}, "new"},
        {{"new", "C:\\CD"}, "C:\\CD"},
        {{"new", "C:\\CD", ""}, "C:\\CD"},
        {{"new", "C:\\CD", "A.TL2", "B.TL2"}, "B.TL2"},
        {{"check", "C:\\CD", "A.TL2"}, "A.TL2"},
    };
    for (const Case& c : cases) {
        const CliCommand command = parse(c.words);
        ASSERT_EQ(command.verb, CliVerb::Wrong) << c.words.size();
        EXPECT_NE(command.problem, nullptr);
        if (c.word) EXPECT_STREQ(command.word, c.word);
        else EXPECT_EQ(command.word, nullptr);
        // A wrong command carries no project, even when a usable one was given.
        EXPECT_EQ(command.project, nullptr);
    }
}

}  // namespace
