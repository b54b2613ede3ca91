#include "file_title.h"

namespace {

// UTF-16 in, as TitleText takes characters: pairs joined, white space collapsed.
void putAll(TitleText& text, const char16_t* s) {
    for (size_t i = 0; s != nullptr && s[i] != 0 && i < TITLE_UNITS; ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        text.put(c);
    }
}

bool empty(const char16_t* s) {
    for (size_t i = 0; s != nullptr && s[i] != 0 && i < TITLE_UNITS; ++i)
        if (s[i] > 0x20) return false;
    return true;
}

}  // namespace

void describeProgram(const char16_t* title, const char16_t* version, const char16_t* company, TitleText& info) {
    info.clear();
    if (empty(version) && empty(company)) return;  // it would say no more than the name
    putAll(info, title);
    if (!empty(version)) {
        info.put(' ');
        putAll(info, version);
    }
    if (!empty(company)) {
        info.put(' ');
        for (const char* c = "by "; *c != 0; ++c) info.put(static_cast<uint32_t>(*c));
        putAll(info, company);
    }
    if (info.isFull()) info.clear();  // only whole lines
}
