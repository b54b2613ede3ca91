// Reading a project, its TL2 file and its data file, into a document through
// kernel32 and the icon loader; no window. The editor's Open and start-up
// open and the console program share it; each says the outcome its own way.
#pragma once

#include "menu_document.h"
#include "path_rules.h"
#include "project_logic.h"
#include "save_protocol.h"

enum class LoadResult {
    Loaded,
    Unreadable,     // no data file to be found (none named, or it cannot be opened): nothing has changed
    DataMissing,    // neither the companion nor the named data file is there (dataTold says which): nothing has changed
    Invalid,        // project or data file damaged: the document may be partly overwritten
    SetupRejected,  // loaded; the folders failed their check and are cleared
    NoMemory,       // the fresh document could not be had; nothing has changed
    Unsettled,      // an interrupted save's traces could not be settled; nothing has changed
    TracesLeft,     // asked not to settle, and files lie under the traces' names; nothing was read
};

struct ProjectLoad {
    LoadResult result;
    Recovery recovery;  // what was settled beside the project before it was read
    char told[RECOVERY_TEXT_WIDTH];  // the one message saying so; empty for Clean
    // SetupRejected: which path failed and how (a path cut by the profile
    // reader counts as malformed, since it would name another folder).
    PathCheckResult setupCheck;
    char rejectedPath[PATH_WIDTH];  // SetupRejected: the path the result speaks of, as the project holds it
    char dataName[PATH_WIDTH];  // the data file read (see chooseDataFile); empty when the project names none
    DataFile dataFile;
    char dataTold[DATA_FILE_TEXT_WIDTH];  // the line about the data file; empty when it is the companion
};

// Runs once the data file is open, before anything is read into the
// document; false stops the load with NoMemory. Open uses it for its fresh
// document; null reads into the document as it is.
using PrepareDocument = bool (*)();

// Settles an interrupted save, reads the project into doc and checks its
// folders as Setup does (leaving the CD root the current directory on
// Loaded). doc.modified is cleared on Loaded and SetupRejected. project must
// be a long, full path (see longFullName): the profile reader looks for a bare
// name in the Windows folder, and the names beside it follow from it.
// extensionOffset: where its extension starts, as the document will keep it.
// Without settle nothing on disk changes: traces beside the project stop the load.
ProjectLoad loadProjectFiles(const char* project, uint16_t extensionOffset, MenuDocument& doc, PathCheckResults& results,
                             PrepareDocument prepare = nullptr, bool settle = true);

// The check of Setup's two paths against the disk: each folder must be one
// that can be made the current directory. On Accepted the CD root is the
// current directory, otherwise the current directory is as it was.
PathCheckResult checkSetupPathsOnDisk(SetupRecord& setup, PathCheckResults& results);
