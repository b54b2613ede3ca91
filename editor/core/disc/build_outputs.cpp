/*
 * Supplies the kernel32 side of a menu build: a hold that keeps two builds of one menu directory
 * apart, a listing of the files builds leave, the player image taken from this program's
 * resources, and the call that runs the shared build protocol on the system's files. The hold is a
 * single process-wide object, which buildMenuOutputs takes before it reads any journal and
 * releases when it is done.
 */
#include "build_outputs.h"

#include <windows.h>

#include <cstring>

#include "disc_check.h"
#include "project_store.h"

namespace {

// An empty file opened without sharing and deleted when closed: the system
// closes it when the process ends, however it ends. Another build's open
// meets a sharing violation, whatever spelling of the folder it came by.
class Kernel32Hold final : public BuildHold {
public:
    HoldResult hold(const char* path) override {
        constexpr DWORD HOLD_FLAGS = FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE;
        // Each race with a hold file that appears or disappears between calls goes round again;
        // after three tries the hold gives up.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // CREATE_NEW creates the file only when it is absent, and with no sharing a second
            // open fails.
            held = CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, HOLD_FLAGS, nullptr);
            if (held != INVALID_HANDLE_VALUE) return HoldResult::Held;
            DWORD error = GetLastError();
            if (error == ERROR_SHARING_VIOLATION) return HoldResult::Busy;
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED)
                return HoldResult::Failed;
            const DWORD attributes = GetFileAttributesA(path);
            if (attributes == INVALID_FILE_ATTRIBUTES) {
                if (GetLastError() == ERROR_FILE_NOT_FOUND) continue;  // released meanwhile
                return HoldResult::Failed;
            }
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) return HoldResult::NameTaken;
            // There already: another build's, or one that a stop of the whole
            // system left (empty, and held by no one), or someone's file.
            HANDLE there = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            // Opened without sharing only to read its size: a holder's open handle makes this
            // fail, which is taken as another build at work.
            if (there == INVALID_HANDLE_VALUE) {
                error = GetLastError();
                if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) return HoldResult::Busy;
                if (error == ERROR_FILE_NOT_FOUND) continue;
                return HoldResult::Failed;
            }
            const DWORD size = GetFileSize(there, nullptr);
            CloseHandle(there);
            // The hold never writes to its file, so any bytes mean the file is someone else's.
            if (size != 0) return HoldResult::NameTaken;
            // An empty file that no one holds is taken over: it is reopened with delete-on-close,
            // so it goes at release like a new one.
            held = CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING, HOLD_FLAGS,
                               nullptr);
            if (held != INVALID_HANDLE_VALUE) return HoldResult::Held;
            error = GetLastError();
            if (error == ERROR_SHARING_VIOLATION) return HoldResult::Busy;
            // Marked read-only, or otherwise not ours to remove.
            if (error != ERROR_FILE_NOT_FOUND) return HoldResult::NameTaken;
        }
        return HoldResult::Failed;
    }

    // Closing the handle deletes the file; with nothing held, nothing happens.
    void release() override {
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE held = INVALID_HANDLE_VALUE;
};

Kernel32Hold kernel32Hold;

}  // namespace

BuildHold& systemHold() { return kernel32Hold; }

bool listBuildFiles(const SetupRecord& setup, char (&text)[BUILD_FILE_LIST_WIDTH]) {
    size_t used = 0;
    uint32_t listed = 0, more = 0;
    // The same folder is listed once. The comparison ignores case but not other spellings of the
    // same folder.
    const bool sameFolder = lstrcmpiA(setup.cdroot, setup.menudir) == 0;
    for (const char* folder : {setup.menudir, setup.cdroot}) {
        if (folder == setup.cdroot && sameFolder) break;
        char pattern[OUTPUT_PATH_WIDTH];
        if (!outputPath(folder, "~MB*", pattern)) continue;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            char path[OUTPUT_PATH_WIDTH];
            if (!isBuildFileName(found.cFileName) || !outputPath(folder, found.cFileName, path)) continue;
            const size_t length = std::strlen(path);
            // Room for this line and for the line that counts the rest.
            if (more > 0 || used + length + 1 + 40 >= sizeof text) {
                ++more;
                continue;
            }
            if (listed++ > 0) text[used++] = '\n';
            std::memcpy(text + used, path, length);
            used += length;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    text[used] = '\0';
    if (more > 0) wsprintfA(text + used, "\n... and %lu more", static_cast<unsigned long>(more));
    return listed > 0;
}

PlayerImage carriedPlayerImage(int resource) {
    // A copy that has been made is kept here and returned by every later call; a failure is not
    // kept, so the next call tries again.
    static PlayerImage image = {};
    if (image.bytes != nullptr) return image;
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(resource), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (found == nullptr) return image;
    const DWORD size = SizeofResource(nullptr, found);
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* carried = loaded ? LockResource(loaded) : nullptr;
    if (carried == nullptr || size == 0) return image;
    // Resource memory is read-only, so the version patch goes into this copy. It rewrites both
    // fields on each build, so a later build with the other option still gets its own version.
    auto* copy = static_cast<uint8_t*>(LocalAlloc(LMEM_FIXED, size));
    if (copy == nullptr) return image;
    std::memcpy(copy, carried, size);
    image = {copy, size};
    return image;
}

void writeBuildOutputs(MenuDocument& doc, const PathCheckResults& results, const char* title, PlayerImage player,
                       BuildOutcome& outcome) {
    buildMenuOutputs(systemFiles(), systemHold(), doc, results, title, player, outcome);
}
