// Dropping 1,000 files into a menu: what the import rules cost per drop and
// per file, from the paths to the records, the report and its message. The
// shell's and the file system's part (reading the drop, listing a folder)
// and the lists' repainting are not in these figures. Titles are read from
// files in memory at the readers' bounds: a page whose title ends its first
// 64 KiB, a document whose Info lies behind two updates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>

#include "file_import.h"
#include "html_title.h"
#include "pdf_title.h"

namespace {

using Clock = std::chrono::steady_clock;

// The machine is shared: the thread's own processor time beside the clock's.
double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr uint32_t FILES = 1000;
constexpr uint32_t GROUPS = 4;
constexpr uint32_t PER_DROP = FILES / GROUPS;  // 250: within a group's 255

struct Menu {
    std::vector<uint8_t> groupBlock = std::vector<uint8_t>(GROUP_BLOCK_MAX);
    std::vector<uint8_t> itemTable = std::vector<uint8_t>(ITEM_TABLE_MAX);
    std::vector<uint8_t> setup = std::vector<uint8_t>(sizeof(SetupRecord));
    MenuDocument doc{};
    PathCheckResults results{};

    explicit Menu(uint32_t groups) {
        doc.groupBlock = groupBlock.data();
        doc.itemTable = itemTable.data();
        doc.setup = reinterpret_cast<SetupRecord*>(setup.data());
        setDefaultDocument(doc);
        std::strcpy(doc.setup->cdroot, "C:\\CD");
        std::strcpy(doc.setup->menudir, "C:\\CD\\MENU\\START");
        checkSetupPaths(*doc.setup, results, [](const char*) { return true; });
        for (uint32_t g = 0; g < groups; ++g) insertGroup(doc, g);
    }
};

std::vector<ImportPath> droppedFiles() {
    std::vector<ImportPath> files(FILES);
    for (uint32_t i = 0; i < FILES; ++i)
        std::snprintf(files[i].path, PATH_WIDTH, "C:\\CD\\Programs\\Collection\\Program %04u.exe", i + 1);
    return files;
}

std::vector<ImportName> folderNames() {
    std::vector<ImportName> names(FILES);
    // Listed in reverse, as a file system may hand them out: sorting has work to do.
    for (uint32_t i = 0; i < FILES; ++i) std::snprintf(names[i].name, PATH_WIDTH, "Document %04u.txt", FILES - i);
    return names;
}

// The worst a page can ask within the reader's bound: its title at the end of the bytes read.
std::vector<uint8_t> farTitlePage() {
    std::string page = "<html><head><meta charset=utf-8>";
    page += "<!--" + std::string(HTML_TITLE_BYTES - 200, '-') + "-->";
    page += "<title>A program &amp; its  manual</title></head></html>";
    return std::vector<uint8_t>(page.begin(), page.end());
}

// A document updated twice: three tables, the Info in the first.
std::vector<uint8_t> updatedDocument() {
    std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    const size_t info = pdf.size();
    pdf += "2 0 obj\n<< /Producer (x) /Title (Annual report) >>\nendobj\n";
    size_t xref = pdf.size();
    char entries[64];
    std::snprintf(entries, sizeof entries, "0000000009 00000 n \n%010zu 00000 n \n", info);
    pdf += "xref\n0 1\n0000000000 65535 f \n1 2\n" + std::string(entries) +
           "trailer\n<< /Size 3 /Root 1 0 R /Info 2 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    for (int update = 0; update < 2; ++update) {
        const size_t previous = xref;
        xref = pdf.size();
        pdf += "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 3 /Prev " + std::to_string(previous) +
               " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }
    return std::vector<uint8_t>(pdf.begin(), pdf.end());
}

// The glue's work on files in memory: the reader by extension, its UTF-16 into
// bytes (the code page's conversion is the system's). unique: each title
// ends with the file's number, so that every pair is compared.
struct MemoryTitles final : FileTitles {
    std::vector<uint8_t> page = farTitlePage();
    std::vector<uint8_t> document = updatedDocument();
    bool unique = true;
    TitleText title;

