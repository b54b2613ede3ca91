/*
 * Loads a project file and its data file into a document. Traces of an interrupted save are
 * refused or settled first. The recorded data file name is then read and made long, and
 * chooseDataFile picks the file to open. readProjectValues fills the document through the
 * ProjectProfile and IconLoader wrappers over kernel32. Setup's two folders are then checked
 * against the disk, and rejected ones are cleared. Several buffers are static, so one load must
 * finish before another starts.
 */
#include "project_load.h"

#include <windows.h>

#include <cstring>

#include "file_names_win.h"
#include "project_store.h"
#include "win_files.h"

namespace {

// The project file through kernel32's profile reader, which looks for a
// bare name in the Windows folder: project is a full path.
struct ProjectProfile {
    const char* project;
    uint32_t text(const char* section, const char* key, char* value, uint32_t size) {
        // Giving MISSING_VALUE as the default makes a missing key read as that text, which
        // isMissingValue recognises.
        return GetPrivateProfileStringA(section, key, MISSING_VALUE, value, size, project);
    }
    uint32_t number(const char* section, const char* key, uint32_t missing) {
        return GetPrivateProfileIntA(section, key, static_cast<INT>(missing), project);
    }
};

struct IconLoader {
    bool loadsAsIcon(const char* path) {
        // The handle only proves that the file loads; it is destroyed at once.
        HCURSOR icon = LoadCursorFromFileA(path);
        if (icon == nullptr) return false;
        DestroyCursor(icon);
        return true;
    }
    bool isFile(const char* path) {
        const DWORD attributes = GetFileAttributesA(path);
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
};

// The steps between finding the data file and closing it.
LoadResult readProject(ProjectProfile& profile, WinFiles& data, MenuDocument& doc, PrepareDocument prepare) {
    // prepare runs before anything is read, so NoMemory leaves the document untouched.
    if (prepare != nullptr && !prepare()) return LoadResult::NoMemory;
    IconLoader icons;
    return readProjectValues(profile, data, doc, icons) ? LoadResult::Loaded : LoadResult::Invalid;
}

}  // namespace

PathCheckResult checkSetupPathsOnDisk(SetupRecord& setup, PathCheckResults& results) {
    char before[MAX_PATH] = {};
    // Kept because every folder the check tests becomes the current directory.
    GetCurrentDirectoryA(sizeof before, before);
    const auto folderCanBeEntered = [](const char* path) { return SetCurrentDirectoryA(path) != 0; };
    const PathCheckResult result = checkSetupPaths(setup, results, folderCanBeEntered);
    if (result == PathCheckResult::Accepted) SetCurrentDirectoryA(setup.cdroot);
    else SetCurrentDirectoryA(before);
    return result;
}

ProjectLoad loadProjectFiles(const char* project, uint16_t extensionOffset, MenuDocument& doc, PathCheckResults& results,
                             PrepareDocument prepare, bool settle) {
    ProjectLoad load = {};
    load.setupCheck = PathCheckResult::Accepted;
    // Checked before recoverProjectFiles runs, so without settle no file beside the project is
    // changed.
    if (!settle && hasProjectTraces(project)) {
        load.result = LoadResult::TracesLeft;
        return load;
    }
    // An interrupted save is completed or undone first, so that what is read
    // is one whole project.
    load.recovery = recoverProjectFiles(project, load.told);
    if (load.recovery == Recovery::Failed) {
        load.result = LoadResult::Unsettled;
        return load;
    }
    ProjectProfile profile{project};
    WinFiles data;
    static char stored[PATH_WIDTH];
    if (!readFileKey(profile, SECTION_MAIN, KEY_DATFILE, stored)) {
        load.result = LoadResult::Unreadable;
        return load;
    }
    // The recorded name compares with the companion in the same long form.
    static char storedLong[PATH_WIDTH];
    // When the name cannot be made long, the recorded text is compared as it stands.
    const char* storedName = longFullName(stored, storedLong) ? storedLong : stored;
    const auto isFile = [](const char* name) {
        const DWORD attributes = GetFileAttributesA(name);
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    static DataFileChoice choice;
    choice = chooseDataFile(project, extensionOffset, storedName, isFile);
    load.dataFile = choice.which;
    std::memcpy(load.dataName, choice.read, PATH_WIDTH);
    // The message quotes the name as the project records it, not its long form.
    dataFileMessage(choice, stored, load.dataTold);
    if (choice.which == DataFile::Missing) {
        load.result = LoadResult::DataMissing;
        return load;
    }
    // A failed open counts as Unreadable, like a project that names no data file.
    if (!data.open(load.dataName)) {
        load.result = LoadResult::Unreadable;
        return load;
    }
    load.result = readProject(profile, data, doc, prepare);
    // Closed on every result, before the folders are checked.
    data.close();
    if (load.result != LoadResult::Loaded) return load;

    SetupRecord& setup = *doc.setup;
    doc.modified = false;
    // A path the profile reader cut to its buffer would name another folder.
    if (checkSetupField(setup.cdroot) == SetupFieldProblem::TooLong) {
        load.setupCheck = PathCheckResult::CdRootMalformed;
    } else if (checkSetupField(setup.menudir) == SetupFieldProblem::TooLong) {
        load.setupCheck = PathCheckResult::MenuDirMalformed;
    } else {
        load.setupCheck = checkSetupPathsOnDisk(setup, results);
        if (load.setupCheck == PathCheckResult::Accepted) return load;
    }
    const bool cdRoot =
        load.setupCheck == PathCheckResult::CdRootMalformed || load.setupCheck == PathCheckResult::CdRootMissing;
    std::memcpy(load.rejectedPath, cdRoot ? setup.cdroot : setup.menudir, PATH_WIDTH);
    // Forced so the copy is terminated even when the field was full.
    load.rejectedPath[PATH_WIDTH - 1] = '\0';
    std::memset(setup.cdroot, 0, sizeof setup.cdroot);
    std::memset(setup.menudir, 0, sizeof setup.menudir);
    // Cleared with the paths, so no check outcome outlives the folders it spoke of.
    results = {};
    load.result = LoadResult::SetupRejected;
    return load;
}
