#include "test_drive.h"

#include <cstdio>
#include <cstring>

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The path without trailing backslashes, except the one of a drive root ("C:\").
size_t trimmedLength(const char* path) {
    size_t length = std::strlen(path);
    while (length > 0 && path[length - 1] == '\\' && !(length == 3 && path[1] == ':')) --length;
    return length;
}

bool isDotComponent(const char* start, size_t length) {
    return (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.');
}

}  // namespace

char freeTestDriveLetter(uint32_t usedDrives) {
    for (int letter = 'Z'; letter >= 'D'; --letter)
        if ((usedDrives & (1u << (letter - 'A'))) == 0) return static_cast<char>(letter);
    return 0;
}

TestDriveResult planTestDrive(const char* cdroot, const char* menudir, uint32_t usedDrives, TestDrivePlan& plan) {
    plan = {};
    const size_t rootLength = trimmedLength(cdroot);
    const size_t menuLength = trimmedLength(menudir);
    if (rootLength == 0 || rootLength >= PATH_WIDTH || menuLength >= PATH_WIDTH || menuLength < rootLength)
        return TestDriveResult::OutsideCdRoot;
    for (size_t i = 0; i < rootLength; ++i)
        if (upper(cdroot[i]) != upper(menudir[i])) return TestDriveResult::OutsideCdRoot;
    // What follows the root in the menu directory: nothing, or a path below it.
    const char* below = menudir + rootLength;
    size_t belowLength = menuLength - rootLength;
    if (cdroot[rootLength - 1] != '\\' && belowLength > 0) {
        if (*below != '\\') return TestDriveResult::OutsideCdRoot;
        ++below;
        --belowLength;
    }
    for (size_t start = 0; start < belowLength;) {
        size_t end = start;
        while (end < belowLength && below[end] != '\\') ++end;
        if (end == start || isDotComponent(below + start, end - start)) return TestDriveResult::OutsideCdRoot;
        start = end + 1;
    }

    const char letter = freeTestDriveLetter(usedDrives);
    if (letter == 0) return TestDriveResult::NoFreeLetter;
    plan.device[0] = letter;
    plan.device[1] = ':';
    std::memcpy(plan.target, cdroot, rootLength);
    std::snprintf(plan.folder, sizeof plan.folder, "%c:\\%.*s", letter, static_cast<int>(belowLength), below);
    std::snprintf(plan.player, sizeof plan.player, "%c:\\%.*s%s%s", letter, static_cast<int>(belowLength), below,
                  belowLength > 0 ? "\\" : "", PLAYER_FILE);
    return TestDriveResult::Planned;
}

void testDriveFailedText(const TestDrivePlan& plan, char (&text)[TEST_FAILED_WIDTH]) {
    std::snprintf(text, sizeof text, "The CD root %s could not be made drive %s; the menu was built but not started.",
                  plan.target, plan.device);
}

void testPlayerFailedText(const TestDrivePlan& plan, char (&text)[TEST_FAILED_WIDTH]) {
    std::snprintf(text, sizeof text, "The menu %s could not be started; drive %s was removed again.", plan.player,
                  plan.device);
}
