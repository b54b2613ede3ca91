// Drops and Add Files: the paths and a folder's names from the shell and the
// file system, the import rules on them, then the lists and one message.
#include "drop_commands.h"

#include <commdlg.h>
#include <shellapi.h>

#include "code_page_dialog.h"
#include "editor_window.h"
#include "file_dialog_params.h"
#include "file_import.h"
#include "file_titles_win.h"
#include "folder_listing_win.h"
#include "resource.h"

namespace {

// The dialog's answer is the folder and every name chosen: room for
// hundreds of long names.
constexpr DWORD CHOSEN_FILES_BYTES = 256 * 1024;

// One report serves every import in this file. beginImport is called on it before each import, and
// showImport reads it afterwards.
ImportReport report;
// describeLeftOut fills this just before the warning box is shown.
char message[IMPORT_MESSAGE_WIDTH];

template <class T>
T* obtain(size_t count) {
    // LPTR memory comes zero-filled. A count of zero still gets one element, so a null result only
    // means memory ran out, never that the drop was empty.
    return static_cast<T*>(LocalAlloc(LPTR, (count > 0 ? count : 1) * sizeof(T)));
}

bool isFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void markFolders(ImportPath* paths, size_t count) {
    for (size_t i = 0; i < count; ++i)
        paths[i].folder = !paths[i].cut && !paths[i].foreign && isFolder(paths[i].path);
}

void selectEntry(int list, int index) { SendDlgItemMessageA(editor.window, list, LB_SETCURSEL, index, 0); }

// The lists show what was taken, its last record selected; then one message
// names what was left out.
void showImport(const ImportPlace& place) {
    // The lists are refilled only when something was taken. The group list is refilled only when
    // groups were added.
    if (report.groupsTaken + report.itemsTaken > 0) {
        editor.document.modified = true;
        if (report.groupsTaken > 0) fillGroupList();
        selectEntry(IDC_GROUPS, place.group);
        showSelectedGroup();
        // A negative place.item leaves the item list without a selection, as with the NO_SELECTION
        // a folder drop starts from.
        if (place.item >= 0) {
            selectEntry(IDC_ITEMS, place.item);
            showSelectedItem();
        }
    }
    if (report.leftOut == 0) return;
    describeLeftOut(report, message);
    MessageBoxA(editor.window, message, "Warning", MB_OK | MB_ICONEXCLAMATION);
}

void importFolders(const ImportPath* paths, size_t count) {
    // Starts at the selected group with no item selected, and goes to each folder's import in
    // turn.
    ImportPlace place{selectedGroup(), NO_SELECTION};
    for (size_t i = 0; i < count; ++i) {
        size_t names = 0;
        ImportName* entries = paths[i].folder ? listFolder(paths[i].path, names) : nullptr;
        // Only a folder's listing can fail, since a non-folder reaches importFolder with no
        // entries. On failure the loop stops, but what earlier folders added is still shown.
        if (paths[i].folder && entries == nullptr) {
            errorBox(MESSAGE_SWAP_NO_MEMORY);
            break;
        }
        importFolder(editor.document, editor.pathCheck, place, paths[i], entries, names, report,
                     &systemFileTitles());
        // Each listing is freed after its folder, whatever importFolder did with it.
        if (entries) LocalFree(entries);
    }
    showImport(place);
}

// The list under the drop point: the window's client coordinates.
int dropTarget(HDROP drop) {
    POINT point;
    // DragQueryPoint reports whether the drop landed in the client area. A drop outside it counts
    // as no list.
    if (!DragQueryPoint(drop, &point)) return 0;
    // Invisible and transparent children are skipped. A point over the main window itself, or over
    // nothing, yields 0.
    HWND child = ChildWindowFromPointEx(editor.window, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    return child != nullptr && child != editor.window ? GetDlgCtrlID(child) : 0;
}

}  // namespace

void acceptDrops(HWND window) { DragAcceptFiles(window, TRUE); }

void dropFiles(HDROP drop) {
    const int target = dropTarget(drop);
    // 0xFFFFFFFF asks for the number of dropped files rather than a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    // Paths are read before DragFinish, because the drop data is gone after it. They are read only
    // for a drop on one of the two lists.
    ImportPath* paths = target == IDC_ITEMS || target == IDC_GROUPS ? obtain<ImportPath>(count) : nullptr;
    if (paths != nullptr) {
        for (UINT i = 0; i < count; ++i) {
            // The length query comes first, because the copy below cuts any name of PATH_WIDTH
            // characters or more, and `cut` records that it did.
            paths[i].cut = DragQueryFileA(drop, i, nullptr, 0) >= PATH_WIDTH;
            DragQueryFileA(drop, i, paths[i].path, PATH_WIDTH);
            WCHAR wide[PATH_WIDTH];
            // The wide copy shows whether the ANSI name lost characters. A failed wide query
            // counts as not foreign.
            paths[i].foreign = DragQueryFileW(drop, i, wide, PATH_WIDTH) > 0 && !inCodePage(wide);
        }
    }
    // DragFinish runs before any message box, so the drop data is released on every path out.
    DragFinish(drop);
    if (target != IDC_ITEMS && target != IDC_GROUPS) {
        refuse(MESSAGE_DROP_ON_A_LIST);
        return;
    }
    if (paths == nullptr) {
        errorBox(MESSAGE_SWAP_NO_MEMORY);
        return;
    }
    // Typing in the info box goes into its field before the import changes the lists and the box's
    // binding.
    takeBackInfoText();
    markFolders(paths, count);
    beginImport(report);
    // On the item list, files join the selected group at the selected item. On the group list,
    // every path goes through importFolders.
    if (target == IDC_ITEMS) {
        ImportPlace place{selectedGroup(), selectedItem()};
        importFiles(editor.document, editor.pathCheck, place, paths, count, report, &systemFileTitles());
        showImport(place);
    } else {
        importFolders(paths, count);
    }
    LocalFree(paths);
}

void addFiles() {
    MenuDocument& doc = editor.document;
    const int g = selectedGroup();
    const AddItemRefusal refusal = checkAddItem(doc, g);
    if (refusal != AddItemRefusal::None) {
        refuse(addItemRefusalMessage(refusal));
        return;
    }
    // As Browse: the files could not be placed.
    if (doc.setup->cdroot[0] == '\0') {
        refuse(MESSAGE_RUN_SETUP_FIRST);
        return;
    }
    char* answer = obtain<char>(CHOSEN_FILES_BYTES);
    // One flag per answer byte is more than the answer can ever have parts.
    bool* foreign = obtain<bool>(CHOSEN_FILES_BYTES);
    if (answer == nullptr || foreign == nullptr) {
        if (answer) LocalFree(answer);
        if (foreign) LocalFree(foreign);
        errorBox(MESSAGE_SWAP_NO_MEMORY);
        return;
    }
    const FileChoice choice = chooseFiles(editor.window, ITEM_FILE_FILTERS, "Select files to add to your menu",
                                          answer, foreign, CHOSEN_FILES_BYTES);
    if (choice != FileChoice::Chosen) {
        if (choice == FileChoice::TooLong) refuse(MESSAGE_TOO_MANY_FILES);
        LocalFree(answer);
        LocalFree(foreign);
        return;
    }
    // The first pass only counts the files, with no array. The second pass, given room for
    // `count`, fills them in.
    const size_t count = splitChosenFiles(answer, CHOSEN_FILES_BYTES, nullptr, 0);
    ImportPath* files = obtain<ImportPath>(count);
    if (files == nullptr) {
        LocalFree(answer);
        LocalFree(foreign);
        errorBox(MESSAGE_SWAP_NO_MEMORY);
        return;
    }
    splitChosenFiles(answer, CHOSEN_FILES_BYTES, files, count);
    // One full path is the answer's only part; else the folder's part, then each name's.
    const bool alone = answer[lstrlenA(answer) + 1] == '\0';
    // Example: with the answer "C:\d", "a.txt", "b.txt", file 1 (b.txt) is foreign when foreign[0]
    // or foreign[2] is set. A foreign folder marks every file.
    for (size_t k = 0; k < count; ++k) files[k].foreign = alone ? foreign[0] : foreign[0] || foreign[k + 1];
    // Each file now carries its own flag, so the answer and the flag array are freed.
    LocalFree(answer);
    LocalFree(foreign);
    markFolders(files, count);
    // `g` was checked by checkAddItem above. The item position is read now, after the dialog has
    // closed.
    ImportPlace place{g, selectedItem()};
    beginImport(report);
    importFiles(doc, editor.pathCheck, place, files, count, report, &systemFileTitles());
    LocalFree(files);
    showImport(place);
}
