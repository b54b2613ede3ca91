/*
 * Plans Test Menu's drive and reads and writes the record of each drive it made. planTestDrive
 * checks that the menu directory lies in the CD root and lays out the letter, target, folder and
 * player that the failure texts quote. The record functions write and read one line in a single
 * form, and sameTestDriveTarget compares a recorded target with what the letter shows now.
 */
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

// Length without the trailing separators, one character at least.
size_t targetLength(const char* path, char separator) {
    size_t length = std::strlen(path);
    while (length > 1 && path[length - 1] == separator) --length;
    return length;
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
    // Refusing a shorter menu directory keeps the prefix loop within it. A root shorter than
    // PATH_WIDTH leaves room in target for the terminator that plan = {} supplies.
    if (rootLength == 0 || rootLength >= PATH_WIDTH || menuLength >= PATH_WIDTH || menuLength < rootLength)
        return TestDriveResult::OutsideCdRoot;
    for (size_t i = 0; i < rootLength; ++i)
        if (upper(cdroot[i]) != upper(menudir[i])) return TestDriveResult::OutsideCdRoot;
    // What follows the root in the menu directory: nothing, or a path below it.
    const char* below = menudir + rootLength;
    size_t belowLength = menuLength - rootLength;
    // A drive root already ends in its backslash. Any other root must be followed by one, so C:\CD
    // does not take C:\CDX for a folder below it.
    if (cdroot[rootLength - 1] != '\\' && belowLength > 0) {
        if (*below != '\\') return TestDriveResult::OutsideCdRoot;
        ++below;
        --belowLength;
    }
    for (size_t start = 0; start < belowLength;) {
        size_t end = start;
        while (end < belowLength && below[end] != '\\') ++end;
        // An empty name, ".", or ".." refuses the plan instead of being followed.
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

bool formatTestDriveRecord(const TestDriveRecord& record, char (&text)[TEST_RECORD_WIDTH]) {
    // The target must be non-empty and end within its field, or %s would read past it.
    if (record.target[0] == '\0' || std::memchr(record.target, '\0', sizeof record.target) == nullptr) return false;
    const int length = std::snprintf(text, sizeof text, "%c %lu %016llX %s", static_cast<char>(record.kind),
                                     static_cast<unsigned long>(record.process),
                                     static_cast<unsigned long long>(record.started), record.target);
    return length > 0 && static_cast<size_t>(length) < sizeof text;
}

bool parseTestDriveRecord(const char* text, TestDriveRecord& record) {
    record = {};
    if ((text[0] != 'D' && text[0] != 'W') || text[1] != ' ') return false;
    record.kind = static_cast<TestDriveKind>(text[0]);
    const char* p = text + 2;
    uint64_t process = 0;
    size_t digits = 0;
    // At most ten digits: an eleventh leaves p on a digit instead of the space, and the line
    // fails.
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits)
        process = process * 10 + static_cast<uint64_t>(*p - '0');
    // As written: no leading zero.
    if (digits == 0 || *p != ' ' || process > 0xFFFFFFFFu || (digits > 1 && text[2] == '0')) return false;
    record.process = static_cast<uint32_t>(process);
    ++p;
    // Exactly sixteen upper-case hex digits, as the format writes them. A NUL ends the loop with a
    // failure, so a short line is never read past its end.
    for (digits = 0; digits < 16; ++digits, ++p) {
        const char c = *p;
        const int value = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (value < 0) return false;
        record.started = record.started << 4 | static_cast<uint64_t>(value);
    }
    if (*p != ' ' || p[1] == '\0') return false;
    ++p;
    const size_t length = std::strlen(p);
    if (length >= sizeof record.target) return false;
    std::memcpy(record.target, p, length + 1);
    return true;
}

bool sameTestDriveTarget(TestDriveKind kind, const char* recorded, const char* shown) {
    const char separator = kind == TestDriveKind::Wine ? '/' : '\\';
    const size_t length = targetLength(recorded, separator);
    if (length == 0 || length != targetLength(shown, separator)) return false;
    for (size_t i = 0; i < length; ++i)
        if (kind == TestDriveKind::Wine ? recorded[i] != shown[i] : upper(recorded[i]) != upper(shown[i])) return false;
    return true;
}
