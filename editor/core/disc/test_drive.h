// Test Menu's drive: the CD root as the root of a drive letter of its own, so
// that the player finds every location as it will on the disc, locations from
// the disc's root included. No system calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "build_logic.h"
#include "menu_document.h"

// The highest letter a drive mask (bit 0 = A:) leaves free, from Z: down to
// D:; A: and B: stay for floppies, C: for the system. 0 when none is free.
char freeTestDriveLetter(uint32_t usedDrives);

constexpr size_t TEST_PLAYER_WIDTH = 3 + PATH_WIDTH + sizeof PLAYER_FILE;

struct TestDrivePlan {
    char device[3];                  // "Y:"
    char target[PATH_WIDTH];         // the CD root the drive shows; a trailing backslash only on a drive root
    char folder[TEST_PLAYER_WIDTH];  // the menu directory on the drive: "Y:\MENU\START", "Y:\"
    char player[TEST_PLAYER_WIDTH];  // "Y:\MENU\START\MENU.EXE"
};

enum class TestDriveResult { Planned, NoFreeLetter, OutsideCdRoot };

// The drive and the player's place on it for a CD root and a menu directory
// as Setup stores them. The menu directory must be the CD root or lie below
// it (compared without regard to ASCII case; "." and ".." are not followed).
TestDriveResult planTestDrive(const char* cdroot, const char* menudir, uint32_t usedDrives, TestDrivePlan& plan);

// What Test Menu keeps of each drive it made, where the next Test Menu, and
// the next start of the editor or CDMENU, find it when the maker was killed:
// who made it, and what the letter showed then, as the system reports it.
enum class TestDriveKind : char { Device = 'D', Wine = 'W' };
constexpr size_t TEST_TARGET_WIDTH = 2 * PATH_WIDTH;
struct TestDriveRecord {
    TestDriveKind kind;
    uint32_t process;             // the maker's process id
    uint64_t started;             // and its creation time, as process ids come again
    char target[TEST_TARGET_WIDTH];  // "\??\C:\CD" (QueryDosDevice) or "/srv/cd" (Wine's mount manager)
};
constexpr size_t TEST_RECORD_WIDTH = 40 + TEST_TARGET_WIDTH;

// "W 1234 01DB4C3F12345678 /srv/cd"; false when the target does not fit.
bool formatTestDriveRecord(const TestDriveRecord& record, char (&text)[TEST_RECORD_WIDTH]);
// Anything but that form is no record.
bool parseTestDriveRecord(const char* text, TestDriveRecord& record);
// Whether a letter still shows what was recorded: device targets without
// regard to ASCII case, Linux paths exactly; trailing separators aside.
bool sameTestDriveTarget(TestDriveKind kind, const char* recorded, const char* shown);

inline constexpr char MESSAGE_TEST_NO_LETTER[] =
    "Test Menu needs a free drive letter (D: to Z:) to show the CD root as a disc, and none is free. "
    "The menu was built but not started.";
inline constexpr char MESSAGE_TEST_OUTSIDE_CDROOT[] =
    "The menu directory does not lie in the CD root, so the menu cannot be tested as the disc will show it. "
    "Run Setup.";
inline constexpr char CAPTION_TEST_MENU[] = "Test Menu";

// Said when the drive could not be made or the player not started:
// "The CD root C:\CD could not be made drive Y:; the menu was built but not started."
constexpr size_t TEST_FAILED_WIDTH = 160 + PATH_WIDTH + TEST_PLAYER_WIDTH;
void testDriveFailedText(const TestDrivePlan& plan, char (&text)[TEST_FAILED_WIDTH]);
void testPlayerFailedText(const TestDrivePlan& plan, char (&text)[TEST_FAILED_WIDTH]);
