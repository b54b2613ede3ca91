/*
 * A save that a stop at any instant leaves as the previous project pair or the new one, and the
 * recovery that settles what a stopped save left. The save first writes a record that stamps (size
 * and checksum) the old project, the old data and the new data. It then writes the new data, a
 * linked copy of the old data and the new project, each checked by reading back. A tail that
 * stamps the new project is appended, and a rename commits it before both files are moved into
 * place. Recovery reads the record, checks each trace and each file of the pair against its
 * stamps, and picks one plan from what it finds. Any state that fits no plan is refused and left
 * on disk. All file access goes through FileOps.
 */
#include "save_protocol.h"

#include <cstring>
#include <initializer_list>

namespace {

// Entry t names trace t. tracesFound, bit and SaveNames::traces all use the same index, so this
// order must follow SaveTrace. Each entry is copied as 4 bytes, including its terminator.
constexpr char TRACE_EXTENSIONS[SAVE_TRACE_COUNT][4] = {"~DN", "~PN", "~DO", "~PC", "~PB", "~SR", "~SW"};

// Larger old files are not stamped: the save then fails and writes nothing.
constexpr uint32_t STAMP_LIMIT = 64u << 20;

// A folder or a read-only file is present too.
bool present(FileOps& files, const char* path) { return files.kind(path) != TargetKind::Missing; }

// A protected file or a folder where a file of the pair goes.
bool replaceable(FileOps& files, const char* path) {
    const TargetKind kind = files.kind(path);
    return kind == TargetKind::Missing || kind == TargetKind::File;
}

// Only ASCII letters are folded; every other byte is compared as it is.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(const char* a, const char* b) {
    // The loop runs until both strings end. A shorter name's terminator then meets a letter of the
    // longer one: "A" against "AB" compares '\0' with 'B' and fails.
    for (; *a != '\0' || *b != '\0'; ++a, ++b)
        if (upperAscii(*a) != upperAscii(*b)) return false;
    return true;
}

