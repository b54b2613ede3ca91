// The readers of what files say: an HTML page's <title>, a PDF's Title, a
// program's line about itself. Pages and documents are made here, well-formed
// and hostile; the readers never read outside them and never hang.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_title.h"
#include "html_title.h"
#include "icon_group.h"
#include "pdf_title.h"

namespace {

// Turns a title's 16-bit units into UTF-8 so each case can be compared with a plain byte string. A
// high surrogate with a unit after it is joined to that unit first: D83D DE00 gives 0x10000 +
// (0x3D << 10) + 0x200 = 0x1F600, which then takes the four-byte branch.
std::string utf8(const TitleText& t) {
    std::string out;
    for (size_t i = 0; i < t.length; ++i) {
        uint32_t c = t.text[i];
        // The i + 1 < length test keeps the look-ahead inside the text, so a high surrogate in the
        // last unit is encoded alone instead of being paired with a unit past the end.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.length) c = 0x10000 + ((c - 0xD800) << 10) + (t.text[++i] - 0xDC00);
        // The code point sets the byte count: below 0x80 one byte, below 0x800 two, below 0x10000
        // three, else four. For 0xE9 that is two bytes, 0xC0 | 0x3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                    static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}

// The reader sees exactly these bytes: a copy of their own, so ASan sees any read past them.
std::string htmlTitle(const std::string& page) {
    std::vector<uint8_t> bytes(page.begin(), page.end());
    TitleText title;
    // The reader gets the copy's pointer and its exact size, never the string's terminator.
    const bool found = readHtmlTitle(bytes.data(), bytes.size(), title);
    // The flag and a non-empty title must agree in every case, so a reader that reports success
    // with nothing, or leaves text while reporting failure, fails here.
    EXPECT_EQ(found, title.length > 0);
    // A failed read becomes the text "(none)", which the tables give for each page that must yield
    // no title.
    return found ? utf8(title) : "(none)";
}

// Builds UTF-16 from ASCII with a byte-order mark, each char becoming one unit. "<t" little-endian
// gives FF FE 3C 00 74 00, and big-endian gives FE FF 00 3C 00 74.
std::string utf16(const std::string& ascii, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        if (little) out += {c, '\0'};
        else out += {'\0', c};
    }
    return out;
}

// Each row names what it checks, so a failure says which page broke, and gives the UTF-8 title
// expected or "(none)".
TEST(HtmlTitle, TableOfPages) {
    struct Case {
        const char* what;
        std::string page;
        const char* title;
    };
    // With the end tag 70,000 bytes into the page, the "huge title cut" row expects no title at
    // all, not a shortened one.
    const std::string longTitle(70000, 'x');
    // A few rows lean on exact bytes. With the odd-length UTF-16 page, the stray byte after the
    // end tag still leaves the title readable. The meta charset placed after 1,100 spaces is
    // passed over, so the title's two UTF-8 bytes are read as windows-1252, giving two characters.
    // An unknown charset name gives no title at all.
    const Case cases[] = {
        {"plain", "<html><head><title>Read me first</title></head></html>", "Read me first"},
        {"tag in capitals, attributes", "<HTML><TITLE lang=\"en\">Manual</TITLE>", "Manual"},
        {"white space collapsed", "<title>\n  Setup \t guide\r\n</title>", "Setup guide"},
        {"named entities", "<title>Tom &amp; Jerry &lt;3&gt; &copy; &eacute;t&eacute;</title>",
         "Tom & Jerry <3> \xC2\xA9 \xC3\xA9t\xC3\xA9"},
        {"numeric entities", "<title>&#65;&#x42;&#X43;&#8364;&#128;</title>", "ABC\xE2\x82\xAC\xE2\x82\xAC"},
        {"bad numeric entities", "<title>a&#0;b&#xD800;c&#99999999999999;d</title>",
         "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d"},
        {"unknown entity kept", "<title>a &bogus; b &amp c</title>", "a &bogus; b &amp c"},
        {"windows-1252 by default", "<title>Caf\xE9 \x80</title>", "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"iso-8859-1 means windows-1252", "<meta charset=iso-8859-1><title>\x93q\x94</title>",
         "\xE2\x80\x9Cq\xE2\x80\x9D"},
        {"meta charset utf-8", "<meta charset=\"utf-8\"><title>Caf\xC3\xA9</title>", "Caf\xC3\xA9"},
        {"http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>\xC3\xA9</title>",
         "\xC3\xA9"},
        {"bad utf-8", "<meta charset=utf-8><title>a\xC3\x28" "b\xF0\x9F</title>", "a\xEF\xBF\xBD(b\xEF\xBF\xBD"},
        {"utf-8 byte-order mark", "\xEF\xBB\xBF<title>\xE2\x82\xAC</title>", "\xE2\x82\xAC"},
        {"utf-16le", utf16("<title>Wide</title>", true), "Wide"},
        {"utf-16be", utf16("<title>Wide</title>", false), "Wide"},
        {"utf-16 odd length", utf16("<title>Wide</title>", true) + "x", "Wide"},
        {"utf-16 cut in the title", utf16("<title>Wide", true) + "x", "(none)"},
        {"meta past 1,024 bytes ignored", std::string(1100, ' ') + "<meta charset=utf-8><title>\xC3\xA9</title>",
         "\xC3\x83\xC2\xA9"},
        {"unknown charset keeps the name", "<meta charset=shift_jis><title>x</title>", "(none)"},
        {"meta utf-16 read as utf-8", "<meta charset=utf-16><title>\xC3\xA9</title>", "\xC3\xA9"},
        {"title in a comment", "<!-- <title>No</title> --><title>Yes</title>", "Yes"},
        {"title in a script", "<script>x='<title>No</title>'</script><title>Yes</title>", "Yes"},
        {"titlebar is no title", "<titlebar>No</titlebar><title>Yes</title>", "Yes"},
        {"no end", "<title>Never ends", "(none)"},
        {"empty", "<title>  </title>", "(none)"},
        {"none", "<html><body>text</body></html>", "(none)"},
        {"nothing", "", "(none)"},
        {"unclosed comment", "<!-- <title>x</title>", "(none)"},
        {"past the bytes read", std::string(HTML_TITLE_BYTES, ' ') + "<title>far</title>", "(none)"},
        {"huge title cut", "<title>" + longTitle + "</title>", "(none)"},
        {"control characters", "<title>a\x01\x02" "b\x7F</title>", "a b"},
        {"quoted > in the tag", "<title x='>'>T</title>", "T"},
    };
    // Each mismatch is reported with its row's name, so one failing page does not hide the rest.
    for (const Case& c : cases) EXPECT_EQ(htmlTitle(c.page), c.title) << c.what;
}

// Each of the 600 emoji is four UTF-8 bytes and becomes one surrogate pair, so every second unit
// is the start of a character.
TEST(HtmlTitle, LongTitleIsCutAtAWholeCharacter) {
    std::string page = "<meta charset=utf-8><title>";
    for (int i = 0; i < 600; ++i) page += "\xF0\x9F\x98\x80";  // outside the basic plane: pairs
    page += "</title>";
    std::vector<uint8_t> bytes(page.begin(), page.end());
    TitleText title;
    ASSERT_TRUE(readHtmlTitle(bytes.data(), bytes.size(), title));
    // The title holds at most TITLE_UNITS - 1 units, leaving one unit of its buffer unused.
    EXPECT_LE(title.length, TITLE_UNITS - 1);
    // Since every character is a pair, an even length ending in a low surrogate shows the cut fell
    // between pairs, not inside one.
    EXPECT_EQ(title.length % 2, 0u);
    EXPECT_TRUE(title.text[title.length - 1] >= 0xDC00 && title.text[title.length - 1] <= 0xDFFF);
}

// A classic PDF with its offsets right, the parts of its end chosen per case.
struct Pdf {
    // The dictionary written as object 3, which the trailer names as /Info unless withInfo is
    // false.
    std::string info = "<< /Title (Annual report) /Author (Me) >>";
    // Text placed inside the trailer dictionary after /Info, such as an /Encrypt entry.
    std::string trailerExtra;
    bool withInfo = true;
    // Records each object's offset just before writing it, then writes a four-entry table, the
    // trailer and a startxref holding the table's own offset. If infoOffset is given, it receives
    // object 3's offset.
    std::string make(uint64_t* infoOffset = nullptr) const {
        std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        std::vector<size_t> offsets;
        offsets.push_back(pdf.size());
        pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
        offsets.push_back(pdf.size());
        pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
        offsets.push_back(pdf.size());
        if (infoOffset) *infoOffset = pdf.size();
        pdf += "3 0 obj\n" + info + "\nendobj\n";
        const size_t xref = pdf.size();
        // Entry 0 is the free entry with generation 65535. The loop below writes one in-use entry
        // each for objects 1 to 3.
        pdf += "xref\n0 4\n0000000000 65535 f \n";
        for (size_t o : offsets) {
            // Each entry is 20 bytes: a 10-digit offset, a space, a 5-digit generation, " n " and
            // a newline. The 24-byte buffer leaves room for snprintf's terminator.
            char entry[24];
            snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
            pdf += entry;
        }
        // /Size 4 counts objects 0 to 3, matching the table written above.
        pdf += "trailer\n<< /Size 4 /Root 1 0 R" + std::string(withInfo ? " /Info 3 0 R" : "") + trailerExtra +
               " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return pdf;
    }
};

// Works like htmlTitle, but the copied bytes reach readPdfTitle through a MemoryBytes over them.
std::string pdfTitle(const std::string& file) {
    std::vector<uint8_t> bytes(file.begin(), file.end());
    MemoryBytes memory(bytes.data(), bytes.size());
    TitleText title;
    const bool found = readPdfTitle(memory, title);
    EXPECT_EQ(found, title.length > 0);
    return found ? utf8(title) : "(none)";
}

// Only object 3's dictionary changes. make recomputes every offset, so the table still matches the
// file.
std::string withInfo(const std::string& info) {
    Pdf pdf;
    pdf.info = info;
    return pdf.make();
}

// An update appended: a second xref section and trailer pointing back with /Prev.
std::string updated(const std::string& base, const std::string& info, const std::string& prevText) {
    // Appends a new object 3 after the whole base file, then a table with subsection "3 1" listing
    // just that object. /Prev is passed as text so a case can put any value there.
    std::string pdf = base;
    const size_t object = pdf.size();
    pdf += "3 0 obj\n" + info + "\nendobj\n";
    const size_t xref = pdf.size();
    char entry[24];
    snprintf(entry, sizeof entry, "%010zu 00000 n \n", object);
    pdf += "xref\n3 1\n" + std::string(entry) + "trailer\n<< /Size 4 /Root 1 0 R /Info 3 0 R /Prev " + prevText +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Reads the number after the last "startxref". The +10 skips the nine-letter keyword and its
// newline. The file must contain "startxref".
std::string previousXref(const std::string& pdf) {
    const size_t at = pdf.rfind("startxref");
    return std::to_string(std::stoull(pdf.substr(at + 10)));
}

TEST(PdfTitle, TableOfDocuments) {
    struct Case {
        const char* what;
        std::string file;
        const char* title;
    };
    const std::string plain = Pdf().make();
    Pdf noInfo;
    noInfo.withInfo = false;
    Pdf encrypted;
    encrypted.trailerExtra = " /Encrypt 5 0 R";
    // Points startxref three bytes past the real table, into the word "xref" itself.
    const std::string wrongOffset = plain.substr(0, plain.rfind("startxref")) + "startxref\n" +
                                    std::to_string(std::stoull(previousXref(plain)) + 3) + "\n%%EOF\n";
    // A twenty-digit offset, larger than any uint64_t can hold.
    std::string hugeOffset = plain.substr(0, plain.rfind("startxref")) + "startxref\n99999999999999999999\n%%EOF\n";
    // Points startxref at object 1, where a cross-reference stream would begin. This table-only
    // file must then give no title.
    std::string xrefStream = plain.substr(0, plain.rfind("startxref")) + "startxref\n" +
                             std::to_string(plain.find("1 0 obj")) + "\n%%EOF\n";
    std::string badEntry = plain;
    // The find lands on the generation of the last entry, object 3's. The - 11 steps back over the
    // 10-digit offset and its space, so the offset becomes "00000000xx".
    badEntry.replace(badEntry.find("00000 n \ntrailer") - 11, 10, "00000000xx");
    std::string wrongObject = plain;
    // The table still sends the reader to that offset for object 3, but the header there now names
    // object 4.
    wrongObject.replace(wrongObject.find("3 0 obj"), 7, "4 0 obj");
    std::string hugeCount = plain;
    // Replaces the subsection "0 4" with one claiming 4,000,000,000 entries, far more than the
    // file holds.
    hugeCount.replace(hugeCount.find("xref\n0 4") + 5, 3, "0 4000000000");
    // The update's object 3 carries a new title. Its /Prev is the original table's offset, taken
    // from the base file.
    const std::string v2 = updated(plain, "<< /Title (Second edition) >>", previousXref(plain));
    // An empty section whose /Prev is its own offset, so following /Prev would return to it
    // forever.
    const std::string selfLoop = [&] {
        std::string pdf = plain;
        const size_t xref = pdf.size();
        pdf += "xref\n0 0\ntrailer\n<< /Prev " + std::to_string(xref) + " >>\nstartxref\n" + std::to_string(xref) +
               "\n%%EOF\n";
        return pdf;
    }();
    // Escape rows: a backslash before a line break yields nothing, and the escaped newline and tab
    // come out as one space. Octal escapes take at most three digits, so \0101 is code 010
    // followed by the digit 1. A hex string with an odd digit count is padded with 0, so <414>
    // reads as 41 40. A high surrogate not followed by a low one gives the replacement character.
    const Case cases[] = {
        {"literal title", plain, "Annual report"},
        {"escapes", withInfo("<< /Title (a\\(b\\)c\\\\d\\n\\te\\\nf) >>"), "a(b)c\\d ef"},
        {"balanced parentheses", withInfo("<< /Title (x (y (z)) w) >>"), "x (y (z)) w"},
        {"octal", withInfo("<< /Title (\\101\\102C\\0101\\7) >>"), "ABC 1"},
        {"hex", withInfo("<< /Title <48 65 6C6C 6F> >>"), "Hello"},
        {"hex odd digits", withInfo("<< /Title <414> >>"), "A@"},
        {"hex with junk", withInfo("<< /Title <41zz> >>"), "(none)"},
        {"utf-16be", withInfo("<< /Title <FEFF00480069D83DDE00> >>"), "Hi\xF0\x9F\x98\x80"},
        {"utf-16be odd length", withInfo("<< /Title <FEFF004800> >>"), "H"},
        {"utf-16be lone surrogate", withInfo("<< /Title <FEFFD83D0041> >>"), "\xEF\xBF\xBD" "A"},
        {"pdfdocencoding", withInfo("<< /Title (\x84 \x92 \xA0 \xE9) >>"),
         "\xE2\x80\x94 \xE2\x84\xA2 \xE2\x82\xAC \xC3\xA9"},
        {"title after nested values", withInfo("<< /A << /B [1 2 (x) <<>>] >> /C 4 0 R /Title (T) >>"), "T"},
        {"title as a reference", withInfo("<< /Title 9 0 R >>"), "(none)"},
        {"no title", withInfo("<< /Author (Me) >>"), "(none)"},
        {"empty title", withInfo("<< /Title () >>"), "(none)"},
        {"unbalanced string", withInfo("<< /Title (never ends >>"), "(none)"},
        {"no info", noInfo.make(), "(none)"},
        {"encrypted", encrypted.make(), "(none)"},
        {"startxref wrong", wrongOffset, "(none)"},
        {"startxref huge", hugeOffset, "(none)"},
        {"cross-reference stream", xrefStream, "(none)"},
        {"entry not digits", badEntry, "(none)"},
        {"object number differs", wrongObject, "(none)"},
        {"subsection count huge", hugeCount, "(none)"},
        {"no startxref", plain.substr(0, plain.rfind("startxref")), "(none)"},
        {"truncated at the trailer", plain.substr(0, plain.find("trailer") + 12), "(none)"},
        {"truncated in the table", plain.substr(0, plain.find("xref\n") + 20), "(none)"},
        {"update: the last trailer's info", v2, "Second edition"},
        {"a loop of /Prev", selfLoop, "(none)"},
        {"empty", "", "(none)"},
    };
    // Each mismatch is reported with its case's name.
    for (const Case& c : cases) EXPECT_EQ(pdfTitle(c.file), c.title) << c.what;
}

// /Info named only by an older trailer: the newer table does not list it, the older one does.
TEST(PdfTitle, PrevChainFindsTheObjectInAnOlderTable) {
    const std::string plain = Pdf().make();
    std::string pdf = plain;
    const size_t xref = pdf.size();
    // The new section lists only entry 0, and its trailer has /Prev but no /Info. Object 3 and
    // /Info are found only by going back to the first table.
    pdf += "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 4 /Prev " + previousXref(plain) + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    EXPECT_EQ(pdfTitle(pdf), "Annual report");
}

// A chain longer than the reader follows ends without a title, and reads a bounded number of times.
TEST(PdfTitle, LongPrevChainIsBounded) {
    std::string pdf = Pdf().make();
    // " /Info 3 0 R" is twelve bytes. Removing it leaves no trailer anywhere in the chain naming
    // an /Info.
    pdf.replace(pdf.find(" /Info 3 0 R"), 12, "");
    // Each pass adds an empty section whose /Prev points at the previous startxref, giving
    // PDF_SECTIONS + 4 sections before the original. The result is no title whether the walk stops
    // at its bound or runs the whole chain.
    for (unsigned k = 0; k < PDF_SECTIONS + 4; ++k) {
        const std::string prev = previousXref(pdf);
        const size_t xref = pdf.size();
        pdf += "xref\n0 0\ntrailer\n<< /Prev " + prev + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }
    EXPECT_EQ(pdfTitle(pdf), "(none)");
}

// Passes the three parts straight to describeProgram, including a null company, and returns the
// text it builds as UTF-8.
std::string describe(const char16_t* title, const char16_t* version, const char16_t* company) {
    TitleText info;
    describeProgram(title, version, company, info);
    return utf8(info);
}

TEST(DescribeProgram, EachPartThatIsThere) {
    // The expected format is name, version, then "by" and the company. Blank or missing parts are
    // dropped, and the rows below show each part trimmed of spaces.
    EXPECT_EQ(describe(u"Sample program", u"1.0", u"Company"), "Sample program 1.0 by Company");
    EXPECT_EQ(describe(u"Sample program", u"", u"Company"), "Sample program by Company");
    EXPECT_EQ(describe(u"Sample program", u"1.0", nullptr), "Sample program 1.0");
    EXPECT_EQ(describe(u"Sample program", u"  ", nullptr), "");  // no more than the name
    EXPECT_EQ(describe(u"  Tool ", u" 2.1 ", u" Firm "), "Tool 2.1 by Firm");
}

// A group as a program holds it: header, then 14-byte entries.
std::vector<uint8_t> iconGroup(uint16_t reserved, uint16_t type, uint16_t count,
                               const std::vector<std::vector<uint8_t>>& entries) {
    // The six-byte header holds reserved, type and count, each little-endian. Count is taken as
    // given, so a case can claim more entries than follow.
    std::vector<uint8_t> g = {static_cast<uint8_t>(reserved), static_cast<uint8_t>(reserved >> 8),
                              static_cast<uint8_t>(type),     static_cast<uint8_t>(type >> 8),
                              static_cast<uint8_t>(count),    static_cast<uint8_t>(count >> 8)};
    for (const auto& e : entries) g.insert(g.end(), e.begin(), e.end());
    return g;
}
// Writes one 14-byte entry: width and height both size, two zero bytes, planes 1, bit count, a
// 4-byte byte size, then the 2-byte id. Only bits' low byte and the low three bytes of bytes are
// kept, which is enough for the values used here.
std::vector<uint8_t> groupEntry(uint8_t size, uint16_t bits, uint32_t bytes, uint16_t id) {
    return {size, size, 0, 0, 1, 0, static_cast<uint8_t>(bits), 0, static_cast<uint8_t>(bytes),
            static_cast<uint8_t>(bytes >> 8), static_cast<uint8_t>(bytes >> 16), 0, static_cast<uint8_t>(id),
            static_cast<uint8_t>(id >> 8)};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened to uint32_t before the 24-bit shift, so a byte of 0x80 or more does
    // not shift into a signed int's sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(IconGroup, TableOfGroups) {
    struct Case {
        const char* what;
        std::vector<uint8_t> group;
        size_t entries;
    };
    const auto e = groupEntry(32, 32, 100, 1);
    // Two 14-byte entries after the 6-byte header make 34 bytes. Dropping the last byte leaves 33,
    // one short of the claimed count.
    std::vector<uint8_t> cut = iconGroup(0, 1, 2, {e, e});
    cut.pop_back();
    // Each row's expected number is what readIconGroup returns. A wrong reserved value, a cursor
    // type (2), a zero count, a count past ICON_GROUP_IMAGES or a header under six bytes all give
    // 0.
    const Case cases[] = {
        {"two images", iconGroup(0, 1, 2, {e, groupEntry(0, 32, 5000, 2)}), 2},
        {"reserved set", iconGroup(1, 1, 1, {e}), 0},
        {"a cursor group", iconGroup(0, 2, 1, {e}), 0},
        {"no image", iconGroup(0, 1, 0, {}), 0},
        {"shorter than its entries", cut, 0},
        {"more images than an icon has", iconGroup(0, 1, 65535, {e}), 0},
        {"header only", {0, 0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        // readIconGroup fills at most ICON_GROUP_IMAGES entries and returns how many it read.
        IconGroupEntry entries[ICON_GROUP_IMAGES];
        EXPECT_EQ(readIconGroup(c.group.data(), c.group.size(), entries), c.entries) << c.what;
    }
}

// The .ICO holds the group's entries with 4-byte offsets, the images as they
// were (a PNG too), missing ones left out, sizes the images' own.
TEST(IconGroup, IcoFileFromTheGroupAndItsImages) {
    // The byte sizes in the group (999, 1, 3) do not match the images. The file must take its
    // sizes from the images themselves.
    const std::vector<uint8_t> group =
        iconGroup(0, 1, 3, {groupEntry(32, 4, 999, 7), groupEntry(16, 8, 1, 8), groupEntry(0, 32, 3, 9)});
    IconGroupEntry entries[ICON_GROUP_IMAGES];
    ASSERT_EQ(readIconGroup(group.data(), group.size(), entries), 3u);
    EXPECT_EQ(entries[2].id, 9);
    const std::vector<uint8_t> dib(40, 0x11);
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
    // The second image is absent, so only two images reach the file and its header count drops to
    // 2.
    const IconImage images[3] = {{dib.data(), dib.size()}, {nullptr, 0}, {png.data(), png.size()}};
    const size_t size = icoFileSize(entries, 3, images);
    // A 6-byte header, two 16-byte entries, then the image bytes: 6 + 32 + 40 + 11 = 89.
    ASSERT_EQ(size, 6 + 2 * 16 + dib.size() + png.size());
    std::vector<uint8_t> ico(size);
    writeIcoFile(entries, 3, images, ico.data());
    EXPECT_EQ(std::vector<uint8_t>(ico.begin(), ico.begin() + 6), (std::vector<uint8_t>{0, 0, 1, 0, 2, 0}));
    EXPECT_EQ(ico[6], 32);
    // Each file entry is 16 bytes: the group entry's first 12 bytes, then a 4-byte offset in place
    // of the id. The bit count sits at byte 6 of the entry.
    EXPECT_EQ(ico[6 + 6], 4);  // bit count
    EXPECT_EQ(le32(ico, 6 + 8), dib.size());
    // The first image starts right after the header and both entries: 6 + 2 * 16 = 38.
    EXPECT_EQ(le32(ico, 6 + 12), 38u);
    EXPECT_EQ(ico[22], 0);  // 256 pixels
    EXPECT_EQ(le32(ico, 22 + 8), png.size());
    // The PNG follows the 40-byte image: 38 + 40 = 78.
    EXPECT_EQ(le32(ico, 22 + 12), 38u + dib.size());
    EXPECT_EQ(std::vector<uint8_t>(ico.begin() + 38, ico.begin() + 38 + 40), dib);
    EXPECT_EQ(std::vector<uint8_t>(ico.end() - png.size(), ico.end()), png);

    // With no image present, the size is 0, and writeIcoFile is not called.
    const IconImage none[3] = {{nullptr, 0}, {nullptr, 0}, {nullptr, 0}};
    EXPECT_EQ(icoFileSize(entries, 3, none), 0u);
    // One image over ICON_IMAGE_BYTES makes the whole size 0.
    const IconImage huge[1] = {{dib.data(), ICON_IMAGE_BYTES + 1}};
    EXPECT_EQ(icoFileSize(entries, 1, huge), 0u);
}

// A version resource as the system hands it: nodes of length, value length, type, key.
struct VersionNodeBytes {
    std::vector<uint8_t> bytes;
    // Zeroes a six-byte header, appends the key as UTF-16LE with its terminating zero, then the
    // value and each child, padding each to 4 bytes. Last it fills in the total length plus
    // lengthDelta, the value length's low byte and the type's low byte. "041104B0" gives 6 + 9 * 2
    // = 24 bytes.
    void node(const std::u16string& key, const std::vector<uint8_t>& value, const std::vector<VersionNodeBytes>& children,
              uint16_t type = 0, int lengthDelta = 0) {
        bytes.assign(6, 0);
        for (char16_t c : key + u'\0') bytes.insert(bytes.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)});
        while (bytes.size() % 4) bytes.push_back(0);
        bytes.insert(bytes.end(), value.begin(), value.end());
        while (bytes.size() % 4) bytes.push_back(0);
        for (const auto& c : children) {
            bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
            while (bytes.size() % 4) bytes.push_back(0);
        }
        const size_t length = bytes.size() + lengthDelta;
        bytes[0] = static_cast<uint8_t>(length);
        bytes[1] = static_cast<uint8_t>(length >> 8);
        bytes[2] = static_cast<uint8_t>(value.size());
        bytes[4] = static_cast<uint8_t>(type);
    }
};

// The key buffer holds nine units. Only the first eight are copied, each narrowed to char, which
// is enough for the ASCII hex keys used here.
std::string firstTable(const std::vector<uint8_t>& block) {
    char16_t key[9];
    if (!firstStringTable(block.data(), block.size(), key)) return "(none)";
    std::string out;
    for (int i = 0; i < 8; ++i) out += static_cast<char>(key[i]);
    return out;
}

TEST(VersionBlock, FirstStringTable) {
    VersionNodeBytes table, strings, vars, root, noStrings, bad;
    table.node(u"041104B0", {}, {});
    strings.node(u"StringFileInfo", {}, {table});
    vars.node(u"VarFileInfo", {}, {});
    // VarFileInfo comes before StringFileInfo, so the reader must step over the first child to
    // reach the table.
    root.node(u"VS_VERSION_INFO", std::vector<uint8_t>(52, 0), {vars, strings});
    EXPECT_EQ(firstTable(root.bytes), "041104B0");
    noStrings.node(u"VS_VERSION_INFO", std::vector<uint8_t>(52, 0), {vars});
    EXPECT_EQ(firstTable(noStrings.bytes), "(none)");
    // A lengthDelta of 4000 makes the root claim 4000 bytes more than the block holds.
    bad.node(u"VS_VERSION_INFO", std::vector<uint8_t>(52, 0), {vars, strings}, 0, 4000);
    EXPECT_EQ(firstTable(bad.bytes), "(none)");  // longer than the block
    std::vector<uint8_t> cut = root.bytes;
    // Cutting 8 bytes takes the end off the last child, the table, while the lengths still claim
    // the full size.
    cut.resize(cut.size() - 8);
    EXPECT_EQ(firstTable(cut), "(none)");
    EXPECT_EQ(firstTable({}), "(none)");
}

TEST(TitledKind, ByExtension) {
    // The rows show that case does not matter. Only a dot in the last path part counts, so
    // "CD.EXE\readme" and a bare "EXE" are None.
    EXPECT_EQ(titledKindOf("M:\\CD\\SETUP.EXE"), TitledKind::Program);
    EXPECT_EQ(titledKindOf("M:\\CD\\lib.dll"), TitledKind::Program);
    EXPECT_EQ(titledKindOf("M:\\CD\\index.Html"), TitledKind::Page);
    EXPECT_EQ(titledKindOf("M:\\CD\\A.HTM"), TitledKind::Page);
    EXPECT_EQ(titledKindOf("M:\\CD\\manual.pdf"), TitledKind::Document);
    EXPECT_EQ(titledKindOf("M:\\CD\\readme.txt"), TitledKind::None);
    EXPECT_EQ(titledKindOf("M:\\CD.EXE\\readme"), TitledKind::None);
    EXPECT_EQ(titledKindOf("M:\\CD\\EXE"), TitledKind::None);
}

}  // namespace
