// A file system in memory for the save protocol: every call is a step, and
// the run can stop ("crash") or fail at any step chosen by the test.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "save_protocol.h"

enum class StepFailure { DiskFull, AccessDenied, SharingViolation };

class MemoryFileSystem final : public FileOps {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> readOnly;
    std::set<std::string> folders;
    // Held by another program: a running player, a file open without
    // sharing. It can be read, not written, replaced or removed.
    std::set<std::string> held;

    static constexpr int NEVER = -1;
    int crashAt = NEVER;  // the step that stops the process: a write is left half done
    int failAt = NEVER;   // the step that fails, as the failure says
    StepFailure failure = StepFailure::AccessDenied;
    int steps = 0;        // steps taken so far
    bool crashed = false;

    // After a crash: the disk as it was left, for the next start.
    void restart() {
        crashed = false;
        crashAt = NEVER;
        failAt = NEVER;
        steps = 0;
    }

    TargetKind kind(const char* path) override {
        if (folders.count(path)) return TargetKind::Folder;
        if (!files.count(path)) return TargetKind::Missing;
        return readOnly.count(path) ? TargetKind::ReadOnlyFile : TargetKind::File;
    }

    bool writeFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        return write(path, joined(blocks, count));
    }

    bool writeProjectFile(const char* path, const char* dataName, const ProjectKeys& keys) override {
        return write(path, projectText(dataName, keys));
    }

    bool holdsBytes(const char* path, const ByteBlock* blocks, uint32_t count) override {
        if (!step()) return false;
        auto found = files.find(path);
        return found != files.end() && found->second == joined(blocks, count);
    }

    bool holdsProject(const char* path, const char* dataName, const ProjectKeys& keys) override {
        if (!step()) return false;
        auto found = files.find(path);
        return found != files.end() && found->second == projectText(dataName, keys);
    }

    bool keepCopy(const char* from, const char* to) override {
        auto found = files.find(from);
        if (found == files.end()) {
            step();
            return false;
        }
        return write(to, found->second);
    }

    bool replace(const char* from, const char* to) override {
        if (!step()) return false;
        auto found = files.find(from);
        if (found == files.end() || folders.count(to) || readOnly.count(to) || held.count(to)) return false;
        std::string bytes = std::move(found->second);
        files.erase(found);
        files[to] = std::move(bytes);
        return true;
    }

    bool remove(const char* path) override {
        if (!step()) return false;
        if (held.count(path)) return false;
        return files.erase(path) == 1;
    }

    // Whole or not at all, also when the run stops there.
    bool writeAtOnce(const char* path, const char*, const ByteBlock* blocks, uint32_t count) override {
        if (!step() || folders.count(path) || readOnly.count(path)) return false;
        files[path] = joined(blocks, count);
        return true;
    }

    bool appendFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        auto found = files.find(path);
        if (found == files.end()) {
            step();
            return false;
        }
        return write(path, found->second + joined(blocks, count), found->second.size());
    }

    ReadOutcome readSmallFile(const char* path, void* into, uint32_t capacity, uint32_t& size) override {
        if (!step()) return ReadOutcome::Unreadable;
        auto found = files.find(path);
        if (found == files.end()) return ReadOutcome::Unreadable;
        if (found->second.size() > capacity) return ReadOutcome::TooLarge;
        size = static_cast<uint32_t>(found->second.size());
        std::memcpy(into, found->second.data(), size);
        return ReadOutcome::Read;
    }

    ReadOutcome stampFile(const char* path, uint32_t limit, FileStamp& stamp) override {
        if (!step()) return ReadOutcome::Unreadable;
        auto found = files.find(path);
        if (found == files.end()) return ReadOutcome::Unreadable;
        stamp = {1, static_cast<uint32_t>(found->second.size()), 0};
        if (found->second.size() > limit) return ReadOutcome::TooLarge;
        stamp.sum = checksum(CHECKSUM_START, found->second.data(), found->second.size());
        return ReadOutcome::Read;
    }

    bool inUse(const char* path) override {
        if (!step()) return true;
        return held.count(path) != 0;
    }

    bool copyFile(const char* from, const char* to) override {
        auto found = files.find(from);
        if (found == files.end()) {
            step();
            return false;
        }
        return write(to, std::string(found->second));
    }

    // Project files as a fresh profile writer lays them out.
    static std::string projectText(const std::string& dataName, const ProjectKeys& keys) {
        std::string text = std::string(PROJECT_HEAD) + dataName + "\r\n";
        std::string section = SECTION_MAIN;
        for (uint32_t k = 0; k < keys.count; ++k) {
            const IniWrite& w = keys.writes[k];
            if (section != w.section) {
                section = w.section;
                text += "[" + section + "]\r\n";
            }
            text += std::string(w.key) + "=" + w.value + "\r\n";
        }
        return text;
    }

private:
    static std::string joined(const ByteBlock* blocks, uint32_t count) {
        std::string bytes;
        for (uint32_t b = 0; b < count; ++b) bytes.append(static_cast<const char*>(blocks[b].bytes), blocks[b].size);
        return bytes;
    }

    // False when this step does not happen: a crash or a failure.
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
    bool write(const char* path, const std::string& bytes, size_t kept = 0) {
        if (crashed) return false;
        const int now = steps;
        if (!step()) {
            const bool tornByCrash = now == crashAt;
            const bool tornByDiskFull = now == failAt && failure == StepFailure::DiskFull;
            if ((tornByCrash || tornByDiskFull) && !folders.count(path) && !readOnly.count(path) && !held.count(path))
                files[path] = bytes.substr(0, kept + (bytes.size() - kept) / 2);
            return false;
        }
        if (folders.count(path) || readOnly.count(path) || held.count(path)) return false;
        files[path] = bytes;
        return true;
    }
};
