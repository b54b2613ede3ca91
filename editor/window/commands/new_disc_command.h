#pragma once

// New Disc from Folder, after the unsaved-changes question: a new document
// made of the folder's files, unsaved; one step back with Undo is the empty
// document New makes.
void newDiscFromFolder();
