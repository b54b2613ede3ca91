// What Windows reads from every program in dist/: the version information
// Explorer's Properties shows, and the application manifest the loader obeys.
#include <gtest/gtest.h>

#include <windows.h>

#include <msxml2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gui_driver.h"

namespace {

struct Expected {
    const char* file;
    const char* description;
    bool visualStyles;
    bool dpiAware;  // per monitor: the program scales what it paints itself
};

// A program not listed here is still held to everything but its description,
// visual styles and DPI awareness.
constexpr Expected PROGRAMS[] = {
    {"MENU.EXE", "CD start-up menu", false, true},
    {"MENUEDIT.EXE", "CD menu editor", true, true},
    {"CDMENU.EXE", "CD menu check and build", true, true},
    {"SAMPLE1.EXE", "Sample program for a test disc", false, false},
    {"SAMPLE2.EXE", "Sample program for a test disc", false, false},
    {"SAMPLE3.EXE", "Sample program for a test disc", false, false},
    {"SAMPLE4.EXE", "Sample program for a test disc", false, false},
};

// The comparison ignores case, so a file in dist/ matches its entry whatever its case; an unlisted
// file gives null.
const Expected* expectationFor(const std::string& file) {
    for (const Expected& e : PROGRAMS)
        if (lstrcmpiA(e.file, file.c_str()) == 0) return &e;
    return nullptr;
}

// DIST_DIR is a Unix-form path supplied at build time. The file name is joined to it before the
// path is translated.
std::string distPath(const std::string& file) { return gui::fromUnixPath(DIST_DIR "/" + file); }

// Returns file names only, not full paths; distPath turns each back into a path.
std::vector<std::string> programsInDist() {
    std::vector<std::string> names = gui::filesIn(gui::fromUnixPath(DIST_DIR), "*.EXE");
    std::sort(names.begin(), names.end());
    return names;
}

// ---------------------------------------------------------------------------
// Version information

struct VersionInfo {
    std::vector<char> block;
    std::string table;  // "\StringFileInfo\<language><code page>\"

    // The order matters. The size query comes first, then the block is filled, then the
    // translation pair names the string table. A translation shorter than two WORDs has no
    // language and code page, so the read fails. Example: 0x0409 and 0x04b0 give
    // "\StringFileInfo\040904b0\".
    bool read(const std::string& path) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        if (size == 0) return false;
        block.assign(size, '\0');
        if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return false;
        // The string table Explorer reads is the one the translation names.
        WORD* translation = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                            &length) ||
            length < 2 * sizeof(WORD))
            return false;
        // The longest name is 16 + 8 + 1 characters plus the NUL, well under 40.
        char name[40];
        wsprintfA(name, "\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
        table = name;
        return true;
    }
    // The value points into block and is copied into the returned string. A missing key yields the
    // text "(missing)", so a failed comparison prints something readable.
    std::string text(const char* key) {
        char* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block.data(), (table + key).c_str(), reinterpret_cast<void**>(&value), &length) ||
            value == nullptr)
            return "(missing)";
        return value;
    }
    // The root path "\" returns the fixed-size record; a length shorter than the structure is
    // treated as absent.
    const VS_FIXEDFILEINFO* fixed() {
        VS_FIXEDFILEINFO* info = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) || length < sizeof *info)
            return nullptr;
        return info;
    }
};

// The first loop checks that each listed program was built; the second holds every .EXE in dist/
// to the same version and names.
TEST(ProgramIdentity, EveryProgramCarriesTheProjectVersionAndNames) {
    const std::vector<std::string> programs = programsInDist();
    for (const Expected& e : PROGRAMS)
        EXPECT_NE(std::find(programs.begin(), programs.end(), e.file), programs.end()) << e.file << " not built";

    // MAKELONG puts its second argument in the high word. Version 1.2.3 therefore expects MS =
    // 0x00010002 and LS = 0x00030000, with a build number of zero.
    constexpr DWORD VERSION_HIGH = MAKELONG(PROJECT_VERSION_MINOR, PROJECT_VERSION_MAJOR);
    constexpr DWORD VERSION_LOW = MAKELONG(0, PROJECT_VERSION_PATCH);
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        VersionInfo info;
        ASSERT_TRUE(info.read(distPath(program))) << "no version information";

        const VS_FIXEDFILEINFO* fixed = info.fixed();
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileVersionMS, VERSION_HIGH);
        EXPECT_EQ(fixed->dwFileVersionLS, VERSION_LOW);
        EXPECT_EQ(fixed->dwProductVersionMS, VERSION_HIGH);
        EXPECT_EQ(fixed->dwProductVersionLS, VERSION_LOW);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
        // Only flags that the mask marks as valid are counted.
        EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "debug, pre-release or patched";

        EXPECT_EQ(info.text("ProductName"), "CD Menu Toolkit");
        EXPECT_EQ(info.text("FileVersion"), PROJECT_VERSION_TEXT);
        EXPECT_EQ(info.text("ProductVersion"), PROJECT_VERSION_TEXT);
        EXPECT_EQ(info.text("LegalCopyright"), PRODUCT_COPYRIGHT);
        // An unlisted program needs a description longer than three characters.
        if (const Expected* e = expectationFor(program))
            EXPECT_EQ(info.text("FileDescription"), e->description);
        else
            EXPECT_GT(info.text("FileDescription").size(), 3u);
    }
}

