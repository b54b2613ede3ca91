// Build Menu's outputs put in place all together or not at all, over the
// save's file interface (FileOps): kernel32 in the programs, a file system in
// memory in the tests, which can fail or stop after any step.
//
// Every output is written beside its target under a name of the build's own
// (~MB and five hex digits), and a target already there is kept under another
// such name (a link where the system has them) until the build is done. A
// journal in the menu directory lists them all, with the size and hash of
// every file, before the first of them is made:
//   ~MBSTAGE  the outputs are being written; no target is touched yet
//   ~MBPLACE  all written and read back: they are being put in place
//   ~MBUNDO   a placing that failed is being taken back
// Renaming ~MBSTAGE to ~MBPLACE is the commit. The next build settles what a
// build cut short left: before the commit its files are removed, after it
// the placing is completed, an undoing is finished. It touches only files
// that a journal reading whole lists and whose bytes match it, and removes a
// previous output only once the new one is in its place.
#pragma once

#include <cstdint>

#include "build_logic.h"
#include "path_rules.h"
#include "save_protocol.h"

constexpr char JOURNAL_STAGE[] = "~MBSTAGE";
constexpr char JOURNAL_PLACE[] = "~MBPLACE";
constexpr char JOURNAL_UNDO[] = "~MBUNDO";
static_assert(sizeof JOURNAL_STAGE <= TEMPORARY_NAME_WIDTH && sizeof JOURNAL_PLACE <= TEMPORARY_NAME_WIDTH);

struct PlayerImage {
    uint8_t* bytes;  // writable: the build sets the subsystem version in it
    uint32_t size;
};

// What the build found of an earlier one that was cut short, and did.
enum class EarlierBuild : uint8_t { None, Undone, Completed };

struct BuildOutcome {
    bool built;
    // When !built: the file that could not be written or replaced, empty
    // when the failure lies before any (a player or a document the build
    // cannot use); reason says why.
    char failed[OUTPUT_PATH_WIDTH];
    BuildRefusal reason;
    EarlierBuild earlier;
    // Which icon copies were made; a failed copy does not stop the build.
    IconCopies copies;
};

// Writes what Build Menu writes for doc, whose setup passed its check
// (results), with title as the menu's title (at most 47 characters; it
// becomes the document's). Built: every output is the new one. Not built:
// every output is as before and no file of the build stays, or, when a step
// of the undoing itself failed, the journal stays for the next build.
void buildMenuOutputs(FileOps& files, MenuDocument& doc, const PathCheckResults& results, const char* title,
                      PlayerImage player, BuildOutcome& outcome);

enum class BuildRecovery { Clean, Undone, Completed, Failed };

// Settles what an interrupted build left in the menu directory menudir (as
// Setup stores it); Failed leaves the journal and its files for a later try.
// unsettled names the journal then.
BuildRecovery recoverInterruptedBuild(FileOps& files, const char* menudir, char (&unsettled)[OUTPUT_PATH_WIDTH]);
