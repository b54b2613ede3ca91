#include "project_mark_win.h"

#include <windows.h>

#include <cstring>

#include "menu_document.h"
#include "project_logic.h"

namespace {

constexpr char MARK_MAGIC[8] = "TL2OPEN";
constexpr char MARK_EXTENSION[] = "~LK";

HANDLE held = INVALID_HANDLE_VALUE;
char heldName[PATH_WIDTH];

// Beside the project, named like its save's traces (the same length).
bool markName(const char* project, uint16_t extensionOffset, char (&name)[PATH_WIDTH]) {
    char data[PATH_WIDTH];
    if (!companionDataName(project, extensionOffset, data)) return false;
    std::memcpy(name, data, extensionOffset);
    std::memcpy(name + extensionOffset, MARK_EXTENSION, sizeof MARK_EXTENSION);
    return true;
}

// Only a file that begins as a mark is taken for one.
bool readsAsMark(HANDLE file) {
    char magic[sizeof MARK_MAGIC] = {};
    DWORD got = 0;
    return ReadFile(file, magic, sizeof magic, &got, nullptr) && got == sizeof magic &&
           std::memcmp(magic, MARK_MAGIC, sizeof magic) == 0;
}

// The holder shares reading (for the check below) and deletion (which its
// own close asks for), never writing: a writer is refused while it lives.
HANDLE openMark(const char* name, DWORD disposition) {
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

enum class Found { None, Live, Stale, Foreign };

Found inspect(const char* name) {
    HANDLE look = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (look == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Found::None : Found::Foreign;
    }
    const bool mark = readsAsMark(look);
    CloseHandle(look);
    if (!mark) return Found::Foreign;
    // A living holder refuses a writer; a mark nobody holds is left from a
    // system stopped without its editor's end (a power cut).
    HANDLE write = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (write == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION ? Found::Live : Found::Foreign;
    CloseHandle(write);
    return Found::Stale;
}

}  // namespace

void releaseProjectMark() {
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    held = INVALID_HANDLE_VALUE;
    heldName[0] = '\0';
}

ProjectMark markProject(const char* project, uint16_t extensionOffset) {
    char name[PATH_WIDTH];
    if (!markName(project, extensionOffset, name)) {
        releaseProjectMark();
        return ProjectMark::NotTaken;
    }
    if (held != INVALID_HANDLE_VALUE && sameFileName(name, heldName)) return ProjectMark::Taken;
    releaseProjectMark();
    HANDLE file = openMark(name, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
        switch (inspect(name)) {
        case Found::Live: return ProjectMark::HeldElsewhere;
        case Found::Stale: file = openMark(name, OPEN_EXISTING); break;  // verified: taken over, not deleted
        case Found::None: file = openMark(name, CREATE_NEW); break;
        case Found::Foreign: return ProjectMark::NotTaken;
        }
    }
    if (file == INVALID_HANDLE_VALUE) return ProjectMark::NotTaken;
    DWORD done = 0;
    const size_t length = std::strlen(project);
    const bool written = WriteFile(file, MARK_MAGIC, sizeof MARK_MAGIC, &done, nullptr) && done == sizeof MARK_MAGIC &&
                         WriteFile(file, project, static_cast<DWORD>(length), &done, nullptr) && SetEndOfFile(file);
    if (!written) {
        CloseHandle(file);
        return ProjectMark::NotTaken;
    }
    held = file;
    std::memcpy(heldName, name, PATH_WIDTH);
    return ProjectMark::Taken;
}

bool markedElsewhere(const char* project, uint16_t extensionOffset) {
    char name[PATH_WIDTH];
    if (!markName(project, extensionOffset, name)) return false;
    if (held != INVALID_HANDLE_VALUE && sameFileName(name, heldName)) return false;
    return inspect(name) == Found::Live;
}
