/*
 * Answers a disc check's questions through kernel32 and user32: what a path is, how many bytes a
 * folder tree holds, whether a file loads as an icon, and which build files lie in a folder. The
 * tree walk and the build-file search build their search patterns with joinPath, so a path too
 * long for FindFirstFileA is refused before any call.
 */
#include "disc_probe_win.h"

#include <windows.h>

#include <cstring>

namespace {

// A folder, a backslash and "*" or a name: the longest path FindFirstFileA takes.
constexpr size_t SEARCH_WIDTH = MAX_PATH;

// True only for the "." and ".." entries, which every search lists and the walk must not follow.
bool isDotEntry(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

// folder + "\" + name into out; false when it does not fit.
bool joinPath(const char* folder, const char* name, char (&out)[SEARCH_WIDTH]) {
    // Example: "D:\" drops to length 2 and becomes "D:\*", the same as "D:" would. The check uses
    // >= so the terminator still fits.
    size_t length = std::strlen(folder);
    if (length > 0 && folder[length - 1] == '\\') --length;  // a drive root keeps its backslash
    const size_t nameLength = std::strlen(name);
    if (length + 1 + nameLength >= SEARCH_WIDTH) return false;
    std::memcpy(out, folder, length);
    out[length] = '\\';
    std::memcpy(out + length + 1, name, nameLength + 1);
    return true;
}

// Iterative depth-first walk: each level holds its own search handle, so the
// stack stays small however deep the tree is.
uint64_t walk(const char* root) {
    struct Level {
        HANDLE search;
        char folder[SEARCH_WIDTH];
    };
    // Static, so the levels cost no stack space. A folder that does not fit in a level, or that
    // cannot be searched, is skipped, and its bytes are not counted.
    static Level levels[SEARCH_WIDTH / 2];  // each level adds at least two characters
    uint64_t bytes = 0;
    size_t depth = 0;
    char pattern[SEARCH_WIDTH];
    WIN32_FIND_DATAA found;

    if (!joinPath(root, "*", pattern)) return 0;
    levels[0].search = FindFirstFileA(pattern, &found);
    if (levels[0].search == INVALID_HANDLE_VALUE) return 0;
    std::strcpy(levels[0].folder, root);
    for (;;) {
        Level& level = levels[depth];
        if (!isDotEntry(found.cFileName)) {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                const bool room = depth + 1 < sizeof levels / sizeof levels[0];
                // With no room, below names the current level, but the short-circuit on room keeps
                // it from being written.
                Level& below = levels[room ? depth + 1 : depth];
                if (room && joinPath(level.folder, found.cFileName, below.folder) &&
                    joinPath(below.folder, "*", pattern)) {
                    WIN32_FIND_DATAA first;
                    below.search = FindFirstFileA(pattern, &first);
                    if (below.search != INVALID_HANDLE_VALUE) {
                        ++depth;
                        // The subfolder's first entry is handled on the next pass, before the
                        // parent's search moves on.
                        found = first;
                        continue;
                    }
                }
            } else {
                // Example: nFileSizeHigh 1 and nFileSizeLow 5 give 4294967301 bytes.
                bytes += (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
            }
        }
        // An exhausted level is closed, and its parent's handle resumes after the folder it
        // entered. Closing level 0 ends the walk.
        while (!FindNextFileA(levels[depth].search, &found)) {
            FindClose(levels[depth].search);
            if (depth == 0) return bytes;
            --depth;
        }
    }
}

}  // namespace

PathKind WinDiscProbe::kind(const char* path) const {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

uint64_t WinDiscProbe::treeBytes(const char* folder) const { return walk(folder); }

bool WinDiscProbe::loadsAsIcon(const char* path) const {
    // A null handle means the file is not a cursor or icon that user32 can read. A loaded one is
    // destroyed straight away.
    HCURSOR icon = LoadCursorFromFileA(path);
    if (icon == nullptr) return false;
    DestroyCursor(icon);
    return true;
}

uint32_t WinDiscProbe::buildFiles(const char* folder, char (&first)[PATH_WIDTH]) const {
    first[0] = '\0';
    char pattern[SEARCH_WIDTH];
    if (!joinPath(folder, "~MB*", pattern)) return 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    uint32_t count = 0;
    do {
        // Because of the do-while, continue still reaches FindNextFileA, so skipped entries do not
        // end the search.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !isBuildFileName(found.cFileName)) continue;
        // The first match is copied as it is, and later ones replace it only when they sort lower
        // without regard to case. first ends as the smallest name, and count as every match.
        if (count++ == 0 || lstrcmpiA(found.cFileName, first) < 0) lstrcpynA(first, found.cFileName, PATH_WIDTH);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}
