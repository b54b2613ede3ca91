// New Disc from Folder: a folder becomes the CD root of a new menu, and the
// files in it and in every folder below become its groups and items, by the
// rules of a folder dropped on the Groups list. No window or file code: the
// glue lists the folders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file_import.h"

// The names in a folder as the file system lists them.
class FolderLister {
public:
    // The names in folder (not below it; "." and ".." may be among them), or
    // null when it cannot be read. They stay valid until released.
    virtual ImportName* list(const char* folder, size_t& count) = 0;
    virtual void release(ImportName* names) = 0;

protected:
    ~FolderLister() = default;
};

constexpr size_t MENU_FOLDER_WIDTH = 8;

enum class MenuFolderChoice {
    Make,  // no such name in the CD root: the glue makes the folder
    Use,   // an empty folder of that name
    None,  // every name taken
};

// The menu directory's name in the CD root: MENU, or MENU1 ... MENU9 when the
// name before is a file, a link, or a folder with something in it.
MenuFolderChoice chooseMenuFolder(FolderLister& lister, const char* root, char (&name)[MENU_FOLDER_WIDTH]);

// Fills the setup of a fresh document: root as the CD root, root\menuName as
// the menu directory, the title from the root's name. False when a path
// does not fit. The setup's check comes next, on the real folders.
bool prepareNewDisc(MenuDocument& doc, const char* root, const char* menuName);

// Told of each group New Disc from Folder keeps, with the full paths of the
// folder's files in the group's order (some may have been left out); root
// for the CD root's own group. The glue takes icons from them once the walk
// is over, so that what it writes is not walked into.
class NewDiscGroups {
public:
    virtual void taken(uint32_t g, const char* const* files, uint32_t count, bool root) = 0;

protected:
    ~NewDiscGroups() = default;
};

// After the setup passed its check: one group per folder that holds files,
// the CD root's first (named as the title), then each folder below in name
// order, each before the folders in it, named by its path below the CD root
// ("Docs\Manual"); its files are its items, taken as a dropped folder's are.
// Left out without a word: the menu directory, the build's AUTORUN.INF in
// the CD root, the temporary files of saves and builds (~MB*, *.~??), and
// the full paths in `skip` (the project being made). What else is left out
// is in the report. Folder links are not followed. Items are named from
// `titles` as importFolder names them; `groups`, when given, hears of each group.
void fillNewDisc(MenuDocument& doc, const PathCheckResults& results, FolderLister& lister, const char* const* skip,
                 size_t skipCount, ImportReport& report, FileTitles* titles = nullptr,
                 NewDiscGroups* groups = nullptr);
