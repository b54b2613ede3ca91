// New Disc from Folder on a tree of 1,000 files in 100 folders: the core's
// work from the listings to the finished document, on a tree held in memory
// and on one on disk (listed with readdir, as FindFirstFile lists it on
// Windows). --titles adds what reading titles costs at the least: each
// file's first 1,024 bytes read as the walk meets it. Prints milliseconds
// by the clock and of the thread's processor time, the median of the runs.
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

#include "new_disc.h"

namespace {

constexpr unsigned FOLDERS = 100, FILES = 1000, RUNS = 25;

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return text;
}

// Windows paths below the root "C:\DISC" as a Linux folder, for the disk lister.
std::string diskRoot;
std::string onDisk(const char* windowsPath) {
    std::string rest = windowsPath + std::strlen("C:\\DISC");
    for (char& c : rest)
        if (c == '\\') c = '/';
    return diskRoot + rest;
}

// Each file's start read as a title reader reads it at the least.
bool readTitles = false;
void readStart(const std::string& path) {
    if (!readTitles) return;
    char start[1024];
    const int file = open(path.c_str(), O_RDONLY);
    if (file < 0) return;
    if (read(file, start, sizeof start) < 0) start[0] = 0;
    close(file);
}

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

class DiskTree final : public FolderLister {
public:
    ImportName* list(const char* folder, size_t& count) override {
        const std::string path = onDisk(folder);
        DIR* dir = opendir(path.c_str());
        if (dir == nullptr) return nullptr;
        std::vector<ImportName> names;
        while (const dirent* entry = readdir(dir)) {
            ImportName name{};
            std::snprintf(name.name, PATH_WIDTH, "%s", entry->d_name);
            name.folder = entry->d_type == DT_DIR;
            name.link = entry->d_type == DT_LNK;
            if (!name.folder && !name.link) readStart(path + "/" + entry->d_name);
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
    unsigned k = 0;
    for (unsigned part = 0; part < 10; ++part)
        for (unsigned n = 1; n <= 9; ++n, ++k) {
            const unsigned files = FILES / 90 + (k < FILES % 90 ? 1 : 0);
            for (unsigned i = 0; i < files; ++i) {
                char path[96];
                std::snprintf(path, sizeof path, "Part %u\\Folder %u%u\\Document %02u.txt", part, part, n, files - i);
                paths.push_back(path);
            }
        }
    return paths;
}

void addToMemory(MemoryTree& tree, const std::string& relative) {
    std::string parent = "C:\\DISC";
    size_t start = 0;
    for (;;) {
        const size_t slash = relative.find('\\', start);
        const std::string name = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto& entries = tree.folders[upper(parent)];
        const bool known = std::any_of(entries.begin(), entries.end(), [&](const ImportName& e) { return name == e.name; });
        if (!known) {
            ImportName entry{};
            std::snprintf(entry.name, PATH_WIDTH, "%s", name.c_str());
            entry.folder = slash != std::string::npos;
            entries.push_back(entry);
        }
        if (slash == std::string::npos) return;
        parent += "\\" + name;
        tree.folders[upper(parent)];
        start = slash + 1;
    }
}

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
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        std::fputs("<html><head><title>A document</title></head></html>\n", file);
        std::fclose(file);
    }
}

struct Figures {
    double ms, cpuMs;
    uint32_t groups, items, leftOut;
};

Figures measure(FolderLister& lister) {
    std::vector<uint8_t> groupBlock(GROUP_BLOCK_MAX), itemTable(ITEM_TABLE_MAX), setup(sizeof(SetupRecord));
    std::vector<double> clock, cpu;
    Figures f{};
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
        checkSetupPaths(*doc.setup, results, [](const char*) { return true; });
        beginImport(report);
        fillNewDisc(doc, results, lister, nullptr, 0, report);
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

void print(const char* tree, const Figures& f) {
    std::printf("%-44s %6u %6u %8u %9.2f %9.2f\n", tree, f.groups, f.items, f.leftOut, f.ms, f.cpuMs);
}

}  // namespace

int main(int argc, char** argv) {
    for (int a = 1; a < argc; ++a)
        if (std::strcmp(argv[a], "--titles") == 0) readTitles = true;
    const std::vector<std::string> paths = treePaths();
    MemoryTree memory;
    for (const std::string& p : paths) addToMemory(memory, p);

    char folder[] = "/tmp/new_disc_benchmark.XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    diskRoot = folder;
    for (const std::string& p : paths) makeOnDisk(p);
    DiskTree disk;

    std::printf("New Disc from Folder: %u files in %u folders, median of %u runs\n", FILES, FOLDERS,
                RUNS);
    std::printf("%-44s %6s %6s %8s %9s %9s\n", "tree", "groups", "items", "left out", "ms", "cpu ms");
    print("in memory (the core alone)", measure(memory));
    print("on disk, listed with readdir", measure(disk));
    if (readTitles) {
        print("on disk, each file's first 1 KB read", measure(disk));
        std::printf("(titles themselves come with the import's title reader; this build has none)\n");
    }
    const std::string remove = std::string("rm -rf '") + folder + "'";
    return std::system(remove.c_str()) == 0 ? 0 : 1;
}
