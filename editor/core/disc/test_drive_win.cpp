#include "test_drive_win.h"

#include <windows.h>
#include <winioctl.h>

#include <cstdio>
#include <cstring>

namespace {

// Wine's file system finds nothing through a drive that DefineDosDevice made;
// its mount manager makes drives that it does find. Its own request layout.
struct WineUnixDrive {
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};
constexpr DWORD WINE_DEFINE_UNIX_DRIVE = CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
constexpr DWORD WINE_QUERY_UNIX_DRIVE = CTL_CODE(0x6D, 33, METHOD_BUFFERED, FILE_READ_ACCESS);

bool onWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

HANDLE openMountManager() {
    return CreateFileA("\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

WCHAR lowerLetter(const TestDrivePlan& plan) { return static_cast<WCHAR>(plan.device[0] - 'A' + 'a'); }

// The folder Wine's drive letter shows, as a Linux path; empty when none.
void wineDriveTarget(HANDLE manager, const TestDrivePlan& plan, char (&unixPath)[2 * PATH_WIDTH]) {
    unixPath[0] = '\0';
    WineUnixDrive asked = {};
    asked.size = sizeof asked;
    asked.letter = lowerLetter(plan);
    // On the stack: the removal runs on the thread that waits for the player too.
    char answer[sizeof(WineUnixDrive) + 4 * PATH_WIDTH] = {};
    DWORD got = 0;
    if (!DeviceIoControl(manager, WINE_QUERY_UNIX_DRIVE, &asked, sizeof asked, answer, sizeof answer, &got, nullptr))
        return;
    const auto* drive = reinterpret_cast<const WineUnixDrive*>(answer);
    if (drive->mountPointOffset == 0 || drive->mountPointOffset >= sizeof answer || got > sizeof answer) return;
    lstrcpynA(unixPath, answer + drive->mountPointOffset, sizeof unixPath);
}

bool makeWineDrive(TestPlayer& player) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) return false;
    WCHAR target[PATH_WIDTH];
    if (MultiByteToWideChar(CP_ACP, 0, player.plan.target, -1, target, PATH_WIDTH) == 0) return false;
    char* unixPath = unixName(target);
    if (unixPath == nullptr) return false;
    const bool fits = std::strlen(unixPath) < sizeof player.unixTarget;
    if (fits) lstrcpynA(player.unixTarget, unixPath, sizeof player.unixTarget);
    HeapFree(GetProcessHeap(), 0, unixPath);
    if (!fits) return false;

    const HANDLE manager = openMountManager();
    if (manager == INVALID_HANDLE_VALUE) return false;
    static char request[sizeof(WineUnixDrive) + sizeof player.unixTarget];
    std::memset(request, 0, sizeof request);
    auto* drive = reinterpret_cast<WineUnixDrive*>(request);
    drive->size = static_cast<ULONG>(sizeof(WineUnixDrive) + std::strlen(player.unixTarget) + 1);
    drive->type = DRIVE_FIXED;
    drive->letter = lowerLetter(player.plan);
    drive->mountPointOffset = sizeof(WineUnixDrive);
    std::memcpy(request + sizeof(WineUnixDrive), player.unixTarget, std::strlen(player.unixTarget) + 1);
    DWORD got = 0;
    const bool made = DeviceIoControl(manager, WINE_DEFINE_UNIX_DRIVE, request, drive->size, nullptr, 0, &got, nullptr);
    CloseHandle(manager);
    return made;
}

bool removeWineDrive(const TestPlayer& player) {
    const HANDLE manager = openMountManager();
    if (manager == INVALID_HANDLE_VALUE) return false;
    char shown[2 * PATH_WIDTH];
    wineDriveTarget(manager, player.plan, shown);
    bool removed = false;
    if (std::strcmp(shown, player.unixTarget) == 0) {
        WineUnixDrive drive = {};
        drive.size = sizeof drive;
        drive.type = DRIVE_NO_ROOT_DIR;  // no drive: removes it
        drive.letter = lowerLetter(player.plan);
        DWORD got = 0;
        removed = DeviceIoControl(manager, WINE_DEFINE_UNIX_DRIVE, &drive, sizeof drive, nullptr, 0, &got, nullptr);
    }
    CloseHandle(manager);
    return removed;
}

// The definition DefineDosDevice makes of a DOS path, as QueryDosDevice shows it.
void deviceTarget(const TestDrivePlan& plan, char (&expected)[PATH_WIDTH + 8]) {
    std::snprintf(expected, sizeof expected, "\\??\\%s", plan.target);
}

// Wine ignores DDD_EXACT_MATCH_ON_REMOVE, so the mapping is compared first.
bool removeDeviceDrive(const TestPlayer& player) {
    char expected[PATH_WIDTH + 8];
    deviceTarget(player.plan, expected);
    char shown[4 * PATH_WIDTH];
    if (QueryDosDeviceA(player.plan.device, shown, sizeof shown) == 0 || lstrcmpiA(shown, expected) != 0) return false;
    return DefineDosDeviceA(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE,
                            player.plan.device, expected);
}

bool reachable(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// A letter neither listed as a drive nor defined in any other way.
TestDriveResult planFreeDrive(const char* cdroot, const char* menudir, TestDrivePlan& plan) {
    uint32_t used = GetLogicalDrives();
    for (;;) {
        const TestDriveResult planned = planTestDrive(cdroot, menudir, used, plan);
        if (planned != TestDriveResult::Planned) return planned;
        static char shown[4 * PATH_WIDTH];
        if (QueryDosDeviceA(plan.device, shown, sizeof shown) == 0) return planned;
        used |= 1u << (plan.device[0] - 'A');
    }
}

bool makeDrive(TestPlayer& player) {
    player.wineDrive = false;
    player.unixTarget[0] = '\0';
    if (DefineDosDeviceA(0, player.plan.device, player.plan.target)) {
        InterlockedExchange(&player.made, 1);
        if (reachable(player.plan.player)) return true;
        // Made but showing nothing (as under Wine): taken back before another way is tried.
        removeTestDrive(player);
    }
    if (!onWine() || !makeWineDrive(player)) return false;
    player.wineDrive = true;
    InterlockedExchange(&player.made, 1);
    if (reachable(player.plan.player)) return true;
    removeTestDrive(player);
    return false;
}

}  // namespace

TestStart startTestPlayer(const char* cdroot, const char* menudir, TestPlayer& player,
                          char (&text)[TEST_FAILED_WIDTH]) {
    text[0] = '\0';
    player.process = nullptr;
    player.made = 0;
    switch (planFreeDrive(cdroot, menudir, player.plan)) {
    case TestDriveResult::Planned: break;
    case TestDriveResult::NoFreeLetter: lstrcpynA(text, MESSAGE_TEST_NO_LETTER, sizeof text); return TestStart::NoFreeLetter;
    case TestDriveResult::OutsideCdRoot:
        lstrcpynA(text, MESSAGE_TEST_OUTSIDE_CDROOT, sizeof text);
        return TestStart::OutsideCdRoot;
    }
    if (!makeDrive(player)) {
        testDriveFailedText(player.plan, text);
        return TestStart::NotMapped;
    }
    char commandLine[TEST_PLAYER_WIDTH + 2];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\"", player.plan.player);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(player.plan.player, commandLine, nullptr, nullptr, FALSE, 0, nullptr, player.plan.folder,
                        &startup, &started)) {
        removeTestDrive(player);
        testPlayerFailedText(player.plan, text);
        return TestStart::NotStarted;
    }
    CloseHandle(started.hThread);
    player.process = started.hProcess;
    return TestStart::Started;
}

bool removeTestDrive(TestPlayer& player) {
    if (InterlockedExchange(&player.made, 0) == 0) return false;
    return player.wineDrive ? removeWineDrive(player) : removeDeviceDrive(player);
}
