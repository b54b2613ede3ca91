// The save of a project's two files and the recovery of an interrupted one,
// over a small file interface: kernel32 in the program, a file system in
// memory in the tests, which can fail or stop after any step.
//
// The pair X.TL2 and X.DAT changes as one. Beside them, under names of the
// same length (so a project whose path just fits can still be saved):
//   X.~SR  the save's record, written first and removed last (by way of X.~SW)
//   X.~DN  the new data file        X.~PN  the new project file, unfinished
//   X.~DO  the previous data file   X.~PC  the new project file, committed
//                                   X.~PB  a committed save being undone
// Renaming X.~PN to X.~PC is the commit: before it the previous pair is
// untouched, after it the new pair is complete on disk and is put in place.
// A failure after the commit renames X.~PC to X.~PB and puts X.~DO back.
//
// The record names the project file (X.TL2, not X.BAK) and holds the size
// and checksum of the pair the save replaces and of the files it writes, so
// that recovery moves or removes only files it can show to be this save's,
// beside the pair this save found or made. Anything else is left as it lies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu_document.h"
#include "project_logic.h"

enum class TargetKind { Missing, File, ReadOnlyFile, Folder };

// What a file holds, as the save's record keeps it.
struct FileStamp {
    uint32_t present;  // 0: there was no such file (size and sum are then 0)
    uint32_t size;
    uint64_t sum;  // FNV-1a 64 over all its bytes
};
static_assert(sizeof(FileStamp) == 16);

constexpr uint64_t CHECKSUM_START = 14695981039346656037ull;
uint64_t checksum(uint64_t sum, const void* bytes, size_t size);

enum class ReadOutcome { Read, TooLarge, Unreadable };

// What the build records of a file to know it again: its size and a 64-bit
// FNV-1a hash of its bytes.
struct FileDigest {
    uint64_t size;
    uint64_t hash;
    bool operator==(const FileDigest&) const = default;
};
constexpr FileDigest EMPTY_DIGEST = {0, 0xCBF29CE484222325ull};
// Adds bytes to a digest begun as EMPTY_DIGEST.
void addToDigest(FileDigest& digest, const void* bytes, uint32_t size);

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
    // A second name for the previous data file's bytes (a link or a copy).
    virtual bool keepCopy(const char* from, const char* to) = 0;
    // Atomic: `to` is the old file or the new one at every instant.
    virtual bool replace(const char* from, const char* to) = 0;
    virtual bool remove(const char* path) = 0;
    // As writeFile, for a file that must never be seen empty or cut short: it
    // appears with all its bytes or not at all, as far as the file system
    // allows. scratch is a name it may use meanwhile and never leaves behind
    // when the process is stopped.
    virtual bool writeAtOnce(const char* path, const char* scratch, const ByteBlock* blocks, uint32_t count) = 0;
    // Adds the blocks at the end of an existing file.
    virtual bool appendFile(const char* path, const ByteBlock* blocks, uint32_t count) = 0;
    // All of a file of at most `capacity` bytes; Unreadable when it cannot
    // be opened or read (another program holds it).
    virtual ReadOutcome readSmallFile(const char* path, void* into, uint32_t capacity, uint32_t& size) = 0;
    // The size of a file and, when it is at most `limit`, the checksum of
    // its bytes (TooLarge gives the size alone and reads nothing).
    virtual ReadOutcome stampFile(const char* path, uint32_t limit, FileStamp& stamp) = 0;

    // For the build.
    // Held by another program so that it cannot be replaced now: a running
    // program, a file open without sharing (momentary holds are waited out).
    virtual bool inUse(const char* path) = 0;
    // A copy of the bytes under a new name, never a link (the source may
    // change after the build), put down before it returns true.
    virtual bool copyFile(const char* from, const char* to) = 0;

protected:
    ~FileOps() = default;
};

// ---------------------------------------------------------------------------
// The save's record: a head written before any other file of the save, and a
// tail added once the new project file is written (its bytes come from the
// profile writer, so its checksum is known only then). Plain bytes of this
// machine's layout: it is read back only beside the project it was written for.

constexpr char SAVE_RECORD_MAGIC[8] = "TL2SAVE";
constexpr char SAVE_RECORD_TAIL_MAGIC[8] = "TL2PROJ";
constexpr uint32_t SAVE_RECORD_VERSION = 1;

