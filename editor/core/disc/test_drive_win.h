// Test Menu through kernel32: the CD root made a drive of its own, the built
// player started from it, and that drive removed again; no window.
#pragma once

#include "test_drive.h"

struct TestPlayer {
    TestDrivePlan plan;
    void* process;      // the player's process handle, once started
    unsigned long processId;
    volatile long made; // 1 while the drive made for this player may be there
    bool wineDrive;     // made through Wine's mount manager: its own drives ignore the other kind
    char unixTarget[2 * PATH_WIDTH];
};

enum class TestStart { Started, NoFreeLetter, OutsideCdRoot, NotMapped, NotStarted };

// Makes the drive for cdroot and starts the player on it, in its own folder.
// Anything but Started leaves no drive behind, and text says what failed.
TestStart startTestPlayer(const char* cdroot, const char* menudir, TestPlayer& player,
                          char (&text)[TEST_FAILED_WIDTH]);

// Removes the drive made for player, once, and only while it still shows what
// was made; any other mapping under its letter stays. False when nothing was removed.
bool removeTestDrive(TestPlayer& player);

// Removes the drives recorded by a Test Menu whose maker no longer runs (it
// was killed), each only while it still shows what was made, and forgets them.
void settleTestDrives(void (*removed)(const char* device) = nullptr);
