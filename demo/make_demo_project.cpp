// Lays out the demo disc and writes its project with the editor's own code:
// the path check of Setup, the location rule of Browse, the record
// operations and the save. A console tool of the build, not a disc program.
//   make_demo_project DIST-FOLDER DEMO-FOLDER
// gives DEMO-FOLDER\CD (the disc), DEMO-FOLDER\ART (icons) and
// DEMO-FOLDER\Demo.TL2 with Demo.DAT.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "demo_disc.h"
#include "menu_document.h"
#include "path_rules.h"
#include "project_store.h"

namespace {

// The project's blocks live here, not on the stack, and the document made in makeDemo points into
// them.
uint8_t groupBlock[GROUP_BLOCK_MAX];
uint8_t itemTable[ITEM_TABLE_MAX];
SetupRecord setup;

bool fail(const std::string& what) {
    std::fprintf(stderr, "make_demo_project: %s\n", what.c_str());
    return false;
}

// Zero-fills the whole field before copying, so a fixed-width record holds no stray bytes after
// its terminator; text that leaves no room for one is refused.
template <size_t W>
bool put(char (&field)[W], const std::string& text) {
    if (text.size() >= W) return fail("too long for its field: " + text);
    std::memset(field, 0, W);
    std::memcpy(field, text.data(), text.size());
    return true;
}

// Creates each prefix in turn, starting the search after "D:\" so that the drive root is never
// created; "C:\A\B" makes "C:\A" and then, at npos, the whole path.
bool makeFolders(const std::string& path) {
    for (size_t at = path.find('\\', 3); ; at = path.find('\\', at + 1)) {
        const std::string part = path.substr(0, at);
        if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return fail("cannot make folder " + part);
        if (at == std::string::npos) return true;
    }
}

bool writeFile(const std::string& path, const void* bytes, DWORD size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail("cannot write " + path);
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    // A failed close counts as a failed write too.
    return CloseHandle(file) && ok ? true : fail("cannot write " + path);
}

// Without any backslash, rfind gives npos and the whole path comes back.
std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

bool layOutDisc(const std::string& dist, const std::string& cd, const std::string& art) {
    for (const DemoFile& file : DEMO_FILES) {
        const std::string target = cd + "\\" + file.path;
        if (!makeFolders(folderOf(target))) return false;
        if (file.text == nullptr) {
            // Copies from the distribution folder by file name alone, so
            // PROGRAMS\SAMPLE1\SAMPLE1.EXE comes from DIST\SAMPLE1.EXE.
            const std::string source = dist + "\\" + target.substr(target.rfind('\\') + 1);
            if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) return fail("cannot copy " + source);
        } else if (!writeFile(target, file.text, static_cast<DWORD>(std::strlen(file.text)))) {
            return false;
        }
    }
    if (!makeFolders(cd + "\\" + DEMO_MENU_DIRECTORY) || !makeFolders(art)) return false;
    for (int i = 0; i < static_cast<int>(sizeof DEMO_ICONS / sizeof DEMO_ICONS[0]); ++i) {
        // Type 10 is RT_RCDATA; icon i of DEMO_ICONS sits at resource ICON_RESOURCE_FIRST + i, so
        // the two lists must keep the same order.
        HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(ICON_RESOURCE_FIRST + i), MAKEINTRESOURCEA(10));
        HGLOBAL icon = found ? LoadResource(nullptr, found) : nullptr;
        if (icon == nullptr) return fail("icon resource missing");
        if (!writeFile(art + "\\" + DEMO_ICONS[i], LockResource(icon), SizeofResource(nullptr, found))) return false;
    }
    return true;
}

bool fillMenu(MenuDocument& doc, const PathCheckResults& results, const std::string& cd, const std::string& art) {
    if (!put(menuHeader(doc)->title, DEMO_TITLE) || !put(menuHeader(doc)->startupText, DEMO_STARTUP_TEXT) ||
        !put(doc.mainIconPath, art + "\\" + DEMO_MAIN_ICON))
        return false;
    for (uint32_t g = 0; g < sizeof DEMO_GROUPS / sizeof DEMO_GROUPS[0]; ++g) {
        const DemoGroup& demo = DEMO_GROUPS[g];
        // Groups go in at index g and items at index i, so each lands at the end and the group
        // icon g matches its group.
        GroupRecord* group = insertGroup(doc, g);
        if (!put(group->name, demo.name) || !put(group->infoText, demo.infoText) ||
            !put(doc.setup->groupIcons[g], art + "\\" + demo.icon))
            return false;
        for (uint32_t i = 0; i < demo.itemCount; ++i) {
            const DemoItem& entry = demo.items[i];
            ItemRecord* item = insertItem(doc, g, i);
            // Upper case, as the file dialogs of Browse hand paths to it.
            std::string path = cd + "\\" + entry.path;
            CharUpperA(path.data());
            // Every demo item has to come out as a location below the CD root, or the disc would
            // not open it.
            if (makeItemLocation(path.c_str(), *doc.setup, results, item->location) != ItemLocationResult::BelowCdRoot)
                return fail("no location below the CD root for " + path);
            if (!put(item->name, entry.name) || !put(item->infoText, entry.infoText)) return false;
        }
    }
    return true;
}

bool makeDemo(const std::string& dist, const std::string& demo) {
    const std::string cd = demo + "\\CD";
    const std::string art = demo + "\\ART";
    // The folders must exist before the path check runs, since folderExists asks whether each one
    // can be entered.
    if (!layOutDisc(dist, cd, art)) return false;

    MenuDocument doc = {groupBlock, itemTable, &setup, {}, {}, 0, false};
    setDefaultDocument(doc);
    if (!put(setup.cdroot, cd) || !put(setup.menudir, cd + "\\" + DEMO_MENU_DIRECTORY)) return false;
    PathCheckResults results = {};
    // As a side effect, each check leaves the current directory on the folder it tested.
    const auto folderExists = [](const char* path) { return SetCurrentDirectoryA(path) != 0; };
    if (checkSetupPaths(setup, results, folderExists) != PathCheckResult::Accepted)
        return fail("the demo's CD root or menu directory is not accepted: " + cd);
    if (!fillMenu(doc, results, cd, art)) return false;

    const std::string project = demo + "\\Demo.TL2";
    if (!put(doc.fileName, project)) return false;
    // The offset points at the extension: "C:\D\Demo.TL2" is 13 characters long, so it is 10, the
    // "T".
    doc.extensionOffset = static_cast<uint16_t>(project.size() - 3);
    if (!saveProjectFiles(doc, nullptr)) return fail("cannot save " + project);
    std::printf("%s\n", project.c_str());
    return true;
}

// A full path, so that the project names its data file wherever it is opened from.
std::string fullPath(const char* path) {
    // An empty string is returned when the call fails, or when the length shows that the buffer of
    // MAX_PATH was too small.
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : std::string();
}

}  // namespace

// Exits with 2 for wrong arguments or a path that cannot be made full, 1 when making the demo
// fails, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_project DIST-FOLDER DEMO-FOLDER\n");
        return 2;
    }
    std::string dist = fullPath(argv[1]);
    std::string demo = fullPath(argv[2]);
    if (dist.empty() || demo.empty()) return 2;
    // A root such as "C:\" loses its backslash, so the folders become "C:\CD" rather than
    // "C:\\CD".
    if (demo.back() == '\\') demo.pop_back();
    return makeDemo(dist, demo) ? 0 : 1;
}
