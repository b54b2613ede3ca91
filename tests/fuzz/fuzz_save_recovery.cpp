// The recovery of an interrupted save, over a file system in memory: a real
// save of the pair stopped at any step, then any of the files changed,
// removed or made up. Recovery either leaves every file as it lies or ends
// at the previous pair or the saved one, with no trace left; it never
// touches another project's files; stopped or failed at any step, a second
// recovery ends where an uninterrupted one would; the next save goes through
// exactly when recovery vouched for what it found.
//
// Input: a byte choosing the step that stops the save (or none); byte pairs,
// each naming a file (the pair, a trace, another project's) and what becomes
// of it (removed, short made-up bytes, one byte changed, one byte added); a
// last odd byte chooses the step that stops or fails the first recovery.
#include "fuzz_input.h"
#include "memory_file_system.h"
#include "save_protocol.h"
#include "test_document.h"

namespace {

constexpr char PROJECT[] = "C:\\W\\P.TL2";
constexpr char DATA[] = "C:\\W\\P.DAT";
constexpr char OTHER[] = "C:\\W\\Q.~PC";
constexpr uint32_t FILE_CHOICES = 2 + SAVE_TRACE_COUNT + 1;

const SaveNames& names() {
    static SaveNames n = [] {
        SaveNames made;
        FUZZ_CHECK(saveNames(PROJECT, sizeof PROJECT - 4, made));
        return made;
    }();
    return n;
}

const char* fileNamed(uint8_t choice) {
    const uint32_t c = choice % FILE_CHOICES;
    if (c == 0) return PROJECT;
    if (c == 1) return DATA;
    if (c == FILE_CHOICES - 1) return OTHER;
    return names().traces[c - 2];
}

bool holds(const MemoryFileSystem& fs, const char* path) { return fs.files.count(path) != 0; }

std::string bytesOf(const MemoryFileSystem& fs, const char* path) {
    auto found = fs.files.find(path);
    return found == fs.files.end() ? std::string("<none>") : found->second;
}

struct Pairs {
    MemoryFileSystem previous;  // the pair saved before
    MemoryFileSystem saved;     // and after a whole save
};

const Pairs& pairs(MenuDocument& doc) {
    static Pairs* p = [&doc] {
        auto* made = new Pairs;
        FUZZ_CHECK(saveProjectPair(made->previous, doc, "Before") == SaveOutcome::Saved);
        made->saved = made->previous;
        FUZZ_CHECK(saveProjectPair(made->saved, doc, "After") == SaveOutcome::Saved);
        return made;
    }();
    return *p;
}

bool samePair(const MemoryFileSystem& a, const MemoryFileSystem& b) {
    return bytesOf(a, PROJECT) == bytesOf(b, PROJECT) && bytesOf(a, DATA) == bytesOf(b, DATA);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TestDocument* t = [] {
        auto* made = new TestDocument();
        std::strcpy(made->doc.fileName, PROJECT);
        made->doc.extensionOffset = sizeof PROJECT - 4;
        return made;
    }();
    const SaveNames& n = names();
    const Pairs& known = pairs(t->doc);
    FuzzInput in(data, size);

    MemoryFileSystem before = known.previous;
    const uint8_t stopSave = in.byte();
    if (stopSave < 64) {
        before.crashAt = stopSave;
        saveProjectPair(before, t->doc, "After");
        before.restart();
    }
    while (in.left() >= 3) {
        const char* name = fileNamed(in.byte());
        const uint8_t how = in.byte(), what = in.byte();
        std::string& bytes = before.files[name];
        switch (how % 4) {
        case 0: before.files.erase(name); break;
        case 1: bytes.assign(what % 8, static_cast<char>(what)); break;
        case 2: if (!bytes.empty()) bytes[what % bytes.size()] ^= static_cast<char>(1 + how / 4); break;
        default: bytes.push_back(static_cast<char>(what)); break;
        }
    }
    const int stop = in.empty() ? MemoryFileSystem::NEVER : in.byte();

    // Uninterrupted.
    MemoryFileSystem settled = before;
    const Recovery recovery = recoverInterruptedSave(settled, n);
    FUZZ_CHECK(recovery != Recovery::Failed);
    FUZZ_CHECK(bytesOf(settled, OTHER) == bytesOf(before, OTHER));
    switch (recovery) {
    case Recovery::Untrusted: FUZZ_CHECK(settled.files == before.files); break;
    case Recovery::Clean:  // nothing to settle, or only what a finished save had still to remove
        for (const auto& trace : n.traces) FUZZ_CHECK(!holds(settled, trace));
        FUZZ_CHECK(samePair(settled, before));
        break;
    case Recovery::Discarded:
    case Recovery::Completed:
        for (const auto& trace : n.traces) FUZZ_CHECK(!holds(settled, trace));
        FUZZ_CHECK(samePair(settled, recovery == Recovery::Completed ? known.saved : known.previous));
        break;
    case Recovery::Failed: break;
    }

    // Stopped or failed at a step, then opened again.
    if (stop != MemoryFileSystem::NEVER) {
        MemoryFileSystem broken = before;
        if (stop & 1) broken.crashAt = stop >> 1 & 31;
        else broken.failAt = stop >> 1 & 31;
        broken.failure = static_cast<StepFailure>(stop >> 6 & 1 ? 1 : 2);
        recoverInterruptedSave(broken, n);
        broken.restart();
        FUZZ_CHECK(recoverInterruptedSave(broken, n) != Recovery::Failed);
        FUZZ_CHECK(broken.files == settled.files);
    }

    // The next save goes through when recovery vouched for what it found,
    // and writes nothing when it did not.
    MemoryFileSystem next = settled;
    const SaveOutcome saved = saveProjectPair(next, t->doc, "After");
    if (recovery == Recovery::Untrusted) {
        FUZZ_CHECK(saved == SaveOutcome::Untrusted);
        FUZZ_CHECK(next.files == settled.files);
    } else {
        FUZZ_CHECK(saved == SaveOutcome::Saved);
        FUZZ_CHECK(samePair(next, known.saved));
        FUZZ_CHECK(next.files.size() == 2u + holds(before, OTHER));
    }
    return 0;
}
