// The save's file system for the recovery target: the steps, stops, failures
// and torn writes of MemoryFileSystem (tests/support), on one fixed slot per
// name the target uses instead of a map of strings. A disk is copied and
// compared several times per input; here that costs the bytes its files hold
// and allocates nothing. There are no folders, read-only or held files: the
// target makes none.
#pragma once

#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "memory_file_system.h"
#include "save_protocol.h"

class SlotFileSystem final : public FileOps {
public:
    static constexpr uint32_t MAX_FILES = 12;
    static constexpr uint32_t CAPACITY = 8192;  // a project and data file of the target's menu, with room

    struct File {
        bool present = false;
        uint32_t size = 0;
        char bytes[CAPACITY];
    };

    // The names a file may have; any other is a name the save has no business with.
    const char* const* names = nullptr;
    uint32_t nameCount = 0;
    size_t lengths[MAX_FILES];
    File files[MAX_FILES];

    static constexpr int NEVER = MemoryFileSystem::NEVER;
    int crashAt = NEVER;
    int failAt = NEVER;
    StepFailure failure = StepFailure::AccessDenied;
    int steps = 0;
    bool crashed = false;

    SlotFileSystem(const char* const* names, uint32_t count) : names(names), nameCount(count) {
        FUZZ_CHECK(count <= MAX_FILES);
        for (uint32_t f = 0; f < count; ++f) lengths[f] = std::strlen(names[f]);
    }
    SlotFileSystem(const SlotFileSystem&) = delete;
    SlotFileSystem& operator=(const SlotFileSystem&) = delete;

    // The disk of `other` and its stop settings; only the bytes files hold are copied.
    void copyFrom(const SlotFileSystem& other) {
        FUZZ_CHECK(names == other.names);
        for (uint32_t f = 0; f < nameCount; ++f) {
            files[f].present = other.files[f].present;
            files[f].size = other.files[f].present ? other.files[f].size : 0;
            std::memcpy(files[f].bytes, other.files[f].bytes, files[f].size);
        }
        crashAt = other.crashAt;
        failAt = other.failAt;
        failure = other.failure;
        steps = other.steps;
        crashed = other.crashed;
    }

    void restart() {
        crashed = false;
        crashAt = NEVER;
        failAt = NEVER;
        steps = 0;
    }

    // By a loop of its own, from the end, where the names differ: strcmp's
    // interceptor would hand every name compared to the fuzzer as a
    // comparison worth solving, and a fifth of the time went to the prefix.
    uint32_t slot(const char* path) const {
        const size_t length = std::strlen(path);
        for (uint32_t f = 0; f < nameCount; ++f) {
            if (lengths[f] != length) continue;
            const char* name = names[f];
            size_t i = length;
            while (i > 0 && name[i - 1] == path[i - 1]) --i;
            if (i == 0) return f;
        }
        std::fprintf(stderr, "a file outside the pair and its traces: %s\n", path);
        FUZZ_CHECK(!"a file outside the pair and its traces");
        return 0;
    }
    bool holds(const char* path) const { return files[slot(path)].present; }
    // As a map's [] gives it: made, empty, when there was none.
    File& at(const char* path) {
        File& file = files[slot(path)];
        if (!file.present) {
            file.present = true;
            file.size = 0;
        }
        return file;
    }
    bool sameFile(const SlotFileSystem& other, const char* path) const { return sameSlot(other, slot(path)); }
    bool sameFiles(const SlotFileSystem& other) const {
        for (uint32_t f = 0; f < nameCount; ++f)
            if (!sameSlot(other, f)) return false;
        return true;
    }
    uint32_t fileCount() const {
        uint32_t n = 0;
        for (uint32_t f = 0; f < nameCount; ++f) n += files[f].present;
        return n;
    }

    TargetKind kind(const char* path) override { return holds(path) ? TargetKind::File : TargetKind::Missing; }