bool allZero(const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

bool wellFormed(const FileStamp& stamp) {
    // A file that was missing must have an all-zero stamp, so each state has exactly one form.
    return stamp.present == 1 || (stamp.present == 0 && stamp.size == 0 && stamp.sum == 0);
}

bool goodHead(const SaveRecordHead& head) {
    if (std::memcmp(head.magic, SAVE_RECORD_MAGIC, sizeof head.magic) != 0) return false;
    if (head.version != SAVE_RECORD_VERSION || head.reserved != 0 || head.reserved2 != 0) return false;
    // The checksum covers every byte of the head before its check field.
    if (head.check != checksum(CHECKSUM_START, &head, offsetof(SaveRecordHead, check))) return false;
    if (!wellFormed(head.oldProject) || !wellFormed(head.oldData) || head.newData.present != 1) return false;
    const size_t length = strnlen(head.project, PATH_WIDTH);
    // A length below PATH_WIDTH proves the name is terminated inside the field, and the zero
    // padding after it leaves no stray bytes.
    return length > 0 && length < PATH_WIDTH && allZero(head.project + length, PATH_WIDTH - length);
}

uint64_t tailCheck(const SaveRecord& record) {
    // The whole head, its check included, is chained into the tail's sum, so a tail appended after
    // another head fails.
    return checksum(checksum(CHECKSUM_START, &record.head, sizeof record.head), &record.tail,
                    offsetof(SaveRecordTail, check));
}

// checksum works byte by byte, so chaining it over the blocks gives the same sum that stampFile
// finds reading the joined file in chunks.
FileStamp stampOf(const ByteBlock* blocks, uint32_t count) {
    FileStamp stamp = {1, 0, CHECKSUM_START};
    for (uint32_t b = 0; b < count; ++b) {
        stamp.size += blocks[b].size;
        stamp.sum = checksum(stamp.sum, blocks[b].bytes, blocks[b].size);
    }
    return stamp;
}

// A file of the pair as the save found it: missing, or its stamp.
bool stampPresent(FileOps& files, const char* path, FileStamp& stamp) {
    stamp = {};
    if (!present(files, path)) return true;
    if (files.stampFile(path, STAMP_LIMIT, stamp) != ReadOutcome::Read) return false;
    stamp.present = 1;
    return true;
}

uint32_t bit(SaveTrace t) { return 1u << static_cast<int>(t); }

// What recovery found, and whether each file it would touch is the record's.
class Judge {
public:
    Judge(FileOps& files, const SaveNames& names, uint32_t found) : files(files), names(names), found(found) {}

    bool has(SaveTrace t) const { return (found & bit(t)) != 0; }
    const char* name(SaveTrace t) const { return names.trace(t); }
    bool held = false;  // a file could not be read: nothing can be decided now

    // The file is as the stamp says: missing for a file that was not there.
    bool is(const char* path, const FileStamp& stamp) {
        const TargetKind kind = files.kind(path);
        if (stamp.present == 0) return kind == TargetKind::Missing;
        if (kind != TargetKind::File) return false;
        FileStamp seen = {};
        // The limit is the stamped size, so a larger file comes back TooLarge without being
        // summed. For a stamp of 1000 bytes, a 1200-byte file fails at once.
        switch (files.stampFile(path, stamp.size, seen)) {
        case ReadOutcome::TooLarge: return false;
        case ReadOutcome::Unreadable: held = true; return false;
        case ReadOutcome::Read: return seen.size == stamp.size && seen.sum == stamp.sum;
        }
        return false;
    }
    // The file a stop cut short while it was written: no longer than it was to be.
    bool cut(const char* path, const FileStamp* stamp) {
        if (files.kind(path) != TargetKind::File) return false;
        // A null stamp is the new project's when no tail was written: its size is unknown, so any
        // plain file passes.
        if (stamp == nullptr) return true;
        FileStamp seen = {};
        // A limit of 0 asks only for the size: the stamp carries it whether the outcome is
        // TooLarge or, for an empty file, Read. For new data stamped at 5000 bytes, a 3000-byte
        // file passes and a 6000-byte file does not.
        const ReadOutcome read = files.stampFile(path, 0, seen);
        if (read == ReadOutcome::Unreadable) held = true;
        return read != ReadOutcome::Unreadable && seen.size <= stamp->size;
    }

private:
    FileOps& files;
    const SaveNames& names;
    uint32_t found;
};

enum class Plan { Untrusted, Discard, Complete, Undo, Finish };

// Before the commit the save wrote its files in this order; a stop leaves
// the first few, each whole but the last, which may be cut short.
bool uncommittedAsWritten(Judge& judge, const SaveRecord& record, bool whole) {
    const SaveRecordHead& head = record.head;
    // A copy of old data that never existed cannot be this save's.
    if (judge.has(SaveTrace::PreviousData) && head.oldData.present == 0) return false;
    SaveTrace order[3];
    const FileStamp* stamps[3];
    uint32_t count = 0;
    order[count] = SaveTrace::NewData, stamps[count++] = &head.newData;
    if (head.oldData.present) order[count] = SaveTrace::PreviousData, stamps[count++] = &head.oldData;
    // Only the tail knows the new project's stamp; without it the stamp is null.
    order[count] = SaveTrace::NewProject, stamps[count++] = whole ? &record.tail.newProject : nullptr;

    uint32_t written = 0;
    while (written < count && judge.has(order[written])) ++written;
    for (uint32_t i = written; i < count; ++i)
        if (judge.has(order[i])) return false;
    for (uint32_t i = 0; i + 1 < written; ++i)
        if (stamps[i] == nullptr || !judge.is(judge.name(order[i]), *stamps[i])) return false;
    // Nothing but the record was written, which fits any record.
    if (written == 0) return true;
    const uint32_t last = written - 1;
    // With the tail written every file was whole before it.
    if (whole) return judge.is(judge.name(order[last]), *stamps[last]);
    return judge.cut(judge.name(order[last]), stamps[last]);
}

// The checks run in the order undo, commit, finished, uncommitted. A trace of a later step seen
// beside an earlier one is refused.
Plan judgeTraces(Judge& judge, const SaveNames& names, const SaveRecord& record, bool whole) {
    const SaveRecordHead& head = record.head;
    const FileStamp& newProject = record.tail.newProject;
    // The copy of the old data is either absent or still exactly the old data.
    auto previousDataKept = [&] {
        return !judge.has(SaveTrace::PreviousData) ||
               (head.oldData.present && judge.is(judge.name(SaveTrace::PreviousData), head.oldData));
    };
    if (judge.has(SaveTrace::Undoing)) {
        if (!whole || judge.has(SaveTrace::Committed) || judge.has(SaveTrace::NewProject)) return Plan::Untrusted;
        // The data is either still old, or new with the way back known. The way back is the copy
        // beside it, or, when there was no old data, simply removing the new data.
        const bool dataOld = judge.is(names.data, head.oldData);
        const bool dataNewToUndo = !dataOld && judge.is(names.data, head.newData) &&
                                   (judge.has(SaveTrace::PreviousData) || !head.oldData.present);
        const bool ok = judge.is(judge.name(SaveTrace::Undoing), newProject) && judge.is(names.project, head.oldProject) &&
                        (!judge.has(SaveTrace::NewData) || judge.is(judge.name(SaveTrace::NewData), head.newData)) &&
                        previousDataKept() && (dataOld || dataNewToUndo);
        return ok ? Plan::Undo : Plan::Untrusted;
    }
    if (judge.has(SaveTrace::Committed)) {
        if (!whole || judge.has(SaveTrace::NewProject)) return Plan::Untrusted;
        // With the new-data trace still there, the data was not yet moved and must be old. Without
        // it, the data was already moved and must be the new data.
        const bool dataAsLeft = judge.has(SaveTrace::NewData)
                                    ? judge.is(judge.name(SaveTrace::NewData), head.newData) &&
                                          judge.is(names.data, head.oldData)
                                    : judge.is(names.data, head.newData);
        const bool ok = judge.is(judge.name(SaveTrace::Committed), newProject) &&
                        judge.is(names.project, head.oldProject) && dataAsLeft && previousDataKept();
        return ok ? Plan::Complete : Plan::Untrusted;
    }
    // The save had put the new pair in place; only its leftovers remain.
    if (whole && !judge.has(SaveTrace::NewData) && !judge.has(SaveTrace::NewProject) &&
        judge.is(names.project, newProject) && judge.is(names.data, head.newData) && previousDataKept())
        return Plan::Finish;
    if (judge.is(names.project, head.oldProject) && judge.is(names.data, head.oldData) &&
        uncommittedAsWritten(judge, record, whole))
        return Plan::Discard;
    return Plan::Untrusted;
}

bool removeIfFound(FileOps& files, const char* path) { return !present(files, path) || files.remove(path); }

// hadOldData tells the undo whether a data file existed before the save. Every plan that succeeds
// removes the record last.
bool carryOut(FileOps& files, const SaveNames& names, Plan plan, bool hadOldData) {
    const char* record = names.trace(SaveTrace::Record);
    const char* newData = names.trace(SaveTrace::NewData);
    const char* previous = names.trace(SaveTrace::PreviousData);
    switch (plan) {
    case Plan::Untrusted: return false;
    case Plan::Discard:
        // The reverse of the order written, so that a stop keeps the order's shape.
        return removeIfFound(files, names.trace(SaveTrace::NewProject)) && removeIfFound(files, previous) &&
               removeIfFound(files, newData) && files.remove(record);
    case Plan::Complete:
        return (!present(files, newData) || files.replace(newData, names.data)) &&
               files.replace(names.trace(SaveTrace::Committed), names.project) && removeIfFound(files, previous) &&
               files.remove(record);
    // The new data comes back out after the data is restored.
    case Plan::Undo: {
        // The previous data back first: the new data beside it is the only
        // thing that tells a stop here from a save not yet undone.
        bool restored = true;
        if (present(files, previous)) restored = files.replace(previous, names.data);
        else if (!hadOldData) restored = removeIfFound(files, names.data);
        return restored && removeIfFound(files, newData) && files.remove(names.trace(SaveTrace::Undoing)) &&
               files.remove(record);
    }
    // The pair is already new; only the copy and the record remain.
    case Plan::Finish: return removeIfFound(files, previous) && files.remove(record);
    }
    return false;
}

uint32_t tracesFound(FileOps& files, const SaveNames& names) {
    uint32_t found = 0;
    // Bit t stands for trace t. Folders and read-only files count as found, so recovery can refuse
    // them.
    for (uint32_t t = 0; t < SAVE_TRACE_COUNT; ++t)
        if (present(files, names.traces[t])) found |= 1u << t;
    return found;
}

}  // namespace

