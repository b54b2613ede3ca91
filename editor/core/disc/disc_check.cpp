/*
 * Checks a menu project against what its finished disc will do and turns the results into text.
 * checkDisc clears the DiscCheck and returns false with no findings when the paths were not
 * checked. Otherwise it looks for leftover build files, then a Checker walks the menu directory,
 * each group's icon and items, the main icon and the CD root's weight, in that order. Each problem
 * appends one DiscFinding; once the list is full, further problems only raise `unlisted`.
 * describeFinding and describeDiscCheck write those findings as lines, and findCaseTwins, with
 * upperCaseUnit, counts names in one folder that differ only in case.
 */
#include "disc_check.h"

#include <cstring>

#include "bounded_text.h"

namespace {

// Every full path that resolveLocation builds starts with these three characters, so `full +
// DRIVE_ROOT_LENGTH` is the path below the disc's root.
constexpr size_t DRIVE_ROOT_LENGTH = 3;  // D:\ (the drive, colon and backslash)
// checkMenuDirectory appends this name to the menu directory, so a name or depth limit that only
// the build's own files reach still puts the blame on the folder.
constexpr char LONGEST_MENU_FILE[] = "ICON00.ICO";  // of what the build writes into the menu directory

// Fields may come from a file; never read past their width.
size_t boundedLength(const char* text, size_t width) {
    // Stops at `width` even when no terminator comes: width 4 over "ABCDEF" gives 4.
    size_t length = 0;
    while (length < width && text[length] != '\0') ++length;
    return length;
}

template <size_t W>
void copyField(char (&to)[W], const char* from, size_t width) {
    // Two limits apply: the source field's width and the target's room. With W = 8 and a
    // 20-character field, 7 characters are copied and the terminator goes at index 7.
    size_t length = boundedLength(from, width);
    if (length >= W) length = W - 1;
    std::memcpy(to, from, length);
    to[length] = '\0';
}

// The path below the disc's root that Windows makes of the player's: a
// "..\" steps back, ".\" and doubled backslashes drop out. False when it
// climbs above the root.
bool followSteps(const char* rest, char (&out)[LAUNCH_BUFFER], size_t& outLength) {
    // `length` is how much of `out` is filled, and `name` marks where the current name begins.
    // Example: "A\..\B\.\\C" keeps A, pops it at "..", skips "." and the empty name, and ends as
    // "B\C".
    size_t length = 0;
    const char* name = rest;
    for (const char* at = rest;; ++at) {
        if (*at != '\\' && *at != '\0') continue;
        const size_t nameLength = static_cast<size_t>(at - name);
        if (nameLength == 2 && name[0] == '.' && name[1] == '.') {
            // ".." with nothing left to pop would leave the disc, so the whole path is refused.
            if (length == 0) return false;
            while (length > 0 && out[length - 1] != '\\') --length;
            // The backslash before the popped name goes too, so "A\B" followed by ".." becomes "A"
            // and not "A\".
            if (length > 0) --length;
        } else if (nameLength > 0 && !(nameLength == 1 && name[0] == '.')) {
            // A separator goes only between names, so the result never starts with a backslash.
            // Empty names from doubled backslashes never reach this branch.
            if (length > 0) out[length++] = '\\';
            std::memcpy(out + length, name, nameLength);
            length += nameLength;
        }
        if (*at == '\0') break;
        name = at + 1;
    }
    out[length] = '\0';
    outLength = length;
    return true;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows opens a device for these names, whatever extension follows: no
// file on a disc can be reached under one.
bool isDeviceName(const char* name, size_t length) {
    // The base is the part before the first dot, with trailing spaces dropped: "con .txt" gives
    // "CON", and "nul" with no dot gives all three characters.
    size_t base = 0;
    while (base < length && name[base] != '.') ++base;
    while (base > 0 && name[base - 1] == ' ') --base;
    char word[4];
    // Only three- or four-letter bases can match, which also keeps `word` within its four bytes.
    if (base != 3 && base != 4) return false;
    for (size_t i = 0; i < base; ++i) word[i] = upper(name[i]);
    // Only COM1 to COM9 and LPT1 to LPT9 count; COM0 does not.
    if (base == 4) return (std::memcmp(word, "COM", 3) == 0 || std::memcmp(word, "LPT", 3) == 0) && word[3] >= '1' &&
                          word[3] <= '9';
    // Four three-letter words stored back to back and stepped through by 3; `sizeof - 1` leaves
    // out the terminator.
    static const char DEVICES[] = "CONPRNAUXNUL";
    for (size_t at = 0; at < sizeof DEVICES - 1; at += 3)
        if (std::memcmp(word, DEVICES + at, 3) == 0) return true;
    return false;
}

// The first name of a path that is a device's; false when there is none.
bool findDeviceName(const char* path, size_t length, size_t& start, size_t& nameLength) {
    // The loop runs to `at == length`, which acts as a closing separator so the last name is
    // tested too. In "A\NUL.TXT\B" the second name matches, giving start 2 and nameLength 7.
    size_t name = 0;
    for (size_t at = 0; at <= length; ++at) {
        if (at < length && path[at] != '\\') continue;
        if (isDeviceName(path + name, at - name)) {
            start = name;
            nameLength = at - name;
            return true;
        }
        name = at + 1;
    }
    return false;
}

// Bytes the code pages agree on. Any other is read as another character, or
// as the first of two (taking the backslash after it), where Windows uses
// another ANSI code page than the author's.
bool beyondPrintableAscii(const char* text, size_t length) {
    // Control bytes below 0x20 count as well as bytes above 0x7E, so one such byte anywhere flags
    // the text.
    for (size_t at = 0; at < length; ++at)
        if (static_cast<unsigned char>(text[at]) < 0x20 || static_cast<unsigned char>(text[at]) > 0x7E) return true;
    return false;
}

// As Windows compares the names of an item's path: the stored bytes, their
// ASCII letters in either case. Bytes beyond ASCII are left as they are:
// locations are stored upper-cased already, and an item with them has its
// code-page finding.
char foldAscii(char c) { return upper(c); }

uint32_t foldedHash(const char* path, size_t length) {
    // 32-bit FNV-1a over the case-folded bytes, so spellings that differ only in ASCII case hash
    // alike and reach the full comparison.
    uint32_t hash = 2166136261u;
    for (size_t at = 0; at < length; ++at) hash = (hash ^ static_cast<unsigned char>(foldAscii(path[at]))) * 16777619u;
    return hash;
}

// Reads `length` bytes from both, so callers compare lengths first; `note` does so before calling
// it.
bool sameFolded(const char* a, const char* b, size_t length) {
    for (size_t at = 0; at < length; ++at)
        if (foldAscii(a[at]) != foldAscii(b[at])) return false;
    return true;
}

// The items found so far, by their path below the disc's root.
struct FoundItems {
    // `at` is where the entry's bytes begin in `paths`. They are stored without a terminator, so
    // `length` is needed to read them back.
    struct Entry {
        uint32_t group, item, hash, length, at;
    };
    // Fixed arrays sized for every item at its longest path, so recording never allocates.
    Entry entries[MAX_ITEMS];
    char paths[MAX_ITEMS * LAUNCH_BUFFER];
    // `count` is the number of entries in use; `used` is the number of bytes of `paths` in use.
    uint32_t count;
    uint32_t used;

    // The earlier item that names the same file in another spelling, or
    // null; the path is kept for later ones. The same spelling twice is
    // meant: two items may well open one file.
    const Entry* note(uint32_t g, uint32_t i, const char* path, size_t length) {
        // The scan goes on past a same-spelled match, because a different spelling may sit later
        // in the list. The first different spelling found is returned. Once the arrays are full,
        // new paths are not kept, so later items are not compared with them.
        const uint32_t hash = foldedHash(path, length);
        bool spelledSo = false;
        for (uint32_t e = 0; e < count; ++e) {
            const Entry& entry = entries[e];
            if (entry.hash != hash || entry.length != length || !sameFolded(paths + entry.at, path, length)) continue;
            if (std::memcmp(paths + entries[e].at, path, length) != 0) return &entries[e];
            spelledSo = true;
        }
        // Example: "A\X.EXE" is noted first. Then "a\x.exe" returns the first entry, and "A\X.EXE"
        // again returns null without storing a copy.
        if (spelledSo || count == MAX_ITEMS || used + length > sizeof paths) return nullptr;
        entries[count++] = {g, i, hash, static_cast<uint32_t>(length), used};
        std::memcpy(paths + used, path, length);
        used += static_cast<uint32_t>(length);
        return nullptr;
    }
};

class Checker {
public:
    // programDirectory becomes the disc drive's first two characters, a backslash and the menu
    // path below the root. It is the folder the player runs from, and resolveLocation resolves
    // item locations against it.
    Checker(const MenuDocument& doc, const PathCheckResults& results, const DiscProbe& probe, DiscCheck& check)
        : doc(doc), probe(probe), check(check), root(doc.setup->cdroot), rootLength(results.rootLength),
          menu(relativeMenuPath(*doc.setup, results)), menuLength(results.relativeMenuLength),
          menuNames(results.menuDepth) {
        // Function-local static, so its large arrays live off the stack. Each Checker resets it,
        // and the record of found items lasts only until the next Checker is built.
        static FoundItems items;
        items.count = 0;
        items.used = 0;
        foundItems = &items;
        std::memcpy(programDirectory, DISC_DRIVE, 2);
        programDirectory[2] = '\\';
        std::memcpy(programDirectory + DRIVE_ROOT_LENGTH, menu, menuLength);
        programDirectory[DRIVE_ROOT_LENGTH + menuLength] = '\0';
    }

    // With an empty menu path the player sits in the disc's root, and there is no folder of its
    // own to check.
    void checkMenuDirectory() {
        if (menuLength == 0) return;
        // `sizeof` counts the terminator, which here stands for the backslash. A menu path "MENU"
        // of 4 gives "MENU\ICON00.ICO", whose length 15 is 4 + 11.
        char path[PATH_WIDTH + sizeof LONGEST_MENU_FILE];
        std::memcpy(path, menu, menuLength);
        path[menuLength] = '\\';
        std::memcpy(path + menuLength + 1, LONGEST_MENU_FILE, sizeof LONGEST_MENU_FILE);
        DiscNameCheck names = checkDiscPath(path, menuLength + sizeof LONGEST_MENU_FILE);
        if (names.problem == DiscNameProblem::None) {
            // The player's own folder and AUTORUN.INF's lines: every item beside it is named here once.
            if (!beyondPrintableAscii(menu, menuLength)) return;
            if (DiscFinding* finding = add(DiscSubject::MenuDirectory)) {
                copyField(finding->location, doc.setup->menudir, PATH_WIDTH);
                onAuthorDisk(menu, menuLength, finding->resolvedPath);
                codePageFinding(*finding);
            }
            return;
        }
        // Example: the menu path "A\MENU" has length 6. The name start walks back to 2, and the
        // finding marks "MENU", 4 characters.
        if (names.nameStart > menuLength) {  // the player's files lie too deep: blame the folder
            names.nameStart = menuLength;
            while (names.nameStart > 0 && menu[names.nameStart - 1] != '\\') --names.nameStart;
            names.nameLength = menuLength - names.nameStart;
        }
        DiscFinding* finding = add(DiscSubject::MenuDirectory);
        if (finding == nullptr) return;
        copyField(finding->location, doc.setup->menudir, PATH_WIDTH);
        // `at` is where the menu path begins in resolvedPath, so nameFinding shifts the name's
        // position by it.
        const size_t at = onAuthorDisk(menu, menuLength, finding->resolvedPath);
        nameFinding(*finding, names, at);
    }

    void checkGroups() {
        // Groups past MAX_GROUPS are not checked. Items stop once their index across all groups,
        // `first + i`, reaches MAX_ITEMS.
        const uint32_t groups = groupCount(doc) < MAX_GROUPS ? groupCount(doc) : MAX_GROUPS;
        for (uint32_t g = 0; g < groups; ++g) {
            // `dropped` records the icons that opening left out, one per group, and is absent when
            // nothing was recorded.
            checkIcon(DiscSubject::GroupIcon, g, groupIcon(doc, g), doc.dropped ? doc.dropped->groups + g : nullptr);
            const uint32_t first = firstItemOf(doc, g);
            for (uint32_t i = 0; i < itemCount(doc, g) && first + i < MAX_ITEMS; ++i) checkItem(g, i);
        }
    }

    void checkMainIcon() {
        // Same checks as a group icon, with no group position, so add fills no group name.
        checkIcon(DiscSubject::MainIcon, NO_POSITION, doc.mainIconPath, doc.dropped ? &doc.dropped->main : nullptr);
    }

    // Up to three CdRoot findings: folder links, case twins, and a size above CD_BYTES. The byte
    // total is stored whether or not it fits.
    void checkSize() {
        TreeWeight weight{};
        probe.weighTree(root, weight);
        check.cdRootBytes = weight.bytes;
        if (weight.links > 0) {
            if (DiscFinding* finding = add(DiscSubject::CdRoot)) {
                finding->problem = DiscProblem::LinkNotFollowed;
                finding->figure = weight.links;
                copyField(finding->location, root, PATH_WIDTH);
                copyField(finding->resolvedPath, weight.firstLink, PATH_WIDTH);
            }
        }
        if (weight.caseTwins > 0) {
            if (DiscFinding* finding = add(DiscSubject::CdRoot)) {
                finding->problem = DiscProblem::CaseTwins;
                finding->figure = weight.caseTwins;
                copyField(finding->location, weight.twinName, PATH_WIDTH);
                copyField(finding->resolvedPath, weight.firstTwin, PATH_WIDTH);
            }
        }
        if (check.cdRootBytes <= CD_BYTES) return;
        DiscFinding* finding = add(DiscSubject::CdRoot);
        if (finding == nullptr) return;
        finding->problem = DiscProblem::DiscTooLarge;
        finding->figure = check.cdRootBytes;
        copyField(finding->location, root, PATH_WIDTH);
        copyField(finding->resolvedPath, root, PATH_WIDTH);
    }

private:
    const MenuDocument& doc;
    const DiscProbe& probe;
    DiscCheck& check;
    const char* root;
    size_t rootLength;
    const char* menu;
    size_t menuLength;
    size_t menuNames;
    char programDirectory[DRIVE_ROOT_LENGTH + PATH_WIDTH];
    FoundItems* foundItems;

    // Callers must skip their work on null. The memset leaves figure, nameStart and nameLength at
    // 0 unless set. `::group` and `::item` are qualified because the parameters of the same names
    // hide those functions.
    DiscFinding* add(DiscSubject subject, uint32_t group = NO_POSITION, uint32_t item = NO_POSITION) {
        if (check.count == MAX_DISC_FINDINGS) {
            ++check.unlisted;
            return nullptr;
        }
        DiscFinding& finding = check.findings[check.count++];
        std::memset(&finding, 0, sizeof finding);
        finding.subject = subject;
        finding.group = group;
        finding.item = item;
        if (group != NO_POSITION) copyField(finding.groupName, ::group(doc, group)->name, NAME_WIDTH);
        if (item != NO_POSITION) copyField(finding.itemName, ::item(doc, group, item)->name, NAME_WIDTH);
        return &finding;
    }

    // The CD root, a backslash and the path below the disc's root; gives
    // where that path starts.
    size_t onAuthorDisk(const char* belowRoot, size_t length, char (&path)[RESOLVED_PATH_WIDTH]) const {
        // A backslash goes in only when a path follows and the root lacks one. Root "C:\CD" with
        // "A\B" gives "C:\CD\A\B" and returns 6; root "C:\" returns 3. The return value lets
        // callers turn name positions below the root into positions in the full path.
        size_t at = rootLength;
        std::memcpy(path, root, rootLength);
        if (length > 0 && root[rootLength - 1] != '\\') path[at++] = '\\';
        std::memcpy(path + at, belowRoot, length);
        path[at + length] = '\0';
        return at;
    }

    void codePageFinding(DiscFinding& finding) const {
        finding.problem = DiscProblem::CodePage;
        // A figure of 0 makes describeFinding name the code page only as this computer's.
        finding.figure = probe.codePage();
    }

    static void nameFinding(DiscFinding& finding, const DiscNameCheck& names, size_t at) {
        // Name positions from checkDiscPath count from the path below the root, so `at` makes them
        // point into resolvedPath. Any problem other than a long or bad name is reported as a path
        // too long.
        finding.nameStart = static_cast<uint32_t>(at + names.nameStart);
        finding.nameLength = static_cast<uint32_t>(names.nameLength);
        switch (names.problem) {
        case DiscNameProblem::TooLong:
            finding.problem = DiscProblem::NameTooLong;
            finding.figure = names.nameLength;
            break;
        case DiscNameProblem::Character:
            finding.problem = DiscProblem::NameCharacter;
            finding.figure = static_cast<unsigned char>(names.character);
            break;
        default: finding.problem = DiscProblem::PathTooLong; break;
        }
    }

    // An icon that opening left out is still the author's, and the disc shows none.
    void checkIcon(DiscSubject subject, uint32_t g, const char* path, const DroppedIcon* dropped) {
        // Three cases: a set path is probed on disk, an empty path falls back to what opening
        // dropped, and with neither there is no icon to report.
        char stored[PATH_WIDTH];
        DiscProblem problem;
        if (path[0] != '\0') {
            copyField(stored, path, PATH_WIDTH);
            const PathKind kind = probe.kind(stored);
            if (kind == PathKind::File && probe.loadsAsIcon(stored)) {
                // Found here; the project opened where another code page reads its path is not.
                if (!beyondPrintableAscii(stored, std::strlen(stored))) return;
                problem = DiscProblem::CodePage;
            } else {
                // A file that will not load as an icon is "not an icon". Any other kind, a folder
                // or nothing at all, counts as missing.
                problem = kind == PathKind::File ? DiscProblem::IconNotAnIcon : DiscProblem::IconMissing;
            }
        } else if (dropped != nullptr && dropped->why != IconDrop::None) {
            copyField(stored, dropped->path, PATH_WIDTH);
            problem = dropped->why == IconDrop::NotAnIcon ? DiscProblem::IconNotAnIcon : DiscProblem::IconMissing;
        } else {
            return;  // no icon: the player shows none
        }
        DiscFinding* finding = add(subject, g);
        if (finding == nullptr) return;
        finding->problem = problem;
        // Also fills the code page number into figure.
        if (problem == DiscProblem::CodePage) codePageFinding(*finding);
        copyField(finding->location, stored, PATH_WIDTH);
        copyField(finding->resolvedPath, stored, PATH_WIDTH);
    }

    // The tests run from cheapest to costliest, and the first that fails decides the problem. Only
    // a location that passes all of them is looked up on disk, under the CD root. When the lookup
    // fails, the problem stays TargetMissing.
    void checkItem(uint32_t g, uint32_t i) {
        char location[LOCATION_WIDTH];
        copyField(location, item(doc, g, i)->location, LOCATION_WIDTH);
        const size_t length = std::strlen(location);

        DiscProblem problem = DiscProblem::TargetMissing;
        bool found = false;
        char full[LAUNCH_BUFFER] = {};
        char belowRoot[LAUNCH_BUFFER] = {};
        size_t belowLength = 0;
        size_t deviceStart = 0;
        size_t deviceLength = 0;
        char directory[LAUNCH_BUFFER];
        char file[LAUNCH_BUFFER];
        if (length == 0) {
            problem = DiscProblem::LocationEmpty;
        } else if (length >= 2 && location[1] == ':') {
            problem = DiscProblem::LocationDrive;
        } else if (std::memchr(location, '/', length) != nullptr) {
            problem = DiscProblem::LocationForwardSlash;
        } else if (!resolveLocation(location, programDirectory, DISC_DRIVE, full) ||
                   !splitPath(full, directory, sizeof directory, file, sizeof file) ||
                   std::strlen(full) > SHELL_PATH_MAX) {
            problem = DiscProblem::LocationTooLong;
        } else if (!followSteps(full + DRIVE_ROOT_LENGTH, belowRoot, belowLength)) {
            problem = DiscProblem::LocationAboveRoot;
        } else if (findDeviceName(belowRoot, belowLength, deviceStart, deviceLength)) {
            problem = DiscProblem::DeviceName;
        } else {
            char path[RESOLVED_PATH_WIDTH];
            onAuthorDisk(belowRoot, belowLength, path);
            // Any kind but Missing counts as found, a folder as well as a file.
            found = probe.kind(path) != PathKind::Missing;
        }

        DiscNameCheck names{DiscNameProblem::None, 0, 0, '\0'};
        bool otherCodePage = false;  // found, its names kept, but only under this code page
        const FoundItems::Entry* earlier = nullptr;  // the item whose file this one opens too
        if (found) {
            // The names this path shares with the menu directory, up to its depth, are passed on.
            // The same count later finds where the rest of the path starts, so names the menu
            // directory's finding already covers are not judged twice.
            const size_t shared = sharedLeadingNames(belowRoot, belowLength, menu, menuLength, menuNames);
            names = checkDiscPath(belowRoot, belowLength, shared);
            // Every item found is noted, even one with a name problem, so later items are still
            // compared against it.
            earlier = foundItems->note(g, i, belowRoot, belowLength);
            if (names.problem == DiscNameProblem::None) {
                // The stored bytes, ..\ steps and all, then the names the menu directory's finding leaves.
                const size_t rest = afterNames(belowRoot, belowLength, shared);
                otherCodePage = beyondPrintableAscii(location, length) ||
                                beyondPrintableAscii(belowRoot + rest, belowLength - rest);
                // Reaching past this point with fine names and ASCII bytes means `earlier` is set;
                // that is the only case where SameFile is written.
                if (!otherCodePage && earlier == nullptr) return;
            }
        }
        DiscFinding* finding = add(DiscSubject::Item, g, i);
        if (finding == nullptr) return;
        finding->problem = problem;
        copyField(finding->location, location, LOCATION_WIDTH);
        // An empty location shows the menu directory, which is where the player would look.
        if (problem == DiscProblem::LocationEmpty) {
            onAuthorDisk(menu, menuLength, finding->resolvedPath);
        } else if (problem == DiscProblem::TargetMissing || problem == DiscProblem::DeviceName || found) {
            const size_t at = onAuthorDisk(belowRoot, belowLength, finding->resolvedPath);
            if (otherCodePage) {
                codePageFinding(*finding);
            } else if (found && names.problem == DiscNameProblem::None) {
                finding->problem = DiscProblem::SameFile;
                // Packs the earlier item's group into the upper 32 bits and its item into the
                // lower. Group 2, item 5 gives (2 << 32) | 5, which describeFinding prints as
                // "item 6 of group 3".
                finding->figure = (uint64_t{earlier->group} << 32) | earlier->item;
            } else if (found) {
                nameFinding(*finding, names, at);
            }
            // Marks the device name inside resolvedPath, the same way name findings mark a bad
            // name.
            if (problem == DiscProblem::DeviceName) {
                finding->nameStart = static_cast<uint32_t>(at + deviceStart);
                finding->nameLength = static_cast<uint32_t>(deviceLength);
            }
        } else if (full[0] != '\0' || resolveLocation(location, programDirectory, DISC_DRIVE, full)) {
            // The path as the player builds it, not followed further.
            if (problem == DiscProblem::LocationTooLong) finding->figure = std::strlen(full);
            const char* rest = full + DRIVE_ROOT_LENGTH;
            onAuthorDisk(rest, std::strlen(rest), finding->resolvedPath);
        }
    }

    // Where the path goes on after its first `names` names.
    static size_t afterNames(const char* path, size_t length, size_t names) {
        // Example: "A\B\C" with names 2 returns 4, the start of "C". A path with fewer names
        // returns its length.
        size_t at = 0;
        for (size_t n = 0; n < names && at < length; ++n) {
            while (at < length && path[at] != '\\') ++at;
            if (at < length) ++at;
        }
        return at;
    }
};

// The size in MB with one decimal, then in bytes.
void putMegabytes(BoundedText& text, uint64_t bytes) {
    constexpr uint64_t MB = 1024 * 1024;
    uint64_t whole = bytes / MB;
    // The tenth is rounded half up, and a tenth that rounds to 10 carries into the whole. For MB *
    // 2 - 1 bytes, the tenth is 10 before the carry, so the size reads "2.0 MB".
    uint64_t tenth = (bytes % MB * 10 + MB / 2) / MB;
    if (tenth == 10) {
        ++whole;
        tenth = 0;
    }
    text.number(whole, true);
    text.put(".");
    text.number(tenth);
    text.put(" MB (");
    text.number(bytes, true);
    text.put(" bytes)");
}

void describeSubject(BoundedText& text, const DiscFinding& finding) {
    // Items and group icons share the "Group n" prefix. Positions are stored from 0 and shown from
    // 1.
    switch (finding.subject) {
    case DiscSubject::Item:
    case DiscSubject::GroupIcon:
        text.put("Group ");
        text.number(finding.group + 1ull);
        text.put(" ");
        text.quoted(finding.groupName, std::strlen(finding.groupName));
        if (finding.subject == DiscSubject::GroupIcon) {
            text.put(", its icon: ");
            return;
        }
        text.put(", item ");
        text.number(finding.item + 1ull);
        text.put(" ");
        text.quoted(finding.itemName, std::strlen(finding.itemName));
        text.put(": ");
        return;
    case DiscSubject::MainIcon: text.put("Main icon: "); return;
    case DiscSubject::MenuDirectory: text.put("Menu directory: "); return;
    case DiscSubject::CdRoot: text.put("CD root: "); return;
    }
}

// A build's files where it writes: never taken for part of a finished disc.
void checkBuildFiles(DiscCheck& check, const DiscProbe& probe, DiscSubject subject, const char* folder) {
    // Static, so the name buffer stays off the stack. The probe returns how many build files it
    // found and writes the first one's name into it.
    static char first[PATH_WIDTH];
    const uint32_t found = probe.buildFiles(folder, first);
    if (found == 0) return;
    if (check.count == MAX_DISC_FINDINGS) {
        ++check.unlisted;
        return;
    }
    // Fills the finding directly, as add does, because no Checker exists yet and the finding needs
    // no group or item name.
    DiscFinding& finding = check.findings[check.count++];
    std::memset(&finding, 0, sizeof finding);
    finding.subject = subject;
    finding.problem = DiscProblem::UnfinishedBuild;
    finding.group = NO_POSITION;
    finding.item = NO_POSITION;
    finding.figure = found;
    copyField(finding.location, folder, PATH_WIDTH);
    BoundedText path = BoundedText::in(finding.resolvedPath);
    path.put(finding.location);
    const size_t length = std::strlen(finding.location);
    // Joins the folder and the first file's name with exactly one backslash.
    if (length > 0 && finding.location[length - 1] != '\\') path.put("\\");
    path.put(first);
}

}  // namespace

bool isBuildFileName(const char* name) {
    // Case does not matter. The four fixed names match, as does "~MB" followed by five hex digits:
    // "~mb0a1f2" matches, "~MB0A1G2" does not.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    char shown[9];
    size_t length = 0;
    while (name[length] != '\0' && length < sizeof shown - 1) {
        shown[length] = upper(name[length]);
        ++length;
    }
    // `shown` holds at most 8 characters, so a longer name stops the loop early and is refused
    // here.
    if (name[length] != '\0') return false;
    shown[length] = '\0';
    if (std::strcmp(shown, "~MBSTAGE") == 0 || std::strcmp(shown, "~MBPLACE") == 0 || std::strcmp(shown, "~MBUNDO") == 0 ||
        std::strcmp(shown, "~MBHOLD") == 0)
        return true;
    if (length != 8 || std::memcmp(shown, "~MB", 3) != 0) return false;
    for (size_t i = 3; i < 8; ++i)
        if (!((shown[i] >= '0' && shown[i] <= '9') || (shown[i] >= 'A' && shown[i] <= 'F'))) return false;
    return true;
}

bool checkDisc(const MenuDocument& doc, const PathCheckResults& results, const DiscProbe& probe, DiscCheck& check) {
    // Cleared before the precondition, so a false result leaves a check that describeDiscCheck
    // reports as empty.
    check.cdRootBytes = 0;
    check.count = 0;
    check.unlisted = 0;
    if (!pathsAreChecked(*doc.setup, results)) return false;

    checkBuildFiles(check, probe, DiscSubject::MenuDirectory, doc.setup->menudir);
    // When the menu directory is the CD root, the root was already searched in the previous line.
    if (results.relativeMenuLength > 0) checkBuildFiles(check, probe, DiscSubject::CdRoot, doc.setup->cdroot);
    Checker checker(doc, results, probe, check);
    // This call order is the order in which findings are listed.
    checker.checkMenuDirectory();
    checker.checkGroups();
    checker.checkMainIcon();
    checker.checkSize();
    return true;
}

void describeFinding(const DiscFinding& finding, char (&line)[DISC_LINE_WIDTH]) {
    BoundedText text = BoundedText::in(line);
    describeSubject(text, finding);
    // Used for device and name problems, which set nameStart and nameLength; for other problems it
    // is not read.
    const char* name = finding.resolvedPath + finding.nameStart;
    // Problems whose text already holds what matters set this to false, so the path is not printed
    // again.
    bool showPath = true;
    switch (finding.problem) {
    case DiscProblem::TargetMissing: text.put("not on the disc: "); break;
    case DiscProblem::LocationEmpty:
        text.put("no location");
        showPath = false;
        break;
    case DiscProblem::LocationDrive: text.put("a drive letter never works on a disc: "); break;
    case DiscProblem::LocationForwardSlash:
        text.put("the menu takes a forward slash as part of a name, use a backslash: ");
        break;
    case DiscProblem::LocationAboveRoot: text.put("..\\ climbs above the root of the disc: "); break;
    case DiscProblem::LocationTooLong:
        text.put("the menu cannot open a path of ");
        text.number(finding.figure);
        text.put(" characters on the disc, at most ");
        text.number(SHELL_PATH_MAX);
        text.put(": ");
        break;
    case DiscProblem::DeviceName:
        text.put("the name ");
        text.quoted(name, finding.nameLength);
        text.put(" is a device, never a file on a disc: ");
        break;
    case DiscProblem::IconMissing: text.put("icon file not found: "); break;
    case DiscProblem::IconNotAnIcon: text.put("not an icon file: "); break;
    case DiscProblem::NameTooLong:
        describeDiscName(text, DiscNameProblem::TooLong, name, finding.nameLength, finding.figure);
        text.put(": ");
        break;
    case DiscProblem::NameCharacter:
        describeDiscName(text, DiscNameProblem::Character, name, finding.nameLength, finding.figure);
        text.put(": ");
        break;
    case DiscProblem::PathTooLong: text.put("the path is too long for the disc, which leaves it out: "); break;
    case DiscProblem::LinkNotFollowed:
        if (finding.figure == 1) {
            text.put("a folder link, not followed or weighed: ");
        } else {
            text.number(finding.figure, true);
            text.put(" folder links, not followed or weighed, the first: ");
        }
        break;
    case DiscProblem::UnfinishedBuild:
        text.put("a build that did not finish left ");
        text.number(finding.figure, true);
        text.put(finding.figure == 1 ? " file" : " files");
        text.put("; build again, which finishes or undoes it (remove any that are not the build's): ");
        break;
    case DiscProblem::CodePage:
        if (finding.figure == 0) {
            text.put("opens only where Windows uses the code page of this computer: ");
        } else {
            text.put("opens only where Windows uses code page ");
            text.number(finding.figure);
            text.put(", as this computer does: ");
        }
        break;
    case DiscProblem::SameFile:
        text.put("opens the same file as item ");
        // Unpacks the item from the lower 32 bits and the group from the upper, both shown from 1.
        text.number((finding.figure & 0xFFFFFFFFu) + 1);
        text.put(" of group ");
        text.number((finding.figure >> 32) + 1);
        text.put(" (Windows ignores case in names): ");
        break;
    case DiscProblem::CaseTwins:
        if (finding.figure == 1) {
            text.put("a name that differs only in case from another in its folder, one file on the disc: ");
        } else {
            text.number(finding.figure, true);
            text.put(" names that differ only in case from another in their folder, one file on the disc; the first: ");
        }
        // checkSize stored the first twin's path in resolvedPath and the other name in location.
        text.put(finding.resolvedPath);
        text.put(" and ");
        text.quoted(finding.location, std::strlen(finding.location));
        showPath = false;
        break;
    case DiscProblem::DiscTooLarge:
        putMegabytes(text, finding.figure);
        text.put(", more than a 700 MB CD holds (");
        text.number(CD_BYTES, true);
        text.put(" bytes)");
        showPath = false;
        break;
    }
    if (showPath) text.put(finding.resolvedPath);
    if (finding.subject == DiscSubject::Item && finding.problem != DiscProblem::LocationEmpty) {
        text.put(" (location ");
        text.quoted(finding.location, std::strlen(finding.location));
        text.put(")");
    }
}

void describeDiscCheck(const DiscCheck& check, char (&line)[DISC_LINE_WIDTH]) {
    BoundedText text = BoundedText::in(line);
    // Unlisted findings count toward the total. With 3 listed and 2 unlisted, the line reads "5
    // problems found, 2 of them not listed".
    const uint64_t problems = uint64_t{check.count} + check.unlisted;
    if (problems == 0) {
        text.put("No problems found");
    } else {
        text.number(problems, true);
        text.put(problems == 1 ? " problem found" : " problems found");
        if (check.unlisted > 0) {
            text.put(", ");
            text.number(check.unlisted, true);
            text.put(" of them not listed");
        }
    }
    text.put(". The CD root holds ");
    putMegabytes(text, check.cdRootBytes);
    text.put(".");
}

uint16_t upperCaseUnit(uint16_t c) {
    // Upper-cases one UTF-16 unit for the ranges below and leaves every other unit as it is. Each
    // case maps one unit to one unit.
    if (c < 0x80) return c >= 'a' && c <= 'z' ? static_cast<uint16_t>(c - 0x20) : c;
    // Latin-1: à..þ but ÷; ÿ goes to Ÿ, beyond the block.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint16_t>(c - 0x20);
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: pairs, the capital first, but for the runs where it comes second.
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;  // no capital of their own
        const bool capitalSecond = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // In Latin Extended-A the capital usually has the even code and the small letter the
        // following odd one, so odd units drop by 1: 0x101 gives 0x100. In the two listed runs the
        // order is reversed: 0x13A gives 0x139.
        return capitalSecond ? ((c & 1) == 0 ? static_cast<uint16_t>(c - 1) : c)
                             : ((c & 1) == 1 ? static_cast<uint16_t>(c - 1) : c);
    }
    if (c == 0x192) return 0x191;  // ƒ of the Western code page
    // Greek.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return static_cast<uint16_t>(c - 0x20);
    switch (c) {
    case 0x3C2: return 0x3A3;  // final ς, Σ as the other sigma
    case 0x3AC: return 0x386;
    case 0x3AD: return 0x388;
    case 0x3AE: return 0x389;
    case 0x3AF: return 0x38A;
    case 0x3CC: return 0x38C;
    case 0x3CD: return 0x38E;
    case 0x3CE: return 0x38F;
    case 0x491: return 0x490;  // ґ
    }
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return static_cast<uint16_t>(c - 0x20);
    // These small letters sit 0x50 above their capitals, so 0x450 to 0x45F map to 0x400 to 0x40F.
    if (c >= 0x450 && c <= 0x45F) return static_cast<uint16_t>(c - 0x50);
    // Latin Extended Additional (Vietnamese): pairs, the capital first.
    if (c >= 0x1E00 && c <= 0x1EFF && !(c >= 0x1E96 && c <= 0x1E9F)) return static_cast<uint16_t>(c & ~1u);
    // Full-width Latin.
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<uint16_t>(c - 0x20);
    return c;
}

