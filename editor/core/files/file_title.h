// What a file says it is, as the import takes it for an item: a title for
// the item's name and a line for its info text, in this computer's code page.
// The glue reads them (version information, an HTML page's <title>, a PDF's
// Title) and turns them into the code page; the import decides whether to use them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu_format.h"
#include "title_text.h"

// Longer than the name and info fields, so that the import knows what it cuts.
constexpr size_t FILE_TITLE_BYTES = 2 * INFO_WIDTH;

struct FileTitle {
    char name[FILE_TITLE_BYTES];  // empty: the file says no title
    char info[FILE_TITLE_BYTES];  // empty: nothing more than the title
    // The file's text held characters the code page has not: the name (or
    // the info) is empty, and the file's name is used.
    bool nameForeign;
    bool infoForeign;
};

// The glue's reader of titles, asked once for each file the import may take.
class FileTitles {
public:
    // A full path in the code page; false (title left clear) when the file says nothing usable.
    virtual bool read(const char* path, FileTitle& title) = 0;

protected:
    ~FileTitles() = default;
};

// A program's line for the info text from its version information:
// "Description 1.0 by Company", each part that is there.
void describeProgram(const char16_t* title, const char16_t* version, const char16_t* company, TitleText& info);

// Which reader a file is for, by its extension (letters without case).
enum class TitledKind : uint8_t { None, Program, Page, Document };
TitledKind titledKindOf(const char* path);

// The key of the first string table ("040904B0") in a version resource as
// GetFileVersionInfoW returns it; false when the block holds none. Reads
// inside `size` bytes only.
bool firstStringTable(const uint8_t* block, size_t size, char16_t (&key)[9]);