uint64_t checksum(uint64_t sum, const void* bytes, size_t size) {
    const auto* at = static_cast<const uint8_t*>(bytes);
    // Each byte is XORed in and then multiplied, with 64-bit wrap. Because it works byte by byte,
    // feeding the bytes in several calls gives the same sum as one call over them all.
    for (size_t i = 0; i < size; ++i) sum = (sum ^ at[i]) * 1099511628211ull;
    return sum;
}

RecordState readSaveRecord(const uint8_t* bytes, uint32_t size, SaveRecord& record) {
    record = {};
    // Under a head's length, the magic alone tells a cut record (Cut) from a file that is not a
    // record (None).
    if (size < sizeof record.head) {
        // A stop while the head was written leaves its first bytes.
        const bool ours = size >= sizeof SAVE_RECORD_MAGIC &&
                          std::memcmp(bytes, SAVE_RECORD_MAGIC, sizeof SAVE_RECORD_MAGIC) == 0;
        return ours ? RecordState::Cut : RecordState::None;
    }
    if (size > SAVE_RECORD_BYTES) return RecordState::None;
    std::memcpy(&record.head, bytes, sizeof record.head);
    if (!goodHead(record.head)) {
        record = {};
        return RecordState::None;
    }
    // Any length between the head and the full record is a tail cut during its append. Its bytes
    // are ignored, and the record counts as Started.
    if (size < SAVE_RECORD_BYTES) return RecordState::Started;
    std::memcpy(&record.tail, bytes + sizeof record.head, sizeof record.tail);
    const FileStamp& stamp = record.tail.newProject;
    // A tail that fails any check makes the whole record None, not Started.
    if (std::memcmp(record.tail.magic, SAVE_RECORD_TAIL_MAGIC, sizeof record.tail.magic) != 0 ||
        stamp.present != 1 || record.tail.check != tailCheck(record)) {
        record = {};
        return RecordState::None;
    }
    return RecordState::Whole;
}

