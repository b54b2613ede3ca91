// Build Menu's outputs written into their folders through kernel32, all of
// them or none (build_protocol.h), in the order AUTORUN.INF, the icon files,
// MENU.EXE, MENU.DAT. No window: the editor and the console program share it.
#pragma once

#include "build_protocol.h"

// The player carried as this program's RCDATA resource, copied once into
// memory that the version patch may write; null bytes when it is not there.
PlayerImage carriedPlayerImage(int resource);

// The files of a build (isBuildFileName) in setup's menu directory and CD
// root, a full path a line, as many as fit, then how many more; false when
// there are none.
constexpr size_t BUILD_FILE_LIST_WIDTH = 48 * OUTPUT_PATH_WIDTH;
bool listBuildFiles(const SetupRecord& setup, char (&text)[BUILD_FILE_LIST_WIDTH]);

// The build's hold on its menu directory through kernel32.
BuildHold& systemHold();

// Writes what Build Menu writes for doc, whose setup passed its check
// (results), with title as the menu's title (at most 47 characters; it
// becomes the document's), on this system's files.
void writeBuildOutputs(MenuDocument& doc, const PathCheckResults& results, const char* title, PlayerImage player,
                       BuildOutcome& outcome);
