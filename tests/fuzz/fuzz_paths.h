// How Windows reads a full path, for the targets that follow locations.
#pragma once

#include <string>
#include <vector>

// A full path ("X:\...") with its . and .. names and doubled backslashes
// taken as Windows takes them; empty when .. climbs above the root.
inline std::string canonical(const std::string& path) {
    std::vector<std::string> names;
    size_t at = 3;
    while (at <= path.size()) {
        size_t end = path.find('\\', at);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(at, end - at);
        if (name == "..") {
            if (names.empty()) return "";
            names.pop_back();
        } else if (name != "." && !name.empty()) {
            names.push_back(name);
        }
        at = end + 1;
    }
    std::string out = path.substr(0, 3);
    for (size_t n = 0; n < names.size(); ++n) out += (n ? "\\" : "") + names[n];
    return out;
}
