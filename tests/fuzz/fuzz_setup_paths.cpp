// Setup's path check over a small file system in memory: the folders it
// asks for are in normal form; on Accepted the stored paths are in normal
// form, pass the check again unchanged (the form is idempotent) and satisfy
// Browse's own test; on any refusal the fields are only upper-cased and the
// results are left as they were.
//
// Input: a flag byte (bit 0: every folder exists), the CD root field, the
// menu directory field (either may fill its buffer without terminator),
// then the folders that exist, split at NUL.
#include <array>

#include "fuzz_input.h"
#include "path_rules.h"

namespace {

constexpr uint32_t MAX_FOLDERS = 8;

struct Folders {
    bool every = false;
    std::array<char[PATH_WIDTH], MAX_FOLDERS> names;
    uint32_t count = 0;
    mutable uint32_t asked = 0;

    bool operator()(const char* path) const {
        ++asked;
        const size_t length = std::strlen(path);
        FUZZ_CHECK(length >= 3 && length < PATH_WIDTH && path[1] == ':' && path[2] == '\\');
        FUZZ_CHECK(length == 3 || path[length - 1] != '\\');
        // The drive letter is the folder test's to judge.
        for (size_t i = 3; i < length; ++i) FUZZ_CHECK(!(path[i] >= 'a' && path[i] <= 'z') && path[i] != '/');
        if (every) return true;
        for (uint32_t f = 0; f < count; ++f)
            if (std::strcmp(names[f], path) == 0) return true;
        return false;
    }
};

void upperCase(char (&field)[PATH_WIDTH]) { upperCaseAscii(field, PATH_WIDTH); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    Folders folders;
    folders.every = in.byte() & 1;
    SetupRecord setup{};
    in.field(setup.cdroot, PATH_WIDTH);
    in.field(setup.menudir, PATH_WIDTH);
    while (!in.empty() && folders.count < MAX_FOLDERS) {
        in.text(folders.names[folders.count], PATH_WIDTH);
        upperCase(folders.names[folders.count++]);
    }

    SetupRecord before = setup;
    upperCase(before.cdroot);
    upperCase(before.menudir);
    constexpr PathCheckResults STALE{0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC, 0xDDDDDDDD};
    PathCheckResults results = STALE;
    const PathCheckResult result = checkSetupPaths(setup, results, folders);
    FUZZ_CHECK(result >= PathCheckResult::Accepted && result <= PathCheckResult::MenuDirOutsideCdRoot);
    FUZZ_CHECK((pathCheckMessage(result) == nullptr) == (result == PathCheckResult::Accepted));

    if (result != PathCheckResult::Accepted) {
        FUZZ_CHECK(std::memcmp(&setup, &before, sizeof setup) == 0);
        FUZZ_CHECK(std::memcmp(&results, &STALE, sizeof results) == 0);
        return 0;
    }
    FUZZ_CHECK(folders.asked == 2);
    FUZZ_CHECK(pathsAreChecked(setup, results));
    const size_t rootLength = std::strlen(setup.cdroot), menuLength = std::strlen(setup.menudir);
    FUZZ_CHECK(results.rootLength == rootLength && std::memcmp(setup.menudir, setup.cdroot, rootLength) == 0);
    // Only the trailing backslash may have gone.
    FUZZ_CHECK(std::memcmp(setup.cdroot, before.cdroot, rootLength) == 0);
    FUZZ_CHECK(std::memcmp(setup.menudir, before.menudir, menuLength) == 0);
    const char* relative = relativeMenuPath(setup, results);
    FUZZ_CHECK(std::strlen(relative) == results.relativeMenuLength && relative[0] != '\\');
    FUZZ_CHECK((results.menuDepth == 0) == (results.relativeMenuLength == 0));

    SetupRecord again = setup;
    PathCheckResults againResults = STALE;
    FUZZ_CHECK(checkSetupPaths(again, againResults, folders) == PathCheckResult::Accepted);
    FUZZ_CHECK(std::memcmp(&again, &setup, sizeof setup) == 0);
    FUZZ_CHECK(std::memcmp(&againResults, &results, sizeof results) == 0);
    return 0;
}
