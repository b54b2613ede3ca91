// The loader's file facility over bytes in memory, with allocation failures on demand.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Serves files from the map with at most one open at a time, named by opened. Every block that
// allocate returns is kept in allocations and freed by the destructor, so callers never free them.
struct MemoryFiles {
    std::map<std::string, std::vector<uint8_t>> files;
    bool sizeFails = false;
    // Each successful allocation counts this down; at zero every later allocate returns nullptr.
    // With 2, two allocations succeed and the third fails.
    int allocationsBeforeFailure = -1;  // -1: never fail

    std::string opened;
    std::string lastOpenAttempt;
    bool isOpen = false;
    std::vector<void*> allocations;

    ~MemoryFiles() {
        for (void* p : allocations) std::free(p);
    }

    bool open(const char* path) {
        lastOpenAttempt = path;
        if (files.count(path) == 0) return false;
        opened = path;
        isOpen = true;
        return true;
    }
    // The byte count is written before the failure flag is checked, so bytes is set even when this
    // returns false.
    bool size(uint32_t& bytes) {
        bytes = static_cast<uint32_t>(files[opened].size());
        return !sizeFails;
    }
    // Delivers no more than remains past offset. For a 10-byte file, offset 8 with 5 asked gives
    // 2, and offset 10 or more gives 0.
    uint32_t readAt(uint32_t offset, void* into, uint32_t bytes) {
        const std::vector<uint8_t>& data = files[opened];
        if (offset >= data.size()) return 0;
        const size_t delivered = std::min<size_t>(bytes, data.size() - offset);
        std::memcpy(into, data.data() + offset, delivered);
        return static_cast<uint32_t>(delivered);
    }
    void close() { isOpen = false; }
    void* allocate(uint32_t bytes) {
        if (allocationsBeforeFailure == 0) return nullptr;
        if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
        // A request for zero bytes still allocates one zero-filled byte, so a non-null pointer
        // comes back.
        void* p = std::calloc(bytes ? bytes : 1, 1);
        allocations.push_back(p);
        return p;
    }
};
