// The save protocol's steps on kernel32: every file is flushed before the
// step that relies on it, every rename writes through.
#include "project_store.h"

#include <windows.h>

#include <cstring>

#include "output_file.h"
#include "project_logic.h"
#include "win_files.h"

namespace {

class Kernel32Files final : public FileOps {
public:
    TargetKind kind(const char* path) override {
        const DWORD attributes = GetFileAttributesA(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            // Anything but "not there" is something the save must not write over.
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TargetKind::Missing
                                                                                  : TargetKind::ReadOnlyFile;
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return TargetKind::Folder;
        return attributes & FILE_ATTRIBUTE_READONLY ? TargetKind::ReadOnlyFile : TargetKind::File;
    }

    bool writeFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        OutputFile file(path);
        if (!file.isOpen()) return false;
        bool written = true;
        for (uint32_t b = 0; b < count && written; ++b)
            written = file.write(blocks[b].bytes, blocks[b].size) == blocks[b].size;
        return written && file.flush() && file.close();
    }

    bool writeProjectFile(const char* path, const char* dataName, const ProjectKeys& keys) override {
        {
            OutputFile file(path);
            if (!file.isOpen() || !writeProjectHead(file, dataName) || !file.close()) return false;
        }
        for (uint32_t k = 0; k < keys.count; ++k) {
            const IniWrite& w = keys.writes[k];
            if (!WritePrivateProfileStringA(w.section, w.key, w.value, path)) return false;
        }
        // The profile writer may hold the file in its cache: this hands it to
        // the disk, and a read afterwards sees the disk.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
        return flushFile(path);
    }

    bool holdsBytes(const char* path, const ByteBlock* blocks, uint32_t count) override {
        WinFiles file;
        if (!file.open(path)) return false;
        uint32_t size = 0;
        bool same = file.size(size);
        uint32_t expected = 0;
        for (uint32_t b = 0; b < count; ++b) expected += blocks[b].size;
        same = same && size == expected;
        static uint8_t chunk[16384];
        uint32_t offset = 0;
        for (uint32_t b = 0; b < count && same; ++b) {
            const auto* bytes = static_cast<const uint8_t*>(blocks[b].bytes);
            for (uint32_t done = 0; done < blocks[b].size && same;) {
                const uint32_t part = blocks[b].size - done < sizeof chunk ? blocks[b].size - done : sizeof chunk;
                same = file.readAt(offset, chunk, part) == part && std::memcmp(chunk, bytes + done, part) == 0;
                done += part;
                offset += part;
            }
        }
        file.close();
        return same;
    }

    // The profile writer's success does not prove the file whole (a full
    // disk cuts it): every key must read back as it was written.
    bool holdsProject(const char* path, const char* dataName, const ProjectKeys& keys) override {
        static char value[PATH_WIDTH + 2];
        auto readsAs = [path](const char* section, const char* key, const char* expected) {
            GetPrivateProfileStringA(section, key, MISSING_VALUE, value, sizeof value, path);
            return std::strcmp(value, expected) == 0;
        };
        if (!readsAs(SECTION_MAIN, KEY_DATFILE, dataName)) return false;
        for (uint32_t k = 0; k < keys.count; ++k)
            if (!readsAs(keys.writes[k].section, keys.writes[k].key, keys.writes[k].value)) return false;
        return true;
    }

    // From the directory entry: no handle, so no hold on the file can refuse it.
    bool fileSize(const char* path, uint64_t& bytes) override {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
        bytes = uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
        return true;
    }

    // A second link costs no space on a nearly full disk; where links are
    // not to be had, a copy.
    bool keepCopy(const char* from, const char* to) override {
        if (CreateHardLinkA(to, from, nullptr)) return true;
        return CopyFileA(from, to, FALSE) && flushFile(to);
    }

    bool replace(const char* from, const char* to) override {
        return moveIntoPlace(from, to);
    }

    bool remove(const char* path) override { return DeleteFileA(path) != 0; }

private:
    static bool flushFile(const char* path) {
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool flushed = FlushFileBuffers(file) != 0;
        return CloseHandle(file) && flushed;
    }
};

Kernel32Files kernel32Files;

}  // namespace

FileOps& systemFiles() { return kernel32Files; }

bool saveProjectFiles(MenuDocument& doc, const char* titleText) {
    return saveProjectPair(kernel32Files, doc, titleText) == SaveOutcome::Saved;
}

Recovery recoverProjectFiles(const char* projectName) {
    static SaveNames names;
    const size_t length = std::strlen(projectName);
    // Only a name with an extension of three characters has traces beside it.
    if (length < 5 || length >= PATH_WIDTH || projectName[length - 4] != '.') return Recovery::Clean;
    if (!saveNames(projectName, static_cast<uint16_t>(length - 3), names)) return Recovery::Clean;
    return recoverInterruptedSave(kernel32Files, names);
}
