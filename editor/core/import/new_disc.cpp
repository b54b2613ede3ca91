/*
 * Turns a folder tree into a new disc's menu. chooseMenuFolder picks a menu folder name under the
 * CD root, prepareNewDisc writes that folder, the root, the title and the startup text into the
 * document, and fillNewDisc walks the tree from the root set up there. The walk goes depth first:
 * in each folder it drops names that cannot or should not be taken, hands the files to
 * importFolder as one new group at the end of the list, and only then goes into the subfolders. So
 * a parent's group always comes before its children's.
 */
#include "new_disc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "bounded_text.h"
#include "import_text.h"

namespace {

constexpr char NEW_DISC_STARTUP_TEXT[] = "Choose a group, then double-click an item to open it.";
constexpr char BUILD_AUTORUN_NAME[] = "AUTORUN.INF";

using import_text::boundedLength;
using import_text::putCut;
using import_text::zeroedArray;

// True for an empty name and for the "." and ".." entries a listing includes.
bool isNoName(const char* name) {
    return name[0] == '\0' || (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')));
}

// Upper-cases ASCII letters only; any other byte is returned as it is.
char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

// What a save (X.~SR, X.~DN, ...) or a build (~MB...) leaves while it runs.
bool isTemporary(const char* name) {
    // Matches "~MB", "~mb" or "~Mb" at the start. Reading name[2] is within bounds because a name
    // shorter than that ends at name[1] or name[2] first.
    if (name[0] == '~' && fold(name[1]) == 'M' && fold(name[2]) == 'B') return true;
    const size_t length = std::strlen(name);
    // For example "X.~SR" has length 5, so name[1] is '.' and name[2] is '~'. Any name whose
    // extension is three characters starting with '~' matches.
    return length >= 4 && name[length - 4] == '.' && name[length - 3] == '~';
}

// The path of a name in folder; false when it does not fit a path, which
// then holds its start.
bool childPath(const char* folder, size_t length, const char* name, char (&path)[PATH_WIDTH]) {
    // A drive root such as "D:\" already ends in a separator, so "D:\" and "A" give "D:\A" (3 + 0
    // + 1 = 4 characters). "D:\CD" and "A" give "D:\CD\A".
    const bool rooted = length > 0 && folder[length - 1] == '\\';
    const size_t nameLength = boundedLength(name, PATH_WIDTH);
    BoundedText text = BoundedText::in(path);
    text.put(folder, length);
    if (!rooted) text.put("\\");
    text.put(name, nameLength);
    // Needs one byte left over for the terminator, so a path exactly PATH_WIDTH characters long
    // counts as not fitting.
    return length + (rooted ? 0 : 1) + nameLength < PATH_WIDTH;
}

// Files before folders; among each, the import's order.
bool filesFirst(const ImportName& a, const ImportName& b) {
    if (a.folder != b.folder) return !a.folder;
    return importNameBefore(a, b);
}

class Walk {
public:
    Walk(MenuDocument& doc, const PathCheckResults& results, FolderLister& lister, const char* const* skip,
         size_t skipCount, ImportReport& report, FileTitles* titles, NewDiscGroups* groups)
        : doc(doc), results(results), lister(lister), skip(skip), skipCount(skipCount), report(report),
          titles(titles), kept(groups) {}

    void folder(const char* path) {
        size_t count = 0;
        // The listing is held until this folder and all its subfolders have been walked, then
        // released at the end.
        ImportName* entries = lister.list(path, count);
        if (entries == nullptr) {
            noteLeftOut(report, path, ImportRefusal::Unreadable);
            return;
        }
        const size_t length = boundedLength(path, PATH_WIDTH);
        // Only the top folder of the walk has the CD root's length, because every other path is
        // the root plus at least a separator and a name.
        const bool root = length == results.rootLength;
        // A listing of a usual size is ordered by index, on the stack: the
        // records are too large to be moved about by a sort.
        uint16_t order[ORDERED_HERE];
        // A listing of up to 256 names is sorted through 16-bit indexes. A larger one sorts the
        // records themselves.
        const bool ordered = count <= ORDERED_HERE;
        if (ordered) {
            for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint16_t>(i);
            std::sort(order, order + count,
                      [entries](uint16_t a, uint16_t b) { return importNameBefore(entries[a], entries[b]); });
        } else {
            std::sort(entries, entries + count, importNameBefore);
        }
        char previous[PATH_WIDTH] = {};
        size_t files = 0;
        for (size_t i = 0; i < count; ++i) {
            ImportName& entry = entries[ordered ? order[i] : i];
            // A cleared name is how later steps, importFolder included, know to pass an entry by.
            if (isNoName(entry.name)) {
                entry.name[0] = '\0';
                continue;
            }
            // Names that differ only in case sort next to each other, so comparing with the name
            // just before is enough. The first of the twins is kept and each later one is refused.
            const bool same = previous[0] != '\0' && sameNameButCase(previous, entry.name);
            // Only the name and its terminator: sameNameButCase reads no further.
            size_t previousLength = boundedLength(entry.name, PATH_WIDTH - 1);
            std::memcpy(previous, entry.name, previousLength);
            previous[previousLength] = '\0';
            char child[PATH_WIDTH];
            const bool fits = childPath(path, length, entry.name, child);
            // An entry is only checked for quiet leaving out when its path fits; a file whose path
            // does not fit is left to importFolder to refuse.
            const bool quiet = fits && leftOutQuietly(child, entry, root);
            ImportRefusal why = ImportRefusal::SameName;
            // Files meet only the quiet and twin checks here. Folders are also refused for a long
            // path, a name outside the code page or a link, in that order of reasons.
            bool refused = quiet || same;
            if (!refused && entry.folder) {
                if (!fits) why = ImportRefusal::PathTooLong;
                else if (entry.foreign) why = ImportRefusal::NotInCodePage;
                else if (entry.link) why = ImportRefusal::Link;
                refused = !fits || entry.foreign || entry.link;
            }
            if (!refused) {
                // Only files that survive are counted, so a folder with nothing but subfolders
                // gets no group.
                if (!entry.folder) ++files;
                continue;
            }
            if (!quiet) noteLeftOut(report, child, why);
            entry.name[0] = '\0';  // the import skips a name it cannot see
        }
        // Both branches leave the files, kept or cleared, before the folders, so firstFolder below
        // splits the two kinds.
        if (ordered) arrangeFilesFirst(entries, order, count);
        else std::sort(entries, entries + count, filesFirst);
        size_t firstFolder = 0;
        while (firstFolder < count && !entries[firstFolder].folder) ++firstFolder;
        if (files > 0) takeFiles(path, length, root, entries, firstFolder);
        for (size_t i = firstFolder; i < count; ++i) {
            if (entries[i].name[0] == '\0') continue;
            char child[PATH_WIDTH];
            // A kept folder's path already fitted in the loop above, so this check only guards the
            // call.
            if (childPath(path, length, entries[i].name, child)) folder(child);
        }
        lister.release(entries);
    }

private:
    static constexpr size_t ORDERED_HERE = 256;

    // From the names' order (some now empty) to filesFirst's: the empty ones
    // first among the files and among the folders, as sorting would put them;
    // then each record is moved once, along the cycles of the permutation.
    static void arrangeFilesFirst(ImportName* entries, const uint16_t* byName, size_t count) {
        // Where each of the four runs starts: empty files, files, empty folders, folders.
        size_t runs[4] = {};
        // The run index is 0 or 1 for files and 2 or 3 for folders, plus 1 when the name is kept.
        for (size_t i = 0; i < count; ++i) {
            const ImportName& entry = entries[i];
            ++runs[(entry.folder ? 2 : 0) + (entry.name[0] != '\0' ? 1 : 0)];
        }
        // Start positions of the four runs. Filling them in name order keeps each run sorted by
        // name.
        size_t at[4] = {0, runs[0], runs[0] + runs[1], runs[0] + runs[1] + runs[2]};
        uint16_t from[ORDERED_HERE];
        for (size_t i = 0; i < count; ++i) {
            const ImportName& entry = entries[byName[i]];
            from[at[(entry.folder ? 2 : 0) + (entry.name[0] != '\0' ? 1 : 0)]++] = byName[i];
        }
        // For example, with entries B (folder), C, A and name order 2, 0, 1, from becomes [2, 1,
        // 0]. The cycle at 0 moves A into slot 0 and the held B into slot 2, which gives A, C, B.
        for (size_t start = 0; start < count; ++start) {
            if (from[start] == start) continue;
            const ImportName held = entries[start];
            size_t to = start;
            while (from[to] != start) {
                const size_t next = from[to];
                entries[to] = entries[next];
                from[to] = static_cast<uint16_t>(to);
                to = next;
            }
            entries[to] = held;
            from[to] = static_cast<uint16_t>(to);
        }
    }

    // Not the author's files: the menu and what the build, a save or this project makes.
    bool leftOutQuietly(const char* path, const ImportName& entry, bool root) const {
        // The menu folder set up by prepareNewDisc is passed over along with everything under it.
        if (entry.folder) return sameNameButCase(path, doc.setup->menudir);
        if (isTemporary(entry.name)) return true;
        // AUTORUN.INF is left out only at the CD root; in any other folder it is taken like any
        // file.
        if (root && sameNameButCase(entry.name, BUILD_AUTORUN_NAME)) return true;
        for (size_t s = 0; s < skipCount; ++s)
            if (sameNameButCase(path, skip[s])) return true;
        return false;
    }

    // A dropped folder's group, named by its path below the CD root; a group
    // all of whose files were left out goes again.
    void takeFiles(const char* path, size_t length, bool root, ImportName* entries, size_t count) {
        ImportPath folder{};
        std::memcpy(folder.path, path, length);
        folder.folder = true;
        const uint32_t groups = groupCount(doc);
        // The new group goes below the last group, at the end of the list.
        ImportPlace place{static_cast<int>(groups) - 1, NO_SELECTION};
        const uint32_t taken = report.groupsTaken;
        importFolder(doc, results, place, folder, entries, count, report, titles);
        // When importFolder took no group, as for a folder outside the CD root, there is nothing
        // to keep or rename.
        if (report.groupsTaken == taken) return;
        const uint32_t g = static_cast<uint32_t>(place.group);
        // Every file was refused, so the group importFolder made is removed and not counted.
        if (itemCount(doc, g) == 0) {
            deleteGroup(doc, g);
            --report.groupsTaken;
            return;
        }
        if (kept != nullptr) tell(g, path, length, root, entries, count);
        GroupRecord* record = group(doc, g);
        if (root) {
            std::memcpy(record->name, menuHeader(doc)->title, NAME_WIDTH);
            return;
        }
        // The group is named by its path below the root. With root "D:\CD" (length 5),
        // "D:\CD\Docs\Old" gives "Docs\Old". A drive root's length of 3 already includes the
        // separator.
        const size_t below = results.rootLength == 3 ? 3 : results.rootLength + 1;
        putCut(record->name, path + below, length - below);
    }

    // The entries are in the group's order now: importFolder sorted them.
    void tell(uint32_t g, const char* path, size_t length, bool root, const ImportName* entries, size_t count) {
        // If either allocation fails, the groups are not told about this one; freeing a null
        // pointer does nothing.
        char (*paths)[PATH_WIDTH] = zeroedArray<char[PATH_WIDTH]>(count);
        const char** names = zeroedArray<const char*>(count);
        if (paths != nullptr && names != nullptr) {
            uint32_t told = 0;
            for (size_t i = 0; i < count; ++i) {
                if (entries[i].folder || isNoName(entries[i].name)) continue;
                if (!childPath(path, length, entries[i].name, paths[told])) continue;
                names[told] = paths[told];
                ++told;
            }
            // Only files whose full path fits are passed, in the group's order.
            kept->taken(g, names, told, root);
        }
        std::free(names);
        std::free(paths);
    }

    MenuDocument& doc;
    const PathCheckResults& results;
    FolderLister& lister;
    const char* const* skip;
    size_t skipCount;
    ImportReport& report;
    FileTitles* titles;
    NewDiscGroups* kept;
};

}  // namespace

MenuFolderChoice chooseMenuFolder(FolderLister& lister, const char* root, char (&name)[MENU_FOLDER_WIDTH]) {
    size_t count = 0;
    ImportName* entries = lister.list(root, count);
    if (entries == nullptr) return MenuFolderChoice::None;
    MenuFolderChoice choice = MenuFolderChoice::None;
    // Tries MENU, then MENU1 to MENU9, and stops at the first that can be made or used.
    for (int n = 0; n <= 9 && choice == MenuFolderChoice::None; ++n) {
        if (n == 0) std::snprintf(name, sizeof name, "MENU");
        else std::snprintf(name, sizeof name, "MENU%d", n);
        const ImportName* found = nullptr;
        size_t matches = 0;
        for (size_t i = 0; i < count; ++i)
            if (sameNameButCase(entries[i].name, name)) {
                found = &entries[i];
                ++matches;
            }
        // No name in the root matches in any case, so a folder of this name can be made; name
        // already holds it.
        if (found == nullptr) {
            choice = MenuFolderChoice::Make;
        } else if (matches == 1 && found->folder && !found->link) {  // twins: which one Windows finds is not ours to say
            char path[PATH_WIDTH];
            // A path too long for this name would be too long for the rest, so the search ends
            // with no choice.
            if (!childPath(root, boundedLength(root, PATH_WIDTH), found->name, path)) break;
            size_t inside = 0;
            ImportName* names = lister.list(path, inside);
            // A folder that cannot be listed is passed over for the next number.
            if (names == nullptr) continue;
            bool empty = true;
            // Empty means only "." and "..", so any file or folder inside rules the name out.
            for (size_t i = 0; i < inside; ++i) empty = empty && isNoName(names[i].name);
            lister.release(names);
            if (empty) {
                choice = MenuFolderChoice::Use;
                std::snprintf(name, sizeof name, "%s", found->name);
            }
        }
    }
    lister.release(entries);
    // Clears the last name tried, so None leaves an empty name here. When the root cannot be
    // listed, name is left as it was.
    if (choice == MenuFolderChoice::None) name[0] = '\0';
    return choice;
}

bool prepareNewDisc(MenuDocument& doc, const char* root, const char* menuName) {
    SetupRecord& setup = *doc.setup;
    size_t length = boundedLength(root, PATH_WIDTH);
    // No terminator within PATH_WIDTH, so the root cannot be held.
    if (length == PATH_WIDTH) return false;
    // A trailing separator is dropped except on a drive root such as "D:\", which keeps it.
    if (length > 3 && root[length - 1] == '\\') --length;
    // The menu folder path must fit before anything in the setup is changed.
    if (!childPath(root, length, menuName, setup.menudir)) return false;
    putCut(setup.cdroot, root, length);

    // The title is the folder's name; a drive's root keeps the default one.
    size_t start = length;
    while (start > 0 && root[start - 1] != '\\') --start;
    MenuHeader* header = menuHeader(doc);
    // For "D:\Games" the scan stops after the backslash at 3, and the title becomes "Games".
    if (start < length && length > 3) putCut(header->title, root + start, length - start);
    putCut(header->startupText, NEW_DISC_STARTUP_TEXT, sizeof NEW_DISC_STARTUP_TEXT - 1);
    return true;
}

void fillNewDisc(MenuDocument& doc, const PathCheckResults& results, FolderLister& lister, const char* const* skip,
                 size_t skipCount, ImportReport& report, FileTitles* titles, NewDiscGroups* groups) {
    char root[PATH_WIDTH];
    // The walk starts from the root as held in the setup, cut to the length the path check
    // measured.
    putCut(root, doc.setup->cdroot, results.rootLength);
    Walk(doc, results, lister, skip, skipCount, report, titles, groups).folder(root);
}
