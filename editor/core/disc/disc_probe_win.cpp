#include "disc_probe_win.h"

#include <windows.h>

#include <cstring>

namespace {

// A folder, a backslash and "*" or a name: the longest path FindFirstFileA takes.
constexpr size_t SEARCH_WIDTH = MAX_PATH;

bool isDotEntry(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

// folder + "\" + name into out; false when it does not fit.
bool joinPath(const char* folder, const char* name, char (&out)[SEARCH_WIDTH]) {
    size_t length = std::strlen(folder);
    if (length > 0 && folder[length - 1] == '\\') --length;  // a drive root keeps its backslash
    const size_t nameLength = std::strlen(name);
    if (length + 1 + nameLength >= SEARCH_WIDTH) return false;
    std::memcpy(out, folder, length);
    out[length] = '\\';
    std::memcpy(out + length + 1, name, nameLength + 1);
    return true;
}

// A folder as the file system knows it, whatever path reached it.
struct FolderId {
    DWORD serial;
    DWORD high;
    DWORD low;
};

bool identify(const char* folder, FolderId& id) {
    HANDLE handle = CreateFileA(folder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known) return false;
    id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

// The folders a walk has entered. Links are skipped by their attribute; this
// catches what shows no attribute (a bind mount, a file system that hides
// its links). When it is full, a folder is still never entered inside itself.
class Visited {
public:
    void clear() {
        std::memset(slots, 0, sizeof slots);
        count = 0;
    }
    // False when the folder was entered before.
    bool enter(const FolderId& id) {
        if (count == SLOTS - SLOTS / 4) return true;  // full enough: the walk's own path guards
        for (size_t at = hash(id);; at = (at + 1) % SLOTS) {
            Slot& slot = slots[at];
            if (!slot.used) {
                slot = {true, id};
                ++count;
                return true;
            }
            if (same(slot.id, id)) return false;
        }
    }

private:
    static constexpr size_t SLOTS = 16384;
    struct Slot {
        bool used;
        FolderId id;
    };
    Slot slots[SLOTS];
    size_t count;

    static bool same(const FolderId& a, const FolderId& b) {
        return a.serial == b.serial && a.high == b.high && a.low == b.low;
    }
    static size_t hash(const FolderId& id) {
        return (id.low * 2654435761u ^ id.high * 40503u ^ id.serial) % SLOTS;
    }
};

// The folder's names in UTF-16, as a Joliet disc holds them, looked at for
// two that Windows takes for one. A folder of more names than fit has only
// its first ones compared.
void noteCaseTwins(const char* folder, TreeWeight& weight) {
    constexpr uint32_t NAMES = 16384;
    constexpr size_t UNITS = 512 * 1024;
    static WCHAR text[UNITS];
    static FolderName names[NAMES];
    static uint32_t order[NAMES];
    WCHAR pattern[SEARCH_WIDTH];
    int length = MultiByteToWideChar(CP_ACP, 0, folder, -1, pattern, SEARCH_WIDTH) - 1;
    if (length <= 0 || length + 2 >= static_cast<int>(SEARCH_WIDTH)) return;
    if (pattern[length - 1] != L'\\') pattern[length++] = L'\\';
    pattern[length++] = L'*';
    pattern[length] = L'\0';

    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    uint32_t count = 0;
    size_t used = 0;
    do {
        const WCHAR* name = found.cFileName;
        if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'))) continue;
        const size_t units = static_cast<size_t>(lstrlenW(name));
        if (count == NAMES || used + units > UNITS) break;
        std::memcpy(text + used, name, units * sizeof *name);
        names[count++] = {reinterpret_cast<const uint16_t*>(text + used), static_cast<uint32_t>(units)};
        used += units;
    } while (FindNextFileW(search, &found));
    FindClose(search);

    uint32_t first = 0, twin = 0;
    const uint32_t twins = findCaseTwins(names, count, order, first, twin);
    if (twins == 0) return;
    if (weight.caseTwins == 0) {
        // Shown in the code page; a name it cannot hold shows a '?'.
        auto ansi = [](const FolderName& n, char* out, int room) {
            const int made = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const WCHAR*>(n.text),
                                                 static_cast<int>(n.length), out, room - 1, nullptr, nullptr);
            out[made > 0 ? made : 0] = '\0';
        };
        char name[PATH_WIDTH];
        char path[SEARCH_WIDTH];
        ansi(names[first], name, PATH_WIDTH);
        lstrcpynA(weight.firstTwin, joinPath(folder, name, path) ? path : folder, PATH_WIDTH);
        ansi(names[twin], weight.twinName, PATH_WIDTH);
    }
    weight.caseTwins += twins;
}

// Iterative depth-first walk: each level holds its own search handle, so the
// stack stays small however deep the tree is.
void walk(const char* root, TreeWeight& weight) {
    struct Level {
        HANDLE search;
        bool identified;
        FolderId id;
        char folder[SEARCH_WIDTH];
    };
    static Level levels[SEARCH_WIDTH / 2];  // each level adds at least two characters
    static Visited visited;
    visited.clear();
    size_t depth = 0;
    char pattern[SEARCH_WIDTH];
    WIN32_FIND_DATAA found;

    // A link met: not entered, and the first one named.
    const auto skipLink = [&](const char* path) {
        if (weight.links++ == 0) {
            std::strncpy(weight.firstLink, path, sizeof weight.firstLink - 1);
            weight.firstLink[sizeof weight.firstLink - 1] = '\0';
        }
    };
    // False when the folder is one the walk stands in, or entered before.
    const auto firstVisit = [&](Level& level) {
        level.identified = identify(level.folder, level.id);
        if (!level.identified) return true;
        for (size_t d = 0; d < depth + 1; ++d)
            if (&levels[d] != &level && levels[d].identified && levels[d].id.serial == level.id.serial &&
                levels[d].id.high == level.id.high && levels[d].id.low == level.id.low)
                return false;
        return visited.enter(level.id);
    };

    if (!joinPath(root, "*", pattern)) return;
    std::strcpy(levels[0].folder, root);
    firstVisit(levels[0]);
    noteCaseTwins(root, weight);
    levels[0].search = FindFirstFileA(pattern, &found);
    if (levels[0].search == INVALID_HANDLE_VALUE) return;
    for (;;) {
        Level& level = levels[depth];
        if (!isDotEntry(found.cFileName)) {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                const bool room = depth + 1 < sizeof levels / sizeof levels[0];
                Level& below = levels[room ? depth + 1 : depth];
                if (room && joinPath(level.folder, found.cFileName, below.folder) &&
                    joinPath(below.folder, "*", pattern)) {
                    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !firstVisit(below)) {
                        skipLink(below.folder);
                    } else {
                        WIN32_FIND_DATAA first;
                        below.search = FindFirstFileA(pattern, &first);
                        if (below.search != INVALID_HANDLE_VALUE) {
                            noteCaseTwins(below.folder, weight);
                            ++depth;
                            found = first;
                            continue;
                        }
                    }
                }
            } else {
                weight.bytes += (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
            }
        }
        while (!FindNextFileA(levels[depth].search, &found)) {
            FindClose(levels[depth].search);
            if (depth == 0) return;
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

void WinDiscProbe::weighTree(const char* folder, TreeWeight& weight) const {
    weight = {};
    walk(folder, weight);
}

bool WinDiscProbe::loadsAsIcon(const char* path) const {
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
        // A folder of such a name too: it blocks every build, and a disc would carry it.
        if (!isBuildFileName(found.cFileName)) continue;
        if (count++ == 0 || lstrcmpiA(found.cFileName, first) < 0) lstrcpynA(first, found.cFileName, PATH_WIDTH);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

uint32_t WinDiscProbe::codePage() const { return GetACP(); }
