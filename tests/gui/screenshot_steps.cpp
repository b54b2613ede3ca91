// Puts a running player, or with "editor" first the editor, into the view a screenshot wants:
//   screenshot_steps [editor] group N | item N | about | command ID | move X Y | close
//   screenshot_steps editor drop groups|items PATH...   (files dropped on a list)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui_driver.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot_steps [editor] group N | item N | about | command ID | move X Y | close\n"
                             "       screenshot_steps editor drop groups|items PATH...\n");
        return 2;
    }
    const bool editor = std::string(argv[1]) == "editor";
    if (editor && argc < 3) return 2;
    const char* caption = editor ? "Tessaloom v2.01 \xDF" "eta" : "QUILLFERN CD Menu";
    HWND window = nullptr;
    gui::waitUntil([&] { return (window = FindWindowA(nullptr, caption)) != nullptr; }, 20000);
    if (window == nullptr) {
        std::fprintf(stderr, "no window: %s\n", caption);
        return 1;
    }
    const int first = editor ? 2 : 1;
    const std::string step = argv[first];
    const int index = argc > first + 1 ? std::atoi(argv[first + 1]) : 0;
    if (step == "group") gui::selectListEntry(window, 1003, index);
    else if (step == "item") gui::selectListEntry(window, 1002, index);
    else if (step == "about") gui::sendSysCommand(window, 2989);
    else if (step == "command") PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(index), 0);
    else if (step == "move" && argc > first + 2)
        SetWindowPos(window, nullptr, index, std::atoi(argv[first + 2]), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    else if (step == "close") PostMessageA(window, WM_CLOSE, 0, 0);
    else if (step == "drop" && argc > first + 2) {
        const int list = std::string(argv[first + 1]) == "groups" ? 1003 : 1002;
        const std::vector<std::string> paths(argv + first + 2, argv + argc);
        return gui::dropFiles(window, GetDlgItem(window, list), paths) ? 0 : 1;
    }
    else return 2;
    return 0;
}
