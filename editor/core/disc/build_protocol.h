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
// previous output only once the new one is in its place. A journal is the
// build's only where every file it lists lies directly in this build's menu
// directory or CD root under a name the build gives (a CD tree copied from
// elsewhere can carry a whole one); any other is left as it lies.
//
// A build holds its menu directory while it runs (~MBHOLD, open without
// sharing and gone when it is closed, also when the process is killed), so
// that a second build of the same menu, under any spelling of its path, is
// refused and never takes the first one's live journal for an interrupted one.
#pragma once

#include <cstdint>

#include "build_logic.h"
#include "path_rules.h"
#include "save_protocol.h"

constexpr char JOURNAL_STAGE[] = "~MBSTAGE";
constexpr char JOURNAL_PLACE[] = "~MBPLACE";
constexpr char JOURNAL_UNDO[] = "~MBUNDO";
constexpr char BUILD_HOLD[] = "~MBHOLD";
static_assert(sizeof JOURNAL_STAGE <= TEMPORARY_NAME_WIDTH && sizeof JOURNAL_PLACE <= TEMPORARY_NAME_WIDTH &&
              sizeof BUILD_HOLD <= TEMPORARY_NAME_WIDTH);

enum class HoldResult : uint8_t {
    Held,      // until release
    Busy,      // another build holds it
    NameTaken, // a folder, or a file that is no hold, has its name
    Failed,    // it cannot be made: the folder is not there or takes no file
};

// The build's hold on its menu directory: an empty file that no other
// program may open, gone when it is closed (kernel32 in the programs).
class BuildHold {
public:
    virtual HoldResult hold(const char* path) = 0;
    virtual void release() = 0;

protected:
    ~BuildHold() = default;
};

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
void buildMenuOutputs(FileOps& files, BuildHold& hold, MenuDocument& doc, const PathCheckResults& results, const char* title,
                      PlayerImage player, BuildOutcome& outcome);

enum class BuildRecovery {
    Clean,
    Undone,
    Completed,
    Failed,     // the journal and its files are left for a later try
    NameTaken,  // a folder or a file that is no journal has a journal's name
    Foreign,    // a whole journal naming files outside cdroot and menudir: left as it lies
    Damaged,    // a journal of a build that does not read whole, past its commit: left as it lies
};

// Settles what an interrupted build left in the menu directory menudir of
// the CD root cdroot (both as Setup stores them), by a build that holds
// menudir. unsettled names the journal when the result is none of the first three.
BuildRecovery recoverInterruptedBuild(FileOps& files, const char* cdroot, const char* menudir,
                                      char (&unsettled)[OUTPUT_PATH_WIDTH]);
