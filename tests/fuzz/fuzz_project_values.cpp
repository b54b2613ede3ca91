// The values of a project file as the project loader takes them, from a
// profile reader in memory that cuts and terminates as kernel32's does: a
// path is kept whole or not at all (the Setup paths, cut to their fields,
// are then always seen as too long), options stay within their three bits,
// an icon is named only when it loads, icon slots past the groups are empty,
// and what a save writes of the values reads back the same.
//
// Input: a byte of keys present (bits 0-3: appicon, cdroot, menudir,
// options; bit 4: every icon loads, else those ending in .ICO), a byte of
// groups in the data file (modulo 100), the four values, then icon keys:
// a group number byte and its value each.
#include "described_menu_file.h"
#include "path_rules.h"
#include "project_logic.h"
#include "test_document.h"

namespace {

struct Value {
    const char* text;  // null: no such key
    uint32_t length;
};

// The reader's view of a project file: a value per key, the first of a key
// counting. Keys are found by slot, as the harness must stay cheap beside
// what it tests.
struct MemoryProfile {
    static constexpr const char* MAIN_KEYS[] = {KEY_APPICON, KEY_CDROOT, KEY_MENUDIR, KEY_OPTIONS, KEY_DATFILE};
    Value main[5];
    Value icons[100];

    void clear() {
        std::memset(main, 0, sizeof main);
        std::memset(icons, 0, sizeof icons);
    }
    // Names compared by a loop of their own: through strcmp's hook every
    // key the loader asks for would be handed to the fuzzer to solve, and
    // these are the loader's own constants.
    static bool same(const char* a, const char* b) {
        while (*a != '\0' && *a == *b) ++a, ++b;
        return *a == *b;
    }
    Value* slot(const char* section, const char* key) {
        if (same(section, SECTION_ICONS)) {
            FUZZ_CHECK(key[0] == 'g' && key[1] == 'r' && key[2] == 'p' && key[GROUP_KEY_WIDTH - 1] == '\0' &&
                       key[3] >= '0' && key[3] <= '9' && key[4] >= '0' && key[4] <= '9');
            return &icons[(key[3] - '0') * 10 + (key[4] - '0')];
        }
        FUZZ_CHECK(same(section, SECTION_MAIN));
        for (uint32_t k = 0; k < 5; ++k)
            if (same(key, MAIN_KEYS[k])) return &main[k];
        FUZZ_CHECK(!"a key the project file does not have");
        return nullptr;
    }
    void add(const char* section, const char* key, const char* text, size_t length) {
        Value* value = slot(section, key);
        if (value->text == nullptr) *value = {text, static_cast<uint32_t>(length)};
    }
    const Value* find(const char* section, const char* key) {
        const Value* value = slot(section, key);
        return value->text != nullptr ? value : nullptr;
    }
    uint32_t text(const char* section, const char* key, char* value, uint32_t size) {
        FUZZ_CHECK(size > 0);
        const Value* found = find(section, key);
        const Value given = found != nullptr ? *found : Value{MISSING_VALUE, 1};
        const uint32_t n = std::min(given.length, size - 1);
        std::memcpy(value, given.text, n);
        value[n] = '\0';
        return n;
    }
    // Leading sign and decimal digits, wrapping as the reader's integer does.
    uint32_t number(const char* section, const char* key, uint32_t missing) {
        const Value* found = find(section, key);
        if (found == nullptr || found->length == 0) return missing;
        const char* at = found->text;
        const char* end = at + found->length;
        const bool negative = *at == '-';
        if (*at == '-' || *at == '+') ++at;
        uint32_t value = 0;
        for (; at < end && *at >= '0' && *at <= '9'; ++at) value = value * 10 + static_cast<uint32_t>(*at - '0');
        return negative ? 0u - value : value;
    }
};

struct Icons {
    bool every;
    bool loadsAsIcon(const char* path) const {
        const size_t length = std::strlen(path);
        return length > 0 && (every || (length >= 4 && std::strcmp(path + length - 4, ".ICO") == 0));
    }
    bool isFile(const char* path) const { return path[0] == 'F'; }
};

// A value as the reader hands it over: up to a NUL or the input's end.
Value value(FuzzInput& in) {
    const size_t before = in.left();
    const char* text = reinterpret_cast<const char*>(in.take(0));
    size_t n = 0;
    while (n < before && text[n] != '\0') ++n;
    in.take(n < before ? n + 1 : n);
    return {text, static_cast<uint32_t>(n)};
}

bool same(const Value* given, const char* field) {
    return given != nullptr && given->length == std::strlen(field) && std::memcmp(given->text, field, given->length) == 0;
}

// A path field holds the value only when it is whole.
void checkPath(const char* field, const Value* given, bool loads) {
    FUZZ_CHECK(isTerminated(field, PATH_WIDTH));
    if (field[0] == '\0') return;
    FUZZ_CHECK(same(given, field) && loads && given->text[0] != '*');
}

void soilValues(MenuDocument& doc, uint8_t byte) {
    std::memset(doc.setup, byte, sizeof *doc.setup);
    std::memset(doc.mainIconPath, byte, sizeof doc.mainIconPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TestDocument* read = new TestDocument();
    static TestDocument* again = new TestDocument();
    static MemoryProfile* profile = new MemoryProfile;
    static MemoryProfile* saved = new MemoryProfile;

    FuzzInput in(data, size);
    const uint8_t present = in.byte();
    const Icons icons{(present & 16) != 0};
    const uint8_t groups = in.byte() % (MAX_GROUPS + 1);
    profile->clear();
    for (uint32_t k = 0; k < 4; ++k) {
        const Value v = value(in);
        if (present & 1 << k) profile->add(SECTION_MAIN, MemoryProfile::MAIN_KEYS[k], v.text, v.length);
    }
    while (!in.empty()) {
        char key[GROUP_KEY_WIDTH];
        groupIconKey(in.byte(), key);
        const Value v = value(in);
        profile->add(SECTION_ICONS, key, v.text, v.length);
    }

    // The data file as the editor writes it for that many empty groups.
    const uint8_t description[] = {0, groups, 0};
    FuzzInput dataInput(description, sizeof description);
    DescribedMenuFile file(dataInput);
    struct {
        DescribedMenuFile& file;
        uint32_t readAt(uint32_t offset, void* into, uint32_t bytes) { return file.readAt(offset, into, bytes); }
    } dataFile{file};

    MenuDocument& doc = read->doc;
    // What an earlier project left; the data blocks are cleared by their read.
    soilValues(doc, 0x5A);
    const Value* cdroot = profile->find(SECTION_MAIN, KEY_CDROOT);
    const bool ok = readProjectValues(*profile, dataFile, doc, icons);
    FUZZ_CHECK(ok == (cdroot != nullptr && (cdroot->length == 0 || cdroot->text[0] != '*')));
    if (!ok) return 0;

    const SetupRecord& setup = *doc.setup;
    checkPath(doc.mainIconPath, profile->find(SECTION_MAIN, KEY_APPICON), icons.loadsAsIcon(doc.mainIconPath));
    FUZZ_CHECK(setup.options <= 7);
    const Value* menudir = profile->find(SECTION_MAIN, KEY_MENUDIR);
    const auto checkSetupPath = [](const char (&field)[PATH_WIDTH], const Value& given) {
        FUZZ_CHECK(isTerminated(field));
        const size_t length = std::strlen(field);
        FUZZ_CHECK(length <= given.length && std::memcmp(given.text, field, length) == 0);
        // A value that did not fit is never taken for a path.
        if (given.length >= PATH_WIDTH - 1) FUZZ_CHECK(checkSetupField(field) == SetupFieldProblem::TooLong);
        else FUZZ_CHECK(length == given.length);
    };
    checkSetupPath(setup.cdroot, *cdroot);
    checkSetupPath(setup.menudir, menudir != nullptr ? *menudir : Value{MISSING_VALUE, 1});
    FUZZ_CHECK(groupCount(doc) == groups);
    for (uint32_t g = 0; g < MAX_GROUPS; ++g) {
        char key[GROUP_KEY_WIDTH];
        groupIconKey(g + 1, key);
        const char* icon = setup.groupIcons[g];
        if (g >= groups) FUZZ_CHECK(icon[0] == '\0');
        else checkPath(icon, profile->find(SECTION_ICONS, key), icons.loadsAsIcon(icon));
    }

    // Saved and read again: the same values. A path the save refuses (none
    // here: every field is terminated) would change nothing.
    static ProjectKeys written;
    FUZZ_CHECK(projectKeys(doc, written));
    saved->clear();
    for (uint32_t w = 0; w < written.count; ++w) {
        const IniWrite& write = written.writes[w];
        saved->add(write.section, write.key, write.value, std::strlen(write.value));
    }
    MenuDocument& back = again->doc;
    soilValues(back, 0xA5);
    FUZZ_CHECK(readProjectValues(*saved, dataFile, back, icons));
    FUZZ_CHECK(std::strcmp(back.mainIconPath, doc.mainIconPath) == 0);
    FUZZ_CHECK(back.setup->options == (setup.options & 7));
    FUZZ_CHECK(std::strcmp(back.setup->cdroot, setup.cdroot) == 0 && std::strcmp(back.setup->menudir, setup.menudir) == 0);
    for (uint32_t g = 0; g < groups; ++g) FUZZ_CHECK(std::strcmp(back.setup->groupIcons[g], setup.groupIcons[g]) == 0);
    return 0;
}