struct SaveRecordHead {
    char magic[8];
    uint32_t version;
    uint32_t reserved;  // 0
    FileStamp oldProject;
    FileStamp oldData;
    FileStamp newData;
    char project[PATH_WIDTH];  // the project file's name without its folder; zeros after it
    uint32_t reserved2;        // 0
    uint64_t check;            // checksum of the bytes above
};
static_assert(sizeof(SaveRecordHead) == 336);
static_assert(offsetof(SaveRecordHead, project) == 64 && offsetof(SaveRecordHead, check) == 328);

struct SaveRecordTail {
    char magic[8];
    FileStamp newProject;
    uint64_t check;  // checksum of the head and the bytes above
};
static_assert(sizeof(SaveRecordTail) == 32);

constexpr uint32_t SAVE_RECORD_BYTES = sizeof(SaveRecordHead) + sizeof(SaveRecordTail);

struct SaveRecord {
    SaveRecordHead head;
    SaveRecordTail tail;  // zeros until the tail is read
};

enum class RecordState {
    None,     // not a record of a save, or a damaged one
    Cut,      // the head was cut short while it was written: the save wrote nothing else
    Started,  // the head whole, the tail not yet written (or cut short)
    Whole,    // head and tail
};

RecordState readSaveRecord(const uint8_t* bytes, uint32_t size, SaveRecord& record);

// The file name a record keeps for a project path: the part after its folder.
const char* recordName(const char* projectPath);

// ---------------------------------------------------------------------------

// Scratch: the record before it is in place (only a power cut can leave it).
enum class SaveTrace { NewData, NewProject, PreviousData, Committed, Undoing, Record, Scratch };
constexpr uint32_t SAVE_TRACE_COUNT = 7;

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
    Refused,    // nothing was written: a target is protected or a path does not fit
    Failed,     // a step failed; the previous pair is as it was, the traces are gone
    Untrusted,  // nothing was written: files under the traces' names are not this project's
};

// Writes doc as the project doc.fileName and its companion data file.
// titleText (at most 47 characters) becomes the title first; null keeps it.
// untrusted, when given, receives the traces found on Untrusted (one bit per SaveTrace).
SaveOutcome saveProjectPair(FileOps& files, MenuDocument& doc, const char* titleText, uint32_t* untrusted = nullptr);

enum class Recovery {
    Clean,      // no traces
    Discarded,  // a save stopped before its commit: the previous pair stays
    Completed,  // a save stopped after its commit: the new pair is put in place
    Failed,     // the traces could not be settled (a file is held): nothing opened
    Untrusted,  // files named like traces that this save cannot vouch for: all left as they lie
};

// Settles the traces an interrupted save left beside the project fileName,
// so that the pair is the previous or the new project, whole. On Untrusted
// nothing was moved or removed; untrusted (when given) says which traces lie there.
Recovery recoverInterruptedSave(FileOps& files, const SaveNames& names, uint32_t* untrusted = nullptr);

// True when any file lies under a trace's name (reads nothing but names).
bool hasTraces(FileOps& files, const SaveNames& names);

// The one message that tells the author what recovery did; null for Clean
// and Untrusted (see untrustedMessage).
const char* recoveryMessage(Recovery recovery);

constexpr size_t RECOVERY_TEXT_WIDTH = 2048;
// The message for untrusted traces, naming them (without their folder).
void untrustedMessage(const SaveNames& names, uint32_t untrusted, char (&text)[RECOVERY_TEXT_WIDTH]);

constexpr char MESSAGE_RECOVERY_DISCARDED[] =
    "The last save of this project was interrupted before it was complete. The project opens as it was "
    "saved before; the unfinished copy has been removed.";
constexpr char MESSAGE_RECOVERY_COMPLETED[] =
    "The last save of this project was interrupted after both of its files had been written. The save "
    "has been completed: the project opens as it was saved last.";
constexpr char MESSAGE_RECOVERY_FAILED[] =
    "An earlier save of this project was interrupted, and its files could not be put in order now. "
    "Close any program that uses the project's files and open it again.";
// Followed by the names, then MESSAGE_RECOVERY_UNTRUSTED_END.
constexpr char MESSAGE_RECOVERY_UNTRUSTED[] =
    "These files beside the project are named like an interrupted save's but do not match the project, "
    "so none of them was moved or removed: ";
constexpr char MESSAGE_RECOVERY_UNTRUSTED_END[] =
    ". The project is not saved under this name while they are there; move them to another folder.";
