// New Disc from Folder on a tree of 1,000 files in 100 folders: the core's
// work from the listings to the finished document, on a tree held in memory
// and on one on disk (listed with readdir, as FindFirstFile lists it on
// Windows). --titles adds the titles read through the core's readers: a
// third of the files are HTML pages, a third PDFs, each read from disk as
// the import meets it (a program's version information is read by the
// system's own reader on Windows only). Prints milliseconds by the clock and
// of the thread's processor time, the median of the runs.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "html_title.h"
#include "new_disc.h"
#include "pdf_title.h"

namespace {

// FOLDERS is only printed: the tree's real shape comes from treePaths. RUNS is odd, so after
// sorting, index RUNS / 2 (here 12) is the exact middle run and needs no averaging.
constexpr unsigned FOLDERS = 100, FILES = 1000, RUNS = 25;

// Returns the calling thread's processor time in seconds. measure takes the difference around each
// run, so time the thread spends waiting on the disk shows in the clock figure but not here.
double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Changes only ASCII a-z to upper case, so bytes above 0x7F pass through unchanged. Keys built
// with it let lookups ignore case as Windows does, e.g. "C:\Disc\Part 0" and "C:\DISC\PART 0" find
// the same folder.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return text;
}

// Windows paths below the root "C:\DISC" as a Linux folder, for the disk lister.
std::string diskRoot;
// Only the length of "C:\DISC" (7 characters) is skipped, not compared, so the caller must pass a
// path that starts with the root in any case. For example "C:\DISC\Part 3\Folder 31" becomes
// diskRoot + "/Part 3/Folder 31", and the root itself becomes diskRoot.
std::string onDisk(const char* windowsPath) {
    std::string rest = windowsPath + std::strlen("C:\\DISC");
    for (char& c : rest)
        if (c == '\\') c = '/';
    return diskRoot + rest;
}

// Set by --titles in main; it only decides whether the third row, the one with titles, is
// measured.
bool readTitles = false;

// Gives the PDF reader access by offset to an open descriptor, which it does not own: the caller
// closes it. The size is taken once at construction and is 0 if fstat fails.
class DiskBytes final : public FileBytes {
public:
    explicit DiskBytes(int file) : file(file) {
        struct stat about {};
        length = fstat(file, &about) == 0 ? static_cast<uint64_t>(about.st_size) : 0;
    }
    uint64_t size() const override { return length; }
    size_t read(uint64_t offset, uint8_t* buffer, size_t count) override {
        // pread leaves the descriptor's own offset alone. Both an error (-1) and end of file come
        // back as 0 bytes.
        const ssize_t got = pread(file, buffer, count, static_cast<off_t>(offset));
        return got > 0 ? static_cast<size_t>(got) : 0;
    }

private:
    int file;
    uint64_t length;
};

// The glue's reader as far as it is platform-free: pages and PDFs from disk,
// their text into Latin-1 (the code page the tree's titles need).
class DiskTitles final : public FileTitles {
public:
    // Only pages and PDFs are opened; every other kind returns false before any disk access. A
    // title found is copied into out.name as Latin-1, one code unit per char, cut to leave room
    // for the terminator.
    bool read(const char* path, FileTitle& out) override {
        const TitledKind kind = titledKindOf(path);
        if (kind != TitledKind::Page && kind != TitledKind::Document) return false;
        const int file = open(onDisk(path).c_str(), O_RDONLY);
        if (file < 0) return false;
        // Shared by every call and cleared first, so a file without a title cannot inherit the
        // previous file's text.
        static TitleText title;
        title.clear();
        bool found = false;
        if (kind == TitledKind::Page) {
            // Only the first HTML_TITLE_BYTES, taken in a single read, are searched. The pages
            // made below put their title before a 2000-byte body.
            static uint8_t page[HTML_TITLE_BYTES];
            const ssize_t got = ::read(file, page, sizeof page);
            found = got > 0 && readHtmlTitle(page, static_cast<size_t>(got), title);
        } else {
            // The PDF reader is given offset access because it must follow startxref and the
            // cross-reference table rather than read the file from the start.
            DiskBytes bytes(file);
            found = readPdfTitle(bytes, title);
        }
        close(file);
        // A missing or empty title counts as not read and is not counted in read_.
        if (!found || title.length == 0) return false;
        size_t n = 0;
        // The n + 1 bound keeps the last byte for the terminator written after the loop, so a
        // longer title is cut to FILE_TITLE_BYTES - 1 characters.
        for (; n < title.length && n + 1 < FILE_TITLE_BYTES; ++n) {
            // One character outside Latin-1 gives up the whole name: it is emptied, marked foreign
            // and still reported as read, but not counted.
            if (title.text[n] > 0xFF) {
                out.nameForeign = true;
                out.name[0] = '\0';
                return true;
            }
            out.name[n] = static_cast<char>(title.text[n]);
        }
        out.name[n] = '\0';
        // Counts titles turned into names over every run; main divides it by RUNS for the figure
        // per run.
        ++read_;
        return true;
    }
    unsigned read_ = 0;
};
// Global so its count outlives measure and main can print it.
DiskTitles diskTitles;