const char* recordName(const char* projectPath) {
    const char* name = projectPath;
    // The name after the last '\\', '/' or ':'. For example, "C:\\menus\\a.prj" and "C:a.prj" both
    // give "a.prj".
    for (const char* at = projectPath; *at != '\0'; ++at)
        if (*at == '\\' || *at == '/' || *at == ':') name = at + 1;
    return name;
}

void addToDigest(FileDigest& digest, const void* bytes, uint32_t size) {
    digest.hash = checksum(digest.hash, bytes, size);
    digest.size += size;
}

bool saveNames(const char* fileName, uint16_t extensionOffset, SaveNames& names) {
    if (!companionDataName(fileName, extensionOffset, names.data)) return false;
    // A project named as one of its own traces would be moved or removed as one.
    for (const char* extension : TRACE_EXTENSIONS)
        if (sameName(fileName + extensionOffset, extension)) return false;
    const size_t length = std::strlen(fileName);
    std::memcpy(names.project, fileName, length + 1);
    // Each trace keeps the data name's first extensionOffset characters and takes a trace
    // extension in place of the rest.
    for (uint32_t t = 0; t < SAVE_TRACE_COUNT; ++t) {
        std::memcpy(names.traces[t], names.data, extensionOffset);
        std::memcpy(names.traces[t] + extensionOffset, TRACE_EXTENSIONS[t], 4);
    }
    return true;
}

bool hasTraces(FileOps& files, const SaveNames& names) { return tracesFound(files, names) != 0; }

