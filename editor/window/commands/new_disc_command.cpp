// New Disc from Folder as the window runs it: the folder's dialog, a new
// document, the walk, then the lists and one message.
#include "new_disc_command.h"

#include "editor_window.h"
#include "new_disc_dialog.h"
#include "new_disc_win.h"
#include "project_commands.h"
#include "resource.h"

namespace {

ImportReport report;
char message[IMPORT_MESSAGE_WIDTH];

}  // namespace

void newDiscFromFolder() {
    static char folder[PATH_WIDTH];
    if (!chooseNewDiscFolder(editor.window, folder) || !newDocument()) return;
    beginImport(report);
    const NewDiscRun run = makeNewDisc(editor.document, editor.pathCheck, folder, nullptr, 0, report);
    if (run.outcome != NewDiscOutcome::Made) {
        static char text[NEW_DISC_MESSAGE_WIDTH];
        describeNewDiscFailure(run, text);
        // No setup the check has not passed stays behind.
        newDocument();
        errorBox(text);
        return;
    }
    MenuDocument& doc = editor.document;
    SetDlgItemTextA(editor.window, IDC_TITLE, menuHeader(doc)->title);
    fillGroupList();
    showStartupState();
    doc.modified = true;
    if (report.leftOut == 0) return;
    describeLeftOut(report, message);
    MessageBoxA(editor.window, message, "Warning", MB_OK | MB_ICONEXCLAMATION);
}
