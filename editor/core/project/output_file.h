// Whole-block writing through kernel32, for the project and the build.
#pragma once

#include <windows.h>

#include <cstdint>

// A file created fresh (or truncated) for writing; closed with the object.
class OutputFile {
public:
    explicit OutputFile(const char* name)
        : handle(CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { close(); }

    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
    // The bytes written; the block sinks of the project logic compare it with size.
    uint32_t write(const void* bytes, uint32_t size) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes, size, &written, nullptr)) return 0;
        return written;
    }
    // On the disk, not only in the system's cache, before anything relies on it.
    bool flush() { return FlushFileBuffers(handle) != 0; }
    // False when the last buffered bytes could not be put down.
    bool close() {
        if (handle == INVALID_HANDLE_VALUE) return true;
        const bool closed = CloseHandle(handle) != 0;
        handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle;
};

// Puts `from` in the place of `to` in one step. A file that a virus scanner,
// an indexer or a reader holds for a moment refuses the rename; such holds
// pass, so the rename is tried again for about half a second before it fails.
inline bool moveIntoPlace(const char* from, const char* to) {
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        if (attempt == 20 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
                              error != ERROR_LOCK_VIOLATION))
            return false;
        Sleep(25);
    }
}
