// A save never leaves a half-written project behind: both files are written
// completely beside their targets before either target is touched.
#include "project_store.h"

#include <windows.h>

#include <cstring>

#include "project_logic.h"
#include "output_file.h"

namespace {

constexpr char TEMP_PREFIX[] = "TL~";

// Temporary files in the project's folder, so that putting them in place is a rename.
struct TempFile {
    char name[MAX_PATH] = {};
    bool create(const char* folder) { return GetTempFileNameA(folder, TEMP_PREFIX, 0, name) != 0; }
    void remove() {
        if (name[0] != '\0') DeleteFileA(name);
        name[0] = '\0';
    }
};

bool folderOf(const char* path, char (&folder)[MAX_PATH]) {
    const char* lastSlash = std::strrchr(path, '\\');
    if (lastSlash == nullptr) {
        folder[0] = '.';
        folder[1] = '\0';
        return true;
    }
    const size_t length = static_cast<size_t>(lastSlash - path) + 1;  // a drive root keeps its backslash
    if (length >= MAX_PATH) return false;
    std::memcpy(folder, path, length);
    folder[length] = '\0';
    return true;
}

// A read-only file is one the author protected; a folder is no file to replace.
bool mayReplace(const char* target) {
    const DWORD attributes = GetFileAttributesA(target);
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
    return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

bool exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool moveOver(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool writeHead(const char* name, const char* dataName) {
    OutputFile file(name);
    if (!file.isOpen()) return false;
    const bool written = writeProjectHead(file, dataName);
    return file.close() && written;
}

bool writeData(const char* name, MenuDocument& doc, const char* titleText) {
    OutputFile file(name);
    if (!file.isOpen()) return false;
    const bool written = writeMenuBlocks(doc, titleText, file) == MenuDataResult::Ok;
    return file.close() && written;
}

bool writeKeys(const char* name, const ProjectKeys& keys) {
    for (uint32_t k = 0; k < keys.count; ++k) {
        const IniWrite& w = keys.writes[k];
        if (!WritePrivateProfileStringA(w.section, w.key, w.value, name)) return false;
    }
    // The profile writer may hold the file; this hands it back to disk.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, name);
    return true;
}

// The data file goes first, the old one kept aside until the project file
// is in place too, so that a failure on the second puts the first back.
bool putInPlace(TempFile& project, TempFile& data, const char* projectName, const char* dataName,
                const char* folder) {
    TempFile previousData;
    const bool hadData = exists(dataName);
    if (hadData) {
        if (!previousData.create(folder) || !moveOver(dataName, previousData.name)) {
            previousData.remove();
            return false;
        }
    }
    if (!moveOver(data.name, dataName)) {
        if (hadData) moveOver(previousData.name, dataName);
        return false;
    }
    data.name[0] = '\0';
    if (!moveOver(project.name, projectName)) {
        DeleteFileA(dataName);
        if (hadData) moveOver(previousData.name, dataName);
        return false;
    }
    project.name[0] = '\0';
    previousData.remove();
    return true;
}

}  // namespace

bool saveProjectFiles(MenuDocument& doc, const char* titleText) {
    char dataName[PATH_WIDTH];
    char folder[MAX_PATH];
    static ProjectKeys keys;  // about 1 KB of pointers and key names: off the stack
    if (!companionDataName(doc.fileName, doc.extensionOffset, dataName) || !folderOf(doc.fileName, folder) ||
        !projectKeys(doc, keys))
        return false;
    if (!mayReplace(doc.fileName) || !mayReplace(dataName)) return false;

    TempFile project;
    TempFile data;
    bool saved = project.create(folder) && data.create(folder) && writeHead(project.name, dataName) &&
                 writeData(data.name, doc, titleText) && writeKeys(project.name, keys);
    if (saved) saved = putInPlace(project, data, doc.fileName, dataName, folder);
    project.remove();
    data.remove();
    return saved;
}
