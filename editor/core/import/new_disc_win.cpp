/*
 * Runs New Disc from Folder against this system's folders: it resolves the folder to a full path,
 * makes sure it is a directory, picks or makes the menu directory, runs the setup's path check on
 * disk, then fills groups and items and sets icons last. GroupPrograms hears of each kept group
 * while fillNewDisc walks and copies that group's program paths. Only after the walk does it hand
 * them to the icon setters, so an icon file they write inside the CD root is never walked into as
 * an item. Each way out sets an outcome that describeNewDiscFailure turns into one line.
 */
#include "new_disc_win.h"

#include <windows.h>

#include <cstdlib>

#include "bounded_text.h"
#include "file_titles_win.h"
#include "folder_listing_win.h"
#include "import_text.h"
#include "program_icon_win.h"
#include "project_load.h"

namespace {

// Each group's programs, kept for the icons until the walk is over: an .ICO
// written beside the project inside the CD root is not to become an item.
class GroupPrograms final : public NewDiscGroups {
public:
    // Slots never filled stay null from the member initialiser, and free of null does nothing.
    ~GroupPrograms() {
        for (uint32_t g = 0; g < MAX_GROUPS; ++g) std::free(programs[g]);
    }

    void taken(uint32_t g, const char* const* files, uint32_t count, bool isRoot) override {
        // A group number past MAX_GROUPS, or one already recorded, is ignored, so a repeated
        // report keeps the first list.
        if (g >= MAX_GROUPS || programs[g] != nullptr) return;
        uint32_t found = 0;
        // Counted first so the array is sized exactly: 5 files of which 2 are programs give 2
        // slots of PATH_WIDTH.
        for (uint32_t i = 0; i < count; ++i) found += titledKindOf(files[i]) == TitledKind::Program ? 1 : 0;
        if (found == 0) return;
        programs[g] = import_text::zeroedArray<char[PATH_WIDTH]>(found);
        // When allocation fails the group just gets no icon from its programs.
        if (programs[g] == nullptr) return;
        for (uint32_t i = 0; i < count; ++i)
            if (titledKindOf(files[i]) == TitledKind::Program) lstrcpynA(programs[g][counts[g]++], files[i], PATH_WIDTH);
        // Set only after the programs were stored, so a root group without programs leaves root at
        // -1 and no main icon is taken.
        if (isRoot) root = static_cast<int>(g);
    }

    // For each group, batches of at most 64 paths go to the icon setter until its icon text is no
    // longer empty: 150 programs go as 64, 64 and 22, stopping early once a batch set it.
    void setIcons(MenuDocument& doc) const {
        for (uint32_t g = 0; g < MAX_GROUPS; ++g) {
            if (programs[g] == nullptr) continue;
            const char* list[64];
            uint32_t done = 0;
            // A few at a time: the list of pointers stays on the stack.
            while (done < counts[g] && groupIcon(doc, g)[0] == '\0') {
                uint32_t n = 0;
                while (n < 64 && done + n < counts[g]) {
                    list[n] = programs[g][done + n];
                    ++n;
                }
                setGroupIconFromPrograms(doc, g, list, n);
                done += n;
            }
            // g never equals -1, so with no root group recorded no main icon is set here.
            if (static_cast<int>(g) != root) continue;
            // The main icon starts again from the group's first program, whatever the group icon
            // loop used.
            done = 0;
            while (done < counts[g] && doc.mainIconPath[0] == '\0') {
                uint32_t n = 0;
                while (n < 64 && done + n < counts[g]) {
                    list[n] = programs[g][done + n];
                    ++n;
                }
                setMainIconFromPrograms(doc, list, n);
                done += n;
            }
        }
    }

private:
    // One heap array of paths per group, owned here and freed by the destructor; counts[g] is its
    // number of paths.
    char (*programs[MAX_GROUPS])[PATH_WIDTH] = {};
    uint32_t counts[MAX_GROUPS] = {};
    int root = -1;
};

}  // namespace

NewDiscRun makeNewDisc(MenuDocument& doc, PathCheckResults& results, const char* folder, const char* const* skip,
                       size_t skipCount, ImportReport& report) {
    NewDiscRun run{};
    run.check = PathCheckResult::Accepted;
    // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small, so
    // any length of PATH_WIDTH or more means the full path did not fit and the folder is treated
    // as missing.
    const DWORD length = GetFullPathNameA(folder, PATH_WIDTH, run.root, nullptr);
    const DWORD attributes = length > 0 && length < PATH_WIDTH ? GetFileAttributesA(run.root) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // The message then names the folder as it was given.
        if (length == 0 || length >= PATH_WIDTH) lstrcpynA(run.root, folder, PATH_WIDTH);
        run.outcome = NewDiscOutcome::NotAFolder;
        return run;
    }
    WinFolderLister lister;
    char name[MENU_FOLDER_WIDTH];
    const MenuFolderChoice choice = chooseMenuFolder(lister, run.root, name);
    // A path prepareNewDisc cannot fit is reported as NoMenuFolder too, which is why that message
    // also speaks of a path too long.
    if (choice == MenuFolderChoice::None || !prepareNewDisc(doc, run.root, name)) {
        run.outcome = NewDiscOutcome::NoMenuFolder;
        return run;
    }
    // Taken from the setup (root plus the chosen name) so the failure messages can name it.
    lstrcpynA(run.menuFolder, doc.setup->menudir, PATH_WIDTH);
    if (choice == MenuFolderChoice::Make && !CreateDirectoryA(run.menuFolder, nullptr)) {
        run.outcome = NewDiscOutcome::MenuFolderNotMade;
        return run;
    }
    // The check upper-cases and normalises the setup's paths and fills results, which fillNewDisc
    // relies on.
    run.check = checkSetupPathsOnDisk(*doc.setup, results);
    if (run.check != PathCheckResult::Accepted) {
        // Only the empty folder made a moment ago goes again.
        if (choice == MenuFolderChoice::Make) RemoveDirectoryA(run.menuFolder);
        run.outcome = NewDiscOutcome::SetupRejected;
        return run;
    }
    GroupPrograms icons;
    // setIcons has to follow fillNewDisc's return: until then the walk is still reading the CD
    // root.
    fillNewDisc(doc, results, lister, skip, skipCount, report, &systemFileTitles(), &icons);
    icons.setIcons(doc);
    run.outcome = NewDiscOutcome::Made;
    return run;
}

void describeNewDiscFailure(const NewDiscRun& run, char (&line)[NEW_DISC_MESSAGE_WIDTH]) {
    BoundedText text = BoundedText::in(line);
    switch (run.outcome) {
    // Made puts nothing into the line.
    case NewDiscOutcome::Made: return;
    case NewDiscOutcome::NotAFolder:
        text.put("No folder of this name exists: ");
        text.put(run.root);
        return;
    case NewDiscOutcome::NoMenuFolder:
        text.put("The folder already holds MENU and MENU1 to MENU9 (or its path is too long), so there is no "
                 "name left for the menu directory: ");
        text.put(run.root);
        return;
    case NewDiscOutcome::MenuFolderNotMade:
        text.put("The menu directory could not be made: ");
        text.put(run.menuFolder);
        return;
    case NewDiscOutcome::SetupRejected:
        text.put(pathCheckMessage(run.check));
        text.put(" (");
        text.put(run.root);
        text.put(")");
        return;
    }
}
