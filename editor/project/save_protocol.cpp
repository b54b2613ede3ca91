#include "save_protocol.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr char TRACE_EXTENSIONS[SAVE_TRACE_COUNT][4] = {"~DN", "~PN", "~DO", "~PC", "~PB"};

bool present(FileOps& files, const char* path) { return files.kind(path) != TargetKind::Missing; }

// A protected file or a folder where a file of the pair goes.
bool replaceable(FileOps& files, const char* path) {
    const TargetKind kind = files.kind(path);
    return kind == TargetKind::Missing || kind == TargetKind::File;
}

// Removing traces that are not the commit; false when one stays.
bool removeIfPresent(FileOps& files, const char* path) { return !present(files, path) || files.remove(path); }

bool removeUncommitted(FileOps& files, const SaveNames& names) {
    bool removed = true;
    for (SaveTrace t : {SaveTrace::NewProject, SaveTrace::NewData, SaveTrace::PreviousData})
        removed = removeIfPresent(files, names.trace(t)) && removed;
    return removed;
}

// The previous data file back in place; an empty copy means there was none.
// A copy whose size cannot be told stops the undo: taken for data, the mark
// would become an empty data file.
bool restorePreviousData(FileOps& files, const SaveNames& names) {
    const char* previous = names.trace(SaveTrace::PreviousData);
    if (!present(files, previous)) return true;  // already back
    uint64_t bytes = 0;
    if (!files.fileSize(previous, bytes)) return false;
    if (bytes == 0) return removeIfPresent(files, names.data) && files.remove(previous);
    return files.replace(previous, names.data);
}

// Undoing a committed save: first the commit is taken back, so that a stop
// from here on leads to the previous pair and never forward.
bool undo(FileOps& files, const SaveNames& names) {
    const char* undoing = names.trace(SaveTrace::Undoing);
    if (present(files, names.trace(SaveTrace::Committed)) &&
        !files.replace(names.trace(SaveTrace::Committed), undoing))
        return false;
    return restorePreviousData(files, names) && removeUncommitted(files, names) && files.remove(undoing);
}

bool complete(FileOps& files, const SaveNames& names) {
    const char* newData = names.trace(SaveTrace::NewData);
    if (present(files, newData) && !files.replace(newData, names.data)) return false;
    // An unfinished project file beside a commit is no save's: a stray copy.
    return files.replace(names.trace(SaveTrace::Committed), names.project) &&
           removeIfPresent(files, names.trace(SaveTrace::PreviousData)) &&
           removeIfPresent(files, names.trace(SaveTrace::NewProject));
}

}  // namespace

bool saveNames(const char* fileName, uint16_t extensionOffset, SaveNames& names) {
    if (!companionDataName(fileName, extensionOffset, names.data)) return false;
    const size_t length = std::strlen(fileName);
    std::memcpy(names.project, fileName, length + 1);
    for (uint32_t t = 0; t < SAVE_TRACE_COUNT; ++t) {
        std::memcpy(names.traces[t], names.data, extensionOffset);
        std::memcpy(names.traces[t] + extensionOffset, TRACE_EXTENSIONS[t], 4);
    }
    return true;
}

Recovery recoverInterruptedSave(FileOps& files, const SaveNames& names) {
    if (present(files, names.trace(SaveTrace::Undoing)))
        return undo(files, names) ? Recovery::Discarded : Recovery::Failed;
    if (present(files, names.trace(SaveTrace::Committed)))
        return complete(files, names) ? Recovery::Completed : Recovery::Failed;
    const bool unfinished = present(files, names.trace(SaveTrace::NewData)) ||
                            present(files, names.trace(SaveTrace::NewProject));
    // The previous data alone is what a finished save had still to remove.
    if (!removeUncommitted(files, names)) return Recovery::Failed;
    return unfinished ? Recovery::Discarded : Recovery::Clean;
}

const char* recoveryMessage(Recovery recovery) {
    switch (recovery) {
    case Recovery::Clean: return nullptr;
    case Recovery::Discarded: return MESSAGE_RECOVERY_DISCARDED;
    case Recovery::Completed: return MESSAGE_RECOVERY_COMPLETED;
    case Recovery::Failed: return MESSAGE_RECOVERY_FAILED;
    }
    return nullptr;
}

SaveOutcome saveProjectPair(FileOps& files, MenuDocument& doc, const char* titleText) {
    static SaveNames names;
    static ProjectKeys keys;  // about 1 KB of pointers and key names: off the stack
    if (!saveNames(doc.fileName, doc.extensionOffset, names) || !projectKeys(doc, keys)) return SaveOutcome::Refused;
    if (!replaceable(files, names.project) || !replaceable(files, names.data)) return SaveOutcome::Refused;
    // What an earlier interrupted save left is settled first, so that its
    // traces cannot be taken for this save's.
    if (recoverInterruptedSave(files, names) == Recovery::Failed) return SaveOutcome::Failed;

    MenuDataWrites writes;
    if (prepareMenuData(doc, titleText, writes) != MenuDataResult::Ok) return SaveOutcome::Failed;
    const ByteBlock blocks[] = {writes.groupBlock, writes.marker, writes.itemTable};

    const char* newData = names.trace(SaveTrace::NewData);
    const char* newProject = names.trace(SaveTrace::NewProject);
    const char* previousData = names.trace(SaveTrace::PreviousData);
    const char* committed = names.trace(SaveTrace::Committed);

    const bool hadData = present(files, names.data);
    const bool written = files.writeFile(newData, blocks, 3) && files.holdsBytes(newData, blocks, 3) &&
                         files.writeProjectFile(newProject, names.data, keys) &&
                         files.holdsProject(newProject, names.data, keys) &&
                         (hadData ? files.keepCopy(names.data, previousData)
                                  : files.writeFile(previousData, nullptr, 0));
    if (!written || !files.replace(newProject, committed)) {
        removeUncommitted(files, names);
        return SaveOutcome::Failed;
    }
    if (!files.replace(newData, names.data) || !files.replace(committed, names.project)) {
        undo(files, names);
        return SaveOutcome::Failed;
    }
    files.remove(previousData);  // a leftover is removed by the next save or open
    return SaveOutcome::Saved;
}
