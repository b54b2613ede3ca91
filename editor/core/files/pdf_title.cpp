/*
 * Reads the Title of a PDF's document information dictionary through FileBytes, reading only small
 * windows of the file. Reader finds the last startxref, then walks cross-reference tables from
 * newest to oldest along /Prev, reading each table's subsection headers and trailer, until a table
 * gives the offset of the object the first /Info reference names. readInfo then checks that
 * object's header and decodes its /Title string as UTF-16BE, UTF-8 or PDFDocEncoding into
 * TitleText. Window holds the one buffer every parse step reads from, and Section the current
 * table, so each load replaces what earlier steps saw.
 */
#include "pdf_title.h"

#include <cstring>

// Copies at most what remains past `offset`; an offset at or past the end gives 0 bytes.
size_t MemoryBytes::read(uint64_t offset, uint8_t* buffer, size_t count) {
    if (offset >= length) return 0;
    const size_t left = length - static_cast<size_t>(offset);
    if (count > left) count = left;
    std::memcpy(buffer, bytes + offset, count);
    return count;
}

namespace {

// Each constant bounds one window or table, so a damaged file costs at most these reads.
constexpr size_t TAIL_BYTES = 1024;       // where startxref is looked for
constexpr size_t HEADER_BYTES = 64;       // one subsection's "first count" line
constexpr size_t TRAILER_BYTES = 4096;    // the trailer dictionary
constexpr size_t OBJECT_BYTES = 16384;    // the Info dictionary
constexpr size_t STRING_BYTES = 1024;     // a title's bytes kept
constexpr unsigned SUBSECTIONS = 256;     // per cross-reference section
constexpr size_t ENTRY_BYTES = 20;
// About 1.1e12: checking against it after each digit keeps value * 10 + 9 far below 2^64.
constexpr uint64_t LARGEST_NUMBER = 0xFFFFFFFFFFull;  // past any offset or object number

// NUL counts as white space in PDF, as do the usual five.
bool isSpace(uint8_t c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool isDelimiter(uint8_t c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
int hexValue(uint8_t c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A window of the file read once; every look stays inside it.
struct Window {
    // Sized for the largest window; a load asking for more is cut to this.
    uint8_t bytes[OBJECT_BYTES];
    size_t length = 0;
    uint64_t offset = 0;

    // Any later parse sees only these bytes; offset records where they came from.
    bool load(FileBytes& file, uint64_t at, size_t want) {
        offset = at;
        length = at < file.size() ? file.read(at, bytes, want < sizeof bytes ? want : sizeof bytes) : 0;
        return length > 0;
    }

    // A '%' comment runs to the line's end and counts as white space.
    void skipSpace(size_t& p) const {
        while (p < length) {
            if (isSpace(bytes[p])) {
                ++p;
            } else if (bytes[p] == '%') {
                while (p < length && bytes[p] != '\r' && bytes[p] != '\n') ++p;
            } else {
                return;
            }
        }
    }

    // The word must end at white space, a delimiter or the window's end, so "trailers" is not
    // "trailer".
    bool keyword(size_t& p, const char* word) const {
        skipSpace(p);
        const size_t n = std::strlen(word);
        if (p + n > length || std::memcmp(bytes + p, word, n) != 0) return false;
        if (p + n < length && !isSpace(bytes[p + n]) && !isDelimiter(bytes[p + n])) return false;
        p += n;
        return true;
    }

    // An unsigned integer; false for none or one past any offset the reader could use.
    bool number(size_t& p, uint64_t& value) const {
        skipSpace(p);
        if (p >= length || !isDigit(bytes[p])) return false;
        value = 0;
        while (p < length && isDigit(bytes[p])) {
            value = value * 10 + (bytes[p++] - '0');
            if (value > LARGEST_NUMBER) return false;
        }
        // A number must stand alone: "12abc" is no number.
        return p >= length || isSpace(bytes[p]) || isDelimiter(bytes[p]);
    }

    // "N G R"
    bool reference(size_t& p, uint64_t& number, uint64_t& generation) const {
        // Moves p only when all three parts are there, so a plain number stays unread for the
        // caller.
        size_t q = p;
        if (!this->number(q, number) || !this->number(q, generation) || !keyword(q, "R")) return false;
        p = q;
        return true;
    }

    // Past one value of any kind, nested ones counted without recursion.
    bool skipValue(size_t& p) const {
        // depth counts open "<<" and "[" ; strings are parsed without keeping their bytes, so a
        // ')' or '>' inside one does not close anything, and a stray closer fails.
        unsigned depth = 0;
        do {
            skipSpace(p);
            if (p >= length) return false;
            const uint8_t c = bytes[p];
            if (c == '(') {
                if (!literal(p, nullptr, nullptr)) return false;
            } else if (c == '<' && p + 1 < length && bytes[p + 1] == '<') {
                p += 2;
                ++depth;
            } else if (c == '>' && p + 1 < length && bytes[p + 1] == '>') {
                if (depth == 0) return false;
                p += 2;
                --depth;
            } else if (c == '<') {
                if (!hex(p, nullptr, nullptr)) return false;
            } else if (c == '[') {
                ++p;
                ++depth;
            } else if (c == ']') {
                if (depth == 0) return false;
                ++p;
                --depth;
            } else if (c == '/') {
                ++p;
                while (p < length && !isSpace(bytes[p]) && !isDelimiter(bytes[p])) ++p;
            } else if (c == ')' || c == '>' || c == '{' || c == '}') {
                return false;
            } else {
                // A number, perhaps the start of a reference, or a keyword.
                uint64_t n, g;
                // "1 0 R" is taken whole; otherwise a number, true, false or null is skipped to
                // its end.
                if (!reference(p, n, g))
                    while (p < length && !isSpace(bytes[p]) && !isDelimiter(bytes[p])) ++p;
            }
        } while (depth > 0);
        return true;
    }

    // The value of `key` in the dictionary that starts at p (its "<<"); p at the value.
    bool find(size_t p, const char* key, size_t& value) const {
        // Only the dictionary's own keys are compared: each value, nested ones included, is
        // skipped whole, so a /Title inside a nested dictionary is not found. The key must match
        // in full, so "Titles" is not "Title"; `value` is just past the name, before any white
        // space.
        skipSpace(p);
        if (p + 2 > length || bytes[p] != '<' || bytes[p + 1] != '<') return false;
        p += 2;
        const size_t n = std::strlen(key);
        for (;;) {
            skipSpace(p);
            if (p >= length || bytes[p] != '/') return false;  // ">>" or a broken dictionary
            const size_t name = ++p;
            while (p < length && !isSpace(bytes[p]) && !isDelimiter(bytes[p])) ++p;
            if (p - name == n && std::memcmp(bytes + name, key, n) == 0) {
                value = p;
                return true;
            }
            if (!skipValue(p)) return false;
        }
    }

    // Bytes past STRING_BYTES are dropped while parsing goes on, so a long title is cut but the
    // string still ends in the right place.
    void keep(uint8_t* out, size_t* kept, uint8_t c) const {
        if (out != nullptr && *kept < STRING_BYTES) out[(*kept)++] = c;
    }

    // "(...)" with escapes and balanced parentheses.
    bool literal(size_t& p, uint8_t* out, size_t* kept) const {
        // p is at the '('; depth lets "(a (b) c)" hold its inner parentheses, which are kept.
        ++p;
        unsigned depth = 1;
        while (p < length) {
            uint8_t c = bytes[p++];
            if (c == '\\') {
                if (p >= length) return false;
                c = bytes[p++];
                switch (c) {
                case 'n': keep(out, kept, '\n'); break;
                case 'r': keep(out, kept, '\r'); break;
                case 't': keep(out, kept, '\t'); break;
                case 'b': keep(out, kept, '\b'); break;
                case 'f': keep(out, kept, '\f'); break;
                // A backslash before a line end joins the lines and keeps nothing.
                case '\r':
                    if (p < length && bytes[p] == '\n') ++p;
                    break;
                case '\n': break;
                default:
                    // Up to three octal digits: "\101" gives 'A', and "\0" alone gives a zero
                    // byte.
                    if (c >= '0' && c <= '7') {
                        unsigned value = c - '0';
                        for (int k = 0; k < 2 && p < length && bytes[p] >= '0' && bytes[p] <= '7'; ++k)
                            value = value * 8 + (bytes[p++] - '0');
                        keep(out, kept, static_cast<uint8_t>(value));
                    } else {
                        keep(out, kept, c);  // "\(", "\)", "\\" and any other: the character itself
                    }
                }
            } else if (c == '(') {
                ++depth;
                keep(out, kept, c);
            } else if (c == ')') {
                if (--depth == 0) return true;
                keep(out, kept, c);
            } else if (c == '\r') {
                if (p < length && bytes[p] == '\n') ++p;
                keep(out, kept, '\n');
            } else {
                keep(out, kept, c);
            }
        }
        return false;
    }

    // "<...>" of hex digits and white space; an odd last digit is followed by 0.
    bool hex(size_t& p, uint8_t* out, size_t* kept) const {
        // p is at the '<'; white space between digits is ignored, so "<41 4>" gives 0x41 then
        // 0x40, and any other character fails.
        ++p;
        int high = -1;
        while (p < length) {
            const uint8_t c = bytes[p++];
            if (c == '>') {
                if (high >= 0) keep(out, kept, static_cast<uint8_t>(high << 4));
                return true;
            }
            if (isSpace(c)) continue;
            const int v = hexValue(c);
            if (v < 0) return false;
            if (high < 0) {
                high = v;
            } else {
                keep(out, kept, static_cast<uint8_t>(high << 4 | v));
                high = -1;
            }
        }
        return false;
    }
};

// PDFDocEncoding: bytes 0x18 to 0x1F and 0x80 to 0xA0 are looked up in the tables, 0x7F and 0xAD
// have no character, and the rest are the Latin-1 code points.
uint32_t fromPdfDoc(uint8_t b) {
    static constexpr uint16_t LOW[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
    static constexpr uint16_t HIGH[33] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                          0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                          0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                          0x0142, 0x0153, 0x0161, 0x017E, 0xFFFD, 0x20AC};
    if (b >= 0x18 && b <= 0x1F) return LOW[b - 0x18];
    if (b >= 0x80 && b <= 0xA0) return HIGH[b - 0x80];
    if (b == 0x7F || b == 0xAD) return 0xFFFD;
    return b;
}

void decodeText(const uint8_t* s, size_t n, TitleText& title) {
    // A FE FF mark means UTF-16 big-endian; the mark itself is not put.
    if (n >= 2 && s[0] == 0xFE && s[1] == 0xFF) {
        for (size_t i = 2; i + 1 < n; i += 2) {  // an odd last byte is no character
            uint32_t c = static_cast<uint32_t>(s[i] << 8 | s[i + 1]);
            // A high surrogate followed by a low one is combined into one code point; otherwise
            // the unit is put as it is.
            if (c >= 0xD800 && c <= 0xDBFF && i + 3 < n) {
                const uint32_t low = static_cast<uint32_t>(s[i + 2] << 8 | s[i + 3]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            title.put(c);
        }
        return;
    }
    // An EF BB BF mark means UTF-8.
    if (n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) {
        for (size_t i = 3; i < n;) {
            const uint8_t b = s[i++];
            size_t more = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xC2 && b <= 0xDF ? 1 : 0;
            uint32_t c = more == 3 ? b & 0x07 : more == 2 ? b & 0x0F : b & 0x1F;
            if (b < 0x80) {
                title.put(b);
                continue;
            }
            bool good = more > 0;
            for (; good && more > 0; --more) {
                if (i >= n || (s[i] & 0xC0) != 0x80) good = false;
                else c = c << 6 | (s[i++] & 0x3F);
            }
            title.put(good ? c : 0xFFFD);  // put turns overlong surrogates and values past the last to U+FFFD
        }
        return;
    }
    // With no mark each byte is one PDFDocEncoding character.
    for (size_t i = 0; i < n; ++i) title.put(fromPdfDoc(s[i]));
}

// One cross-reference table: per subsection its first object number, its entry count and where its
// entries start, so an entry is read only when needed.
struct Section {
    uint64_t first[SUBSECTIONS];
    uint64_t count[SUBSECTIONS];
    uint64_t entries[SUBSECTIONS];  // file offset of each subsection's first entry
    unsigned subsections;
};

class Reader {
public:
    explicit Reader(FileBytes& file) : file(file) {}

    // Works on a file of at least 16 bytes, and only on files with classic cross-reference tables.
    bool title(TitleText& out) {
        const uint64_t size = file.size();
        if (size < 16) return false;
        // startxref is looked for only in the last TAIL_BYTES bytes.
        const uint64_t tailAt = size > TAIL_BYTES ? size - TAIL_BYTES : 0;
        if (!window.load(file, tailAt, TAIL_BYTES)) return false;
        // The last "startxref" of the file.
        size_t p = window.length;
        bool found = false;
        // Steps back one byte at a time from the window's end, so the match found is the last one.
        while (p >= 9 && !found) {
            --p;
            found = p + 9 <= window.length && std::memcmp(window.bytes + p, "startxref", 9) == 0;
        }
        if (!found) return false;
        p += 9;
        uint64_t xref;
        if (!window.number(p, xref)) return false;

        // Holds each table offset already read; only the entries below s are read back, so no
        // uninitialised one is compared.
        uint64_t visited[PDF_SECTIONS];
        bool haveInfo = false;
        uint64_t infoNumber = 0, infoGeneration = 0, infoAt = 0;
        bool located = false;
        // At most PDF_SECTIONS tables are read; a chain of /Prev longer than that ends with no
        // title.
        for (unsigned s = 0; s < PDF_SECTIONS && !located; ++s) {
            for (unsigned k = 0; k < s; ++k)
                if (visited[k] == xref) return false;  // a loop of /Prev
            visited[s] = xref;
            uint64_t trailerAt;
            if (!readSection(xref, trailerAt)) return false;
            if (!window.load(file, trailerAt, TRAILER_BYTES)) return false;
            size_t t = 0;
            if (!window.keyword(t, "trailer")) return false;
            size_t v;
            // Every string of an encrypted file is encrypted, the title too.
            if (s == 0 && window.find(t, "Encrypt", v)) return false;
            // The first /Info met, in the newest trailer that has one, is the one used; older
            // trailers cannot replace it.
            if (!haveInfo && window.find(t, "Info", v)) {
                if (!window.reference(v, infoNumber, infoGeneration)) return false;
                haveInfo = true;
            }
            uint64_t previous = 0;
            // A missing or malformed /Prev makes this table the last one.
            const bool more = window.find(t, "Prev", v) && window.number(v, previous);
            if (haveInfo) {
                // Newer tables are asked first, so the object's most recent offset wins; No means
                // this table does not list it and the older one is tried.
                switch (locate(infoNumber, infoGeneration, infoAt)) {
                case Found::Yes: located = true; break;
                case Found::Free: return false;
                case Found::No: break;
                }
            }
            if (!more) break;
            xref = previous;
        }
        if (!located) return false;
        return readInfo(infoNumber, infoGeneration, infoAt, out);
    }

private:
    enum class Found { Yes, No, Free };

    // The subsections of a cross-reference table and where its trailer starts.
    bool readSection(uint64_t at, uint64_t& trailerAt) {
        // Reads "xref", then subsection headers one HEADER_BYTES window at a time, stepping over
        // the 20-byte entries without reading them.
        const uint64_t size = file.size();
        if (!window.load(file, at, HEADER_BYTES)) return false;
        size_t p = 0;
        if (!window.keyword(p, "xref")) return false;  // a cross-reference stream, or no table
        uint64_t here = at + p;
        section.subsections = 0;
        for (;;) {
            if (!window.load(file, here, HEADER_BYTES)) return false;
            p = 0;
            size_t q = 0;
            // q is used so that, on no match, p still points at the first number.
            if (window.keyword(q, "trailer")) {
                window.skipSpace(p);
                // trailerAt is where "trailer" begins; title() checks for the word again after
                // loading it.
                trailerAt = here + p;
                return true;
            }
            if (section.subsections == SUBSECTIONS) return false;
            uint64_t first, count;
            if (!window.number(p, first) || !window.number(p, count)) return false;
            // The entries start on the next line: past the line's end.
            while (p < window.length && (window.bytes[p] == ' ' || window.bytes[p] == '\t')) ++p;
            if (p < window.length && window.bytes[p] == '\r') ++p;
            if (p < window.length && window.bytes[p] == '\n') ++p;
            const uint64_t entries = here + p;
            // Keeps the entries inside the file and the next header offset from overflowing; e.g.
            // entries at 1000 in a 1200-byte file allow at most 10.
            if (count > (size - entries) / ENTRY_BYTES) return false;
            section.first[section.subsections] = first;
            section.count[section.subsections] = count;
            section.entries[section.subsections] = entries;
            ++section.subsections;
            here = entries + count * ENTRY_BYTES;
        }
    }

    // The offset the section's table gives an object.
    Found locate(uint64_t number, uint64_t generation, uint64_t& at) {
        // Only the first subsection covering the number is read; the entry needs ten offset
        // digits, a space, five generation digits, a space and 'n'.
        for (unsigned k = 0; k < section.subsections; ++k) {
            if (number < section.first[k] || number - section.first[k] >= section.count[k]) continue;
            uint8_t entry[ENTRY_BYTES];
            // Only the 18 bytes before the line end are needed; a short read means a table that
            // ends early.
            if (file.read(section.entries[k] + (number - section.first[k]) * ENTRY_BYTES, entry, 18) != 18)
                return Found::Free;
            uint64_t offset = 0, gen = 0;
            for (int i = 0; i < 10; ++i) {
                if (!isDigit(entry[i])) return Found::Free;
                offset = offset * 10 + (entry[i] - '0');
            }
            for (int i = 11; i < 16; ++i) {
                if (!isDigit(entry[i])) return Found::Free;
                gen = gen * 10 + (entry[i] - '0');
            }
            // A free entry, a bad entry or another generation all mean the object is not usable,
            // and title() then fails.
            if (entry[10] != ' ' || entry[16] != ' ' || entry[17] != 'n' || gen != generation) return Found::Free;
            at = offset;
            return Found::Yes;
        }
        return Found::No;
    }

    // The object header must be "number generation obj" for exactly the expected object, so a
    // stale or wrong offset gives no title.
    bool readInfo(uint64_t number, uint64_t generation, uint64_t at, TitleText& out) {
        if (!window.load(file, at, OBJECT_BYTES)) return false;
        size_t p = 0;
        uint64_t n, g;
        if (!window.number(p, n) || !window.number(p, g) || n != number || g != generation ||
            !window.keyword(p, "obj"))
            return false;
        size_t v;
        if (!window.find(p, "Title", v)) return false;
        window.skipSpace(v);
        if (v >= window.length) return false;
        uint8_t text[STRING_BYTES];
        size_t kept = 0;
        // Only a direct string is accepted; "<<" would be a dictionary, not a hex string.
        if (window.bytes[v] == '(') {
            if (!window.literal(v, text, &kept)) return false;
        } else if (window.bytes[v] == '<' && !(v + 1 < window.length && window.bytes[v + 1] == '<')) {
            if (!window.hex(v, text, &kept)) return false;
        } else {
            return false;  // a reference or another kind of value
        }
        // The title's bytes are decoded only once the whole string has parsed.
        decodeText(text, kept, out);
        return out.length > 0;
    }

    FileBytes& file;
    Window window;
    Section section;
};

}  // namespace

// Clears the title first, so a false return leaves it empty.
bool readPdfTitle(FileBytes& file, TitleText& title) {
    title.clear();
    Reader reader(file);
    return reader.title(title);
}
