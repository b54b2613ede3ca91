#include "new_disc_win.h"

#include <windows.h>

#include "bounded_text.h"
#include "folder_listing_win.h"
#include "project_load.h"

NewDiscRun makeNewDisc(MenuDocument& doc, PathCheckResults& results, const char* folder, const char* const* skip,
                       size_t skipCount, ImportReport& report) {
    NewDiscRun run{};
    run.check = PathCheckResult::Accepted;
    const DWORD length = GetFullPathNameA(folder, PATH_WIDTH, run.root, nullptr);
    const DWORD attributes = length > 0 && length < PATH_WIDTH ? GetFileAttributesA(run.root) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (length == 0 || length >= PATH_WIDTH) lstrcpynA(run.root, folder, PATH_WIDTH);
        run.outcome = NewDiscOutcome::NotAFolder;
        return run;
    }
    WinFolderLister lister;
    char name[MENU_FOLDER_WIDTH];
    const MenuFolderChoice choice = chooseMenuFolder(lister, run.root, name);
    if (choice == MenuFolderChoice::None || !prepareNewDisc(doc, run.root, name)) {
        run.outcome = NewDiscOutcome::NoMenuFolder;
        return run;
    }
    lstrcpynA(run.menuFolder, doc.setup->menudir, PATH_WIDTH);
    if (choice == MenuFolderChoice::Make && !CreateDirectoryA(run.menuFolder, nullptr)) {
        run.outcome = NewDiscOutcome::MenuFolderNotMade;
        return run;
    }
    run.check = checkSetupPathsOnDisk(*doc.setup, results);
    if (run.check != PathCheckResult::Accepted) {
        // Only the empty folder made a moment ago goes again.
        if (choice == MenuFolderChoice::Make) RemoveDirectoryA(run.menuFolder);
        run.outcome = NewDiscOutcome::SetupRejected;
        return run;
    }
    fillNewDisc(doc, results, lister, skip, skipCount, report);
    run.outcome = NewDiscOutcome::Made;
    return run;
}

void describeNewDiscFailure(const NewDiscRun& run, char (&line)[NEW_DISC_MESSAGE_WIDTH]) {
    BoundedText text = BoundedText::in(line);
    switch (run.outcome) {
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
