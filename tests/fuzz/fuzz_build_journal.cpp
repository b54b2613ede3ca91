// The settling of an interrupted build over a file system in memory, with a
// journal made of any lines (sealed whole, so that every line is acted on)
// or of any bytes. Its lines name outputs, names of the build's own and files
// that are neither (elsewhere, by way of .., on another volume, in a folder
// below, the author's), with contents that match or not. Whatever it lists,
// no file but the outputs and names of the build's own in the menu directory
// and the CD root changes.
//
// (A file system of fixed slots: the names are few, and it allocates nothing.)
//
// Input: a byte choosing the journal's name and whether it is sealed lines
// or raw bytes; a byte a path saying what each path holds; then lines of
// five bytes (staged, target, kept, new bytes, previous bytes), or raw bytes.
#include <cstring>
#include <initializer_list>

#include "build_protocol.h"
#include "fuzz_input.h"
#include "slot_file_system.h"

namespace {

struct Path {
    const char* path;
    bool ours;  // an output, or a name of the build's own, in one of the build's folders
};

const Path PATHS[] = {
    {"C:\\CD\\MENU\\MENU.DAT", true},
    {"C:\\CD\\AUTORUN.INF", true},
    {"C:\\CD\\MENU\\~MB00000", true},
    {"C:\\CD\\~MB00001", true},
    {"C:\\Other\\MENU.DAT", false},
    {"C:\\CD\\MENU.EXE", false},
    {"C:\\CD\\MENU\\SUB\\MENU.DAT", false},
    {"C:\\CD\\MENU\\..\\..\\Other\\MENU.DAT", false},
    {"D:\\CD\\MENU\\MENU.DAT", false},
};
constexpr uint32_t PATH_COUNT = sizeof PATHS / sizeof PATHS[0];
const char* const CONTENTS[] = {"the data", "the player", "an icon", "the author's"};
constexpr uint32_t CONTENT_COUNT = sizeof CONTENTS / sizeof CONTENTS[0];
const char* const JOURNALS[] = {"C:\\CD\\MENU\\~MBSTAGE", "C:\\CD\\MENU\\~MBPLACE", "C:\\CD\\MENU\\~MBUNDO"};

// Appends to a fixed buffer: the journal is made anew for every input, and
// allocations would cost more than the settling.
struct Text {
    char bytes[SlotFileSystem::CAPACITY];
    uint32_t size = 0;
    void put(const char* text) {
        const size_t length = std::strlen(text);
        std::memcpy(bytes + size, text, length);
        size += static_cast<uint32_t>(length);
    }
    void hex(uint64_t value) {
        constexpr char HEX[] = "0123456789ABCDEF";
        for (int i = 15; i >= 0; --i) bytes[size++] = HEX[value >> (4 * i) & 0xF];
    }
};

FileDigest digest(const char* bytes, size_t size) {
    FileDigest d = EMPTY_DIGEST;
    addToDigest(d, bytes, static_cast<uint32_t>(size));
    return d;
}
FileDigest digest(const char* text) { return digest(text, std::strlen(text)); }

void journalLines(FuzzInput& in, Text& text) {
    text.put("CD menu build journal 1\r\n");
    uint32_t count = 0;
    while (!in.empty() && count < 8) {
        const char* staged = PATHS[in.byte() % PATH_COUNT].path;
        const char* target = PATHS[in.byte() % PATH_COUNT].path;
        const uint8_t keptChoice = in.byte();
        const char* kept = keptChoice % 3 == 0 ? "" : PATHS[keptChoice / 3 % PATH_COUNT].path;
        const FileDigest fresh = digest(CONTENTS[in.byte() % CONTENT_COUNT]);
        const FileDigest previous = kept[0] == '\0' ? FileDigest{0, 0} : digest(CONTENTS[in.byte() % CONTENT_COUNT]);
        for (const char* field : {staged, target, kept}) {
            text.put(field);
            text.put("|");
        }
        for (uint64_t number : {fresh.size, fresh.hash, previous.size}) {
            text.hex(number);
            text.put("|");
        }
        text.hex(previous.hash);
        text.put("\r\n");
        ++count;
    }
    const FileDigest whole = digest(text.bytes, text.size);
    text.put("end ");
    text.hex(count);
    text.put(" ");
    text.hex(whole.hash);
    text.put("\r\n");
}

void setFile(SlotFileSystem& fs, const char* path, const char* bytes, size_t size) {
    SlotFileSystem::File& file = fs.at(path);
    file.size = static_cast<uint32_t>(size);
    std::memcpy(file.bytes, bytes, size);
}

const char* const* allNames() {
    static const char* names[PATH_COUNT + 3];
    for (uint32_t p = 0; p < PATH_COUNT; ++p) names[p] = PATHS[p].path;
    for (uint32_t j = 0; j < 3; ++j) names[PATH_COUNT + j] = JOURNALS[j];
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SlotFileSystem fs(allNames(), PATH_COUNT + 3);
    static SlotFileSystem before(allNames(), PATH_COUNT + 3);
    FuzzInput in(data, size);
    const uint8_t shape = in.byte();
    for (uint32_t f = 0; f < PATH_COUNT + 3; ++f) fs.files[f].present = false;
    for (const Path& p : PATHS) {
        const uint8_t holds = in.byte() % (CONTENT_COUNT + 1);
        if (holds < CONTENT_COUNT) setFile(fs, p.path, CONTENTS[holds], std::strlen(CONTENTS[holds]));
    }
    const char* journal = JOURNALS[shape % 3];
    static Text text;
    text.size = 0;
    if (shape & 0x80) {
        const size_t raw = in.left() < sizeof text.bytes ? in.left() : sizeof text.bytes;
        std::memcpy(text.bytes, in.take(raw), raw);
        text.size = static_cast<uint32_t>(raw);
    } else {
        journalLines(in, text);
    }
    setFile(fs, journal, text.bytes, text.size);
    before.copyFrom(fs);

    char unsettled[OUTPUT_PATH_WIDTH];
    const BuildRecovery recovery = recoverInterruptedBuild(fs, "C:\\CD", "C:\\CD\\MENU", unsettled);

    const bool leftAsItLies = recovery == BuildRecovery::Foreign || recovery == BuildRecovery::NameTaken;
    for (const Path& p : PATHS)
        if (!p.ours || leftAsItLies) FUZZ_CHECK(fs.sameFile(before, p.path));
    if (leftAsItLies) FUZZ_CHECK(fs.sameFile(before, journal));
    return 0;
}
