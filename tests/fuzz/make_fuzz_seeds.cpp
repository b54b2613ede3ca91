// Writes the seed corpora, one folder per fuzz target: the shapes of menu
// the unit tests use, described as the data targets read them, and the
// usual inputs of every other reader.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "described_menu_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The string's characters only, with no terminating NUL, so a target sees exactly the bytes
// written here.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Parts joined with a NUL between them.
Bytes fields(std::initializer_list<std::string> parts) {
    // A NUL goes before every part but the first, so there is none at the end and an empty part
    // still keeps its place: fields({"A", "", "B"}) gives A, 0, 0, B.
    Bytes out;
    for (const std::string& part : parts) {
        if (!out.empty()) out.push_back(0);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The head is taken by value, so the caller's vector is left as it was; a chain such as a + b + c
// appends from left to right.
Bytes operator+(Bytes head, const Bytes& rest) {
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
}

// Puts one leading byte before the rest, as the flag byte that fuzz_setup_paths reads before its
// fields.
Bytes flagged(uint8_t flag, const Bytes& rest) {
    Bytes out{flag};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// A classic PDF whose Info dictionary holds this Title, its offsets right.
std::string pdfWithTitle(const std::string& title) {
    // "%PDF-1.4\n" is nine bytes long, so object 1 begins at byte 9, the offset written as the
    // first in-use entry of the cross-reference table.
    std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    // The offset is taken before object 2 is appended, so it points at the first byte of "2 0
    // obj".
    const size_t info = pdf.size();
    pdf += "2 0 obj\n<< /Producer (x) /Title " + title + " >>\nendobj\n";
    const size_t xref = pdf.size();
    char entries[80];
    // %010zu pads the offset to the ten digits a cross-reference entry needs, so each entry, with
    // its " 00000 n \n", is twenty bytes long.
    std::snprintf(entries, sizeof entries, "0000000009 00000 n \n%010zu 00000 n \n", info);
    // The table has two subsections, entry 0 free and entries 1 and 2 in use; startxref gives the
    // length of the text before "xref", which is where the table begins.
    pdf += "xref\n0 1\n0000000000 65535 f \n1 2\n" + std::string(entries) +
           "trailer\n<< /Size 3 /Root 1 0 R /Info 2 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

bool write(const std::string& folder, const std::string& name, const Bytes& bytes) {
    // A failing mkdir is not checked, since the folder may already exist; it makes one level only,
    // which is why main makes the root first.
    mkdir(folder.c_str(), 0777);
    const std::string path = folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // A failed close returns false without a message; a failed open or a short write prints the
    // path before returning false.
    if (f != nullptr && std::fclose(f) != 0) return false;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the output root, is taken; anything else prints the usage and exits
    // with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds DIRECTORY\n");
        return 2;
    }
    const std::string root = argv[1];
    mkdir(root.c_str(), 0777);
    struct Seed {
        std::string target, name;
        Bytes bytes;
    };
    std::vector<Seed> seeds;
    const struct {
        const char* name;
        TestMenu menu;
    } menus[] = {
        {"empty", TestMenu{}},
        {"one-group", menuWithGroups(1)},
        {"three-groups", menuWithGroups(3, 2)},
        {"full-group", menuWithGroups(1, 255)},
        {"thousand-items", menuWithGroups(4, 250)},
        {"ninety-nine-groups", menuWithGroups(99, 1)},
    };
    // Each menu shape is described once for each data target, both seeds taking the shape's name.
    for (const auto& menu : menus)
        for (const char* target : {"fuzz_player_data", "fuzz_editor_data"})
            seeds.push_back({target, menu.name, DescribedMenuFile::describe(menu.menu)});

    const auto add = [&seeds](const char* target, const char* name, const Bytes& bytes) {
        seeds.push_back({target, name, bytes});
    };
    // Keys present (appicon, cdroot, menudir, options), groups, the values, then icon keys.
    add("fuzz_project_values", "demo",
        Bytes{0x0F, 2} + fields({"C:\\CD\\MAIN.ICO", "C:\\CD", "C:\\CD\\MENU\\START", "5",
                                 "\x01" "C:\\CD\\G1.ICO", "\x02" "C:\\CD\\G2.ICO"}));
    // The literal is split after "\x01" so that the C of the following text is not read as a
    // further hex digit of the escape; "\x10" below is split for the same reason.
    add("fuzz_project_values", "no-cdroot", Bytes{0x1D, 1} + fields({"", "", "C:\\CD", "9", "\x01" "X.ICO"}));
    add("fuzz_project_values", "long-root",
        Bytes{0x1E, 0} + fields({"", "C:\\" + std::string(300, 'A'), "*", "-1"}));

    // Each command line is one text without NULs, covering an unquoted path, quoted paths with
    // spaces and an empty quoted name.
    add("fuzz_editor_command_line", "plain", text("MENUEDIT.EXE C:\\W\\P.TL2"));
    add("fuzz_editor_command_line", "quoted", text("\"C:\\Program Files\\MENUEDIT.EXE\" \"C:\\My Projects\\Demo.TL2\""));
    add("fuzz_editor_command_line", "empty-name", text("MENUEDIT.EXE \"\""));
    add("fuzz_editor_command_line", "data-extension", text("MENUEDIT.EXE  C:\\W\\P.DAT"));

    // Each argument is one NUL-joined field, so the target sees the list as it would be split,
    // including mixed case and one argument too many.
    add("fuzz_cdmenu_args", "check", fields({"check", "C:\\W\\P.TL2"}));
    add("fuzz_cdmenu_args", "build", fields({"BUILD", "P.TL2"}));
    add("fuzz_cdmenu_args", "help", fields({"check", "--help"}));
    add("fuzz_cdmenu_args", "version", fields({"--version"}));
    add("fuzz_cdmenu_args", "too-many", fields({"check", "A.TL2", "B.TL2"}));

    add("fuzz_setup_paths", "below", flagged(1, fields({"C:\\CD", "C:\\CD\\MENU\\START"})));
    // With bit 0 clear only the folders listed after the two fields exist, here C:\CD; the
    // lower-case root with its trailing backslash is upper-cased by the target before it is
    // checked.
    add("fuzz_setup_paths", "listed", flagged(0, fields({"c:\\cd\\", "C:\\CD", "C:\\CD"})));
    add("fuzz_setup_paths", "drive-root", flagged(1, fields({"C:\\", "C:\\MENU\\"})));
    add("fuzz_setup_paths", "outside", flagged(1, fields({"C:\\CD", "C:\\CDX\\MENU"})));

    add("fuzz_item_location", "below", fields({"C:\\CD", "C:\\CD\\MENU\\START", "C:\\CD\\SUB\\A.EXE"}));
    add("fuzz_item_location", "beside", fields({"C:\\CD", "C:\\CD\\MENU", "c:\\cd\\menu\\b.txt"}));
    add("fuzz_item_location", "outside", fields({"C:\\CD", "C:\\CD", "D:\\OTHER\\B.TXT"}));
    add("fuzz_item_location", "network", fields({"C:\\", "C:\\MENU", "\\\\SERVER\\SHARE\\X.DOC"}));

    add("fuzz_player_location", "up", fields({"D:\\MENU\\MENU.EXE", "..\\SUB\\A.EXE"}));
    add("fuzz_player_location", "from-drive", fields({"D:\\MENU.EXE", "\\DOCS\\README.TXT"}));
    add("fuzz_player_location", "beside", fields({"D:\\MENU\\START\\START.EXE", "B.TXT"}));

    // One group of two items: the counts go before the group's icon, the size before the paths.
    const Bytes disc = flagged(0, fields({"C:\\CD", "C:\\CD\\MENU\\START", "\x01\x02" "C:\\CD\\G.ICO", "One",
                                          "..\\..\\SAMPLE1.EXE", "Two", "..\\..\\DOCS\\A.TXT", "C:\\CD\\M.ICO",
                                          "\x10" "C:\\CD\\SAMPLE1.EXE", "C:\\CD\\G.ICO"}));
    add("fuzz_disc_check", "two-items", disc);
    add("fuzz_disc_check", "faults", flagged(2, fields({"C:\\CD", "C:\\CD", "\x01\x03", "", "",
                                                        "C:\\X.EXE", "", "A/B.EXE", "", "..\\..\\C.EXE"})));

    // A menu of two groups (3 items and none), the first group and its second item selected; then
    // files on the item list (each with its flags: 1 folder, 2 cut), a folder with its names on the
    // group list, the file dialog's answer.
    const Bytes importMenu = fields({"C:\\CD", "C:\\CD\\MENU", ""}) + Bytes{2, 3, 0, 0, 1, 0};
    // Each name is followed by its own NUL and then one flags byte.
    const auto ended = [](const std::string& name, uint8_t flags) { return text(name) + Bytes{0, flags}; };
    add("fuzz_file_import", "files", importMenu + Bytes{0, 3} + ended("C:\\CD\\A.EXE", 0) +
                                         ended("C:\\OUT\\B.EXE", 0) + ended("C:\\CD\\DIR", 1));
    add("fuzz_file_import", "folder", importMenu + Bytes{1} + ended("C:\\CD\\DOCS", 1) + Bytes{4} +
                                          ended("b.txt", 0) + ended("A.TXT", 0) + ended("SUB", 1) + ended(".", 1));
    add("fuzz_file_import", "answer", importMenu + Bytes{2} + fields({"C:\\CD", "A.EXE", "B.TXT", "", ""}));

    // Files: 0 project, 1 data, 2 ~DN, 3 ~PN, 4 ~DO, 5 ~PC, 6 ~PB, 7 another's; 4 is empty.
    add("fuzz_save_recovery", "before-commit", {0, 1, 1, 2, 2, 5, 3, 6, 4, 7});
    // The target takes the first byte as the step that stops the save when it is below 64, then
    // reads triples of file, action and value; a byte left over sets the stop of the first
    // recovery.
    add("fuzz_save_recovery", "after-commit", {0, 1, 1, 2, 2, 5, 4, 7, 5, 9});
    add("fuzz_save_recovery", "undoing", {0, 1, 1, 2, 4, 4, 6, 9, 7, 13});
    add("fuzz_save_recovery", "first-save", {4, 4, 5, 9, 2, 5});

    add("fuzz_html_title", "utf-8", text("<html><head><meta charset=\"utf-8\"><title>Caf\xC3\xA9 &amp; "
                                         "&#x20AC;</title></head><!-- --><script></script></html>"));
    // The literal is split after "\x93" because B is a hex digit and would otherwise be swallowed
    // into the escape.
    add("fuzz_html_title", "http-equiv",
        text("<meta http-equiv=Content-Type content='text/html; charset=iso-8859-1'><TITLE>A\x93" "B</TITLE>"));
    // FF FE is the UTF-16 little-endian byte order mark, and each ASCII character is followed by a
    // zero byte.
    add("fuzz_html_title", "utf-16", Bytes{0xFF, 0xFE, '<', 0, 't', 0, 'i', 0, 't', 0, 'l', 0, 'e', 0, '>', 0, 'X', 0,
                                           '<', 0, '/', 0, 't', 0, 'i', 0, 't', 0, 'l', 0, 'e', 0, '>', 0});
    add("fuzz_pdf_title", "classic", text(pdfWithTitle("(Annual \\(report\\) \\101)")));
    // A hex string whose first two bytes, FEFF, mark the title as UTF-16.
    add("fuzz_pdf_title", "utf-16", text(pdfWithTitle("<FEFF00480069>")));
    // First the group's length, then the group (two images), then the images' bytes.
    add("fuzz_icon_group", "two-images", Bytes{34, 0, 0, 1, 0, 2, 0, 32, 32, 0, 0, 1, 0, 32, 0, 8, 0, 0, 0, 1, 0,
                                               0, 0, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0, 2, 0} +
                                             text("DIBBYTESPNG!"));

    // Each seed goes to root/target/name; the first that cannot be written ends the run with 1,
    // leaving those already written in place.
    for (const Seed& seed : seeds)
        if (!write(root + "/" + seed.target, seed.name, seed.bytes)) return 1;
    return 0;
}
