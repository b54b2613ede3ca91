// New Disc from Folder on this system's folders, for the editor and CDMENU alike.
#pragma once

#include <cstddef>

#include "new_disc.h"
#include "path_rules.h"

enum class NewDiscOutcome {
    Made,
    NotAFolder,         // the folder named does not exist, or is a file
    NoMenuFolder,       // MENU and MENU1 to MENU9 are all taken
    MenuFolderNotMade,  // CreateDirectory refused
    SetupRejected,      // the setup's check refused the folders (check says why)
};

struct NewDiscRun {
    NewDiscOutcome outcome;
    PathCheckResult check;
    char root[PATH_WIDTH];        // the folder as a full path
    char menuFolder[PATH_WIDTH];  // the menu directory chosen, once chosen
};

// doc freshly set to its defaults: the folder becomes its CD root, a menu
// directory is made in it (or an empty one used) and its files become
// groups and items (see fillNewDisc); what is left out goes to report.
// skip: full paths that are not to be taken (the project being made).
NewDiscRun makeNewDisc(MenuDocument& doc, PathCheckResults& results, const char* folder, const char* const* skip,
                       size_t skipCount, ImportReport& report);

constexpr size_t NEW_DISC_MESSAGE_WIDTH = 2 * PATH_WIDTH + 200;

// The one line that says why no disc was made.
void describeNewDiscFailure(const NewDiscRun& run, char (&text)[NEW_DISC_MESSAGE_WIDTH]);
