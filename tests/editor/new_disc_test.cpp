// New Disc from Folder on trees held in memory: which folders become groups,
// in which order and under which names, which files their items, and what
// the one message names.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "new_disc.h"
#include "test_document.h"

namespace {

// ASCII-only upper case, used for the case-blind keys of Tree's listings.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return text;
}

// A tree below a root, described one path a line, relative to the root:
// "Docs\Manual\a.txt" is a file (its folders come with it), "Empty\" a
// folder, "L:Loop\" a folder link, "F:N?me\" a folder whose name the code
// page cannot hold, "U:Locked\" a folder that cannot be read. Names are
// found without case, as Windows finds them.
class Tree final : public FolderLister {
public:
    // The root gets a listing even with no paths. A prefix such as "L:" is recognised only at the
    // very start of a line and marks only its last name; the folders on the way are plain.
    Tree(std::string root, const std::vector<std::string>& paths) : root_(std::move(root)) {
        folders_[upper(root_)];
        for (std::string path : paths) {
            ImportName flags{};
            bool unreadable = false;
            if (path.size() > 2 && path[1] == ':') {
                flags.link = path[0] == 'L';
                flags.foreign = path[0] == 'F';
                unreadable = path[0] == 'U';
                path = path.substr(2);
            }
            // A trailing backslash marks the line as a folder and is dropped before the names are
            // split.
            const bool folder = !path.empty() && path.back() == '\\';
            if (folder) path.pop_back();
            std::string parent = root_;
            size_t start = 0;
            for (;;) {
                const size_t slash = path.find('\\', start);
                const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                const bool last = slash == std::string::npos;
                const std::string full = parent + "\\" + name;
                if (last) {
                    ImportName entry = flags;
                    entry.folder = folder;
                    add(parent, name, entry);
                    // Links and unreadable folders get no listing, so listing them returns
                    // nullptr; a plain folder gets an empty one.
                    if (folder && !flags.link && !unreadable) folders_[upper(full)];
                    // Removes a listing that an earlier line for the same folder may have created.
                    if (unreadable) folders_.erase(upper(full));
                    break;
                }
                ImportName entry{};
                entry.folder = true;
                add(parent, name, entry);
                // Keys are upper-cased while entries keep their case, so "Docs" and "DOCS" both
                // appear in the root yet share one listing, as Windows reaches one folder through
                // either name.
                folders_[upper(full)];
                parent = full;
                start = slash + 1;
            }
        }
    }

    // A trailing backslash is dropped, so "M:\" finds the listing keyed "M:". The "." and ".."
    // entries come first, and the core has to pass over them.
    ImportName* list(const char* folder, size_t& count) override {
        std::string key = upper(folder);
        if (!key.empty() && key.back() == '\\') key.pop_back();
        const auto found = folders_.find(key);
        // Counts every call, including ones for folders that have no listing.
        ++listed;
        if (found == folders_.end()) return nullptr;
        // As FindFirstFile lists a folder: itself and its parent first.
        auto* names = new ImportName[found->second.size() + 2]{};
        std::strcpy(names[0].name, ".");
        std::strcpy(names[1].name, "..");
        names[0].folder = names[1].folder = true;
        std::copy(found->second.begin(), found->second.end(), names + 2);
        count = found->second.size() + 2;
        return names;
    }
    void release(ImportName* names) override { delete[] names; }

    int listed = 0;

private:
    // Duplicates are found with exact case, so a folder named on many lines stays once, while
    // names that differ only in case are kept as separate entries.
    void add(const std::string& parent, const std::string& name, const ImportName& flags) {
        auto& entries = folders_[upper(parent)];
        for (const ImportName& e : entries)
            if (name == e.name) return;
        ImportName entry = flags;
        std::snprintf(entry.name, PATH_WIDTH, "%s", name.c_str());
        entries.push_back(entry);
    }

    std::string root_;
    std::map<std::string, std::vector<ImportName>> folders_;
};

struct NewDisc {
    TestDocument test;
    PathCheckResults results{};
    ImportReport report{};
    std::string menuFolder;

