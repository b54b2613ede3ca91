// The editor's other readers of outside input, on any bytes: the command line
// it is started with, the files an interrupted save may have left beside a
// project (any of them, of any content), and item locations and icon paths
// as the disc check follows them. None may touch memory it does not own, and
// the recovery must leave no trace and let the next save through, or leave
// every file as it lay when it cannot vouch for them.
#include <cstring>
#include <memory>
#include <string>

#include "disc_check.h"
#include "memory_file_system.h"
#include "path_rules.h"
#include "project_logic.h"
#include "save_protocol.h"
#include "test_document.h"

namespace {

constexpr char PROJECT[] = "C:\\W\\P.TL2";
constexpr char DATA[] = "C:\\W\\P.DAT";

void commandLine(const uint8_t* data, size_t size) {
    // As the editor keeps it: a copy cut to its buffer.
    char line[PATH_WIDTH + 1] = {};
    std::memcpy(line, data, size < sizeof line - 1 ? size : sizeof line - 1);
    if (char* name = commandLineFileName(line)) {
        char fileName[PATH_WIDTH];
        uint16_t offset = 0;
        if (commandLineProjectName(name, fileName, offset) && offset >= std::strlen(fileName)) __builtin_trap();
    }
}

// Each input byte pair: which file (the pair, a trace, or another project's),
// and what it holds (missing, empty, or some bytes).
void interruptedSave(const uint8_t* data, size_t size) {
    SaveNames names;
    if (!saveNames(PROJECT, sizeof PROJECT - 4, names)) __builtin_trap();
    const char* const files[] = {names.project, names.data, names.traces[0], names.traces[1],
                                 names.traces[2], names.traces[3], names.traces[4], "C:\\W\\Q.~PC"};
    MemoryFileSystem fs;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char* name = files[data[i] % 8];
        if (data[i + 1] == 0) fs.files.erase(name);
        else fs.files[name] = std::string(data[i + 1] % 4 == 0 ? 0 : data[i + 1], 'x');
    }
    // Files no save of this project made are left exactly as they lie, and
    // keep the save from using their names.
    const auto before = fs.files;
    const Recovery recovery = recoverInterruptedSave(fs, names);
    if (recovery == Recovery::Failed) __builtin_trap();
    if (recovery == Recovery::Untrusted && fs.files != before) __builtin_trap();
    for (const auto& trace : names.traces)
        if (recovery != Recovery::Untrusted && fs.files.count(trace)) __builtin_trap();

    static TestDocument* t = new TestDocument();
    std::strcpy(t->doc.fileName, PROJECT);
    t->doc.extensionOffset = sizeof PROJECT - 4;
    const SaveOutcome saved = saveProjectPair(fs, t->doc, "After");
    if (recovery == Recovery::Untrusted) {
        if (saved != SaveOutcome::Untrusted || fs.files != before) __builtin_trap();
        return;
    }
    if (saved != SaveOutcome::Saved) __builtin_trap();
    if (!fs.files.count(PROJECT) || !fs.files.count(DATA) || fs.files.size() > 3) __builtin_trap();
}

class EverythingIsThere final : public DiscProbe {
public:
    PathKind answer = PathKind::File;
    PathKind kind(const char*) const override { return answer; }
    void weighTree(const char*, TreeWeight& weight) const override {
        weight = {};
        weight.bytes = 1;
    }
    bool loadsAsIcon(const char* path) const override { return path[0] != '\0'; }
};

// Fields split at NUL: the location, a group icon, the main icon.
void discCheck(const uint8_t* data, size_t size) {
    static TestDocument* t = new TestDocument();
    static PathCheckResults results;
    static auto* check = new DiscCheck;
    static bool ready = [] {
        std::strcpy(t->doc.setup->cdroot, "C:\\CD");
        std::strcpy(t->doc.setup->menudir, "C:\\CD\\MENU\\START");
        const auto everyFolder = [](const char*) { return true; };
        if (checkSetupPaths(*t->doc.setup, results, everyFolder) != PathCheckResult::Accepted) __builtin_trap();
        insertGroup(t->doc, 0);
        insertItem(t->doc, 0, 0);
        return true;
    }();
    (void)ready;
    char* fields[] = {item(t->doc, 0, 0)->location, groupIcon(t->doc, 0), t->doc.mainIconPath};
    size_t at = 1;
    for (char* field : fields) {
        size_t n = 0;
        while (at < size && data[at] != 0 && n < PATH_WIDTH - 1) field[n++] = static_cast<char>(data[at++]);
        field[n] = '\0';
        ++at;
    }
    EverythingIsThere probe;
    probe.answer = static_cast<PathKind>(size ? data[0] % 3 : 0);
    if (!checkDisc(t->doc, results, probe, *check)) __builtin_trap();
    char line[DISC_LINE_WIDTH];
    for (uint32_t f = 0; f < check->count; ++f) describeFinding(check->findings[f], line);
    describeDiscCheck(*check, line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
    case 0: commandLine(data + 1, size - 1); break;
    case 1: interruptedSave(data + 1, size - 1); break;
    case 2: discCheck(data + 1, size - 1); break;
    }
    return 0;
}
