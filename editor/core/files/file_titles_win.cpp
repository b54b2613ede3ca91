/*
 * Reads titles on Windows. SystemFileTitles chooses a reader by extension, widens the path from
 * the ANSI code page, fills its own two TitleText buffers, and then narrows them into the caller's
 * FileTitle through titleInCodePage. HandleBytes gives the HTML and PDF readers a file handle as
 * FileBytes. A program's title comes from the version APIs, which try several string tables in
 * turn. The page buffer, the conversion buffer and the one SystemFileTitles are static and are
 * shared between calls.
 */
#include "file_titles_win.h"

#include <windows.h>

#include "html_title.h"
#include "pdf_title.h"

namespace {

class HandleBytes final : public FileBytes {
public:
    explicit HandleBytes(HANDLE file) : file(file) {
        LARGE_INTEGER size;
        // The length is 0 when the size cannot be read, so every read then returns nothing.
        length = GetFileSizeEx(file, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    }
    uint64_t size() const override { return length; }
    size_t read(uint64_t offset, uint8_t* buffer, size_t count) override {
        if (offset >= length) return 0;
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return 0;
        size_t done = 0;
        // A file may hand out less than asked; a read of nothing ends it.
        while (done < count) {
            DWORD got = 0;
            if (!ReadFile(file, buffer + done, static_cast<DWORD>(count - done), &got, nullptr) || got == 0) break;
            done += got;
        }
        return done;
    }

private:
    HANDLE file;
    uint64_t length;
};

HANDLE openToRead(const WCHAR* path) {
    // These sharing flags let a file still be read while another program holds it open, even for
    // writing or deletion.
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Only the first HTML_TITLE_BYTES bytes are read, and the handle is closed before the page is
// parsed.
bool readPage(const WCHAR* path, TitleText& title) {
    HANDLE file = openToRead(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    static uint8_t page[HTML_TITLE_BYTES];
    HandleBytes bytes(file);
    const size_t length = bytes.read(0, page, sizeof page);
    CloseHandle(file);
    return readHtmlTitle(page, length, title);
}

// The PDF reader reads at offsets of its choosing, so the handle stays open until it has finished.
bool readDocument(const WCHAR* path, TitleText& title) {
    HANDLE file = openToRead(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    HandleBytes bytes(file);
    const bool found = readPdfTitle(bytes, title);
    CloseHandle(file);
    return found;
}

// One string of the version information's table `table` ("040904B0"); null when it has none.
const char16_t* versionString(void* data, const char16_t* table, const char16_t* name) {
    WCHAR query[64];
    wsprintfW(query, L"\\StringFileInfo\\%s\\%s", reinterpret_cast<const WCHAR*>(table),
              reinterpret_cast<const WCHAR*>(name));
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data, query, &value, &length) || value == nullptr || length == 0) return nullptr;
    const auto* text = static_cast<const char16_t*>(value);
    return text[0] != 0 ? text : nullptr;
}

// Resources larger than 1 MiB are refused. There are 34 table slots: up to 32 from Translation and
// the two fixed tables. The loop runs once more than count to try the first table found by
// firstStringTable, and the first table with a description or product name wins. The version and
// company are then taken from that same table.
bool readProgram(const WCHAR* path, TitleText& title, TitleText& info) {
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &unused);
    if (size == 0 || size > 1024 * 1024) return false;
    void* data = LocalAlloc(LPTR, size);
    if (data == nullptr) return false;
    bool found = false;
    if (GetFileVersionInfoW(path, 0, size, data)) {
        // The tables the program names, in its order; then US English in Unicode and in Windows-1252; then the first.
        char16_t tables[34][9];
        size_t count = 0;
        struct Pair {
            WORD language, codePage;
        };
        Pair* pairs = nullptr;
        UINT bytes = 0;
        if (VerQueryValueW(data, L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs), &bytes) &&
            pairs != nullptr)
            for (UINT i = 0; i < bytes / sizeof(Pair) && count < 32; ++i)
                wsprintfW(reinterpret_cast<WCHAR*>(tables[count++]), L"%04X%04X", pairs[i].language,
                          pairs[i].codePage);
        lstrcpyW(reinterpret_cast<WCHAR*>(tables[count++]), L"040904B0");
        lstrcpyW(reinterpret_cast<WCHAR*>(tables[count++]), L"040904E4");
        char16_t first[9];
        const bool hasFirst = firstStringTable(static_cast<const uint8_t*>(data), size, first);
        for (size_t i = 0; i <= count && !found; ++i) {
            const char16_t* table = i < count ? tables[i] : hasFirst ? first : nullptr;
            if (table == nullptr) break;
            // A description of nothing but spaces is none.
            title.clear();
            title.put(versionString(data, table, u"FileDescription"));
            if (title.length == 0) title.put(versionString(data, table, u"ProductName"));
            if (title.length == 0) continue;
            const char16_t* version = versionString(data, table, u"FileVersion");
            if (version == nullptr) version = versionString(data, table, u"ProductVersion");
            describeProgram(title.text, version, versionString(data, table, u"CompanyName"), info);
            found = true;
        }
    }
    LocalFree(data);
    return found;
}

class SystemFileTitles final : public FileTitles {
public:
    // The member buffers are reused on each call and cleared first. The result is false when no
    // reader applies, when the path cannot be widened, or when no title was found.
    bool read(const char* path, FileTitle& out) override {
        const TitledKind kind = titledKindOf(path);
        if (kind == TitledKind::None) return false;
        WCHAR wide[MAX_PATH];
        if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) == 0) return false;
        title.clear();
        info.clear();
        bool found = false;
        switch (kind) {
        case TitledKind::Program: found = readProgram(wide, title, info); break;
        case TitledKind::Page: found = readPage(wide, title); break;
        case TitledKind::Document: found = readDocument(wide, title); break;
        case TitledKind::None: break;
        }
        if (!found || title.length == 0) return false;
        out.nameForeign = !titleInCodePage(title.text, out.name);
        // Info is converted only when there is some.
        out.infoForeign = info.length > 0 && !titleInCodePage(info.text, out.info);
        return true;
    }