    // The whole road as the glue takes it: the menu folder's name, the setup, its check, the walk.
    NewDisc(Tree& tree, const std::string& root, const std::vector<std::string>& skip = {},
            FileTitles* titles = nullptr, NewDiscGroups* kept = nullptr) {
        char name[MENU_FOLDER_WIDTH];
        // None would mean no usable menu folder name was found; name is still passed on.
        EXPECT_NE(chooseMenuFolder(tree, root.c_str(), name), MenuFolderChoice::None);
        menuFolder = name;
        EXPECT_TRUE(prepareNewDisc(test.doc, root.c_str(), name));
        const auto everyFolder = [](const char*) { return true; };
        // Every folder is accepted, so the check depends only on the paths prepareNewDisc set.
        EXPECT_EQ(checkSetupPaths(*test.doc.setup, results, everyFolder), PathCheckResult::Accepted);
        std::vector<const char*> skipped;
        // The C strings point into skip, which lives until fillNewDisc returns.
        for (const std::string& s : skip) skipped.push_back(s.c_str());
        beginImport(report);
        fillNewDisc(test.doc, results, tree, skipped.data(), skipped.size(), report, titles, kept);
    }

    // "Group: item, item" per group.
    std::vector<std::string> groups() const {
        // A group without items gives just "Name:".
        std::vector<std::string> lines;
        for (uint32_t g = 0; g < groupCount(test.doc); ++g) {
            std::string line = group(test.doc, g)->name;
            line += ":";
            for (uint32_t i = 0; i < itemCount(test.doc, g); ++i)
                line += std::string(i == 0 ? " " : ", ") + item(test.doc, g, i)->name;
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> message() const {
        // Static so the buffer of IMPORT_MESSAGE_WIDTH stays off the stack.
        static char text[IMPORT_MESSAGE_WIDTH];
        describeLeftOut(report, text);
        std::vector<std::string> lines;
        std::string all = text;
        // Splits at each newline and drops the first line, the one the cases do not check.
        // "Head\nA\nB" gives {"A", "B"}; an empty text gives no lines, since its one piece starts
        // at 0.
        for (size_t at = 0, next; at <= all.size(); at = next + 1) {
            next = all.find('\n', at);
            if (next == std::string::npos) next = all.size();
            if (at > 0) lines.push_back(all.substr(at, next - at));
        }
        return lines;
    }
};

// The reason the message gives for each name that has a case twin.
constexpr const char* SAME_NAME =
    "another name in its folder differs from it only in case, and Windows reaches one of them through both";

TEST(NewDisc, TreesBecomeGroupsAndItems) {
    // In these cases the root's files form a group named after the root folder, items lose their
    // extension and are sorted without case, and folders that hold no files of their own make no
    // group. Each message line starts with the upper-cased root.
    struct Case {
        const char* what;
        std::vector<std::string> tree;
        std::vector<std::string> groups;
        std::vector<std::string> leftOut;  // the message's lines after its first
    } cases[] = {
        {"nested folders, empty ones and a root without files",
         {"Docs\\readme.txt", "Docs\\Manual\\guide.pdf", "Docs\\Manual\\Deep\\Deeper\\note.txt", "Empty\\",
          "Pics\\x.bmp", "Pics\\Empty\\", "Docs2\\b.txt"},
         {"Docs: readme", "Docs\\Manual: guide", "Docs\\Manual\\Deep\\Deeper: note", "Docs2: b", "Pics: x"},
         {}},
        {"root files first, named after the folder, sorted without case",
         {"setup.exe", "Autorun.ico", "b.TXT", "A.txt", "Tools\\z.exe", "Tools\\Y.exe"},
         {"My Disc: A, Autorun, b, setup", "Tools: Y, z"},
         {}},
        {"the menu, the build's files and temporary ones stay out quietly",
         {"MENU\\", "AUTORUN.INF", "~MB1234.TMP", "Demo.~SR", "Demo.~DN", "read.me", "Docs\\AUTORUN.INF",
          "Docs\\~mbx", "Docs\\a.~pn"},
         {"My Disc: read", "Docs: AUTORUN"},
         {}},
        {"folder links are named, never followed",
         {"a.txt", "L:Loop\\", "Docs\\L:Back\\", "Docs\\b.txt"},
         {"My Disc: a", "Docs: b"},
         {"M:\\NEW\\MY DISC\\Loop: a link to a folder, which is not followed"}},
        {"names the disc would change are named, as a drop names them",
         {"a;b.txt", "ok.txt", std::string(65, 'N') + "\\c.txt", "Se;t\\d.txt"},
         {"My Disc: ok"},
         {"M:\\NEW\\MY DISC\\a;b.txt: the disc changes the name \"a;b.txt\" (it holds ;)",
          "M:\\NEW\\MY DISC\\" + std::string(65, 'N') + ": the disc cuts the name \"" + std::string(65, 'N') +
              "\" (65 characters, at most 64)",
          "M:\\NEW\\MY DISC\\Se;t: the disc changes the name \"Se;t\" (it holds ;)"}},
        {"names that differ only in case: the first in name order is taken",
         {"index.html", "Index.html", "INDEX.HTML", "Docs\\a.txt", "DOCS\\b.txt", "docs"},
         {"My Disc: INDEX", "DOCS: a, b"},
         {"M:\\NEW\\MY DISC\\Docs: " + std::string(SAME_NAME),
          "M:\\NEW\\MY DISC\\docs: " + std::string(SAME_NAME),
          "M:\\NEW\\MY DISC\\Index.html: " + std::string(SAME_NAME),
          "M:\\NEW\\MY DISC\\index.html: " + std::string(SAME_NAME)}},
        {"a file named like the menu directory is the author's",
         {"MENU", "a.txt"},
         {"My Disc: a, MENU"},
         {}},
        {"folders the code page cannot name, or that cannot be read",
         {"F:N?me\\", "U:Locked\\", "ok\\a.txt"},
         {"ok: a"},
         // A folder's own names first, then what its folders say.
         {"M:\\NEW\\MY DISC\\N?me: its path holds characters this computer's code page has not (shown as ? or a "
          "look-alike), so no menu can name it: rename it",
          "M:\\NEW\\MY DISC\\Locked: the folder cannot be read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree("M:\\NEW\\My Disc", c.tree);
        NewDisc disc(tree, "M:\\NEW\\My Disc");
        EXPECT_EQ(disc.groups(), c.groups);
        EXPECT_EQ(disc.message(), c.leftOut);
        // Each name left out has a line of its own here, so the count equals the number of lines.
        EXPECT_EQ(disc.report.leftOut, c.leftOut.size());
    }
}

TEST(NewDisc, SetupTitleAndMenuFolder) {
    // The trailing backslash on the root passed to NewDisc is accepted. cdroot is upper-cased
    // without it, and menudir is cdroot plus "\MENU". The title keeps the folder's own case, while
    // an item's location is upper-case and relative to the menu folder.
    Tree tree("M:\\NEW\\My Disc", {"a.txt"});
    NewDisc disc(tree, "M:\\NEW\\My Disc\\");
    const SetupRecord& setup = *disc.test.doc.setup;
    EXPECT_STREQ(setup.cdroot, "M:\\NEW\\MY DISC");
    EXPECT_STREQ(setup.menudir, "M:\\NEW\\MY DISC\\MENU");
    EXPECT_EQ(setup.options, OPTION_AUTORUN);
    EXPECT_STREQ(menuHeader(disc.test.doc)->title, "My Disc");
    EXPECT_STREQ(item(disc.test.doc, 0, 0)->location, "..\\A.TXT");

    // A long folder name is cut as the title box cuts it; a drive's root keeps the default title.
    const std::string longName(60, 'T');
    Tree deep("M:\\" + longName, {"a.txt"});
    NewDisc cut(deep, "M:\\" + longName);
    // 60 characters is more than the box holds, so both the title and the root group's name stop
    // at NAME_WIDTH - 1.
    EXPECT_EQ(std::string(menuHeader(cut.test.doc)->title), longName.substr(0, NAME_WIDTH - 1));
    EXPECT_EQ(std::string(group(cut.test.doc, 0)->name), longName.substr(0, NAME_WIDTH - 1));
    // The tree's root is "M:" and the disc's is "M:\". Tree::list drops the trailing backslash, so
    // both name the same listing. menudir gets one backslash, not two.
    Tree drive("M:", {"a.txt", "Sub\\b.txt"});
    NewDisc atRoot(drive, "M:\\");
    EXPECT_STREQ(menuHeader(atRoot.test.doc)->title, DEFAULT_TITLE);
    EXPECT_EQ(atRoot.groups(), (std::vector<std::string>{std::string(DEFAULT_TITLE) + ": a", "Sub: b"}));
    EXPECT_STREQ(atRoot.test.doc.setup->menudir, "M:\\MENU");
}

TEST(NewDisc, MenuFolderIsNewOrEmptyNeverAFile) {
    // Candidates run MENU, MENU1 up to MENU9. A missing name is made and an empty folder is used
    // in its own case. Files, links, folders that hold anything, and names with a link twin are
    // passed over. With all ten names taken by files the result is None and the name is empty.
    struct Case {
        std::vector<std::string> tree;
        MenuFolderChoice choice;
        const char* name;
    } cases[] = {
        {{"a.txt"}, MenuFolderChoice::Make, "MENU"},
        {{"MENU\\"}, MenuFolderChoice::Use, "MENU"},
        {{"menu\\"}, MenuFolderChoice::Use, "menu"},
        {{"Menu"}, MenuFolderChoice::Make, "MENU1"},
        {{"MENU\\x.txt", "menu1", "L:MENU2\\"}, MenuFolderChoice::Make, "MENU3"},
        {{"MENU\\Sub\\", "MENU1\\"}, MenuFolderChoice::Use, "MENU1"},
        {{"menu\\", "L:MENU\\"}, MenuFolderChoice::Make, "MENU1"},  // twins, one of them a link
        {{"MENU", "MENU1", "MENU2", "MENU3", "MENU4", "MENU5", "MENU6", "MENU7", "MENU8", "MENU9"},
         MenuFolderChoice::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree("M:\\D", c.tree);
        char name[MENU_FOLDER_WIDTH];
        EXPECT_EQ(chooseMenuFolder(tree, "M:\\D", name), c.choice);
        EXPECT_STREQ(name, c.name);
    }
}

// A menu folder that already holds a build, and the project beside the files:
// none of it becomes an item.
TEST(NewDisc, TheProjectAndAnEarlierBuildStayOut) {
    // The skipped paths are given in other cases than the tree's, yet both files stay out. MENU
    // holds a file, so MENU1 is chosen, and MENU's file shows as a group of its own.
    Tree tree("M:\\D", {"Demo.TL2", "Demo.DAT", "Other.DAT", "MENU\\MENU.EXE", "MENU1\\"});
    NewDisc disc(tree, "M:\\D", {"M:\\D\\DEMO.TL2", "m:\\d\\demo.dat"});
    EXPECT_EQ(disc.menuFolder, "MENU1");
    EXPECT_EQ(disc.groups(), (std::vector<std::string>{"D: Other", "MENU: MENU"}));
    EXPECT_EQ(disc.report.leftOut, 0u);
}

TEST(NewDisc, LimitsLeaveOutWhatDoesNotFitAndSayItOnce) {
    struct Case {
        // 101 folders of one file leave 2 groups out. 300 files in one folder leave 45 items out.
        // Four folders of 250 reach 1000 items, so all 250 files of the fifth are left out and it
        // gets no group.
        const char* what;
        uint32_t folders, filesEach;
        uint32_t groups, items, leftOut;
        const char* firstReason;
    } cases[] = {
        {"101 folders with files: 99 groups", 101, 1, 99, 99, 2, "the menu holds 99 groups"},
        {"300 files in a folder: 255 items", 1, 300, 1, 255, 45, "the group holds 255 items"},
        // The fifth folder's files are all left out, and so is its group.
        {"5 folders of 250: 1000 items", 5, 250, 4, 1000, 250, "the menu holds 1000 items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> paths;
        char name[64];
        for (uint32_t f = 0; f < c.folders; ++f)
            for (uint32_t i = 0; i < c.filesEach; ++i) {
                // Zero-padded numbers keep name order the same as creation order.
                std::snprintf(name, sizeof name, "F%03u\\file%03u.txt", f, i);
                paths.push_back(name);
            }
        Tree tree("M:\\D", paths);
        NewDisc disc(tree, "M:\\D");
        EXPECT_EQ(groupCount(disc.test.doc), c.groups);
        EXPECT_EQ(totalItems(disc.test.doc), c.items);
        EXPECT_EQ(disc.report.groupsTaken, c.groups);
        EXPECT_EQ(disc.report.itemsTaken, c.items);
        EXPECT_EQ(disc.report.leftOut, c.leftOut);
        const std::vector<std::string> lines = disc.message();
        ASSERT_FALSE(lines.empty());
        // The first line after the heading carries the first limit met.
        EXPECT_NE(lines[0].find(c.firstReason), std::string::npos) << lines[0];
        // The test takes the message to list 20 names and sum up the rest, so 45 left out ends
        // with "and 25 more".
        if (c.leftOut > LEFT_OUT_LISTED) EXPECT_EQ(lines.back(), "and " + std::to_string(c.leftOut - 20) + " more");
    }
}

// A folder whose every file is left out makes no empty group.
TEST(NewDisc, AFolderWhoseFilesAreAllLeftOutMakesNoGroup) {
    // The only file in Bad is refused for its ";", so Bad gets no group, and groupsTaken counts
    // Good alone.
    Tree tree("M:\\D", {"Bad\\a;b.txt", "Good\\c.txt"});
    NewDisc disc(tree, "M:\\D");
    EXPECT_EQ(disc.groups(), (std::vector<std::string>{"Good: c"}));
    EXPECT_EQ(disc.report.groupsTaken, 1u);
    EXPECT_EQ(disc.report.leftOut, 1u);
}

// The glue's hooks: titles name the items as a drop's do, and each group
// kept is told with its files in the group's order, the root's marked.
TEST(NewDisc, TitlesNameItemsAndEachKeptGroupIsTold) {
    // Names only page.htm, which then sorts by its title, after A and b.
    struct Titles final : FileTitles {
        bool read(const char* path, FileTitle& title) override {
            if (std::strstr(path, "page.htm") == nullptr) return false;
            std::strcpy(title.name, "Welcome Page");
            return true;
        }
    } titles;
    struct Kept final : NewDiscGroups {
        std::vector<std::string> told;
        void taken(uint32_t g, const char* const* files, uint32_t count, bool root) override {
            std::string line = std::to_string(g) + (root ? " root:" : ":");
            for (uint32_t i = 0; i < count; ++i) line += std::string(" ") + files[i];
            told.push_back(line);
        }
    } kept;
    Tree tree("M:\\D", {"b.exe", "A.exe", "page.htm", "Bad\\a;b.txt", "Sub\\z.dll", "Sub\\y.txt", "Sub\\Deep\\"});
    NewDisc disc(tree, "M:\\D", {}, &titles, &kept);
    // The kept groups are told as 0 and 1, with no index for Bad, and each group's full paths come
    // in item order; the empty Sub\Deep makes no group.
    EXPECT_EQ(disc.groups(), (std::vector<std::string>{"D: A, b, Welcome Page", "Sub: y, z"}));
    EXPECT_EQ(kept.told, (std::vector<std::string>{"0 root: M:\\D\\A.exe M:\\D\\b.exe M:\\D\\page.htm",
                                                   "1: M:\\D\\Sub\\y.txt M:\\D\\Sub\\z.dll"}));
}

// A dropped folder with two names Windows takes for one: one item, and the other named.
TEST(ImportFolderCase, TwinNamesGiveOneItem) {
    TestDocument test;
    PathCheckResults results{};
    // The setup is written directly instead of through prepareNewDisc, since importFolder is
    // called on its own here.
    std::snprintf(test.doc.setup->cdroot, PATH_WIDTH, "M:\\CD");
    std::snprintf(test.doc.setup->menudir, PATH_WIDTH, "M:\\CD\\MENU");
    const auto everyFolder = [](const char*) { return true; };
    ASSERT_EQ(checkSetupPaths(*test.doc.setup, results, everyFolder), PathCheckResult::Accepted);
    // No "." or ".." entries: importFolder is given the folder's names directly.
    std::vector<ImportName> entries(3);
    std::strcpy(entries[0].name, "index.html");
    std::strcpy(entries[1].name, "Index.html");
    std::strcpy(entries[2].name, "other.txt");
    ImportPath folder{};
    std::strcpy(folder.path, "M:\\CD\\WEB");
    folder.folder = true;
    ImportPlace place{NO_SELECTION, NO_SELECTION};
    ImportReport report{};
    beginImport(report);
    importFolder(test.doc, results, place, folder, entries.data(), entries.size(), report);
    // Of the twins, "Index.html" sorts first bytewise ('I' before 'i'), so it becomes the item,
    // and "index.html" is the one left out as SameName.
    ASSERT_EQ(itemCount(test.doc, 0), 2u);
    EXPECT_STREQ(item(test.doc, 0, 0)->name, "Index");
    EXPECT_STREQ(item(test.doc, 0, 1)->name, "other");
    ASSERT_EQ(report.leftOut, 1u);
    EXPECT_EQ(report.listed[0].why, ImportRefusal::SameName);
    EXPECT_STREQ(report.listed[0].path, "M:\\CD\\WEB\\index.html");
}

}  // namespace