// Folders are keyed by the upper-cased Windows path. list hands out a fresh copy with one spare
// slot and sets count only when the folder exists. Unlike readdir, it lists no "." or "..".
class MemoryTree final : public FolderLister {
public:
    std::map<std::string, std::vector<ImportName>> folders;
    ImportName* list(const char* folder, size_t& count) override {
        const auto found = folders.find(upper(folder));
        if (found == folders.end()) return nullptr;
        count = found->second.size();
        auto* names = new ImportName[count + 1];
        std::copy(found->second.begin(), found->second.end(), names);
        return names;
    }
    void release(ImportName* names) override { delete[] names; }
};

// Lists a real folder in readdir's order, with no sorting, and includes whatever readdir returns,
// "." and ".." among them. An entry whose d_type is DT_UNKNOWN is marked neither folder nor link.
class DiskTree final : public FolderLister {
public:
    ImportName* list(const char* folder, size_t& count) override {
        const std::string path = onDisk(folder);
        DIR* dir = opendir(path.c_str());
        if (dir == nullptr) return nullptr;
        std::vector<ImportName> names;
        while (const dirent* entry = readdir(dir)) {
            ImportName name{};
            // Names longer than PATH_WIDTH - 1 bytes are cut by snprintf.
            std::snprintf(name.name, PATH_WIDTH, "%s", entry->d_name);
            name.folder = entry->d_type == DT_DIR;
            name.link = entry->d_type == DT_LNK;
            names.push_back(name);
        }
        closedir(dir);
        count = names.size();
        auto* out = new ImportName[count + 1];
        std::copy(names.begin(), names.end(), out);
        return out;
    }
    void release(ImportName* names) override { delete[] names; }
};

// Ten folders in the root, nine in each of them holding the files: 100
// folders, 90 groups (a menu holds 99) of 11 or 12 files.
std::vector<std::string> treePaths() {
    std::vector<std::string> paths;
    // k numbers the 90 folders that hold files, across both loops.
    unsigned k = 0;
    for (unsigned part = 0; part < 10; ++part)
        for (unsigned n = 1; n <= 9; ++n, ++k) {
            // 1000 / 90 = 11 and 1000 % 90 = 10, so folders 0 to 9 (all in Part 0) get 12 files
            // and the other 80 get 11: 120 + 880 = 1000.
            const unsigned files = FILES / 90 + (k < FILES % 90 ? 1 : 0);
            for (unsigned i = 0; i < files; ++i) {
                char path[96];
                static const char* const KINDS[] = {"htm", "pdf", "txt"};
                // Numbers count down from files to 1, so each folder is listed in reverse name
                // order and the core's sort has work to do. With 11 files, i % 3 gives 4 pages, 4
                // PDFs and 3 text files. Part 3, n 1 gives "Folder 31".
                std::snprintf(path, sizeof path, "Part %u\\Folder %u%u\\Document %02u.%s", part, part, n, files - i,
                              KINDS[i % 3]);
                paths.push_back(path);
            }
        }
    return paths;
}

// Walks the path one name at a time from the root. Each name is entered once in its parent's list,
// and each folder passed gets a list of its own.
void addToMemory(MemoryTree& tree, const std::string& relative) {
    std::string parent = "C:\\DISC";
    size_t start = 0;
    for (;;) {
        const size_t slash = relative.find('\\', start);
        const std::string name = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto& entries = tree.folders[upper(parent)];
        // Names are compared with exact case, so the 11 or 12 files of one folder add that folder
        // to its parent only once.
        const bool known = std::any_of(entries.begin(), entries.end(), [&](const ImportName& e) { return name == e.name; });
        if (!known) {
            ImportName entry{};
            std::snprintf(entry.name, PATH_WIDTH, "%s", name.c_str());
            entry.folder = slash != std::string::npos;
            entries.push_back(entry);
        }
        if (slash == std::string::npos) return;
        parent += "\\" + name;
        // operator[] creates an empty list, so a folder on the way can be listed even before
        // anything is added to it.
        tree.folders[upper(parent)];
        start = slash + 1;
    }
}