    bool read(const char* path, FileTitle& out) override {
        const size_t length = std::strlen(path);
        bool found;
        if (length > 4 && std::strcmp(path + length - 4, ".pdf") == 0) {
            MemoryBytes bytes(document.data(), document.size());
            found = readPdfTitle(bytes, title);
        } else {
            found = readHtmlTitle(page.data(), page.size(), title);
        }
        if (!found) return false;
        size_t n = 0;
        for (; n < title.length && n < 40; ++n) out.name[n] = static_cast<char>(title.text[n] < 0x80 ? title.text[n] : '?');
        out.name[n] = '\0';
        if (unique) std::strncat(out.name, path + length - 8, 4);
        return true;
    }
};

std::vector<ImportPath> titledFiles(const char* extension) {
    std::vector<ImportPath> files(FILES);
    for (uint32_t i = 0; i < FILES; ++i)
        std::snprintf(files[i].path, PATH_WIDTH, "C:\\CD\\Programs\\Collection\\Program %04u.%s", i + 1, extension);
    return files;
}

struct Figures {
    const char* scenario;
    uint32_t drops, taken, leftOut;
    double ms, cpuMs;
};
std::vector<Figures> table;

ImportReport report;
char message[IMPORT_MESSAGE_WIDTH];

// Each run on a fresh menu; building it is outside the timed part.
template <class Drop>
void measure(benchmark::State& state, const char* scenario, uint32_t groups, uint32_t drops, Drop drop) {
    double seconds = 0, cpuSeconds = 0;
    uint32_t taken = 0, leftOut = 0;
    for (auto _ : state) {
        Menu menu(groups);
        const double c0 = threadSeconds();
        const auto t0 = Clock::now();
        drop(menu, taken, leftOut);
        benchmark::ClobberMemory();
        const double run = std::chrono::duration<double>(Clock::now() - t0).count();
        cpuSeconds += threadSeconds() - c0;
        seconds += run;
        state.SetIterationTime(run);
    }
    const double runs = static_cast<double>(state.iterations());
    const Figures figures{scenario, drops, taken, leftOut, seconds / runs * 1e3, cpuSeconds / runs * 1e3};
    state.counters["ms"] = figures.ms;
    state.counters["cpu_ms"] = figures.cpuMs;
    for (Figures& f : table)
        if (std::strcmp(f.scenario, scenario) == 0) {
            f = figures;
            return;
        }
    table.push_back(figures);
}

// Four drops of 250 files on the item list, the last group first: each
// later drop goes in front of every item dropped before, the most bytes a
// drop can move.
void fourDropsFillTheMenu(benchmark::State& state) {
    const std::vector<ImportPath> files = droppedFiles();
    measure(state, "4 drops of 250 files", GROUPS, GROUPS, [&](Menu& menu, uint32_t& taken, uint32_t& leftOut) {
        taken = leftOut = 0;
        for (uint32_t d = 0; d < GROUPS; ++d) {
            ImportPlace place{static_cast<int>(GROUPS - 1 - d), NO_SELECTION};
            beginImport(report);
            importFiles(menu.doc, menu.results, place, files.data() + d * PER_DROP, PER_DROP, report);
            taken += report.itemsTaken;
            leftOut += report.leftOut;
        }
    });
}

// 1,000 files on one group: 255 taken, 745 named in the message.
void oneDropOnOneGroup(benchmark::State& state) {
    const std::vector<ImportPath> files = droppedFiles();
    measure(state, "1 drop of 1,000 files", 1, 1, [&](Menu& menu, uint32_t& taken, uint32_t& leftOut) {
        ImportPlace place{0, NO_SELECTION};
        beginImport(report);
        importFiles(menu.doc, menu.results, place, files.data(), FILES, report);
        describeLeftOut(report, message);
        taken = report.itemsTaken;
        leftOut = report.leftOut;
    });
}

// A folder of 1,000 files on the group list: sorted by name, 255 taken.
void oneFolderOfAThousand(benchmark::State& state) {
    const std::vector<ImportName> listed = folderNames();
    ImportPath folder{};
    std::strcpy(folder.path, "C:\\CD\\Documents");
    folder.folder = true;
    std::vector<ImportName> names;
    measure(state, "1 folder of 1,000 files", 0, 1, [&](Menu& menu, uint32_t& taken, uint32_t& leftOut) {
        names = listed;  // the listing as the glue hands it over, unsorted
        ImportPlace place{NO_SELECTION, NO_SELECTION};
        beginImport(report);
        importFolder(menu.doc, menu.results, place, folder, names.data(), names.size(), report);
        describeLeftOut(report, message);
        taken = report.groupsTaken + report.itemsTaken;
        leftOut = report.leftOut;
    });
}

// As the four drops above, each file a page read for its title: all titles
// differ, so each is compared with every other of its drop and its group.
void fourDropsOfPages(benchmark::State& state) {
    const std::vector<ImportPath> files = titledFiles("htm");
    MemoryTitles titles;
    measure(state, "4 drops, 64 KiB pages", GROUPS, GROUPS, [&](Menu& menu, uint32_t& taken, uint32_t& leftOut) {
        taken = leftOut = 0;
        for (uint32_t d = 0; d < GROUPS; ++d) {
            ImportPlace place{static_cast<int>(GROUPS - 1 - d), NO_SELECTION};
            beginImport(report);
            importFiles(menu.doc, menu.results, place, files.data() + d * PER_DROP, PER_DROP, report, &titles);
            taken += report.itemsTaken;
            leftOut += report.leftOut;
        }
    });
}

// A folder of 1,000 documents that share one title: each falls back to its name.
void oneFolderOfDocuments(benchmark::State& state) {
    std::vector<ImportName> listed(FILES);
    for (uint32_t i = 0; i < FILES; ++i) std::snprintf(listed[i].name, PATH_WIDTH, "Report %04u.pdf", FILES - i);
    ImportPath folder{};
    std::strcpy(folder.path, "C:\\CD\\Documents");
    folder.folder = true;
    MemoryTitles titles;
    titles.unique = false;
    std::vector<ImportName> names;
    measure(state, "1 folder, 1,000 PDFs", 0, 1, [&](Menu& menu, uint32_t& taken, uint32_t& leftOut) {
        names = listed;
        ImportPlace place{NO_SELECTION, NO_SELECTION};
        beginImport(report);
        importFolder(menu.doc, menu.results, place, folder, names.data(), names.size(), report, &titles);
        describeLeftOut(report, message);
        taken = report.groupsTaken + report.itemsTaken;
        leftOut = report.leftOut;
    });
}

}  // namespace

BENCHMARK(fourDropsOfPages)->UseManualTime()->MinTime(0.2);
BENCHMARK(oneFolderOfDocuments)->UseManualTime()->MinTime(0.2);
BENCHMARK(fourDropsFillTheMenu)->UseManualTime()->MinTime(0.2);
BENCHMARK(oneDropOnOneGroup)->UseManualTime()->MinTime(0.2);
BENCHMARK(oneFolderOfAThousand)->UseManualTime()->MinTime(0.2);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-24s %6s %6s %9s %10s %10s %14s\n", "dropping 1,000 files", "drops", "taken", "left out",
                "ms", "cpu ms", "cpu us a file");
    for (const Figures& f : table)
        std::printf("%-24s %6u %6u %9u %10.3f %10.3f %14.3f\n", f.scenario, f.drops, f.taken, f.leftOut, f.ms,
                    f.cpuMs, f.cpuMs * 1e3 / FILES);
    return 0;
}
