/*
 * Chooses a reader for a path by its extension, builds a program's info line from its version
 * strings, and finds the first string table's key in a raw version resource. The resource is
 * walked node by node: before a node's key or children are used, its length is checked against the
 * end of the node that holds it, so no read leaves the block.
 */
#include "file_title.h"

#include <cstring>

namespace {

// A string counts as empty when it is null or when every unit before the terminator, within the
// first TITLE_UNITS, is a space or a control unit (at most 0x20).
bool empty(const char16_t* s) {
    for (size_t i = 0; s != nullptr && s[i] != 0 && i < TITLE_UNITS; ++i)
        if (s[i] > 0x20) return false;
    return true;
}

}  // namespace

// For example, a title of "Tool" with an empty version and company "X" gives "Tool by X".
void describeProgram(const char16_t* title, const char16_t* version, const char16_t* company, TitleText& info) {
    info.clear();
    if (empty(version) && empty(company)) return;  // it would say no more than the name
    info.put(title);
    if (!empty(version)) {
        info.put(' ');
        info.put(version);
    }
    if (!empty(company)) {
        info.put(' ');
        // The ASCII letters are put one by one as code units.
        for (const char* c = "by "; *c != 0; ++c) info.put(static_cast<uint32_t>(*c));
        info.put(company);
    }
    if (info.isFull()) info.clear();  // only whole lines
}

// Scans back from the end to the last dot or path separator. The path is measured up to 4096
// characters at most.
TitledKind titledKindOf(const char* path) {
    size_t length = 0;
    while (length < 4096 && path[length] != '\0') ++length;
    size_t dot = length;
    while (dot > 0 && path[dot - 1] != '.' && path[dot - 1] != '\\' && path[dot - 1] != '/') --dot;
    // The result is None when no dot or separator was found, when a separator comes before any dot
    // (as in "dir.x\readme"), or when the extension is longer than 4 characters, which keeps it
    // within extension[5] with its terminator.
    if (dot == 0 || path[dot - 1] != '.' || length - dot > 4) return TitledKind::None;
    char extension[5] = {};
    for (size_t i = dot; i < length; ++i) {
        const char c = path[i];
        // Only ASCII lower-case letters are raised, so "page.Html" becomes "HTML" and maps to
        // Page.
        extension[i - dot] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
    }
    const auto is = [&](const char* e) { return std::strcmp(extension, e) == 0; };
    if (is("EXE") || is("DLL")) return TitledKind::Program;
    if (is("HTM") || is("HTML")) return TitledKind::Page;
    if (is("PDF")) return TitledKind::Document;
    return TitledKind::None;
}

namespace {

// Reads a little-endian 16-bit value. aligned rounds up to a multiple of 4, so 13 becomes 16.
uint16_t word(const uint8_t* b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
size_t aligned(size_t at) { return (at + 3) & ~static_cast<size_t>(3); }

// A node of the resource: its length, its value's length, where its key and its children start.
struct VersionNode {
    size_t length, key, keyLength, children;
};

// False when the node does not lie whole inside [at, end).
bool node(const uint8_t* b, size_t at, size_t end, VersionNode& n) {
    if (end < at + 6) return false;
    n.length = word(b, at);
    if (n.length < 6 || n.length > end - at) return false;
    const size_t limit = at + n.length;
    n.key = at + 6;
    size_t p = n.key;
    while (p + 2 <= limit && word(b, p) != 0) p += 2;
    if (p + 2 > limit) return false;
    n.keyLength = (p - n.key) / 2;
    const size_t value = word(b, at + 2);  // bytes for binary values, characters for text
    const size_t valueBytes = word(b, at + 4) == 1 ? value * 2 : value;
    n.children = aligned(aligned(p + 2) + valueBytes);
    return true;
}

// Compares the UTF-16 units with ASCII, and the lengths must match exactly.
bool keyIs(const uint8_t* b, const VersionNode& n, const char* key) {
    for (size_t i = 0; i < n.keyLength; ++i)
        if (key[i] == '\0' || word(b, n.key + 2 * i) != static_cast<uint8_t>(key[i])) return false;
    return key[n.keyLength] == '\0';
}

}  // namespace

// Looks for the root child whose key is StringFileInfo and takes that child's first child, whose
// key must be exactly 8 units long.
bool firstStringTable(const uint8_t* block, size_t size, char16_t (&key)[9]) {
    VersionNode root;
    if (!node(block, 0, size, root)) return false;
    // Each step moves on by a whole node of at least 6 bytes.
    for (size_t at = root.children; at < root.length;) {
        VersionNode child;
        if (!node(block, at, root.length, child)) return false;
        if (keyIs(block, child, "StringFileInfo")) {
            VersionNode table;
            // The table is bounded by its StringFileInfo node, not by the root.
            if (!node(block, child.children, at + child.length, table) || table.keyLength != 8) return false;
            for (size_t i = 0; i < 8; ++i) key[i] = static_cast<char16_t>(word(block, table.key + 2 * i));
            key[8] = 0;
            return true;
        }
        at = aligned(at + child.length);
    }
    return false;
}