private:
    TitleText title, info;
};

}  // namespace

// UTF-16 units are WCHARs here.
static_assert(sizeof(char16_t) == sizeof(WCHAR));

// WC_NO_BEST_FIT_CHARS keeps look-alike characters out, and `lost` reports any character that
// became the default one. Input of -1 makes the length include the terminator.
bool titleInCodePage(const char16_t* text, char (&out)[FILE_TITLE_BYTES]) {
    const auto* wide = reinterpret_cast<const WCHAR*>(text);
    static char converted[4 * TITLE_UNITS];
    BOOL lost = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, converted, sizeof converted, nullptr,
                                     &lost);
    // A code page without lost characters (UTF-8) takes neither the flag nor the question.
    if (length == 0 && GetLastError() == ERROR_INVALID_PARAMETER)
        length = WideCharToMultiByte(CP_ACP, 0, wide, -1, converted, sizeof converted, nullptr, nullptr);
    // A retry without flags passes no `lost`, so it stays FALSE and nothing counts as lost.
    if (length == 0 && GetLastError() == ERROR_INVALID_FLAGS)
        length = WideCharToMultiByte(CP_ACP, 0, wide, -1, converted, sizeof converted, nullptr, nullptr);
    out[0] = '\0';
    if (length <= 0 || lost) return false;
    // This cuts the text to FILE_TITLE_BYTES - 1 bytes and its terminator.
    lstrcpynA(out, converted, FILE_TITLE_BYTES);
    return true;
}

// One reader serves the whole program and is made on its first use.
FileTitles& systemFileTitles() {
    static SystemFileTitles titles;
    return titles;
}