    bool writeFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        return write(path, joined(blocks, count));
    }

    bool writeProjectFile(const char* path, const char* dataName, const ProjectKeys& keys) override {
        return write(path, projectText(dataName, keys));
    }

    bool holdsBytes(const char* path, const ByteBlock* blocks, uint32_t count) override {
        if (!step()) return false;
        return equals(files[slot(path)], joined(blocks, count));
    }

    bool holdsProject(const char* path, const char* dataName, const ProjectKeys& keys) override {
        if (!step()) return false;
        return equals(files[slot(path)], projectText(dataName, keys));
    }

    bool keepCopy(const char* from, const char* to) override { return copyFile(from, to); }

    bool replace(const char* from, const char* to) override {
        if (!step()) return false;
        const uint32_t f = slot(from), t = slot(to);
        if (!files[f].present) return false;
        if (f != t) {
            files[t].present = true;
            files[t].size = files[f].size;
            std::memcpy(files[t].bytes, files[f].bytes, files[f].size);
            files[f].present = false;
        }
        return true;
    }

    bool remove(const char* path) override {
        if (!step()) return false;
        File& file = files[slot(path)];
        const bool was = file.present;
        file.present = false;
        return was;
    }

    bool writeAtOnce(const char* path, const char*, const ByteBlock* blocks, uint32_t count) override {
        if (!step()) return false;
        put(files[slot(path)], joined(blocks, count));
        return true;
    }

    bool appendFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        const File& file = files[slot(path)];
        if (!file.present) {
            step();
            return false;
        }
        Bytes& bytes = copyOf(file);
        for (uint32_t b = 0; b < count; ++b) bytes.add(blocks[b].bytes, blocks[b].size);
        return write(path, bytes, file.size);
    }

    ReadOutcome readSmallFile(const char* path, void* into, uint32_t capacity, uint32_t& size) override {
        if (!step()) return ReadOutcome::Unreadable;
        const File& file = files[slot(path)];
        if (!file.present) return ReadOutcome::Unreadable;
        if (file.size > capacity) return ReadOutcome::TooLarge;
        size = file.size;
        std::memcpy(into, file.bytes, size);
        return ReadOutcome::Read;
    }

    ReadOutcome stampFile(const char* path, uint32_t limit, FileStamp& stamp) override {
        if (!step()) return ReadOutcome::Unreadable;
        const File& file = files[slot(path)];
        if (!file.present) return ReadOutcome::Unreadable;
        stamp = {1, file.size, 0};
        if (file.size > limit) return ReadOutcome::TooLarge;
        stamp.sum = checksum(CHECKSUM_START, file.bytes, file.size);
        return ReadOutcome::Read;
    }

    bool inUse(const char*) override { return !step(); }

    bool copyFile(const char* from, const char* to) override {
        const File& file = files[slot(from)];
        if (!file.present) {
            step();
            return false;
        }
        return write(to, copyOf(file));
    }

private:
    struct Bytes {
        uint32_t size = 0;
        char bytes[CAPACITY];
        void add(const void* from, size_t n) {
            FUZZ_CHECK(n <= CAPACITY - size);
            std::memcpy(bytes + size, from, n);
            size += static_cast<uint32_t>(n);
        }
        void add(const char* text) { add(text, std::strlen(text)); }
    };
    static Bytes& scratch() {
        static Bytes bytes;
        return bytes;
    }

    // The file's bytes in the scratch area, which a write may take from while it changes the file.
    static Bytes& copyOf(const File& file) {
        Bytes& bytes = scratch();
        bytes.size = 0;
        bytes.add(file.bytes, file.size);
        return bytes;
    }

    static Bytes& joined(const ByteBlock* blocks, uint32_t count) {
        Bytes& bytes = scratch();
        bytes.size = 0;
        for (uint32_t b = 0; b < count; ++b) bytes.add(blocks[b].bytes, blocks[b].size);
        return bytes;
    }

    // As MemoryFileSystem::projectText lays a project file out.
    static Bytes& projectText(const char* dataName, const ProjectKeys& keys) {
        Bytes& text = scratch();
        text.size = 0;
        text.add(PROJECT_HEAD);
        text.add(dataName);
        text.add("\r\n");
        const char* section = SECTION_MAIN;
        for (uint32_t k = 0; k < keys.count; ++k) {
            const IniWrite& w = keys.writes[k];
            if (std::strcmp(section, w.section) != 0) {
                section = w.section;
                text.add("[");
                text.add(section);
                text.add("]\r\n");
            }
            text.add(w.key);
            text.add("=");
            text.add(w.value);
            text.add("\r\n");
        }
        return text;
    }

    // Not memcmp: its interceptor would offer every file compared to the fuzzer.
    static bool sameBytes(const char* a, const char* b, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    bool sameSlot(const SlotFileSystem& other, uint32_t f) const {
        const File& a = files[f];
        const File& b = other.files[f];
        return a.present == b.present && (!a.present || (a.size == b.size && sameBytes(a.bytes, b.bytes, a.size)));
    }
    static bool equals(const File& file, const Bytes& bytes) {
        return file.present && file.size == bytes.size && sameBytes(file.bytes, bytes.bytes, bytes.size);
    }
    static void put(File& file, const Bytes& bytes, uint32_t size) {
        file.present = true;
        file.size = size;
        std::memcpy(file.bytes, bytes.bytes, size);
    }
    static void put(File& file, const Bytes& bytes) { put(file, bytes, bytes.size); }

    bool step() {
        if (crashed) return false;
        const int now = steps++;
        if (now == crashAt) {
            crashed = true;
            return false;
        }
        return now != failAt;
    }

    // kept: the bytes already there that a torn write leaves whole (an append's file).
    bool write(const char* path, const Bytes& bytes, uint32_t kept = 0) {
        if (crashed) return false;
        const int now = steps;
        File& file = files[slot(path)];
        if (!step()) {
            const bool tornByCrash = now == crashAt;
            const bool tornByDiskFull = now == failAt && failure == StepFailure::DiskFull;
            if (tornByCrash || tornByDiskFull) put(file, bytes, kept + (bytes.size - kept) / 2);
            return false;
        }
        put(file, bytes);
        return true;
    }
};