// ---------------------------------------------------------------------------
// Manifests

// The manifest resource as the loader finds it: id 1 of type 24.
std::string manifestOf(const std::string& path) {
    // Loading as a data file maps the image without running it or resolving its imports. The
    // resource bytes belong to the module, so they are copied into text before FreeLibrary. An
    // empty result means either no module or no resource.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return "";
    std::string text;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        const DWORD size = SizeofResource(module, found);
        HGLOBAL loaded = LoadResource(module, found);
        if (const void* bytes = loaded ? LockResource(loaded) : nullptr) text.assign(static_cast<const char*>(bytes), size);
    }
    FreeLibrary(module);
    return text;
}

// UTF-8 never needs more UTF-16 units than it has bytes, so the input size is enough for the
// buffer. A failed conversion gives an empty string.
std::wstring wide(const std::string& utf8) {
    std::wstring text(utf8.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                      static_cast<int>(text.size()));
    text.resize(n > 0 ? n : 0);
    return text;
}

// Each UTF-16 unit is cut to one byte, which keeps ASCII text intact. A null BSTR gives an empty
// string.
std::string narrow(BSTR text) {
    std::string result;
    for (const wchar_t* c = text; c && *c; ++c) result += static_cast<char>(*c);
    return result;
}

// No import library carries MSXML's ids.
constexpr CLSID DOM_DOCUMENT_30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
constexpr IID XML_DOM_DOCUMENT_2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// A manifest parsed by MSXML, queried with the namespaces Windows gives its parts.
class Manifest {
public:
    // If creation fails, xml_ stays null and parse reports it. COM must already be initialised on
    // the thread, which the test's Com object does first.
    Manifest() {
        CoCreateInstance(DOM_DOCUMENT_30, nullptr, CLSCTX_INPROC_SERVER, XML_DOM_DOCUMENT_2,
                         reinterpret_cast<void**>(&xml_));
    }
    ~Manifest() {
        if (xml_) xml_->Release();
    }
    Manifest(const Manifest&) = delete;
    Manifest& operator=(const Manifest&) = delete;

    // Empty when the text is well-formed XML, else the parser's reason.
    std::string parse(const std::string& text) {
        if (xml_ == nullptr) return "no XML parser";
        // The BSTR is given an explicit length rather than relying on a terminator.
        BSTR source = SysAllocStringLen(nullptr, 0);
        const std::wstring wideText = wide(text);
        SysReAllocStringLen(&source, wideText.data(), static_cast<UINT>(wideText.size()));
        VARIANT_BOOL loaded = VARIANT_FALSE;
        // Synchronous loading, so loadXML has finished parsing when it returns.
        xml_->put_async(VARIANT_FALSE);
        const HRESULT result = xml_->loadXML(source, &loaded);
        SysFreeString(source);
        if (SUCCEEDED(result) && loaded == VARIANT_TRUE) {
            // The prefixes a, s, c, d5 and d16 used by every query are bound only here, after a
            // successful load, so select needs a parse that returned an empty string.
            setProperty(L"SelectionLanguage", L"XPath");
            setProperty(L"SelectionNamespaces",
                        L"xmlns:a='urn:schemas-microsoft-com:asm.v1' xmlns:s='urn:schemas-microsoft-com:asm.v3' "
                        L"xmlns:c='urn:schemas-microsoft-com:compatibility.v1' "
                        L"xmlns:d5='http://schemas.microsoft.com/SMI/2005/WindowsSettings' "
                        L"xmlns:d16='http://schemas.microsoft.com/SMI/2016/WindowsSettings'");
            return "";
        }
        // Used when the parser supplies no parse error object or no reason.
        std::string reason = "not XML";
        IXMLDOMParseError* error = nullptr;
        if (SUCCEEDED(xml_->get_parseError(&error)) && error) {
            BSTR text = nullptr;
            if (SUCCEEDED(error->get_reason(&text))) reason = narrow(text);
            SysFreeString(text);
            error->Release();
        }
        return reason;
    }

