// A file system in memory for the save protocol: every call is a step, and
// the run can stop ("crash") or fail at any step chosen by the test.
#pragma once

#include <cstdint>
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

    bool fileSize(const char* path, uint64_t& bytes) override {
        if (!step()) return false;
        auto found = files.find(path);
        if (found == files.end()) return false;
        bytes = found->second.size();
        return true;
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
        if (found == files.end() || folders.count(to) || readOnly.count(to)) return false;
        std::string bytes = std::move(found->second);
        files.erase(found);
        files[to] = std::move(bytes);
        return true;
    }

    bool remove(const char* path) override {
        if (!step()) return false;
        return files.erase(path) == 1;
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

    bool write(const char* path, const std::string& bytes) {
        if (crashed) return false;
        const int now = steps;
        if (!step()) {
            const bool tornByCrash = now == crashAt;
            const bool tornByDiskFull = now == failAt && failure == StepFailure::DiskFull;
            if ((tornByCrash || tornByDiskFull) && !folders.count(path) && !readOnly.count(path))
                files[path] = bytes.substr(0, bytes.size() / 2);
            return false;
        }
        if (folders.count(path) || readOnly.count(path)) return false;
        files[path] = bytes;
        return true;
    }
};
