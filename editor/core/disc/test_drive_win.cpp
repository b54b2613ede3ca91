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

WCHAR lowerLetter(char letter) { return static_cast<WCHAR>(letter - 'A' + 'a'); }

// The folder Wine's drive letter shows, as a Linux path; empty when none.
void wineDriveTarget(HANDLE manager, char letter, char (&unixPath)[2 * PATH_WIDTH]) {
    unixPath[0] = '\0';
    WineUnixDrive asked = {};
    asked.size = sizeof asked;
    asked.letter = lowerLetter(letter);
    // On the stack: the removal runs on the thread that waits for the player too.
    char answer[sizeof(WineUnixDrive) + 4 * PATH_WIDTH] = {};
    DWORD got = 0;
    if (!DeviceIoControl(manager, WINE_QUERY_UNIX_DRIVE, &asked, sizeof asked, answer, sizeof answer, &got, nullptr))
        return;
    const auto* drive = reinterpret_cast<const WineUnixDrive*>(answer);
    if (drive->mountPointOffset == 0 || drive->mountPointOffset >= sizeof answer || got > sizeof answer) return;
    lstrcpynA(unixPath, answer + drive->mountPointOffset, sizeof unixPath);
}

bool wineUnixTarget(TestPlayer& player) {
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
    return fits;
}

bool makeWineDrive(TestPlayer& player) {
    const HANDLE manager = openMountManager();
    if (manager == INVALID_HANDLE_VALUE) return false;
    static char request[sizeof(WineUnixDrive) + sizeof player.unixTarget];
    std::memset(request, 0, sizeof request);
    auto* drive = reinterpret_cast<WineUnixDrive*>(request);
    drive->size = static_cast<ULONG>(sizeof(WineUnixDrive) + std::strlen(player.unixTarget) + 1);
    drive->type = DRIVE_FIXED;
    drive->letter = lowerLetter(player.plan.device[0]);
    drive->mountPointOffset = sizeof(WineUnixDrive);
    std::memcpy(request + sizeof(WineUnixDrive), player.unixTarget, std::strlen(player.unixTarget) + 1);
    DWORD got = 0;
    const bool made = DeviceIoControl(manager, WINE_DEFINE_UNIX_DRIVE, request, drive->size, nullptr, 0, &got, nullptr);
    CloseHandle(manager);
    return made;
}