namespace {

// Order of names with case ignored; a tie of units is broken by length.
int compareFolded(const FolderName& a, const FolderName& b) {
    // Units are compared after upper-casing. When one name is a prefix of the other, the shorter
    // comes first.
    const uint32_t shorter = a.length < b.length ? a.length : b.length;
    for (uint32_t at = 0; at < shorter; ++at) {
        const uint16_t x = upperCaseUnit(a.text[at]);
        const uint16_t y = upperCaseUnit(b.text[at]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.length == b.length ? 0 : (a.length < b.length ? -1 : 1);
}

// Orders by length first, then by raw units. The result is not alphabetical, but equal names
// always compare as 0.
int compareUnits(const FolderName& a, const FolderName& b) {
    if (a.length != b.length) return a.length < b.length ? -1 : 1;
    for (uint32_t at = 0; at < a.length; ++at)
        if (a.text[at] != b.text[at]) return a.text[at] < b.text[at] ? -1 : 1;
    return 0;
}

// Heap sort: no allocation, and no stack that a hostile listing could make deep.
void sortFolded(const FolderName* names, uint32_t* order, uint32_t count) {
    // Ties in folded order fall back to raw units, so identical names sit next to each other
    // within a run of names equal but for case. findCaseTwins relies on this.
    auto less = [&](uint32_t x, uint32_t y) {
        const int folded = compareFolded(names[order[x]], names[order[y]]);
        return folded != 0 ? folded < 0 : compareUnits(names[order[x]], names[order[y]]) < 0;
    };
    auto sift = [&](uint32_t top, uint32_t end) {
        for (uint32_t child; (child = 2 * top + 1) < end; top = child) {
            if (child + 1 < end && less(child, child + 1)) ++child;
            if (!less(top, child)) return;
            const uint32_t kept = order[top];
            order[top] = order[child];
            order[child] = kept;
        }
    };
    // `top-- > 0` runs top from count / 2 - 1 down to 0 without unsigned wrap. With 0 or 1 names,
    // neither loop runs.
    for (uint32_t top = count / 2; top-- > 0;) sift(top, count);
    for (uint32_t end = count; end-- > 1;) {
        const uint32_t kept = order[0];
        order[0] = order[end];
        order[end] = kept;
        sift(0, end);
    }
}

}  // namespace

// `order` must have room for `count` indices. Each run of k distinct spellings adds k - 1 to the
// total. For ["readme", "README"], indices 0 and 1, the result is 1, with first 0 and twin 1.
uint32_t findCaseTwins(const FolderName* names, uint32_t count, uint32_t* order, uint32_t& first, uint32_t& twin) {
    for (uint32_t n = 0; n < count; ++n) order[n] = n;
    sortFolded(names, order, count);
    first = twin = UINT32_MAX;
    // Runs of names equal but for case; the pair named is the one that comes first in the listing.
    uint32_t twins = 0;
    for (uint32_t start = 0, end; start < count; start = end) {
        // `low` and `next` become the two smallest listing indices among the run's distinct
        // spellings. The run's first entry seeds `low`; indices of repeated spellings are not
        // considered.
        uint32_t low = order[start], next = UINT32_MAX;
        for (end = start + 1; end < count && compareFolded(names[order[start]], names[order[end]]) == 0; ++end) {
            // The same units twice (next to each other in this order) are one name listed twice.
            if (compareUnits(names[order[end - 1]], names[order[end]]) == 0) continue;
            ++twins;
            const uint32_t at = order[end];
            if (at < low) {
                next = low;
                low = at;
            } else if (at < next) {
                next = at;
            }
        }
        // The pair kept comes from the run whose lowest index is smallest. With no twins at all,
        // first and twin stay UINT32_MAX.
        if (next != UINT32_MAX && (first == UINT32_MAX || low < first)) {
            first = low;
            twin = next;
        }
    }
    return twins;
}
