// Files that say what they are, made for the tests of the readers of them
// and of what takes their titles and icons: a PDF with a Title, a sample
// program given an icon.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui_driver.h"

inline std::string dist(const char* name) { return gui::fromUnixPath(std::string(DIST_DIR "/") + name); }

// A classic PDF whose Info holds this Title.
inline std::string pdfWithTitle(const std::string& title) {
    std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    const size_t info = pdf.size();
    pdf += "2 0 obj\n<< /Title " + title + " >>\nendobj\n";
    const size_t xref = pdf.size();
    char entries[64];
    std::snprintf(entries, sizeof entries, "0000000009 00000 n \n%010u 00000 n \n", static_cast<unsigned>(info));
    pdf += "xref\n0 1\n0000000000 65535 f \n1 2\n" + std::string(entries) +
           "trailer\n<< /Size 3 /Root 1 0 R /Info 2 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

inline bool writeText(const std::string& path, const std::string& text) { return gui::writeFile(path, text.data(), text.size()); }

// A copy of a sample program given the one image of an .ICO as its first icon group, through the system's resource writer.
inline bool programWithIcon(const std::string& path, const std::vector<uint8_t>& ico) {
    if (!gui::copyFile(dist("SAMPLE1.EXE"), path)) return false;
    HANDLE update = BeginUpdateResourceA(path.c_str(), FALSE);
    if (update == nullptr) return false;
    std::vector<uint8_t> image(ico.begin() + 22, ico.end());
    std::vector<uint8_t> group(ico.begin(), ico.begin() + 6 + 12);  // header, the entry but its offset
    group.insert(group.end(), {7, 0});                                // the image's id
    const WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    const bool put = UpdateResourceA(update, MAKEINTRESOURCEA(3), MAKEINTRESOURCEA(7), language, image.data(),
                                     static_cast<DWORD>(image.size())) &&
                     UpdateResourceA(update, MAKEINTRESOURCEA(14), MAKEINTRESOURCEA(1), language, group.data(),
                                     static_cast<DWORD>(group.size()));
    return EndUpdateResourceA(update, put ? FALSE : TRUE) && put;
}
