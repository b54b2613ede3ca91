// The save protocol's steps on kernel32: every file is flushed before the
// step that relies on it, every rename writes through.
#include "project_store.h"

#include <windows.h>

#include <cstring>

#include "output_file.h"
#include "project_logic.h"
#include "win_files.h"

namespace {

// Every step the save protocol needs, done with kernel32 calls on paths. The one instance below
// serves saving, recovery and the trace check. Its chunk buffers are static and shared by all
// calls, so two calls must never run at the same time.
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
        // The folder test comes first, so a folder is reported as Folder whatever other attributes
        // it carries. Only a plain file without the read-only attribute is a File the save may
        // replace.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return TargetKind::Folder;
        return attributes & FILE_ATTRIBUTE_READONLY ? TargetKind::ReadOnlyFile : TargetKind::File;
    }

    // Writes the blocks in order through OutputFile and stops at the first short write. Success
    // needs every block whole and then both the flush and the close. When a write has already
    // failed, flush and close are not called here. With count 0 the result rests on the open,
    // flush and close alone.
    bool writeFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        OutputFile file(path);
        if (!file.isOpen()) return false;
        bool written = true;
        for (uint32_t b = 0; b < count && written; ++b)
            written = file.write(blocks[b].bytes, blocks[b].size) == blocks[b].size;
        return written && file.flush() && file.close();
    }

    // The head goes out through OutputFile and is closed inside the inner scope, so no handle of
    // this code is open when the profile writer opens the file by path. A failure leaves a partial
    // file under path.
    bool writeProjectFile(const char* path, const char* dataName, const ProjectKeys& keys) override {
        {
            OutputFile file(path);
            if (!file.isOpen() || !writeProjectHead(file, dataName) || !file.close()) return false;
        }
        for (uint32_t k = 0; k < keys.count; ++k) {
            const IniWrite& w = keys.writes[k];
            // The keys are written one by one, in the order of keys.writes. The first refusal ends
            // the write, and the keys after it are never written.
            if (!WritePrivateProfileStringA(w.section, w.key, w.value, path)) return false;
        }
        // The profile writer may hold the file in its cache: this hands it to
        // the disk, and a read afterwards sees the disk.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
        // The profile writer's own result is not checked after the final hand-off. The flush that
        // follows reopens the file by path, so it fails while any other handle holds the file.
        return flushFile(path);
    }

    // Compares sizes first, then reads the file back at a running offset in parts of at most
    // sizeof chunk. For example, blocks of 20000 and 100 bytes expect 20100. They are read as
    // 16384 at offset 0, 3616 at 16384 and 100 at 20000.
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
                // The smaller of what is left of this block and the chunk's size.
                const uint32_t part = blocks[b].size - done < sizeof chunk ? blocks[b].size - done : sizeof chunk;
                same = file.readAt(offset, chunk, part) == part && std::memcmp(chunk, bytes + done, part) == 0;
                done += part;
                offset += part;
            }
        }
        // Reached on every path after the open, whether or not the bytes matched.
        file.close();
        return same;
    }

    // The profile writer's success does not prove the file whole (a full
    // disk cuts it): every key must read back as it was written.
    bool holdsProject(const char* path, const char* dataName, const ProjectKeys& keys) override {
        static char value[PATH_WIDTH + 2];
        auto readsAs = [path](const char* section, const char* key, const char* expected) {
            // A key that is missing reads as MISSING_VALUE, so it matches only if that is what was
            // expected.
            GetPrivateProfileStringA(section, key, MISSING_VALUE, value, sizeof value, path);
            return std::strcmp(value, expected) == 0;
        };
        if (!readsAs(SECTION_MAIN, KEY_DATFILE, dataName)) return false;
        for (uint32_t k = 0; k < keys.count; ++k)
            if (!readsAs(keys.writes[k].section, keys.writes[k].key, keys.writes[k].value)) return false;
        return true;
    }

    // A second link costs no space on a nearly full disk; where links are
    // not to be had, a copy.
    bool keepCopy(const char* from, const char* to) override {
        // CreateHardLinkA gives the existing file from a second name to, and it fails when to
        // already exists. CopyFileA with FALSE overwrites an existing to, and the copy is then
        // flushed before it counts.
        if (CreateHardLinkA(to, from, nullptr)) return true;
        return CopyFileA(from, to, FALSE) && flushFile(to);
    }

    bool replace(const char* from, const char* to) override {
        // Every rename of the save and of recovery goes through moveIntoPlace.
        return moveIntoPlace(from, to);
    }

    // A missing file counts as a failure here, which is why the protocol removes through
    // removeIfFound.
    bool remove(const char* path) override { return DeleteFileA(path) != 0; }

    // The bytes go into a scratch file that the system removes when this
    // process ends, however it ends; a second link gives them their name at
    // once. Where links are not to be had, a plain write.
    bool writeAtOnce(const char* path, const char* scratch, const ByteBlock* blocks, uint32_t count) override {
        // CREATE_NEW fails when scratch already exists, so two saves never share it.
        HANDLE file = CreateFileA(scratch, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        bool written = true;
        for (uint32_t b = 0; b < count && written; ++b) {
            DWORD done = 0;
            written = WriteFile(file, blocks[b].bytes, blocks[b].size, &done, nullptr) && done == blocks[b].size;
        }
        // The bytes are flushed before the link is made, so path never names bytes still in the
        // cache. Closing the handle removes only the scratch name, and the linked name keeps the
        // file.
        const bool linked = written && FlushFileBuffers(file) && CreateHardLinkA(path, scratch, nullptr);
        CloseHandle(file);
        if (linked) return true;
        // By now the scratch is closed and gone. The plain write is tried only when the bytes were
        // written to the scratch whole, so a failed write to it is never retried.
        return written && writeFile(path, blocks, count);
    }

    bool appendFile(const char* path, const ByteBlock* blocks, uint32_t count) override {
        // OPEN_EXISTING makes an append to a missing file fail rather than create it. A share mode
        // of 0 refuses the open while anyone else holds the file.
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        bool written = SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER;
        for (uint32_t b = 0; b < count && written; ++b) {
            DWORD done = 0;
            written = WriteFile(file, blocks[b].bytes, blocks[b].size, &done, nullptr) && done == blocks[b].size;
        }
        written = written && FlushFileBuffers(file);
        // CloseHandle runs first, so the handle is closed even when a write or the flush failed.
        return CloseHandle(file) && written;
    }

    // Only the low 32 bits of the size are asked for. The whole file is read by one ReadFile. A
    // file of exactly capacity bytes is read, and one byte more gives TooLarge. size is set to
    // what was read, so it is 0 on TooLarge.
    ReadOutcome readSmallFile(const char* path, void* into, uint32_t capacity, uint32_t& size) override {
        HANDLE file = openToRead(path);
        if (file == INVALID_HANDLE_VALUE) return ReadOutcome::Unreadable;
        const DWORD bytes = GetFileSize(file, nullptr);
        ReadOutcome outcome = ReadOutcome::Unreadable;
        DWORD delivered = 0;
        if (bytes != INVALID_FILE_SIZE && bytes > capacity) outcome = ReadOutcome::TooLarge;
        else if (bytes != INVALID_FILE_SIZE && ReadFile(file, into, bytes, &delivered, nullptr) && delivered == bytes)
            outcome = ReadOutcome::Read;
        CloseHandle(file);
        size = delivered;
        return outcome;
    }

    ReadOutcome stampFile(const char* path, uint32_t limit, FileStamp& stamp) override {
        HANDLE file = openToRead(path);
        if (file == INVALID_HANDLE_VALUE) return ReadOutcome::Unreadable;
        DWORD high = 0;
        const DWORD bytes = GetFileSize(file, &high);
        // The stamp is filled before any outcome is known, so a TooLarge result still carries the
        // size. Judge::cut relies on this: it passes a limit of 0 and reads only the size.
        stamp = {1, bytes, 0};
        ReadOutcome outcome = ReadOutcome::Unreadable;
        // INVALID_FILE_SIZE can also be a real low part of a large file, so only a set error marks
        // it as a failure.
        if (bytes == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
            outcome = ReadOutcome::Unreadable;
        } else if (high != 0 || bytes > limit) {
            // A file of 4 GiB or more reports the largest 32-bit size, whatever its low part.
            if (high != 0) stamp.size = 0xFFFFFFFFu;
            outcome = ReadOutcome::TooLarge;
        } else {
            static uint8_t chunk[65536];
            uint64_t sum = CHECKSUM_START;
            uint32_t done = 0;
            // Reads go on until bytes have been summed or a read delivers nothing. A file whose
            // length changes while it is read ends with done unequal to bytes and is not Read.
            while (done < bytes) {
                DWORD delivered = 0;
                if (!ReadFile(file, chunk, sizeof chunk, &delivered, nullptr) || delivered == 0) break;
                sum = checksum(sum, chunk, delivered);
                done += delivered;
            }
            stamp.sum = sum;
            if (done == bytes) outcome = ReadOutcome::Read;
        }
        CloseHandle(file);
        return outcome;
    }

    // Opening it to write, shared with nobody, is refused while another
    // program holds it: a running program's file too, which may be renamed
    // but not replaced. Holds of a moment pass, as for moveIntoPlace.
    bool inUse(const char* path) override {
        // Up to 21 opens, 25 ms apart (about half a second in all). A missing file is never in
        // use. Any error other than a sharing, access or lock refusal counts as in use at once. A
        // refusal that lasts past the last attempt also counts as in use.
        for (int attempt = 0;; ++attempt) {
            HANDLE file = CreateFileA(path, GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                CloseHandle(file);
                return false;
            }
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
            if (attempt == 20 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
                                  error != ERROR_LOCK_VIOLATION))
                return true;
            Sleep(25);
        }
    }

    bool copyFile(const char* from, const char* to) override {
        // The source is shared only with readers, so a file another program holds open to write is
        // refused.
        HANDLE source = CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (source == INVALID_HANDLE_VALUE) return false;
        OutputFile file(to);
        bool copied = file.isOpen();
        while (copied) {
            DWORD got = 0;
            if (!ReadFile(source, buffer, sizeof buffer, &got, nullptr)) copied = false;
            if (!copied || got == 0) break;
            // Chunks pass through the shared static buffer until a read delivers nothing.
            copied = file.write(buffer, got) == got;
        }
        CloseHandle(source);
        copied = copied && file.flush();
        // The close runs even after a failed copy, and the copy succeeds only if both the copy and
        // the close did.
        return file.close() && copied;
    }

