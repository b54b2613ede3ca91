#include "project_load.h"

#include <windows.h>

#include <cstring>

#include "project_store.h"
#include "win_files.h"

namespace {

void readKey(const char* key, char (&value)[PATH_WIDTH], const char* project) {
    GetPrivateProfileStringA(SECTION_MAIN, key, MISSING_VALUE, value, PATH_WIDTH, project);
}

// A file named by the project; false, with the field empty, for a missing
// key and for a value longer than a path, which would name another file cut.
bool readFileKey(const char* section, const char* key, char (&field)[PATH_WIDTH], const char* project) {
    char value[PROFILE_PATH_WIDTH];
    const DWORD copied = GetPrivateProfileStringA(section, key, MISSING_VALUE, value, sizeof value, project);
    if (takeProfilePath(value, copied, field) && !isMissingValue(field)) return true;
    std::memset(field, 0, PATH_WIDTH);
    return false;
}

// Only a file that loads as an icon stays named.
bool loadsAsIcon(const char* path) {
    HCURSOR icon = LoadCursorFromFileA(path);
    if (icon == nullptr) return false;
    DestroyCursor(icon);
    return true;
}

// An icon that does not load is left out of the document; what the project
// named, and why it went, is kept for the disc check.
void takeIcon(bool named, char (&slot)[PATH_WIDTH], DroppedIcon* dropped) {
    if (named && loadsAsIcon(slot)) return;
    if (named && dropped != nullptr) {
        const DWORD attributes = GetFileAttributesA(slot);
        const bool file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        dropped->why = file ? IconDrop::NotAnIcon : IconDrop::Missing;
        std::memcpy(dropped->path, slot, PATH_WIDTH);
    }
    std::memset(slot, 0, PATH_WIDTH);
}

void readGroupIcons(const char* project, MenuDocument& doc, uint32_t groups) {
    for (uint32_t g = 0; g < groups; ++g) {
        char key[GROUP_KEY_WIDTH];
        groupIconKey(g + 1, key);
        char (&slot)[PATH_WIDTH] = doc.setup->groupIcons[g];
        DroppedIcon* dropped = doc.dropped ? &doc.dropped->groups[g] : nullptr;
        takeIcon(readFileKey(SECTION_ICONS, key, slot, project), slot, dropped);
    }
}

// The steps between finding the data file and closing it.
LoadResult readProject(const char* project, WinFiles& data, MenuDocument& doc, PrepareDocument prepare) {
    if (prepare != nullptr && !prepare()) return LoadResult::NoMemory;
    SetupRecord& setup = *doc.setup;
    if (doc.dropped) std::memset(doc.dropped, 0, sizeof *doc.dropped);
    takeIcon(readFileKey(SECTION_MAIN, KEY_APPICON, doc.mainIconPath, project), doc.mainIconPath,
             doc.dropped ? &doc.dropped->main : nullptr);
    readKey(KEY_CDROOT, setup.cdroot, project);
    if (isMissingValue(setup.cdroot)) return LoadResult::Invalid;
    readKey(KEY_MENUDIR, setup.menudir, project);
    setup.options = optionsFromProfile(static_cast<uint32_t>(GetPrivateProfileIntA(SECTION_MAIN, KEY_OPTIONS, 1, project)));

    uint32_t groups = 0;
    if (!readDataGroupCount(data, groups)) return LoadResult::Invalid;
    readGroupIcons(project, doc, groups);
    return readProjectData(data, doc) ? LoadResult::Loaded : LoadResult::Invalid;
}

}  // namespace

PathCheckResult checkSetupPathsOnDisk(SetupRecord& setup, PathCheckResults& results) {
    char before[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof before, before);
    const auto folderCanBeEntered = [](const char* path) { return SetCurrentDirectoryA(path) != 0; };
    const PathCheckResult result = checkSetupPaths(setup, results, folderCanBeEntered);
    if (result == PathCheckResult::Accepted) SetCurrentDirectoryA(setup.cdroot);
    else SetCurrentDirectoryA(before);
    return result;
}

ProjectLoad loadProjectFiles(const char* project, MenuDocument& doc, PathCheckResults& results,
                             PrepareDocument prepare, bool settle) {
    ProjectLoad load = {};
    load.setupCheck = PathCheckResult::Accepted;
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
    WinFiles data;
    if (!readFileKey(SECTION_MAIN, KEY_DATFILE, load.dataName, project) || !data.open(load.dataName)) {
        load.result = LoadResult::Unreadable;
        return load;
    }
    load.result = readProject(project, data, doc, prepare);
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
    load.rejectedPath[PATH_WIDTH - 1] = '\0';
    std::memset(setup.cdroot, 0, sizeof setup.cdroot);
    std::memset(setup.menudir, 0, sizeof setup.menudir);
    results = {};
    load.result = LoadResult::SetupRejected;
    return load;
}
