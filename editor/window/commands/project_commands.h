// New, Open, Save and Save As of the main window, and the open of a project
// named on the command line.
#pragma once

enum class SaveResult { Saved = 0, Cancelled = 1, Failed = 2 };

// A fresh default document. The new buffers are obtained before the old ones
// go, so on failure the message is shown and the document stays (false).
bool newDocument();

// The Save dialog; true with the chosen name in the document.
bool chooseSaveName();
SaveResult saveProject();

// After the unsaved-changes question.
void openProject();
// At start-up, with the name from the command line made whole (empty when it could not be).
void openProjectFile(const char* project);