private:
    static inline uint8_t buffer[16384];

    // Shared with other readers; a momentary hold (a scanner) is waited out
    // as a rename waits it out.
    static HANDLE openToRead(const char* path) {
        // Uses the same 21 attempts as inUse. Unlike inUse, an access refusal is returned at once
        // and not waited out.
        for (int attempt = 0;; ++attempt) {
            HANDLE file =
                CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) return file;
            const DWORD error = GetLastError();
            if (attempt == 20 || (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION)) return file;
            Sleep(25);
        }
    }

    static bool flushFile(const char* path) {
        // Opened shared with nobody, so the flush fails while any other handle is open on the
        // file.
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
    // One buffer shared by every call of this overload, so each call overwrites the last message.
    static char told[RECOVERY_TEXT_WIDTH];
    return saveProjectFiles(doc, titleText, told);
}

bool saveProjectFiles(MenuDocument& doc, const char* titleText, char (&told)[RECOVERY_TEXT_WIDTH]) {
    told[0] = '\0';
    uint32_t untrusted = 0;
    // Refused, Failed and Untrusted all return false. Only Untrusted fills told.
    const SaveOutcome outcome = saveProjectPair(kernel32Files, doc, titleText, &untrusted);
    if (outcome == SaveOutcome::Untrusted) {
        static SaveNames names;
        // The names are rebuilt here, because the protocol keeps its own to itself. When they
        // cannot be built, told stays empty.
        if (saveNames(doc.fileName, doc.extensionOffset, names)) untrustedMessage(names, untrusted, told);
    }
    return outcome == SaveOutcome::Saved;
}

