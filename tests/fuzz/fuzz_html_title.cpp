// An HTML page's title on any bytes: a title found is one the item could
// take (see title_checks.h), and the reader looks at no byte past the page
// (the page is a copy of its own size for ASan).
#include <cstring>
#include <memory>

#include "html_title.h"
#include "title_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleText title;
    const bool found = readHtmlTitle(data, size, title);
    checkTitle(found, title);
    return 0;
}
