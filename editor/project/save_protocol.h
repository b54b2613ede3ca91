// The save of a project's two files and the recovery of an interrupted one,
// over a small file interface: kernel32 in the program, a file system in
// memory in the tests, which can fail or stop after any step.
//
// The pair X.TL2 and X.DAT changes as one. Beside them, under names of the
// same length (so a project whose path just fits can still be saved):
//   X.~DN  the new data file        X.~PN  the new project file, unfinished
//   X.~DO  the previous data file   X.~PC  the new project file, committed
//   (empty when there was none)     X.~PB  a committed save being undone
// Renaming X.~PN to X.~PC is the commit: before it the previous pair is
// untouched, after it the new pair is complete on disk and is put in place.
// A failure after the commit renames X.~PC to X.~PB and puts X.~DO back.
#pragma once

#include <cstdint>

#include "menu_document.h"
#include "project_logic.h"

enum class TargetKind { Missing, File, ReadOnlyFile, Folder };

// Every call is one step a save can stop after. Writes put the bytes down
// (flushed) before they return true.
class FileOps {
public:
    virtual TargetKind kind(const char* path) = 0;
    // Creates or truncates `path` and writes the blocks whole.
    virtual bool writeFile(const char* path, const ByteBlock* blocks, uint32_t count) = 0;
    // The project file: its raw head naming dataName, then the keys.
    virtual bool writeProjectFile(const char* path, const char* dataName, const ProjectKeys& keys) = 0;
    // Reads back what the two writes above put down.
    virtual bool holdsBytes(const char* path, const ByteBlock* blocks, uint32_t count) = 0;
    virtual bool holdsProject(const char* path, const char* dataName, const ProjectKeys& keys) = 0;
    // The bytes a file holds; false when that cannot be told now.
    virtual bool fileSize(const char* path, uint64_t& bytes) = 0;
    // A second name for the previous data file's bytes (a link or a copy).
    virtual bool keepCopy(const char* from, const char* to) = 0;
    // Atomic: `to` is the old file or the new one at every instant.
    virtual bool replace(const char* from, const char* to) = 0;
    virtual bool remove(const char* path) = 0;

protected:
    ~FileOps() = default;
};

enum class SaveTrace { NewData, NewProject, PreviousData, Committed, Undoing };
constexpr uint32_t SAVE_TRACE_COUNT = 5;

struct SaveNames {
    char project[PATH_WIDTH];
    char data[PATH_WIDTH];
    char traces[SAVE_TRACE_COUNT][PATH_WIDTH];
    const char* trace(SaveTrace t) const { return traces[static_cast<int>(t)]; }
};

// False for a project name without room for its companion (see companionDataName).
bool saveNames(const char* fileName, uint16_t extensionOffset, SaveNames& names);

enum class SaveOutcome {
    Saved,
    Refused,  // nothing was written: a target is protected or a path does not fit
    Failed,   // a step failed; the previous pair is as it was, the traces are gone
};

// Writes doc as the project doc.fileName and its companion data file.
// titleText (at most 47 characters) becomes the title first; null keeps it.
SaveOutcome saveProjectPair(FileOps& files, MenuDocument& doc, const char* titleText);

enum class Recovery {
    Clean,       // no traces
    Discarded,   // a save stopped before its commit: the previous pair stays
    Completed,   // a save stopped after its commit: the new pair is put in place
    Failed,      // the traces could not be settled (a file is held): nothing opened
};

// Settles the traces an interrupted save left beside the project fileName,
// so that the pair is the previous or the new project, whole.
Recovery recoverInterruptedSave(FileOps& files, const SaveNames& names);

// The one message that tells the author what recovery did; null for Clean.
const char* recoveryMessage(Recovery recovery);

constexpr char MESSAGE_RECOVERY_DISCARDED[] =
    "The last save of this project was interrupted before it was complete. The project opens as it was "
    "saved before; the unfinished copy has been removed.";
constexpr char MESSAGE_RECOVERY_COMPLETED[] =
    "The last save of this project was interrupted after both of its files had been written. The save "
    "has been completed: the project opens as it was saved last.";
constexpr char MESSAGE_RECOVERY_FAILED[] =
    "An earlier save of this project was interrupted, and its files could not be put in order now. "
    "Close any program that uses the project's files and open it again.";