namespace {

// Only a name with an extension of three characters has traces beside it.
bool projectSaveNames(const char* projectName, SaveNames& names) {
    const size_t length = std::strlen(projectName);
    // A name needs a dot four characters from its end. For example, "a.prj" has length 5 and its
    // dot at index 1, and the extension begins at offset 2, right after the dot. Paths as long as
    // PATH_WIDTH or longer are refused.
    if (length < 5 || length >= PATH_WIDTH || projectName[length - 4] != '.') return false;
    return saveNames(projectName, static_cast<uint16_t>(length - 3), names);
}

}  // namespace

Recovery recoverProjectFiles(const char* projectName) {
    // Like the save overload, one static buffer is shared by every call.
    static char told[RECOVERY_TEXT_WIDTH];
    return recoverProjectFiles(projectName, told);
}

Recovery recoverProjectFiles(const char* projectName, char (&told)[RECOVERY_TEXT_WIDTH]) {
    static SaveNames names;
    told[0] = '\0';
    // A name without such an extension counts as Clean and is never looked at on disk.
    if (!projectSaveNames(projectName, names)) return Recovery::Clean;
    uint32_t untrusted = 0;
    const Recovery recovery = recoverInterruptedSave(kernel32Files, names, &untrusted);
    if (recovery == Recovery::Untrusted) {
        untrustedMessage(names, untrusted, told);
    } else if (const char* message = recoveryMessage(recovery)) {
        // The message is copied with its terminator. For Clean, recoveryMessage gives null and
        // told stays empty.
        std::memcpy(told, message, std::strlen(message) + 1);
    }
    return recovery;
}

bool hasProjectTraces(const char* projectName) {
    static SaveNames names;
    // False both for a name that projectSaveNames refuses and for one with no file under any trace
    // name.
    return projectSaveNames(projectName, names) && hasTraces(kernel32Files, names);
}
