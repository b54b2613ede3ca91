// Undo and Redo of the main window: the document's history, recorded after
// every command and drop the window handles.
#pragma once

#include <windows.h>

// The history's memory, once at start-up; false without it (the editor then
// goes on without undo, and "modified" as the commands mark it).
bool startHistory();
// New and Open: the document as it now is becomes the saved state and the only one.
void forgetHistory();
// Save: the document as it now is becomes the saved state.
void historySaved();
// Takes what was typed into the title and info boxes into the document.
void commitTexts();
// Keeps what changed since the last look as one step.
void recordChanges();
// Whether the document, with what was typed, differs from the saved one.
bool documentDiffersFromSaved();
void undoCommand();
void redoCommand();
// Greys Undo and Redo when there is nothing to do.
void updateHistoryMenu();

// Around a message of the main window: a command or a drop, with all it
// runs inside (dialogs, message boxes), is one step once it returns.
class HistoryScope {
public:
    explicit HistoryScope(UINT message);
    ~HistoryScope();
    HistoryScope(const HistoryScope&) = delete;
    HistoryScope& operator=(const HistoryScope&) = delete;

private:
    bool counts_;
};
