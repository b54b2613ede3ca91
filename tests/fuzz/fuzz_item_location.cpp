// Browse's location rule: a file below the CD root becomes a location that,
// followed from the menu directory (or, as the player follows it, from the
// player's directory on the disc), leads back to the very file; a file
// outside keeps its path without the drive; the text always fits its field
// and is empty when no location is made.
//
// Input: the CD root, the menu directory (both checked as Setup checks
// them; a refusal leaves the results of the byte after them), the chosen
// path (which may fill its buffer without terminator).
#include "fuzz_input.h"
#include "fuzz_paths.h"
#include "item_location.h"
#include "path_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    static SetupRecord setup;
    in.text(setup.cdroot, PATH_WIDTH);
    in.text(setup.menudir, PATH_WIDTH);
    PathCheckResults results{};
    const bool checked =
        checkSetupPaths(setup, results, [](const char*) { return true; }) == PathCheckResult::Accepted;
    if (!checked) {
        results.rootLength = in.byte();
        results.relativeMenuStart = in.byte();
        results.relativeMenuLength = in.byte();
        results.menuDepth = in.byte() % 8;
    }
    char chosen[PATH_WIDTH];
    const size_t chosenLength = in.field(chosen, PATH_WIDTH);

    char location[LOCATION_WIDTH];
    std::memset(location, 'x', sizeof location);
    const ItemLocationResult result = makeItemLocation(chosen, setup, results, location);
    FUZZ_CHECK(isTerminated(location));
    FUZZ_CHECK((result == ItemLocationResult::SetupNeeded) == !pathsAreChecked(setup, results));
    if (result == ItemLocationResult::SetupNeeded || result == ItemLocationResult::TooLong) {
        FUZZ_CHECK(location[0] == '\0');
        return 0;
    }
    FUZZ_CHECK(chosenLength < PATH_WIDTH);
    // A file dialog gives no empty name, no colon past the drive's, no . or .. names.
    const bool asDialogsGive = chosenLength < 2 || (std::strstr(chosen + 1, "\\\\") == nullptr &&
                                                    std::strchr(chosen + 2, ':') == nullptr &&
                                                    canonical(chosen) == chosen);
    char upper[PATH_WIDTH];
    std::memcpy(upper, chosen, chosenLength + 1);
    upperCaseAscii(upper, chosenLength);
    const size_t rootLength = std::strlen(setup.cdroot);
    const bool driveRoot = rootLength == 3;
    const bool below = std::strncmp(upper, setup.cdroot, rootLength) == 0 &&
                       (driveRoot || upper[rootLength] == '\\');

    if (result == ItemLocationResult::OutsideCdRoot) {
        FUZZ_CHECK(!below);
        const size_t locationLength = std::strlen(location);
        FUZZ_CHECK(locationLength <= chosenLength &&
                   std::strcmp(upper + chosenLength - locationLength, location) == 0);
        return 0;
    }
    FUZZ_CHECK(result == ItemLocationResult::BelowCdRoot && below);
    if (!asDialogsGive) return 0;
    FUZZ_CHECK(location[0] != '\\' && !(location[0] != '\0' && location[1] == ':'));

    // From the menu directory on the author's disk...
    const std::string file = canonical(upper);
    if (file.empty() || file.compare(0, rootLength, setup.cdroot) != 0) return 0;  // no file a dialog gives
    FUZZ_CHECK(canonical(std::string(setup.menudir) + "\\" + location) == file);

    // ... and from the player's directory on the disc, by the player's rule.
    const std::string programDirectory = std::string("D:\\") + relativeMenuPath(setup, results);
    char launch[LAUNCH_BUFFER];
    FUZZ_CHECK(resolveLocation(location, programDirectory.c_str(), "D:", launch));
    const size_t belowAt = rootLength + (driveRoot ? 0 : 1);
    FUZZ_CHECK(canonical(launch) == "D:\\" + (file.size() > belowAt ? file.substr(belowAt) : ""));
    return 0;
}
