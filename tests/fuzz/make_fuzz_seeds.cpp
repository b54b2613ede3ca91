// Writes the seed corpus: the shapes of menu the unit tests use.
#include <cstdio>
#include <string>

#include "menu_builder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds DIRECTORY\n");
        return 2;
    }
    struct Seed {
        const char* name;
        TestMenu menu;
    } seeds[] = {
        {"empty", TestMenu{}},
        {"one-group", menuWithGroups(1)},
        {"three-groups", menuWithGroups(3, 2)},
        {"full-group", menuWithGroups(1, 255)},
        {"thousand-items", menuWithGroups(4, 250)},
        {"ninety-nine-groups", menuWithGroups(99, 1)},
    };
    for (const auto& seed : seeds) {
        const auto bytes = buildMenuFile(seed.menu);
        const std::string path = std::string(argv[1]) + "/" + seed.name + ".dat";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(f);
    }
    return 0;
}
