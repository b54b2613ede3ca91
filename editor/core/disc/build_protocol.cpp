#include "build_protocol.h"

#include <cstring>
#include <initializer_list>

namespace {

// AUTORUN.INF, an icon for each group and the main icon, MENU.EXE, MENU.DAT.
constexpr uint32_t MAX_OUTPUTS = 1 + MAX_GROUPS + 1 + 2;

struct Entry {
    char target[OUTPUT_PATH_WIDTH];
    char staged[OUTPUT_PATH_WIDTH];  // the new bytes
    char kept[OUTPUT_PATH_WIDTH];    // the previous bytes; empty: the target did not exist
    FileDigest fresh;
    FileDigest previous;
};

struct Journal {
    uint32_t count;
    Entry entries[MAX_OUTPUTS];
};

// A line a file: staged|target|kept|size|hash|size|hash, numbers in 16 hex
// digits; then "end", the count of lines and the hash of all bytes before it.
constexpr char JOURNAL_HEAD[] = "CD menu build journal 1\r\n";
constexpr size_t HEX_DIGITS = 16;
constexpr size_t JOURNAL_LINE_MAX = 3 * OUTPUT_PATH_WIDTH + 4 * (HEX_DIGITS + 1) + 2;
constexpr size_t JOURNAL_END_BYTES = 4 + HEX_DIGITS + 1 + HEX_DIGITS + 2;
constexpr size_t JOURNAL_MAX = sizeof JOURNAL_HEAD + MAX_OUTPUTS * JOURNAL_LINE_MAX + JOURNAL_END_BYTES;

struct JournalNames {
    char stage[OUTPUT_PATH_WIDTH];
    char place[OUTPUT_PATH_WIDTH];
    char undo[OUTPUT_PATH_WIDTH];
};

bool journalNames(const char* menudir, JournalNames& names) {
    return outputPath(menudir, JOURNAL_STAGE, names.stage) && outputPath(menudir, JOURNAL_PLACE, names.place) &&
           outputPath(menudir, JOURNAL_UNDO, names.undo);
}

// Journal text

void putText(char*& at, const char* text) {
    const size_t length = std::strlen(text);
    std::memcpy(at, text, length);
    at += length;
}

void putHex(char*& at, uint64_t value) {
    constexpr char HEX[] = "0123456789ABCDEF";
    for (size_t i = 0; i < HEX_DIGITS; ++i) *at++ = HEX[value >> (4 * (HEX_DIGITS - 1 - i)) & 0xF];
}

uint32_t journalText(const Journal& journal, char* text) {
    char* at = text;
    putText(at, JOURNAL_HEAD);
    for (uint32_t e = 0; e < journal.count; ++e) {
        const Entry& entry = journal.entries[e];
        for (const char* field : {entry.staged, entry.target, entry.kept}) {
            putText(at, field);
            *at++ = '|';
        }
        for (uint64_t number : {entry.fresh.size, entry.fresh.hash, entry.previous.size}) {
            putHex(at, number);
            *at++ = '|';
        }
        putHex(at, entry.previous.hash);
        putText(at, "\r\n");
    }
    FileDigest whole = EMPTY_DIGEST;
    addToDigest(whole, text, static_cast<uint32_t>(at - text));
    putText(at, "end ");
    putHex(at, journal.count);
    *at++ = ' ';
    putHex(at, whole.hash);
    putText(at, "\r\n");
    return static_cast<uint32_t>(at - text);
}

struct Reader {
    const char* at;
    const char* end;