Recovery recoverInterruptedSave(FileOps& files, const SaveNames& names, uint32_t* untrusted) {
    const uint32_t found = tracesFound(files, names);
    if (found == 0) return Recovery::Clean;
    auto refuse = [&] {
        if (untrusted != nullptr) *untrusted = found;
        return Recovery::Untrusted;
    };
    // Only files, none protected: a folder or a read-only file is no save's.
    for (uint32_t t = 0; t < SAVE_TRACE_COUNT; ++t)
        if ((found & (1u << t)) && files.kind(names.traces[t]) != TargetKind::File) return refuse();
    // Traces without a record cannot be tied to any save. A scratch file left under its name is
    // refused as well.
    if (!(found & bit(SaveTrace::Record)) || (found & bit(SaveTrace::Scratch))) return refuse();

    static uint8_t bytes[SAVE_RECORD_BYTES];
    uint32_t size = 0;
    const ReadOutcome read = files.readSmallFile(names.trace(SaveTrace::Record), bytes, sizeof bytes, size);
    // An unreadable record is Failed, not Untrusted: a later try may read it.
    if (read == ReadOutcome::Unreadable) return Recovery::Failed;
    if (read == ReadOutcome::TooLarge) return refuse();
    static SaveRecord record;
    const RecordState state = readSaveRecord(bytes, size, record);
    // A record cut while its head was written, with nothing else beside it, is removed. With other
    // traces beside it, the same record is refused below.
    if (state == RecordState::Cut && found == bit(SaveTrace::Record))
        return files.remove(names.trace(SaveTrace::Record)) ? Recovery::Discarded : Recovery::Failed;
    if (state != RecordState::Started && state != RecordState::Whole) return refuse();
    // The record's leaf name must match this project's, ignoring case. A record for another
    // project is refused.
    if (!sameName(record.head.project, recordName(names.project))) return refuse();

    Judge judge(files, names, found);
    const Plan plan = judgeTraces(judge, names, record, state == RecordState::Whole);
    // held is checked before the plan, because a plan judged with an unreadable file proves
    // nothing.
    if (judge.held) return Recovery::Failed;
    if (plan == Plan::Untrusted) return refuse();
    if (!carryOut(files, names, plan, record.head.oldData.present != 0)) return Recovery::Failed;
    switch (plan) {
    case Plan::Complete: return Recovery::Completed;
    case Plan::Finish: return Recovery::Clean;  // the save was done; a leftover went
    // Both Undo and Discard return the previous pair, and both report Discarded.
    default: return Recovery::Discarded;
    }
}

const char* recoveryMessage(Recovery recovery) {
    switch (recovery) {
    case Recovery::Clean: return nullptr;
    case Recovery::Discarded: return MESSAGE_RECOVERY_DISCARDED;
    case Recovery::Completed: return MESSAGE_RECOVERY_COMPLETED;
    case Recovery::Failed: return MESSAGE_RECOVERY_FAILED;
    // The Untrusted text needs the names of the files, so it comes from untrustedMessage instead.
    case Recovery::Untrusted: return nullptr;
    }
    return nullptr;
}

void untrustedMessage(const SaveNames& names, uint32_t untrusted, char (&text)[RECOVERY_TEXT_WIDTH]) {
    size_t at = 0;
    auto add = [&](const char* part) {
        const size_t length = std::strlen(part);
        // Each part is cut to the room left before the last byte, so the terminator always fits
        // and the text stops at RECOVERY_TEXT_WIDTH - 1 characters.
        const size_t room = sizeof text - 1 - at;
        const size_t n = length < room ? length : room;
        std::memcpy(text + at, part, n);
        at += n;
    };
    add(MESSAGE_RECOVERY_UNTRUSTED);
    bool first = true;
    // In the order a listing of the folder shows them.
    for (SaveTrace t : {SaveTrace::NewData, SaveTrace::PreviousData, SaveTrace::Undoing, SaveTrace::Committed,
                        SaveTrace::NewProject, SaveTrace::Record, SaveTrace::Scratch}) {
        if (!(untrusted & bit(t))) continue;
        if (!first) add(", ");
        // Only the leaf name of each trace is listed.
        add(recordName(names.trace(t)));
        first = false;
    }
    add(MESSAGE_RECOVERY_UNTRUSTED_END);
    text[at] = '\0';
}

