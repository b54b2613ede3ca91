// The recovery of an interrupted save, over a file system in memory holding
// any set of the traces, of any content: settled without failures it leaves
// no trace and the pair the traces speak for (the committed project with
// its new data, or the previous pair), never touches another project's
// files, and lets the next save through. Stopped or failed at any step, a
// second recovery ends where an uninterrupted one would have.
//
// Input: byte pairs, each naming a file (the pair, a trace, or another
// project's) and what it holds (missing, empty, or a short content); a
// last odd byte chooses the step that stops or fails the first run.
#include "fuzz_input.h"
#include "memory_file_system.h"
#include "save_protocol.h"
#include "test_document.h"

namespace {

constexpr char PROJECT[] = "C:\\W\\P.TL2";
constexpr char DATA[] = "C:\\W\\P.DAT";
constexpr char OTHER[] = "C:\\W\\Q.~PC";

const SaveNames& names() {
    static SaveNames n = [] {
        SaveNames made;
        FUZZ_CHECK(saveNames(PROJECT, sizeof PROJECT - 4, made));
        return made;
    }();
    return n;
}

bool holds(const MemoryFileSystem& fs, const char* path) { return fs.files.count(path) != 0; }

std::string bytesOf(const MemoryFileSystem& fs, const char* path) {
    auto found = fs.files.find(path);
    return found == fs.files.end() ? std::string("<none>") : found->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SaveNames& n = names();
    const char* const files[] = {n.project, n.data, n.traces[0], n.traces[1], n.traces[2], n.traces[3], n.traces[4], OTHER};
    MemoryFileSystem before;
    FuzzInput in(data, size);
    while (in.left() >= 2) {
        const char* name = files[in.byte() % 8];
        const uint8_t content = in.byte();
        if (content == 0) before.files.erase(name);
        else before.files[name] = std::string(content % 4, static_cast<char>('a' + content / 4 % 26));
    }
    const int stop = in.empty() ? MemoryFileSystem::NEVER : in.byte();

    // Uninterrupted.
    MemoryFileSystem settled = before;
    const Recovery recovery = recoverInterruptedSave(settled, n);
    FUZZ_CHECK(recovery != Recovery::Failed);
    for (const auto& trace : n.traces) FUZZ_CHECK(!holds(settled, trace));
    FUZZ_CHECK(bytesOf(settled, OTHER) == bytesOf(before, OTHER));
    // The previous data alone is what a finished save had still to remove.
    bool traces = false;
    for (const auto& trace : n.traces) traces = traces || (holds(before, trace) && trace != n.trace(SaveTrace::PreviousData));
    FUZZ_CHECK((recovery == Recovery::Clean) == !traces);
    const char* undoing = n.trace(SaveTrace::Undoing);
    const char* committed = n.trace(SaveTrace::Committed);
    const char* previous = n.trace(SaveTrace::PreviousData);
    const char* newData = n.trace(SaveTrace::NewData);
    if (recovery == Recovery::Completed) {
        FUZZ_CHECK(!holds(before, undoing) && holds(before, committed));
        FUZZ_CHECK(bytesOf(settled, PROJECT) == bytesOf(before, committed));
        FUZZ_CHECK(bytesOf(settled, DATA) == bytesOf(before, holds(before, newData) ? newData : DATA));
    } else {
        // The previous pair: the project as it was, the data as it was or as kept aside.
        FUZZ_CHECK(bytesOf(settled, PROJECT) == bytesOf(before, PROJECT));
        if (holds(before, undoing) && holds(before, previous)) {
            const std::string kept = bytesOf(before, previous);
            FUZZ_CHECK(bytesOf(settled, DATA) == (kept.empty() ? "<none>" : kept));
        } else {
            FUZZ_CHECK(bytesOf(settled, DATA) == bytesOf(before, DATA));
        }
    }

    // Stopped or failed at a step, then opened again.
    if (stop != MemoryFileSystem::NEVER) {
        MemoryFileSystem broken = before;
        if (stop & 1) broken.crashAt = stop >> 1 & 15;
        else broken.failAt = stop >> 1 & 15;
        broken.failure = static_cast<StepFailure>(stop >> 5 & 1 ? 1 : 2);
        recoverInterruptedSave(broken, n);
        broken.restart();
        FUZZ_CHECK(recoverInterruptedSave(broken, n) != Recovery::Failed);
        FUZZ_CHECK(broken.files == settled.files);
    }

    // The next save goes through and leaves the pair alone.
    static TestDocument* t = new TestDocument();
    std::strcpy(t->doc.fileName, PROJECT);
    t->doc.extensionOffset = sizeof PROJECT - 4;
    FUZZ_CHECK(saveProjectPair(settled, t->doc, "After") == SaveOutcome::Saved);
    FUZZ_CHECK(holds(settled, PROJECT) && holds(settled, DATA));
    FUZZ_CHECK(settled.files.size() == 2u + holds(before, OTHER));
    return 0;
}
