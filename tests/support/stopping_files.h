// A save on real files that stops after a chosen step, as a process killed
// there would: every later step is refused, so the files lie as the kill
// left them, the save's record among them. The log names each step.
#pragma once

#include <string>
#include <vector>

#include "save_protocol.h"

class StoppingFiles final : public FileOps {
public:
    static constexpr int NEVER = -1;
    FileOps& files;
    int stopAt;
    int steps = 0;
    std::vector<std::string> log;  // "replace FROM TO" and the like, one per step

    StoppingFiles(FileOps& files, int stopAt) : files(files), stopAt(stopAt) {}

    // The first step of a save that renames a file to a name ending so.
    int stepRenamingTo(const std::string& ending) const {
        for (size_t s = 0; s < log.size(); ++s)
            if (log[s].rfind("replace ", 0) == 0 && log[s].size() >= ending.size() &&
                log[s].compare(log[s].size() - ending.size(), ending.size(), ending) == 0)
                return static_cast<int>(s);
        return NEVER;
    }

    TargetKind kind(const char* path) override { return files.kind(path); }
    bool writeFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        return step("write", path) && files.writeFile(path, blocks, count);
    }
    bool writeProjectFile(const char* path, const char* dataName, const ProjectKeys& keys) override {
        return step("project", path) && files.writeProjectFile(path, dataName, keys);
    }
    bool holdsBytes(const char* path, const ByteBlock* blocks, uint32_t count) override {
        return step("holds", path) && files.holdsBytes(path, blocks, count);
    }
    bool holdsProject(const char* path, const char* dataName, const ProjectKeys& keys) override {
        return step("holds", path) && files.holdsProject(path, dataName, keys);
    }
    bool keepCopy(const char* from, const char* to) override {
        return step("copy", from, to) && files.keepCopy(from, to);
    }
    bool replace(const char* from, const char* to) override {
        return step("replace", from, to) && files.replace(from, to);
    }
    bool remove(const char* path) override { return step("remove", path) && files.remove(path); }
    bool writeAtOnce(const char* path, const char* scratch, const ByteBlock* blocks, uint32_t count) override {
        return step("write", path) && files.writeAtOnce(path, scratch, blocks, count);
    }
    bool appendFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        return step("append", path) && files.appendFile(path, blocks, count);
    }
    ReadOutcome readSmallFile(const char* path, void* into, uint32_t capacity, uint32_t& size) override {
        return step("read", path) ? files.readSmallFile(path, into, capacity, size) : ReadOutcome::Unreadable;
    }
    ReadOutcome stampFile(const char* path, uint32_t limit, FileStamp& stamp) override {
        return step("stamp", path) ? files.stampFile(path, limit, stamp) : ReadOutcome::Unreadable;
    }
    bool inUse(const char* path) override { return step("inuse", path) ? files.inUse(path) : true; }
    bool copyFile(const char* from, const char* to) override {
        return step("copy", from, to) && files.copyFile(from, to);
    }
private:
    bool step(const char* what, const char* path, const char* to = nullptr) {
        if (stopAt != NEVER && steps >= stopAt) return false;
        ++steps;
        log.push_back(std::string(what) + " " + path + (to ? std::string(" ") + to : std::string()));
        return true;
    }
};
