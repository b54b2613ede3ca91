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
#include "save_protocol.h"
#include "slot_file_system.h"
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

// Every name a file of the target can have: the choices above.
const char* const* fileNames() {
    static const char* all[FILE_CHOICES];
    for (uint32_t c = 0; c < FILE_CHOICES; ++c) all[c] = fileNamed(static_cast<uint8_t>(c));
    return all;
}

// The disks of one input, made once: each is copied over per input.
SlotFileSystem* disk() { return new SlotFileSystem(fileNames(), FILE_CHOICES); }

struct Pairs {
    SlotFileSystem* previous = disk();  // the pair saved before
    SlotFileSystem* saved = disk();     // and after a whole save
};

const Pairs& pairs(MenuDocument& doc) {
    static Pairs* p = [&doc] {
        auto* made = new Pairs;
        FUZZ_CHECK(saveProjectPair(*made->previous, doc, "Before") == SaveOutcome::Saved);
        made->saved->copyFrom(*made->previous);
        FUZZ_CHECK(saveProjectPair(*made->saved, doc, "After") == SaveOutcome::Saved);
        // Counted from nought, the stops an input chooses fall on the steps it names.
        made->previous->restart();
        made->saved->restart();
        return made;
    }();
    return *p;
}

bool samePair(const SlotFileSystem& a, const SlotFileSystem& b) {
    return a.sameFile(b, PROJECT) && a.sameFile(b, DATA);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TestDocument* t = [] {
        auto* made = new TestDocument();
        std::strcpy(made->doc.fileName, PROJECT);
        made->doc.extensionOffset = sizeof PROJECT - 4;
        return made;
    }();
    static SlotFileSystem& before = *disk();
    static SlotFileSystem& settled = *disk();
    static SlotFileSystem& broken = *disk();
    static SlotFileSystem& next = *disk();
    const SaveNames& n = names();
    const Pairs& known = pairs(t->doc);
    FuzzInput in(data, size);

    before.copyFrom(*known.previous);
    const uint8_t stopSave = in.byte();
    if (stopSave < 64) {
        before.crashAt = stopSave;
        saveProjectPair(before, t->doc, "After");
        before.restart();
    }
    while (in.left() >= 3) {
        const char* name = fileNamed(in.byte());
        const uint8_t how = in.byte(), what = in.byte();
        SlotFileSystem::File& file = before.at(name);
        switch (how % 4) {
        case 0: file.present = false; break;
        case 1:
            file.size = what % 8;
            std::memset(file.bytes, what, file.size);
            break;
        case 2: if (file.size != 0) file.bytes[what % file.size] ^= static_cast<char>(1 + how / 4); break;
        default:
            FUZZ_CHECK(file.size < SlotFileSystem::CAPACITY);
            file.bytes[file.size++] = static_cast<char>(what);
            break;
        }
    }
    const int stop = in.empty() ? SlotFileSystem::NEVER : in.byte();

    // Uninterrupted.
    settled.copyFrom(before);
    const Recovery recovery = recoverInterruptedSave(settled, n);
    FUZZ_CHECK(recovery != Recovery::Failed);
    FUZZ_CHECK(settled.sameFile(before, OTHER));
    switch (recovery) {
    case Recovery::Untrusted: FUZZ_CHECK(settled.sameFiles(before)); break;
    case Recovery::Clean:  // nothing to settle, or only what a finished save had still to remove
        for (const auto& trace : n.traces) FUZZ_CHECK(!settled.holds(trace));
        FUZZ_CHECK(samePair(settled, before));
        break;
    case Recovery::Discarded:
    case Recovery::Completed:
        for (const auto& trace : n.traces) FUZZ_CHECK(!settled.holds(trace));
        FUZZ_CHECK(samePair(settled, recovery == Recovery::Completed ? *known.saved : *known.previous));
        break;
    case Recovery::Failed: break;
    }

    // Stopped or failed at a step, then opened again.
    if (stop != SlotFileSystem::NEVER) {
        broken.copyFrom(before);
        if (stop & 1) broken.crashAt = stop >> 1 & 31;
        else broken.failAt = stop >> 1 & 31;
        broken.failure = static_cast<StepFailure>(stop >> 6 & 1 ? 1 : 2);
        recoverInterruptedSave(broken, n);
        broken.restart();
        FUZZ_CHECK(recoverInterruptedSave(broken, n) != Recovery::Failed);
        FUZZ_CHECK(broken.sameFiles(settled));
    }

    // The next save goes through when recovery vouched for what it found,
    // and writes nothing when it did not.
    next.copyFrom(settled);
    const SaveOutcome saved = saveProjectPair(next, t->doc, "After");
    if (recovery == Recovery::Untrusted) {
        FUZZ_CHECK(saved == SaveOutcome::Untrusted);
        FUZZ_CHECK(next.sameFiles(settled));
    } else {
        FUZZ_CHECK(saved == SaveOutcome::Saved);
        FUZZ_CHECK(samePair(next, *known.saved));
        FUZZ_CHECK(next.fileCount() == 2u + before.holds(OTHER));
    }
    return 0;
}