// mkdir runs for every folder on each path, and its failure once the folder already exists is
// ignored. A file that fopen cannot create is skipped.
void makeOnDisk(const std::string& relative) {
    std::string path = diskRoot;
    size_t start = 0;
    for (;;) {
        const size_t slash = relative.find('\\', start);
        path += "/" + relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos) break;
        mkdir(path.c_str(), 0755);
        start = slash + 1;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    // The kind is the path's last three characters; anything but "htm" or "pdf" gets one line of
    // text.
    const std::string kind = path.substr(path.size() - 3);
    const std::string name = path.substr(path.rfind('/') + 1);
    if (kind == "htm") {
        std::fprintf(file, "<html><head><title>Page %s</title></head><body>%s</body></html>\n", name.c_str(),
                     std::string(2000, 'x').c_str());
    } else if (kind == "pdf") {
        // A small PDF whose cross-reference table points at its Info dictionary.
        std::string pdf = "%PDF-1.4\n";
        // Taken before object 1 is appended, so this is the byte offset of "1 0 obj". The header
        // is 9 bytes long, so info is 9.
        const size_t info = pdf.size();
        pdf += "1 0 obj\n<< /Title (Report " + name + ") >>\nendobj\n";
        const size_t xref = pdf.size();
        char table[128];
        // Each entry is ten digits of offset, a five-digit generation, a keyword and a two-byte
        // end of line, so info 9 gives "0000000009 00000 n \n".
        std::snprintf(table, sizeof table, "xref\n0 2\n0000000000 65535 f \n%010zu 00000 n \n", info);
        pdf += table;
        // startxref gives the offset of the "xref" keyword, taken before the table was appended.
        pdf += "trailer\n<< /Size 2 /Info 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        std::fwrite(pdf.data(), 1, pdf.size(), file);
    } else {
        std::fputs("A plain text file.\n", file);
    }
    std::fclose(file);
}

// ms and cpuMs are medians over the runs. groups, items and leftOut are kept from the last run,
// since every run imports the same tree.
struct Figures {
    double ms, cpuMs;
    uint32_t groups, items, leftOut;
};

// Buffers are allocated once and reused; each run resets the document with setDefaultDocument and
// times only the core's steps, from choosing the menu folder to the filled document.
Figures measure(FolderLister& lister, FileTitles* titles = nullptr) {
    std::vector<uint8_t> groupBlock(GROUP_BLOCK_MAX), itemTable(ITEM_TABLE_MAX), setup(sizeof(SetupRecord));
    std::vector<double> clock, cpu;
    Figures f{};
    // Static and reset by beginImport at the start of each run.
    static ImportReport report;
    for (unsigned run = 0; run < RUNS; ++run) {
        MenuDocument doc{};
        doc.groupBlock = groupBlock.data();
        doc.itemTable = itemTable.data();
        doc.setup = reinterpret_cast<SetupRecord*>(setup.data());
        setDefaultDocument(doc);
        PathCheckResults results{};
        const double c0 = threadSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        char menu[MENU_FOLDER_WIDTH];
        chooseMenuFolder(lister, "C:\\DISC", menu);
        prepareNewDisc(doc, "C:\\DISC", menu);
        // The check accepts every folder, so it never touches the disk and does not count against
        // the core.
        checkSetupPaths(*doc.setup, results, [](const char*) { return true; });
        beginImport(report);
        // No paths are skipped (nullptr, 0). titles is null unless the third row is measured.
        fillNewDisc(doc, results, lister, nullptr, 0, report, titles);
        clock.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3);
        cpu.push_back((threadSeconds() - c0) * 1e3);
        f.groups = groupCount(doc);
        f.items = totalItems(doc);
        f.leftOut = report.leftOut;
    }
    std::sort(clock.begin(), clock.end());
    std::sort(cpu.begin(), cpu.end());
    f.ms = clock[RUNS / 2];
    f.cpuMs = cpu[RUNS / 2];
    return f;
}

// Column widths match the header printed in main.
void print(const char* tree, const Figures& f) {
    std::printf("%-44s %6u %6u %8u %9.2f %9.2f\n", tree, f.groups, f.items, f.leftOut, f.ms, f.cpuMs);
}

}  // namespace

// --titles is taken from any position among the arguments; every other argument is ignored.
int main(int argc, char** argv) {
    for (int a = 1; a < argc; ++a)
        if (std::strcmp(argv[a], "--titles") == 0) readTitles = true;
    const std::vector<std::string> paths = treePaths();
    MemoryTree memory;
    for (const std::string& p : paths) addToMemory(memory, p);

    char folder[] = "/tmp/new_disc_benchmark.XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so folder then holds the real path.
    if (mkdtemp(folder) == nullptr) return 1;
    diskRoot = folder;
    // The disk tree is built before any timing, so writing it never counts.
    for (const std::string& p : paths) makeOnDisk(p);
    DiskTree disk;

    std::printf("New Disc from Folder: %u files in %u folders, median of %u runs\n", FILES, FOLDERS,
                RUNS);
    std::printf("%-44s %6s %6s %8s %9s %9s\n", "tree", "groups", "items", "left out", "ms", "cpu ms");
    print("in memory (the core alone)", measure(memory));
    print("on disk, listed with readdir", measure(disk));
    if (readTitles) {
        print("on disk, titles of pages and PDFs read", measure(disk, &diskTitles));
        std::printf("%u titles read in all runs (%u a run); programs' version information is read by\n"
                    "the system on Windows only and is not in these figures\n",
                    diskTitles.read_, diskTitles.read_ / RUNS);
    }
    // The temporary tree is removed through the shell; the program exits 1 if that fails.
    const std::string remove = std::string("rm -rf '") + folder + "'";
    return std::system(remove.c_str()) == 0 ? 0 : 1;
}
