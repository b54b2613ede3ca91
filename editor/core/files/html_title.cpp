/*
 * Finds the text of a page's first <title> within its first HTML_TITLE_BYTES bytes. The charset
 * comes from a byte-order mark, else from the first <meta> in the first PRESCAN_BYTES that names
 * one (Prescan reads raw bytes for it), else windows-1252; a label that charsetOf does not know
 * makes readHtmlTitle give up. Decoder turns the bytes into code points from a byte position,
 * which every helper takes by reference and moves past what it read. The main loop hops from '<'
 * to '<', steps over comments and script or style bodies, and at <title> puts characters and
 * decoded references up to </title> into TitleText.
 */
#include "html_title.h"

#include <cstring>

namespace {

// Unknown is what charsetOf gives for a label outside both lists; Decoder would read it as
// windows-1252, but readHtmlTitle returns false before building one with it.
enum class Charset : uint8_t { Utf8, Utf16Le, Utf16Be, Windows1252, Unknown };

constexpr size_t PRESCAN_BYTES = 1024;
// Above every code point, so next() can use it for the end of the bytes and reference() or
// namedEntity() for no match without clashing with a real character.
constexpr uint32_t END = 0xFFFFFFFF;

bool isSpace(uint32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
// Only ASCII letters change, so matches() and word() compare against words spelled in lower case.
uint32_t lower(uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; }
bool isAlpha(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(uint32_t c) { return c >= '0' && c <= '9'; }

// Labels that name what this reader decodes; a page in any other charset keeps its file name.
Charset charsetOf(const char* label) {
    static constexpr const char* UTF8[] = {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8",
                                           "x-unicode20utf8",
                                           // A page that says UTF-16 in ASCII bytes is not UTF-16: browsers read UTF-8.
                                           "utf-16", "utf-16le", "utf-16be", "unicode", "unicodefeff",
                                           "unicodefffe", "ucs-2", "csunicode", "iso-10646-ucs-2"};
    static constexpr const char* LATIN[] = {"windows-1252", "iso-8859-1", "latin1", "l1", "us-ascii", "ascii",
                                            "cp1252", "x-cp1252", "cp819", "ibm819", "iso-ir-100", "iso8859-1",
                                            "iso88591", "iso_8859-1", "iso_8859-1:1987", "csisolatin1",
                                            "ansi_x3.4-1968", "x-user-defined"};
    // The match is exact and case-sensitive; it works because attribute() lowers the value and
    // label() trims it first, so "UTF-8 " in a page arrives as "utf-8".
    for (const char* name : UTF8)
        if (std::strcmp(label, name) == 0) return Charset::Utf8;
    for (const char* name : LATIN)
        if (std::strcmp(label, name) == 0) return Charset::Windows1252;
    return Charset::Unknown;
}

// The prescan of the first bytes for a <meta> that names the charset.
class Prescan {
public:
    // Only the first PRESCAN_BYTES bytes are looked at, whatever the file's size.
    Prescan(const uint8_t* bytes, size_t size) : bytes(bytes), size(size < PRESCAN_BYTES ? size : PRESCAN_BYTES) {}

    // Unknown when nothing (or nothing usable) is named.
    bool find(Charset& found) {
        // One pass over the bytes; it returns true at the first <meta> that names any label, even
        // an unknown one, so later metas are not looked at, while a meta that names none lets the
        // walk go on from past its '>'.
        size_t i = 0;
        while (i < size) {
            if (matches(i, "<!--")) {
                // An unterminated comment makes skipPast return size, which ends the walk with
                // nothing found.
                i = skipPast(i + 4, "-->");
            } else if (matches(i, "<meta") && i + 5 < size && (isSpace(bytes[i + 5]) || bytes[i + 5] == '/')) {
                i += 5;
                if (meta(i, found)) return true;
            } else if (bytes[i] == '<' && i + 1 < size &&
                       (isAlpha(bytes[i + 1]) || (bytes[i + 1] == '/' && i + 2 < size && isAlpha(bytes[i + 2])))) {
                // Another tag: its attributes are not markup.
                i += 1;
                while (i < size && !isSpace(bytes[i]) && bytes[i] != '>') ++i;
                // The buffers only take what is read and are dropped: what matters is that each
                // attribute, quoted values included, is consumed, so a "<meta" written inside a
                // value is not taken for a tag.
                char name[8], value[8];
                while (attribute(i, name, value)) {
                }
            } else if (matches(i, "<!") || matches(i, "</") || matches(i, "<?")) {
                // "</" followed by a letter went to the branch above; what reaches here, such as
                // "<?xml ...?>" or "</ x>", is skipped to the next '>'.
                i = skipPast(i + 2, ">");
            } else {
                ++i;
            }
        }
        return false;
    }

private:
    // Each byte is lowered before comparing, so `word` must be in lower case; running past size
    // counts as no match.
    bool matches(size_t at, const char* word) const {
        for (size_t k = 0; word[k] != '\0'; ++k)
            if (at + k >= size || lower(bytes[at + k]) != static_cast<uint8_t>(word[k])) return false;
        return true;
    }

    // Gives the position just past the first `word` at or after `at`, or size when there is none.
    size_t skipPast(size_t at, const char* word) const {
        const size_t length = std::strlen(word);
        while (at < size && !matches(at, word)) ++at;
        return at < size ? at + length : size;
    }

    // One attribute of a tag, its name and value lower-cased and cut to their
    // buffers; false at the tag's end.
    template <size_t N, size_t V>
    bool attribute(size_t& i, char (&name)[N], char (&value)[V]) const {
        // Both buffers are emptied first so a name without '=' leaves an empty value; e.g. `
        // Charset = "UTF-8"` gives name "charset" and value "utf-8", with i past the closing
        // quote.
        name[0] = value[0] = '\0';
        while (i < size && (isSpace(bytes[i]) || bytes[i] == '/')) ++i;
        if (i >= size || bytes[i] == '>') {
            if (i < size) ++i;
            return false;
        }
        size_t n = 0;
        do {
            // A name longer than N - 1 characters is cut but still read to its end, so the next
            // attribute starts in the right place.
            if (n < N - 1) name[n++] = static_cast<char>(lower(bytes[i]));
            ++i;
        } while (i < size && !isSpace(bytes[i]) && bytes[i] != '/' && bytes[i] != '>' && bytes[i] != '=');
        name[n] = '\0';
        while (i < size && isSpace(bytes[i])) ++i;
        // An attribute with no '=' is still one attribute: true with an empty value.
        if (i >= size || bytes[i] != '=') return true;
        ++i;
        while (i < size && isSpace(bytes[i])) ++i;
        // An '=' that only white space follows up to the end of the bytes ends the tag with no
        // attribute.
        if (i >= size) return false;
        size_t v = 0;
        if (bytes[i] == '"' || bytes[i] == '\'') {
            const uint8_t quote = bytes[i++];
            while (i < size && bytes[i] != quote) {
                if (v < V - 1) value[v++] = static_cast<char>(lower(bytes[i]));
                ++i;
            }
            // An unclosed quote takes the rest of the bytes as the value.
            if (i < size) ++i;
        } else {
            while (i < size && !isSpace(bytes[i]) && bytes[i] != '>') {
                if (v < V - 1) value[v++] = static_cast<char>(lower(bytes[i]));
                ++i;
            }
        }
        value[v] = '\0';
        return true;
    }

    // Reads all of one meta's attributes, its '>' included. The first charset attribute wins;
    // content is kept from its first occurrence and is read for a label only when http-equiv (the
    // last one seen) is content-type, and then only if no charset attribute gave a label. E.g.
    // `http-equiv="Content-Type" content="text/html; charset=ISO-8859-1"` yields "iso-8859-1",
    // thus Windows1252.
    bool meta(size_t& i, Charset& found) const {
        char name[16], value[128];
        char charset[32] = "";
        bool pragma = false;
        char content[128] = "";
        while (attribute(i, name, value)) {
            if (std::strcmp(name, "charset") == 0 && charset[0] == '\0') label(value, std::strlen(value), charset);
            else if (std::strcmp(name, "http-equiv") == 0) pragma = std::strcmp(value, "content-type") == 0;
            else if (std::strcmp(name, "content") == 0 && content[0] == '\0') std::memcpy(content, value, sizeof content);
        }
        if (charset[0] == '\0' && pragma) fromContent(content, charset);
        // An empty or all-blank label counts as none, so the prescan keeps looking.
        if (charset[0] == '\0') return false;
        // True even for Unknown: a named but unknown charset still ends the prescan.
        found = charsetOf(charset);
        return true;
    }

    // A label trimmed of white space, cut to the buffer.
    static void label(const char* text, size_t length, char (&out)[32]) {
        while (length > 0 && isSpace(static_cast<uint8_t>(*text))) ++text, --length;
        while (length > 0 && isSpace(static_cast<uint8_t>(text[length - 1]))) --length;
        // Kept to 31 characters; a longer label is cut and then matches no name in charsetOf.
        if (length > sizeof out - 1) length = sizeof out - 1;
        std::memcpy(out, text, length);
        out[length] = '\0';
    }

    // "text/html; charset=X" (X quoted or not).
    static void fromContent(const char* content, char (&out)[32]) {
        // Only the first "charset" in the content is tried; e.g. "text/html; charset = 'koi8-r'"
        // gives "koi8-r" after the spaces around '=' are skipped.
        const char* at = std::strstr(content, "charset");
        if (at == nullptr) return;
        at += 7;
        while (isSpace(static_cast<uint8_t>(*at))) ++at;
        if (*at != '=') return;
        ++at;
        while (isSpace(static_cast<uint8_t>(*at))) ++at;
        // Without a quote, '\0' stands for none, and the value ends at white space, ';' or the end
        // of the string.
        const char quote = *at == '"' || *at == '\'' ? *at++ : '\0';
        size_t length = 0;
        while (at[length] != '\0' && at[length] != quote && at[length] != ';' &&
               (quote != '\0' || !isSpace(static_cast<uint8_t>(at[length]))))
            ++length;
        // A quote that is opened but never closed gives no label.
        if (quote != '\0' && at[length] != quote) return;
        label(at, length, out);
    }

    const uint8_t* bytes;
    size_t size;
};

// Characters one at a time from a byte position; every read is inside the bytes.
class Decoder {
public:
    // Holds the charset chosen by readHtmlTitle; it reads no state of its own, so any position can
    // be decoded from at any time.
    Decoder(const uint8_t* bytes, size_t size, Charset charset) : bytes(bytes), size(size), charset(charset) {}

    uint32_t next(size_t& at) const {
        // Past the end, `at` is left as it is and END comes back, so loops stop on END.
        if (at >= size) return END;
        switch (charset) {
        case Charset::Windows1252:
        case Charset::Unknown: return fromWindows1252(bytes[at++]);
        case Charset::Utf16Le:
        case Charset::Utf16Be: return utf16(at);
        case Charset::Utf8: return utf8(at);
        }
        return END;
    }

    // An ASCII word, letters without case, from at; at moves past it when it matches.
    bool word(size_t& at, const char* text) const {
        // Reads from a copy of the position and moves `at` only when the whole word matched; a
        // mismatch, END included, leaves it untouched.
        size_t p = at;
        for (size_t k = 0; text[k] != '\0'; ++k)
            if (lower(next(p)) != static_cast<uint8_t>(text[k])) return false;
        at = p;
        return true;
    }

    // The next position of an ASCII text from at, or the end. In a charset of
    // bytes ASCII never stands inside another character, so the bytes are searched.
    size_t find(size_t at, const char* ascii) const {
        const size_t n = std::strlen(ascii);
        // In UTF-16 a '<' byte can be half of another character, so the search goes character by
        // character and tries the word at each start.
        if (charset == Charset::Utf16Le || charset == Charset::Utf16Be) {
            for (size_t p = at; p < size; at = p) {
                if (word(p, ascii)) return at;
                next(p);
            }
            return size;
        }
        // By its last character: a run of its first ones ("-----") is no work.
        for (size_t last = at + n - 1; last < size; ++last) {
            const void* found = std::memchr(bytes + last, ascii[n - 1], size - last);
            if (found == nullptr) break;
            last = static_cast<size_t>(static_cast<const uint8_t*>(found) - bytes);
            if (std::memcmp(bytes + last + 1 - n, ascii, n) == 0) return last + 1 - n;
        }
        return size;
    }

private:
    uint32_t unit(size_t at) const {
        // Two bytes as one 16-bit unit, low byte first for Utf16Le; callers ensure two bytes
        // remain.
        return charset == Charset::Utf16Le ? bytes[at] | bytes[at + 1] << 8 : bytes[at] << 8 | bytes[at + 1];
    }

    uint32_t utf16(size_t& at) const {
        if (at + 2 > size) {
            at = size;  // an odd last byte is no character
            return END;
        }
        const uint32_t first = unit(at);
        at += 2;
        // Anything outside the surrogate range is the character itself.
        if (first < 0xD800 || first > 0xDFFF) return first;
        if (first <= 0xDBFF && at + 2 <= size) {
            const uint32_t second = unit(at);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                at += 2;
                // E.g. D83D then DE00: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
                return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
            }
        }
        // A lone or reversed surrogate is one U+FFFD, and only its own two bytes are used, so a
        // following unit is read as a character of its own.
        return 0xFFFD;
    }

    uint32_t utf8(size_t& at) const {
        const uint8_t b = bytes[at++];
        if (b < 0x80) return b;
        size_t more;
        uint32_t c, least;
        // Lead bytes C0, C1 and F5 to FF begin no valid sequence and are one U+FFFD each; the mask
        // keeps the lead's payload bits and least is the smallest value that length may carry.
        if (b >= 0xC2 && b <= 0xDF) more = 1, c = b & 0x1F, least = 0x80;
        else if (b >= 0xE0 && b <= 0xEF) more = 2, c = b & 0x0F, least = 0x800;
        else if (b >= 0xF0 && b <= 0xF4) more = 3, c = b & 0x07, least = 0x10000;
        else return 0xFFFD;
        size_t p = at;
        for (size_t k = 0; k < more; ++k) {
            // Stopping at the byte that is no continuation lets the next call read it as a new
            // character.
            if (p >= size || (bytes[p] & 0xC0) != 0x80) {
                at = p;  // the bytes read so far are one bad character
                return 0xFFFD;
            }
            c = c << 6 | (bytes[p++] & 0x3F);
        }
        at = p;
        // Overlong forms, surrogates and values past U+10FFFF are U+FFFD after all their bytes are
        // used; e.g. E0 80 80 gives 0, below 0x800.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
        return c;
    }

    const uint8_t* bytes;
    size_t size;
    Charset charset;
};

// The Latin-1 entities of HTML 4, U+00A0 to U+00FF in order.
constexpr const char* LATIN1_ENTITIES[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// A named reference outside the Latin-1 range, with the code point it stands for.
struct Entity {
    const char* name;
    uint32_t value;
};
constexpr Entity OTHER_ENTITIES[] = {
    {"amp", '&'},        {"lt", '<'},         {"gt", '>'},         {"quot", '"'},       {"apos", '\''},
    {"euro", 0x20AC},    {"trade", 0x2122},   {"hellip", 0x2026},  {"mdash", 0x2014},   {"ndash", 0x2013},
    {"lsquo", 0x2018},   {"rsquo", 0x2019},   {"sbquo", 0x201A},   {"ldquo", 0x201C},   {"rdquo", 0x201D},
    {"bdquo", 0x201E},   {"bull", 0x2022},    {"dagger", 0x2020},  {"Dagger", 0x2021},  {"permil", 0x2030},
    {"lsaquo", 0x2039},  {"rsaquo", 0x203A},  {"OElig", 0x0152},   {"oelig", 0x0153},   {"Scaron", 0x0160},
    {"scaron", 0x0161},  {"Yuml", 0x0178},    {"fnof", 0x0192},    {"circ", 0x02C6},    {"tilde", 0x02DC},
    {"ensp", 0x2002},    {"emsp", 0x2003},    {"thinsp", 0x2009},  {"zwnj", 0x200C},    {"zwj", 0x200D},
};

// Case-sensitive, as HTML names are: "Eacute" and "eacute" are two characters; index k of the
// first table stands for U+00A0 + k.
uint32_t namedEntity(const char* name) {
    for (uint32_t k = 0; k < 96; ++k)
        if (std::strcmp(name, LATIN1_ENTITIES[k]) == 0) return 0xA0 + k;
    for (const Entity& e : OTHER_ENTITIES)
        if (std::strcmp(name, e.name) == 0) return e.value;
    return END;
}

// A character reference after '&': its character and `at` past it, or END and `at` unmoved.
uint32_t reference(const Decoder& text, size_t& at, size_t end) {
    // E.g. "#x41;" gives 'A' and "amp;" gives '&', both with `at` past the ';'; `end` keeps the
    // read inside the title so the "</title" after it is never taken for part of a reference.
    size_t p = at;
    uint32_t c = text.next(p);
    if (c == '#') {
        size_t q = p;
        uint32_t x = text.next(q);
        const bool hex = x == 'x' || x == 'X';
        if (hex) p = q;
        uint32_t value = 0;
        size_t digits = 0;
        for (;;) {
            q = p;
            // Reading stops at the first character that is no digit of the base.
            c = p < end ? text.next(q) : END;
            uint32_t d;
            if (isDigit(c)) d = c - '0';
            else if (hex && lower(c) >= 'a' && lower(c) <= 'f') d = lower(c) - 'a' + 10;
            else break;
            if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + d;  // past the last stays past it
            ++digits;
            p = q;
        }
        // "&#;" or "&#x" with no digits is no reference; the '&' then stays as text.
        if (digits == 0) return END;
        q = p;
        // The ';' is optional after a numeric reference, so "&#65 " gives 'A'.
        if (p < end && text.next(q) == ';') p = q;
        at = p;
        // Zero, surrogates and values too large, including those that stopped growing, give
        // U+FFFD.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
        // Values 0x80 to 0x9F are read as windows-1252 bytes, as browsers do.
        if (value >= 0x80 && value <= 0x9F) return fromWindows1252(static_cast<uint8_t>(value));
        return value;
    }
    char name[8];
    size_t n = 0;
    // At most seven letters or digits fit the buffer; the longest names in both tables have six.
    while (c != END && p <= end && (isAlpha(c) || isDigit(c)) && n < sizeof name - 1) {
        name[n++] = static_cast<char>(c);
        c = text.next(p);
    }
    name[n] = '\0';
    // A named reference needs its ';' and must end before `end`; "&amp" alone is not decoded.
    if (n == 0 || c != ';' || p > end) return END;
    const uint32_t value = namedEntity(name);
    // An unknown name also leaves `at` unmoved, so the '&' and the name are kept as text.
    if (value != END) at = p;
    return value;
}

// The name just read ends here only at the end, white space, '/' or '>', so "<titlebar>" is not a
// title.
bool tagEnds(const Decoder& text, size_t at) {
    const uint32_t c = text.next(at);
    return c == END || isSpace(c) || c == '/' || c == '>';
}

// Past the '>' that ends a tag whose name has been read; quoted values may hold '>'.
void skipTag(const Decoder& text, size_t& at) {
    // Inside quotes a '>' is part of the value; with no '>' at all, `at` ends at the end of the
    // bytes.
    uint32_t quote = 0;
    for (uint32_t c = text.next(at); c != END; c = text.next(at)) {
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return;
        }
    }
}

// At the next "</name" closing tag, or the end.
bool findClosing(const Decoder& text, size_t& at, const char* name, size_t& closing) {
    // Case-insensitive through word(); on success `closing` is the position of the '<' and `at` is
    // just past the name, before the rest of the tag.
    for (;;) {
        const size_t here = at;
        const uint32_t c = text.next(at);
        if (c == END) return false;
        size_t p = here;
        if (c == '<' && text.word(p, "</") && text.word(p, name) && tagEnds(text, p)) {
            closing = here;
            at = p;
            return true;
        }
    }
}

}  // namespace

// The title is always cleared first, so a false return leaves it empty.
bool readHtmlTitle(const uint8_t* bytes, size_t size, TitleText& title) {
    title.clear();
    // Bytes past the limit are never read, even when the caller passes more.
    if (size > HTML_TITLE_BYTES) size = HTML_TITLE_BYTES;
    Charset charset = Charset::Windows1252;
    size_t at = 0;
    // A byte-order mark decides the charset ahead of any <meta>, and reading starts after it.
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        charset = Charset::Utf8;
        at = 3;
    } else if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        charset = Charset::Utf16Le;
        at = 2;
    } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        charset = Charset::Utf16Be;
        at = 2;
    } else if (Charset named; Prescan(bytes, size).find(named)) {
        // A page naming a charset this reader cannot decode gets no title at all rather than
        // garbled text.
        if (named == Charset::Unknown) return false;
        charset = named;
    }
    const Decoder text(bytes, size, charset);
    for (;;) {
        // find() gives the position of the next '<' or size; next() then steps past the '<', or
        // yields END at the end.
        at = text.find(at, "<");
        if (text.next(at) == END) return false;
        size_t p = at;
        if (text.word(p, "!--")) {
            // A comment ends at the first "-->".
            p = text.find(p, "-->");
            // An unterminated comment hides everything after it, so there is no title.
            if (!text.word(p, "-->")) return false;
            at = p;
        } else if (text.word(p, "title") && tagEnds(text, p)) {
            // The rest of the start tag, such as attributes, is skipped; the text starts after its
            // '>'.
            skipTag(text, p);
            size_t closing;
            size_t end = p;
            // A title with no closing tag within the bytes read counts as none.
            if (!findClosing(text, end, "title", closing)) return false;
            while (p < closing) {
                uint32_t ch = text.next(p);
                if (ch == '&') {
                    const uint32_t r = reference(text, p, closing);
                    // When the '&' starts no reference it is put as it stands and the text after
                    // it is read as characters.
                    if (r != END) ch = r;
                }
                title.put(ch);
            }
            // Only the first title element is used, even when it is empty.
            return title.length > 0;
        } else if ((text.word(p, "script") || text.word(p, "style")) && tagEnds(text, p)) {
            // Their text is not markup: a "<title>" in a script is a string.
            size_t closing;
            // p has moved past the name, so the name is read again from just after the '<' to know
            // which closing tag to look for.
            const bool script = [&] { size_t q = at; return text.word(q, "script"); }();
            if (!findClosing(text, p, script ? "script" : "style", closing)) return false;
            // Scanning goes on just past "</script" or "</style"; the '>' left behind is plain
            // text to the loop.
            at = p;
        }
    }
}
