// Reading a file on kernel32 for the loaders of the player and the editor: unshared
// reads at absolute offsets, zero-filled blocks.
#pragma once

#include <windows.h>

#include <cstdint>

struct WinFiles {
    HANDLE file = INVALID_HANDLE_VALUE;

    bool open(const char* path) {
        file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return file != INVALID_HANDLE_VALUE;
    }
    bool size(uint32_t& bytes) {
        bytes = GetFileSize(file, nullptr);
        return bytes != INVALID_FILE_SIZE;
    }
    uint32_t readAt(uint32_t offset, void* into, uint32_t bytes) {
        if (SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
            return 0;
        DWORD delivered = 0;
        if (!ReadFile(file, into, bytes, &delivered, nullptr)) return 0;
        return delivered;
    }
    void close() {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
    void* allocate(uint32_t bytes) { return LocalAlloc(LPTR, bytes); }
};