    bool literal(const char* text) {
        const size_t length = std::strlen(text);
        if (static_cast<size_t>(end - at) < length || std::memcmp(at, text, length) != 0) return false;
        at += length;
        return true;
    }
    bool field(char (&into)[OUTPUT_PATH_WIDTH], bool mayBeEmpty) {
        const void* bar = std::memchr(at, '|', static_cast<size_t>(end - at));
        if (bar == nullptr) return false;
        const size_t length = static_cast<size_t>(static_cast<const char*>(bar) - at);
        if (length >= OUTPUT_PATH_WIDTH || (length == 0 && !mayBeEmpty)) return false;
        if (std::memchr(at, '\0', length) != nullptr || std::memchr(at, '\n', length) != nullptr) return false;
        std::memcpy(into, at, length);
        into[length] = '\0';
        at += length + 1;
        return true;
    }
    bool hex(uint64_t& value) {
        if (static_cast<size_t>(end - at) < HEX_DIGITS) return false;
        value = 0;
        for (size_t i = 0; i < HEX_DIGITS; ++i) {
            const char c = *at++;
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return false;
            value = value << 4 | static_cast<uint64_t>(digit);
        }
        return true;
    }
};

// Whole: every line, the end line's count and hash, nothing after it.
bool parseJournal(const char* text, uint32_t size, Journal& journal) {
    Reader in{text, text + size};
    if (!in.literal(JOURNAL_HEAD)) return false;
    journal.count = 0;
    while (!in.literal("end ")) {
        if (journal.count == MAX_OUTPUTS) return false;
        Entry& entry = journal.entries[journal.count++];
        if (!in.field(entry.staged, false) || !in.field(entry.target, false) || !in.field(entry.kept, true) ||
            !in.hex(entry.fresh.size) || !in.literal("|") || !in.hex(entry.fresh.hash) || !in.literal("|") ||
            !in.hex(entry.previous.size) || !in.literal("|") || !in.hex(entry.previous.hash) || !in.literal("\r\n"))
            return false;
    }
    FileDigest whole = EMPTY_DIGEST;
    addToDigest(whole, text, static_cast<uint32_t>(in.at - 4 - text));
    uint64_t count = 0, hash = 0;
    return in.hex(count) && count == journal.count && in.literal(" ") && in.hex(hash) && hash == whole.hash &&
           in.literal("\r\n") && in.at == in.end;
}

char journalBytes[JOURNAL_MAX];

enum class JournalRead { Whole, Torn, Unreadable, NotAJournal };

// Torn: a journal cut short while it was written, which happens before the
// first file it lists is made, or damaged since. Unreadable: held by another
// program. NotAJournal: a folder, or bytes that never began as a journal.
JournalRead readJournal(FileOps& files, const char* path, Journal& journal) {
    uint32_t size = 0;
    switch (files.readSmallFile(path, journalBytes, sizeof journalBytes, size)) {
    case ReadOutcome::Read: break;
    case ReadOutcome::TooLarge: return JournalRead::NotAJournal;
    case ReadOutcome::Unreadable:
        return files.kind(path) == TargetKind::Folder ? JournalRead::NotAJournal : JournalRead::Unreadable;
    }
    if (parseJournal(journalBytes, size, journal)) return JournalRead::Whole;
    const size_t head = sizeof JOURNAL_HEAD - 1;
    const bool begunAsOne = std::memcmp(journalBytes, JOURNAL_HEAD, size < head ? size : head) == 0;
    return begunAsOne ? JournalRead::Torn : JournalRead::NotAJournal;
}

// Where a journal's files may lie

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(const char* a, const char* b) {
    for (; *a != '\0' && upper(*a) == upper(*b); ++a, ++b) {}
    return *a == '\0' && *b == '\0';
}

// The name after folder (as Setup stores it) and its backslash, as Windows
// compares names; null when path does not lie directly in folder.
const char* nameIn(const char* folder, const char* path) {
    char prefix[OUTPUT_PATH_WIDTH];
    if (!outputPath(folder, "", prefix)) return nullptr;
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
        if (upper(path[i]) != upper(prefix[i])) return nullptr;
    return path + i;
}

// ~MB and five hex digits, as temporaryName makes them.
bool isTemporaryName(const char* name) {
    if (std::strlen(name) != TEMPORARY_NAME_WIDTH - 1 || name[0] != '~' || upper(name[1]) != 'M' ||
        upper(name[2]) != 'B')
        return false;
    for (size_t i = 3; i < TEMPORARY_NAME_WIDTH - 1; ++i) {
        const char c = upper(name[i]);
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

bool isMenuOutputName(const char* name) {
    if (sameName(name, PLAYER_FILE) || sameName(name, MENU_DATA_FILE)) return true;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (std::strlen(name) != ICON_NAME_WIDTH - 1 || !digit(name[4]) || !digit(name[5])) return false;
    const uint32_t number = static_cast<uint32_t>((name[4] - '0') * 10 + (name[5] - '0'));
    if (number > MAX_GROUPS) return false;
    char icon[ICON_NAME_WIDTH];
    iconFileName(number, icon);
    return sameName(name, icon);
}

// A file the build made, kept or replaced: one of the outputs, and names of
// the build's own beside it. A single name in a folder of this build reaches
// no other folder or volume, and removing or renaming a link there acts on
// the link, never on what it leads to.
bool entryIsOurs(const Entry& entry, const char* cdroot, const char* menudir) {
    const char* const folders[] = {menudir, cdroot};
    for (const char* folder : folders) {
        const char* target = nameIn(folder, entry.target);
        if (target == nullptr) continue;
        if (!(folder == cdroot ? sameName(target, AUTORUN_FILE) : isMenuOutputName(target))) continue;
        auto ownName = [&](const char* path) {
            const char* name = nameIn(folder, path);
            return name != nullptr && isTemporaryName(name);
        };
        if (ownName(entry.staged) && (entry.kept[0] == '\0' || ownName(entry.kept))) return true;
    }
    return false;
}

bool journalIsOurs(const Journal& journal, const char* cdroot, const char* menudir) {
    for (uint32_t e = 0; e < journal.count; ++e)
        if (!entryIsOurs(journal.entries[e], cdroot, menudir)) return false;
    return true;
}

bool writeJournal(FileOps& files, const char* path, const Journal& journal) {
    const ByteBlock block = {journalBytes, journalText(journal, journalBytes)};
    return files.writeFile(path, &block, 1) && files.holdsBytes(path, &block, 1);
}

// Files the journal lists

bool present(FileOps& files, const char* path) { return files.kind(path) != TargetKind::Missing; }

// The save's stamp, which hashes the same way, as the journal keeps it.
bool digestOf(FileOps& files, const char* path, FileDigest& digest) {
    FileStamp stamp;
    if (files.stampFile(path, UINT32_MAX, stamp) != ReadOutcome::Read) return false;
    digest = {stamp.size, stamp.sum};
    return true;
}

bool matches(FileOps& files, const char* path, const FileDigest& expected) {
    FileDigest found;
    return digestOf(files, path, found) && found == expected;
}

// The file the build was writing: whole, or shorter where a stop cut it.
bool writtenOrCut(FileOps& files, const char* path, const FileDigest& expected) {
    FileDigest found;
    return digestOf(files, path, found) && (found == expected || found.size < expected.size);
}

// Every file the journal lists that is there holds what the journal says:
// checked whole before the first of them is touched.
bool filesMatch(FileOps& files, const Journal& journal, bool cutAllowed) {
    for (uint32_t e = 0; e < journal.count; ++e) {
        const Entry& entry = journal.entries[e];
        if (present(files, entry.staged) &&
            !(cutAllowed ? writtenOrCut(files, entry.staged, entry.fresh) : matches(files, entry.staged, entry.fresh)))
            return false;
        if (entry.kept[0] != '\0' && present(files, entry.kept) &&
            !(cutAllowed ? writtenOrCut(files, entry.kept, entry.previous)
                         : matches(files, entry.kept, entry.previous)))
            return false;
    }
    return true;
}

// Before the commit no target was touched: the new files go, and so does a
// kept copy while its target still holds the same bytes.
bool discardStaged(FileOps& files, const Journal& journal) {
    if (!filesMatch(files, journal, true)) return false;
    bool settled = true;
    for (uint32_t e = 0; e < journal.count; ++e) {
        const Entry& entry = journal.entries[e];
        if (present(files, entry.staged))
            settled = writtenOrCut(files, entry.staged, entry.fresh) && files.remove(entry.staged) && settled;
        if (entry.kept[0] != '\0' && present(files, entry.kept))
            settled = matches(files, entry.target, entry.previous) &&
                      writtenOrCut(files, entry.kept, entry.previous) && files.remove(entry.kept) && settled;
    }
    return settled;
}

// After the commit every new file was whole: each takes its place, then the
// previous bytes go.
bool completePlacing(FileOps& files, const Journal& journal) {
    if (!filesMatch(files, journal, false)) return false;
    for (uint32_t e = 0; e < journal.count; ++e) {
        const Entry& entry = journal.entries[e];
        if (present(files, entry.staged) &&
            !(matches(files, entry.staged, entry.fresh) && files.replace(entry.staged, entry.target)))
            return false;
        if (entry.kept[0] == '\0' || !present(files, entry.kept)) continue;
        const bool targetSettled = matches(files, entry.target, entry.fresh) ||
                                   matches(files, entry.target, entry.previous);
        if (!targetSettled || !matches(files, entry.kept, entry.previous) || !files.remove(entry.kept)) return false;
    }
    return true;
}

// Every target back to its previous bytes, or gone where there was none.
// The new files go only after that: a stop on the way, with the journal not
// yet renamed, completes the build instead, and finds them all.
bool undoPlacing(FileOps& files, const Journal& journal) {
    if (!filesMatch(files, journal, true)) return false;
    bool settled = true;
    for (uint32_t e = journal.count; e-- > 0;) {
        const Entry& entry = journal.entries[e];
        if (entry.kept[0] != '\0') {
            const bool keptThere = present(files, entry.kept);
            if (keptThere && !matches(files, entry.kept, entry.previous)) {
                settled = false;
            } else if (matches(files, entry.target, entry.previous)) {
                // Never placed, or put back already: the copy is not the only one.
                if (keptThere) settled = files.remove(entry.kept) && settled;
            } else {
                settled = keptThere && files.replace(entry.kept, entry.target) && settled;
            }
        } else if (present(files, entry.target) && matches(files, entry.target, entry.fresh)) {
            settled = files.remove(entry.target) && settled;
        }
    }
    if (!settled) return false;
    for (uint32_t e = 0; e < journal.count; ++e) {
        const Entry& entry = journal.entries[e];
        if (present(files, entry.staged))
            settled = writtenOrCut(files, entry.staged, entry.fresh) && files.remove(entry.staged) && settled;
    }
    return settled;
}

enum class Settle { Clean, Undone, Completed, Failed, NameTaken, Foreign, Damaged };

Settle settle(FileOps& files, const JournalNames& names, const char* cdroot, const char* menudir,
              const char*& unsettled) {
    static Journal journal;
    Settle outcome = Settle::Clean;
    struct Step {
        const char* path;
        Settle done;
    } const steps[] = {{names.undo, Settle::Undone}, {names.place, Settle::Completed}, {names.stage, Settle::Undone}};
    for (const Step& step : steps) {
        if (!present(files, step.path)) continue;
        unsettled = step.path;
        const JournalRead read = readJournal(files, step.path, journal);
        if (read == JournalRead::NotAJournal) return Settle::NameTaken;
        if (read == JournalRead::Unreadable) return Settle::Failed;
        // A torn journal was being written at ~MBSTAGE, before any file it names.
        if (read == JournalRead::Torn && step.path != names.stage) return Settle::Damaged;
        if (read == JournalRead::Whole && !journalIsOurs(journal, cdroot, menudir)) return Settle::Foreign;
        bool settled = true;
        if (read == JournalRead::Whole) {
            if (step.path == names.undo) settled = undoPlacing(files, journal);
            else if (step.path == names.place) settled = completePlacing(files, journal);
            else settled = discardStaged(files, journal);
        }
        if (!settled || !files.remove(step.path)) return Settle::Failed;
        if (outcome == Settle::Clean) outcome = step.done;
    }
    return outcome;
}

// Planning the outputs

struct Source {
    ByteBlock blocks[3];
    uint32_t blockCount;
    IconCopy* icon;  // null: the bytes are in blocks
    bool player;     // MENU.EXE: in use, it is the menu running
    bool skipped;    // an icon not copied
};

struct Plan {
    Journal journal;
    Source sources[MAX_OUTPUTS];
    uint32_t nextName;
};

// A name of the build's own, free in the folder of path.
bool freeName(FileOps& files, const char* folder, uint32_t& next, char (&path)[OUTPUT_PATH_WIDTH]) {
    constexpr uint32_t TRIES = 4096;
    for (uint32_t tries = 0; tries < TRIES; ++tries) {
        char name[TEMPORARY_NAME_WIDTH];
        temporaryName(next++, name);
        if (!outputPath(folder, name, path)) return false;
        if (!present(files, path)) return true;  // a file of that name is left alone
    }
    return false;
}

struct Failure {
    const char* path;
    BuildRefusal reason;
};

// Adds an output to the plan. False with failure set when a required one
// cannot be made; an icon that cannot be is marked and left out.
bool planOutput(FileOps& files, Plan& plan, const char* folder, const char* name, const Source& source,
                Failure& failure) {
    Entry& entry = plan.journal.entries[plan.journal.count];
    entry = {};
    const bool optional = source.icon != nullptr;
    auto refuse = [&](BuildRefusal reason) {
        if (optional) {
            source.icon->failed = true;
            return true;
        }
        failure = {entry.target, reason};
        return false;
    };
    if (!outputPath(folder, name, entry.target)) {
        failure = {"", BuildRefusal::None};
        return optional ? refuse(BuildRefusal::None) : false;
    }
    const TargetKind target = files.kind(entry.target);
    if (files.kind(folder) != TargetKind::Folder || (target != TargetKind::Missing && target != TargetKind::File))
        return refuse(BuildRefusal::None);
    if (target == TargetKind::File) {
        if (files.inUse(entry.target))
            return refuse(source.player ? BuildRefusal::PlayerRunning : BuildRefusal::InUse);
        if (!digestOf(files, entry.target, entry.previous)) return refuse(BuildRefusal::InUse);
        if (!freeName(files, folder, plan.nextName, entry.kept)) return refuse(BuildRefusal::None);
    }
    if (optional) {
        if (!digestOf(files, source.icon->source, entry.fresh)) return refuse(BuildRefusal::None);
    } else {
        entry.fresh = EMPTY_DIGEST;
        for (uint32_t b = 0; b < source.blockCount; ++b)
            addToDigest(entry.fresh, source.blocks[b].bytes, source.blocks[b].size);
    }
    if (!freeName(files, folder, plan.nextName, entry.staged)) return refuse(BuildRefusal::None);
    plan.sources[plan.journal.count++] = source;
    return true;
}

bool stageOutput(FileOps& files, const Entry& entry, const Source& source) {
    const bool written = source.icon != nullptr ? files.copyFile(source.icon->source, entry.staged)
                                                : files.writeFile(entry.staged, source.blocks, source.blockCount);
    if (!written || !matches(files, entry.staged, entry.fresh)) return false;
    return entry.kept[0] == '\0' ||
           (files.keepCopy(entry.target, entry.kept) && matches(files, entry.kept, entry.previous));
}

void removeIfThere(FileOps& files, const char* path) {
    if (path[0] != '\0' && present(files, path)) files.remove(path);
}

void copyPath(char (&to)[OUTPUT_PATH_WIDTH], const char* from) {
    size_t length = 0;
    while (length < OUTPUT_PATH_WIDTH - 1 && from[length] != '\0') ++length;
    std::memcpy(to, from, length);
    to[length] = '\0';
}

void fail(BuildOutcome& outcome, const char* path, BuildRefusal reason) {
    outcome.built = false;
    outcome.reason = reason;
    copyPath(outcome.failed, path);
}

}  // namespace

BuildRecovery recoverInterruptedBuild(FileOps& files, const char* cdroot, const char* menudir,
                                      char (&unsettled)[OUTPUT_PATH_WIDTH]) {
    unsettled[0] = '\0';
    static JournalNames names;
    if (!journalNames(menudir, names)) return BuildRecovery::Clean;
    const char* journal = "";
    BuildRecovery recovery = BuildRecovery::Failed;
    switch (settle(files, names, cdroot, menudir, journal)) {
    case Settle::Clean: return BuildRecovery::Clean;
    case Settle::Undone: return BuildRecovery::Undone;
    case Settle::Completed: return BuildRecovery::Completed;
    case Settle::Failed: break;
    case Settle::NameTaken: recovery = BuildRecovery::NameTaken; break;
    case Settle::Foreign: recovery = BuildRecovery::Foreign; break;
    case Settle::Damaged: recovery = BuildRecovery::Damaged; break;
    }
    copyPath(unsettled, journal);
    return recovery;
}

namespace {

void buildHeld(FileOps& files, MenuDocument& doc, const PathCheckResults& results, const char* title,
               PlayerImage player, BuildOutcome& outcome, const JournalNames& names);

}  // namespace

void buildMenuOutputs(FileOps& files, BuildHold& hold, MenuDocument& doc, const PathCheckResults& results,
                      const char* title, PlayerImage player, BuildOutcome& outcome) {
    outcome.built = false;
    outcome.failed[0] = '\0';
    outcome.reason = BuildRefusal::None;
    outcome.earlier = EarlierBuild::None;
    outcome.copies.count = 0;

    const SetupRecord& setup = *doc.setup;
    static JournalNames names;
    char holdPath[OUTPUT_PATH_WIDTH];
    if (player.bytes == nullptr || !journalNames(setup.menudir, names) ||
        !outputPath(setup.menudir, BUILD_HOLD, holdPath))
        return;
    // Held before anything of an earlier build is read: a journal found then
    // is no running build's.
    switch (hold.hold(holdPath)) {
    case HoldResult::Held: break;
    case HoldResult::Busy: return fail(outcome, setup.menudir, BuildRefusal::AnotherBuild);
    case HoldResult::NameTaken: return fail(outcome, holdPath, BuildRefusal::NameTaken);
    case HoldResult::Failed: {
        // The folder takes no file: the player, the first output it must hold, is named.
        char playerPath[OUTPUT_PATH_WIDTH];
        return fail(outcome, outputPath(setup.menudir, PLAYER_FILE, playerPath) ? playerPath : "", BuildRefusal::None);
    }
    }
    buildHeld(files, doc, results, title, player, outcome, names);
    hold.release();
}

namespace {

void buildHeld(FileOps& files, MenuDocument& doc, const PathCheckResults& results, const char* title,
               PlayerImage player, BuildOutcome& outcome, const JournalNames& names) {
    const SetupRecord& setup = *doc.setup;
    if (!setSubsystemVersion(player.bytes, player.size, (setup.options & OPTION_WIN4_EXE) != 0)) return;
    if (!iconCopies(doc, outcome.copies)) return;
    const bool withAutorun = (setup.options & OPTION_AUTORUN) != 0;
    static AutorunFile autorun;
    if (withAutorun) {
        const char* relative = relativeMenuPath(setup, results);
        if (!autorunFile(relative, static_cast<uint32_t>(std::strlen(relative)), doc.mainIconPath[0] != '\0',
                         autorun))
            return;
    }
    MenuDataWrites writes;
    if (prepareMenuData(doc, title, writes) != MenuDataResult::Ok) return;

    // What an earlier build left is settled first, so that none of its
    // files can be taken for this build's.
    static char unsettled[OUTPUT_PATH_WIDTH];
    switch (recoverInterruptedBuild(files, setup.cdroot, setup.menudir, unsettled)) {
    case BuildRecovery::Clean: break;
    case BuildRecovery::Undone: outcome.earlier = EarlierBuild::Undone; break;
    case BuildRecovery::Completed: outcome.earlier = EarlierBuild::Completed; break;
    case BuildRecovery::Failed: return fail(outcome, unsettled, BuildRefusal::EarlierBuild);
    case BuildRecovery::NameTaken: return fail(outcome, unsettled, BuildRefusal::NameTaken);
    case BuildRecovery::Foreign: return fail(outcome, unsettled, BuildRefusal::ForeignJournal);
    case BuildRecovery::Damaged: return fail(outcome, unsettled, BuildRefusal::JournalDamaged);
    }

    // Every target is known replaceable before the first file is made.
    static Plan plan;
    plan.journal.count = 0;
    plan.nextName = 0;
    Failure failure = {"", BuildRefusal::None};
    if (withAutorun) {
        const Source source = {{{autorun.bytes, autorun.size}}, 1, nullptr, false, false};
        if (!planOutput(files, plan, setup.cdroot, AUTORUN_FILE, source, failure))
            return fail(outcome, failure.path, failure.reason);
    }
    for (uint32_t c = 0; c < outcome.copies.count; ++c) {
        const Source source = {{}, 0, &outcome.copies.copies[c], false, false};
        planOutput(files, plan, setup.menudir, outcome.copies.copies[c].target, source, failure);
    }
    const Source playerSource = {{{player.bytes, player.size}}, 1, nullptr, true, false};
    const Source dataSource = {{writes.groupBlock, writes.marker, writes.itemTable}, 3, nullptr, false, false};
    if (!planOutput(files, plan, setup.menudir, PLAYER_FILE, playerSource, failure) ||
        !planOutput(files, plan, setup.menudir, MENU_DATA_FILE, dataSource, failure))
        return fail(outcome, failure.path, failure.reason);

    const Journal& journal = plan.journal;
    auto abandon = [&](const char* path, BuildRefusal reason) {
        if (discardStaged(files, journal)) removeIfThere(files, names.stage);
        fail(outcome, path, reason);
    };
    if (!writeJournal(files, names.stage, journal)) {
        removeIfThere(files, names.stage);
        return fail(outcome, names.stage, BuildRefusal::None);
    }
    for (uint32_t e = 0; e < journal.count; ++e) {
        const Entry& entry = journal.entries[e];
        Source& source = plan.sources[e];
        if (stageOutput(files, entry, source)) continue;
        if (source.icon == nullptr) return abandon(entry.target, BuildRefusal::None);
        // An icon that cannot be copied is named after the build, which goes on.
        source.icon->failed = true;
        source.skipped = true;
        removeIfThere(files, entry.staged);
        if (entry.kept[0] != '\0' && present(files, entry.kept) && matches(files, entry.target, entry.previous))
            files.remove(entry.kept);
    }

    if (!files.replace(names.stage, names.place)) return abandon(names.stage, BuildRefusal::None);
    for (uint32_t e = 0; e < journal.count; ++e) {
        const Entry& entry = journal.entries[e];
        Source& source = plan.sources[e];
        if (source.skipped || files.replace(entry.staged, entry.target)) continue;
        if (source.icon != nullptr) {
            source.icon->failed = true;
            source.skipped = true;
            continue;
        }
        // Taken back: the earlier outputs return to their places.
        BuildRefusal reason = BuildRefusal::None;
        if (files.inUse(entry.target)) reason = source.player ? BuildRefusal::PlayerRunning : BuildRefusal::InUse;
        const char* journalNow = files.replace(names.place, names.undo) ? names.undo : names.place;
        if (undoPlacing(files, journal)) files.remove(journalNow);
        return fail(outcome, entry.target, reason);
    }

    // Placed: the previous outputs go, and with them the journal. What stays
    // when a step fails here is settled by the next build.
    bool cleared = true;
    for (uint32_t e = 0; e < journal.count; ++e) {
        const Entry& entry = journal.entries[e];
        if (plan.sources[e].skipped && present(files, entry.staged)) cleared = files.remove(entry.staged) && cleared;
        if (entry.kept[0] != '\0' && present(files, entry.kept)) cleared = files.remove(entry.kept) && cleared;
    }
    if (cleared) files.remove(names.place);
    outcome.built = true;
}

}  // namespace
