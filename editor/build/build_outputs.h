// Build Menu's outputs written into their folders through kernel32, each
// under a temporary name first and put in its place once all are written,
// in the order a failure should leave them: AUTORUN.INF, the icon files,
// MENU.EXE, MENU.DAT. No window: the editor and the console program share it.
#pragma once

#include <cstdint>

#include "build_logic.h"
#include "path_rules.h"

struct PlayerImage {
    uint8_t* bytes;  // writable: the build sets the subsystem version in it
    uint32_t size;
};

// The player carried as this program's RCDATA resource, copied once into
// memory that the version patch may write; null bytes when it is not there.
PlayerImage carriedPlayerImage(int resource);

struct BuildOutcome {
    bool built;
    // When !built: the output that could not be written, empty when the
    // failure lies before any (a player or a document the build cannot use).
    char failed[OUTPUT_PATH_WIDTH];
    // Which icon copies were made; a failed copy does not stop the build.
    IconCopies copies;
};

// Writes what Build Menu writes for doc, whose setup passed its check
// (results), with title as the menu's title (at most 47 characters; it
// becomes the document's). No temporary file outlives the call.
void writeBuildOutputs(MenuDocument& doc, const PathCheckResults& results, const char* title, PlayerImage player,
                       BuildOutcome& outcome);