    // The text of every node the path selects, in document order.
    std::vector<std::string> select(const wchar_t* path) {
        std::vector<std::string> values;
        BSTR query = SysAllocString(path);
        IXMLDOMNodeList* nodes = nullptr;
        if (SUCCEEDED(xml_->selectNodes(query, &nodes)) && nodes) {
            IXMLDOMNode* node = nullptr;
            // At the end of the list, nextNode gives S_FALSE and a null node.
            while (nodes->nextNode(&node) == S_OK && node) {
                BSTR text = nullptr;
                // For an attribute node, the text is the attribute's value.
                node->get_text(&text);
                values.push_back(narrow(text));
                SysFreeString(text);
                node->Release();
            }
            nodes->Release();
        }
        SysFreeString(query);
        return values;
    }

private:
    void setProperty(const wchar_t* name, const wchar_t* value) {
        BSTR property = SysAllocString(name);
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(value);
        xml_->setProperty(property, v);
        VariantClear(&v);
        SysFreeString(property);
    }

    // The reference is owned and released once in the destructor; copying is deleted so there is
    // never a second Release.
    IXMLDOMDocument2* xml_ = nullptr;
};

// Com is declared before any Manifest in the test, so COM is uninitialised only after every
// document has been released.
struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

TEST(ProgramIdentity, EveryManifestIsXmlAndRunsAsInvoker) {
    Com com;
    // Vista, 7, 8, 8.1, and 10 with 11.
    const std::set<std::string> supported = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};
    const std::vector<std::string> programs = programsInDist();
    ASSERT_FALSE(programs.empty());
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::string text = manifestOf(distPath(program));
        ASSERT_FALSE(text.empty()) << "no manifest resource";
        Manifest manifest;
        ASSERT_EQ(manifest.parse(text), "") << text;

        // Comparing whole vectors also requires that exactly one node matches.
        EXPECT_EQ(manifest.select(L"/a:assembly/@manifestVersion"), std::vector<std::string>{"1.0"});
        EXPECT_EQ(manifest.select(L"/a:assembly/s:trustInfo/s:security/s:requestedPrivileges/"
                                  L"s:requestedExecutionLevel/@level"),
                  std::vector<std::string>{"asInvoker"});
        // Any uiAccess attribute whose value is not 'false' is selected, so an absent attribute or
        // 'false' passes.
        EXPECT_EQ(manifest.select(L"//s:requestedExecutionLevel/@uiAccess[. != 'false']").size(), 0u);

        const std::vector<std::string> ids =
            manifest.select(L"/a:assembly/c:compatibility/c:application/c:supportedOS/@Id");
        // Set equality catches a missing or extra id; the size check also catches a repeated one.
        // For example, six ids with one duplicated give an equal set but size 6.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), supported);
        EXPECT_EQ(ids.size(), supported.size());

        // Windows reads the awareness only from these places; in another
        // namespace (https, a typo) it ignores it and stretches the window blurred.
        const std::vector<std::string> anyAwareness =
            manifest.select(L"//*[local-name()='dpiAware' or local-name()='dpiAwareness']");
        const std::vector<std::string> awareness =
            manifest.select(L"/a:assembly/s:application/s:windowsSettings/d16:dpiAwareness");
        const std::vector<std::string> awareFallback =
            manifest.select(L"/a:assembly/s:application/s:windowsSettings/d5:dpiAware");
        const Expected* expected = expectationFor(program);
        if (expected && expected->dpiAware) {
            EXPECT_EQ(awareness, std::vector<std::string>{"PerMonitorV2, PerMonitor"});
            EXPECT_EQ(awareFallback, std::vector<std::string>{"true/pm"});
            EXPECT_EQ(anyAwareness.size(), 2u) << "a DPI setting outside the namespaces Windows reads";
        } else if (expected) {
            // A listed program that is not DPI-aware may carry no awareness setting at all.
            EXPECT_EQ(anyAwareness.size(), 0u) << "Windows scales the window as a whole";
        }

        const std::vector<std::string> commonControls =
            manifest.select(L"/a:assembly/a:dependency/a:dependentAssembly/"
                            L"a:assemblyIdentity[@name='Microsoft.Windows.Common-Controls']/@version");
        // Unlisted programs are checked for neither awareness nor common controls.
        if (expected)
            EXPECT_EQ(commonControls, expected->visualStyles ? std::vector<std::string>{"6.0.0.0"}
                                                             : std::vector<std::string>{});
    }
}