// Whether two paths name one folder: the same volume and file index, as the
// file system says, whatever names lead there.
bool sameFolder(const char* a, const char* b) {
    BY_HANDLE_FILE_INFORMATION info[2] = {};
    const char* paths[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        const HANDLE folder = CreateFileA(paths[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE) return false;
        const bool read = GetFileInformationByHandle(folder, &info[i]);
        CloseHandle(folder);
        if (!read) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// The Windows path of a Linux one, as Wine reaches it.
bool dosPathOf(const char* unixPath, char (&path)[TEST_TARGET_WIDTH]) {
    using DosName = WCHAR*(CDECL*)(LPCSTR);
    const auto dosName = reinterpret_cast<DosName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    if (dosName == nullptr) return false;
    WCHAR* wide = dosName(unixPath);
    if (wide == nullptr) return false;
    const bool converted = WideCharToMultiByte(CP_ACP, 0, wide, -1, path, sizeof path, nullptr, nullptr) > 0;
    HeapFree(GetProcessHeap(), 0, wide);
    return converted;
}

// A Wine drive is the one made only while the mount manager names the folder
// recorded and the letter's root is that very folder: a link put in its place
// by hand escapes the mount manager's list. A folder deleted since leaves a
// letter that opens nothing, which is still the one made.
bool wineDriveShows(HANDLE manager, char letter, const char* unixTarget) {
    char shown[2 * PATH_WIDTH];
    wineDriveTarget(manager, letter, shown);
    if (!sameTestDriveTarget(TestDriveKind::Wine, unixTarget, shown)) return false;
    char folder[TEST_TARGET_WIDTH];
    const char root[] = {letter, ':', '\\', '\0'};
    if (!dosPathOf(unixTarget, folder)) return false;
    if (GetFileAttributesA(root) == INVALID_FILE_ATTRIBUTES && GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES)
        return true;
    return sameFolder(root, folder);
}

bool removeWineDrive(char letter, const char* unixTarget) {
    const HANDLE manager = openMountManager();
    if (manager == INVALID_HANDLE_VALUE) return false;
    bool removed = false;
    if (wineDriveShows(manager, letter, unixTarget)) {
        WineUnixDrive drive = {};
        drive.size = sizeof drive;
        drive.type = DRIVE_NO_ROOT_DIR;  // no drive: removes it
        drive.letter = lowerLetter(letter);
        DWORD got = 0;
        removed = DeviceIoControl(manager, WINE_DEFINE_UNIX_DRIVE, &drive, sizeof drive, nullptr, 0, &got, nullptr);
    }
    CloseHandle(manager);
    return removed;
}

// The definition DefineDosDevice makes of a DOS path, as QueryDosDevice shows it.
void deviceTarget(const TestDrivePlan& plan, char (&expected)[TEST_TARGET_WIDTH]) {
    std::snprintf(expected, sizeof expected, "\\??\\%s", plan.target);
}

// Wine ignores DDD_EXACT_MATCH_ON_REMOVE, so the mapping is compared first.
bool removeDeviceDrive(const char* device, const char* expected) {
    char shown[4 * PATH_WIDTH];
    if (QueryDosDeviceA(device, shown, sizeof shown) == 0 ||
        !sameTestDriveTarget(TestDriveKind::Device, expected, shown))
        return false;
    return DefineDosDeviceA(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, device, expected);
}

// Whether the letter still shows what the record says, by the record's kind.
bool showsRecorded(const char* device, const TestDriveRecord& record) {
    if (record.kind == TestDriveKind::Device) {
        char shown[4 * PATH_WIDTH];
        return QueryDosDeviceA(device, shown, sizeof shown) != 0 &&
               sameTestDriveTarget(TestDriveKind::Device, record.target, shown);
    }
    const HANDLE manager = openMountManager();
    if (manager == INVALID_HANDLE_VALUE) return false;
    const bool shows = wineDriveShows(manager, device[0], record.target);
    CloseHandle(manager);
    return shows;
}

// The record of Test Menu's drives: one value per letter ("Y:") under the
// user's key, so that a drive outlives a killed maker only until the next start.
constexpr char RECORD_KEY[] = "Software\\QUILLFERN CD Menu\\Test Menu drives";

uint64_t processStart(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return static_cast<uint64_t>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
}

bool writeRecord(const char* device, TestDriveKind kind, const char* target) {
    TestDriveRecord record = {};
    record.kind = kind;
    record.process = GetCurrentProcessId();
    record.started = processStart(GetCurrentProcess());
    lstrcpynA(record.target, target, sizeof record.target);
    char text[TEST_RECORD_WIDTH];
    if (!formatTestDriveRecord(record, text)) return false;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, RECORD_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool written = RegSetValueExA(key, device, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                        static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

bool readRecord(const char* device, TestDriveRecord& record, bool& present) {
    present = false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RECORD_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    char text[TEST_RECORD_WIDTH] = {};
    DWORD type = 0, size = sizeof text - 1;
    const LONG read = RegQueryValueExA(key, device, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    present = read != ERROR_FILE_NOT_FOUND;
    return read == ERROR_SUCCESS && type == REG_SZ && parseTestDriveRecord(text, record);
}

void dropRecord(const char* device) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RECORD_KEY, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, device);
    RegCloseKey(key);
}

// The maker named by the record still runs (this process included).
bool makerRuns(const TestDriveRecord& record) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, record.process);
    if (process == nullptr) return false;
    const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT && processStart(process) == record.started;
    CloseHandle(process);
    return runs;
}

// Removes the recorded drive while it still shows what was made; the record
// goes once nothing of it is left to remove. True when a drive was removed.
bool settleRecordedDrive(const char* device, const TestDriveRecord& record) {
    if (!showsRecorded(device, record)) {
        dropRecord(device);
        return false;
    }
    const bool removed = record.kind == TestDriveKind::Device ? removeDeviceDrive(device, record.target)
                                                              : removeWineDrive(device[0], record.target);
    if (removed) dropRecord(device);
    return removed;
}

bool reachable(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Whether anything shows under the letter: a definition, Wine's mount
// manager, or a root the file system finds (a link put into Wine's dosdevices
// by hand while it runs shows only there).
bool letterInUse(char letter) {
    const char device[] = {letter, ':', '\0'};
    const char root[] = {letter, ':', '\\', '\0'};
    char shown[4 * PATH_WIDTH];
    if (QueryDosDeviceA(device, shown, sizeof shown) != 0) return true;
    if (GetDriveTypeA(root) != DRIVE_NO_ROOT_DIR) return true;
    const HANDLE manager = openMountManager();
    if (manager == INVALID_HANDLE_VALUE) return false;
    char unixPath[2 * PATH_WIDTH];
    wineDriveTarget(manager, letter, unixPath);
    CloseHandle(manager);
    return unixPath[0] != '\0';
}

// A letter neither listed as a drive nor in use in any other way.
TestDriveResult planFreeDrive(const char* cdroot, const char* menudir, TestDrivePlan& plan) {
    uint32_t used = GetLogicalDrives();
    for (;;) {
        const TestDriveResult planned = planTestDrive(cdroot, menudir, used, plan);
        if (planned != TestDriveResult::Planned || !letterInUse(plan.device[0])) return planned;
        used |= 1u << (plan.device[0] - 'A');
    }
}

// Recorded before it is made: a maker killed in between leaves a record that
// the next start checks against what the letter shows.
bool makeDrive(TestPlayer& player) {
    player.wineDrive = false;
    player.unixTarget[0] = '\0';
    char expected[TEST_TARGET_WIDTH];
    deviceTarget(player.plan, expected);
    writeRecord(player.plan.device, TestDriveKind::Device, expected);
    if (DefineDosDeviceA(0, player.plan.device, player.plan.target)) {
        InterlockedExchange(&player.made, 1);
        if (reachable(player.plan.player)) return true;
        // Made but showing nothing (as under Wine): taken back before another way is tried.
        removeTestDrive(player);
    }
    dropRecord(player.plan.device);
    if (!onWine() || !wineUnixTarget(player)) return false;
    writeRecord(player.plan.device, TestDriveKind::Wine, player.unixTarget);
    // Taken meanwhile: the mount manager would replace another's drive.
    if (letterInUse(player.plan.device[0]) || !makeWineDrive(player)) {
        dropRecord(player.plan.device);
        return false;
    }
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
    settleTestDrives();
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
    player.processId = started.dwProcessId;
    return TestStart::Started;
}

bool removeTestDrive(TestPlayer& player) {
    if (InterlockedExchange(&player.made, 0) == 0) return false;
    TestDriveRecord record = {};
    record.kind = player.wineDrive ? TestDriveKind::Wine : TestDriveKind::Device;
    if (player.wineDrive) lstrcpynA(record.target, player.unixTarget, sizeof record.target);
    else deviceTarget(player.plan, record.target);
    return settleRecordedDrive(player.plan.device, record);
}

void settleTestDrives(void (*removed)(const char* device)) {
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        const char device[] = {letter, ':', '\0'};
        TestDriveRecord record;
        bool present = false;
        if (readRecord(device, record, present)) {
            if (!makerRuns(record) && settleRecordedDrive(device, record) && removed != nullptr) removed(device);
        } else if (present) {
            dropRecord(device);  // no record to act on
        }
    }
}
