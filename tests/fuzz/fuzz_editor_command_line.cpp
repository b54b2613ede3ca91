// The editor's command line, as Windows hands it over (cut to the editor's
// buffer): the project it names is a terminated text inside the line, taken
// whole or not at all, and the names a save then derives from it (the data
// file, the traces) are all of one length, one folder and distinct.
#include "fuzz_input.h"
#include "project_logic.h"
#include "save_protocol.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(const char* a, const char* b) {
    for (; *a != '\0' || *b != '\0'; ++a, ++b)
        if (upper(*a) != upper(*b)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char line[PATH_WIDTH + 1] = {};
    const size_t length = size < sizeof line - 1 ? size : sizeof line - 1;
    std::memcpy(line, data, length);
    // Asked only when no name is found; it must not read past the line either.
    volatile bool outOfReach = commandLineNameOutOfReach(line);
    (void)outOfReach;
    char* name = commandLineFileName(line);
    if (name == nullptr) return 0;
    FUZZ_CHECK(name > line && name < line + length);
    const size_t nameLength = std::strlen(name);
    FUZZ_CHECK(nameLength > 0 && name + nameLength <= line + length);

    char fileName[PATH_WIDTH];
    uint16_t offset = 0;
    if (!commandLineProjectName(name, fileName, offset)) {
        FUZZ_CHECK(nameLength < 4);
        return 0;
    }
    FUZZ_CHECK(std::strcmp(fileName, name) == 0 && offset + 3u == nameLength);

    SaveNames names;
    if (!saveNames(fileName, offset, names)) {
        // Only a project whose extension is DAT or a trace's has no names of its own.
        bool refusable = sameName(fileName + offset, "DAT");
        static const char* const traces[] = {"~DN", "~PN", "~DO", "~PC", "~PB", "~SR", "~SW"};
        for (const char* trace : traces)
            refusable = refusable || sameName(fileName + offset, trace);
        FUZZ_CHECK(refusable);
        return 0;
    }
    FUZZ_CHECK(std::strcmp(names.project, fileName) == 0);
    const char* all[2 + SAVE_TRACE_COUNT] = {names.project, names.data};
    for (uint32_t t = 0; t < SAVE_TRACE_COUNT; ++t) all[2 + t] = names.traces[t];
    for (const char* one : all) {
        FUZZ_CHECK(std::strlen(one) == nameLength && std::memcmp(one, fileName, offset) == 0);
        for (const char* other : all) FUZZ_CHECK(one == other || !sameName(one, other));
    }
    FUZZ_CHECK(std::strcmp(names.data + offset, "DAT") == 0);
    return 0;
}