SaveOutcome saveProjectPair(FileOps& files, MenuDocument& doc, const char* titleText, uint32_t* untrusted) {
    static SaveNames names;
    static ProjectKeys keys;  // about 1 KB of pointers and key names: off the stack
    if (!saveNames(doc.fileName, doc.extensionOffset, names) || !projectKeys(doc, keys)) return SaveOutcome::Refused;
    // A folder or a protected file where either file of the pair goes refuses the save before
    // anything is read.
    if (!replaceable(files, names.project) || !replaceable(files, names.data)) return SaveOutcome::Refused;
    const size_t nameLength = std::strlen(recordName(names.project));
    if (nameLength == 0 || nameLength >= PATH_WIDTH) return SaveOutcome::Refused;
    // What an earlier interrupted save left is settled first, so that its
    // traces cannot be taken for this save's; files it cannot vouch for
    // keep their names, and this save cannot use them.
    switch (recoverInterruptedSave(files, names, untrusted)) {
    case Recovery::Failed: return SaveOutcome::Failed;
    case Recovery::Untrusted: return SaveOutcome::Untrusted;
    default: break;
    }

    MenuDataWrites writes;
    // Any result but Ok fails the save, after the recovery above but before the record is made.
    if (prepareMenuData(doc, titleText, writes) != MenuDataResult::Ok) return SaveOutcome::Failed;
    const ByteBlock blocks[] = {writes.groupBlock, writes.marker, writes.itemTable};

    const char* record = names.trace(SaveTrace::Record);
    const char* newData = names.trace(SaveTrace::NewData);
    const char* newProject = names.trace(SaveTrace::NewProject);
    const char* previousData = names.trace(SaveTrace::PreviousData);
    const char* committed = names.trace(SaveTrace::Committed);

    static SaveRecord written;
    written = {};
    SaveRecordHead& head = written.head;
    std::memcpy(head.magic, SAVE_RECORD_MAGIC, sizeof head.magic);
    head.version = SAVE_RECORD_VERSION;
    std::memcpy(head.project, recordName(names.project), nameLength);
    head.newData = stampOf(blocks, 3);
    // A file of the pair that cannot be stamped fails the save before any trace is written.
    if (!stampPresent(files, names.project, head.oldProject) || !stampPresent(files, names.data, head.oldData))
        return SaveOutcome::Failed;
    head.check = checksum(CHECKSUM_START, &head, offsetof(SaveRecordHead, check));
    const ByteBlock headBlock = {&head, sizeof head};

    const bool hadData = head.oldData.present != 0;
    // Each file is read back before the next is written, in the order that uncommittedAsWritten
    // expects. The copy of the old data is taken only when a data file existed.
    bool done = files.writeAtOnce(record, names.trace(SaveTrace::Scratch), &headBlock, 1) &&
                files.holdsBytes(record, &headBlock, 1) &&
                files.writeFile(newData, blocks, 3) && files.holdsBytes(newData, blocks, 3) &&
                (!hadData || files.keepCopy(names.data, previousData)) &&
                files.writeProjectFile(newProject, names.data, keys) &&
                files.holdsProject(newProject, names.data, keys) &&
                files.stampFile(newProject, STAMP_LIMIT, written.tail.newProject) == ReadOutcome::Read;
    if (done) {
        std::memcpy(written.tail.magic, SAVE_RECORD_TAIL_MAGIC, sizeof written.tail.magic);
        written.tail.newProject.present = 1;
        written.tail.check = tailCheck(written);
        const ByteBlock tailBlock = {&written.tail, sizeof written.tail};
        const ByteBlock both[] = {headBlock, tailBlock};
        // The rename to the committed name is the commit. Until it succeeds, recovery discards the
        // save; after it, recovery completes the save.
        done = files.appendFile(record, &tailBlock, 1) && files.holdsBytes(record, both, 2) &&
               files.replace(newProject, committed);
    }
    if (!done) {
        // The record is on disk, so this recovery finds the save uncommitted and discards what it
        // wrote.
        recoverInterruptedSave(files, names);
        return SaveOutcome::Failed;
    }
    if (!files.replace(newData, names.data) || !files.replace(committed, names.project)) {
        // Taking the commit back first: a stop from here on leads to the
        // previous pair and never forward.
        if (files.replace(committed, names.trace(SaveTrace::Undoing))) recoverInterruptedSave(files, names);
        return SaveOutcome::Failed;
    }
    // A leftover is removed by the next save or open; the record goes last,
    // since it is what shows the copy of the previous data to be the save's.
    if (!hadData || files.remove(previousData)) files.remove(record);
    return SaveOutcome::Saved;
}