// ---------------------------------------------------------------------------
// The image layout scanners and loaders expect, whatever sections a program has

struct Range {
    // A half-open range of relative virtual addresses; a directory passes only if it fits wholly
    // inside one section.
    DWORD start;
    DWORD end;
    bool holds(DWORD address, DWORD size) const { return address >= start && address + size <= end; }
};

// The headers are copied out with memcpy rather than cast in place, and each copy is preceded by a
// size check. The image is read as a 32-bit PE.
TEST(ProgramIdentity, EveryProgramHasStandardAlignmentAndNoWritableCode) {
    for (const std::string& program : programsInDist()) {
        SCOPED_TRACE(program);
        const std::string image = gui::readFile(distPath(program));
        IMAGE_DOS_HEADER dos;
        ASSERT_GE(image.size(), sizeof dos);
        std::memcpy(&dos, image.data(), sizeof dos);
        IMAGE_NT_HEADERS32 nt;
        ASSERT_GE(image.size(), static_cast<size_t>(dos.e_lfanew) + sizeof nt);
        std::memcpy(&nt, image.data() + dos.e_lfanew, sizeof nt);
        ASSERT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
        const IMAGE_OPTIONAL_HEADER32& optional = nt.OptionalHeader;
        EXPECT_EQ(optional.FileAlignment, 512u);
        EXPECT_EQ(optional.SectionAlignment, 4096u);
        EXPECT_EQ(optional.SizeOfHeaders % 512, 0u);

        // The section table follows the optional header, and its size is taken from the file
        // header rather than from sizeof.
        const size_t sectionsAt = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                  nt.FileHeader.SizeOfOptionalHeader;
        std::vector<Range> loaded;
        DWORD fileEnd = optional.SizeOfHeaders;
        for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
            IMAGE_SECTION_HEADER section;
            ASSERT_GE(image.size(), sectionsAt + (i + 1) * sizeof section);
            std::memcpy(&section, image.data() + sectionsAt + i * sizeof section, sizeof section);
            const std::string name(reinterpret_cast<const char*>(section.Name),
                                   strnlen(reinterpret_cast<const char*>(section.Name), 8));
            SCOPED_TRACE(name);
            EXPECT_EQ(section.VirtualAddress % 4096, 0u);
            EXPECT_EQ(section.PointerToRawData % 512, 0u);
            EXPECT_FALSE((section.Characteristics & IMAGE_SCN_MEM_WRITE) &&
                         (section.Characteristics & IMAGE_SCN_MEM_EXECUTE))
                << "writable code";
            // Sections without raw data do not extend the file. In memory, a section spans the
            // larger of its virtual size and its raw size.
            if (section.SizeOfRawData) fileEnd = std::max(fileEnd, section.PointerToRawData + section.SizeOfRawData);
            loaded.push_back({section.VirtualAddress,
                              section.VirtualAddress + std::max(section.Misc.VirtualSize, section.SizeOfRawData)});
        }
        // The linker leaves the last section's size unrounded, and pads the file.
        EXPECT_EQ(image.size() % 512, 0u);
        // Example: raw data ending at 5000 needs a file of exactly 5120 bytes.
        EXPECT_EQ(image.size(), (fileEnd + 511) / 512 * 512) << "bytes beyond the last section";
        // The import, import address table and resource directories must each be present and lie
        // inside a single section.
        for (int entry : {IMAGE_DIRECTORY_ENTRY_IMPORT, IMAGE_DIRECTORY_ENTRY_IAT, IMAGE_DIRECTORY_ENTRY_RESOURCE}) {
            const IMAGE_DATA_DIRECTORY& directory = optional.DataDirectory[entry];
            EXPECT_NE(directory.VirtualAddress, 0u) << "directory " << entry;
            EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [&](const Range& r) {
                return r.holds(directory.VirtualAddress, directory.Size);
            })) << "directory " << entry << " outside every section";
        }
    }
}

}  // namespace
