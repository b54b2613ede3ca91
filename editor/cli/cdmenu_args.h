// CDMENU's command line, apart from any system call: which verb, which
// project, or why the line cannot be used.
#pragma once

enum class CliVerb { Help, Version, Check, Build, Test, New, Wrong };

// What a run ends with: the check found nothing (or help or the version was
// shown), found something, or the project could not be used (or the command
// line, or a write failed).
enum class CliExit : int { Clean = 0, Findings = 1, Unusable = 2 };

struct CliCommand {
    CliVerb verb;
    const char* project;  // Check, Build, Test and New: as given
    // Wrong: what is wrong, and the word at fault (may be null).
    const char* problem;
    const char* word;
    const char* folder;  // New: the folder that becomes the CD root, as given
};

// argv as the C runtime splits the line, program name first. --help wins
// over everything else on the line; verbs are taken in any case.
CliCommand parseCommandLine(int argc, const char* const* argv);

constexpr char CLI_USAGE[] =
    "Usage: CDMENU check PROJECT.TL2   report what the finished disc will not open\n"
    "       CDMENU build PROJECT.TL2   write the menu as the editor's Build Menu does, then check it\n"
    "       CDMENU test PROJECT.TL2    build, then run the menu from a drive whose root is the CD root\n"
    "                                  until it is closed, as the editor's Test Menu does\n"
    "       CDMENU new CDROOT PROJECT.TL2\n"
    "                                  a new project of the folder CDROOT's files, as the editor's\n"
    "                                  New Disc from Folder makes it; never over an existing project\n"
    "       CDMENU --help | --version\n"
    "Exit code: 0 nothing found, 1 problems found, 2 the project or the command line cannot be used\n"
    "or a file could not be written.\n";
