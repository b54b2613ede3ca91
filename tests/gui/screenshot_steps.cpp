// Puts a running player into the view a screenshot wants:
//   screenshot_steps group N | item N | about | close
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui_driver.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot_steps group N | item N | about | close\n");
        return 2;
    }
    HWND window = nullptr;
    gui::waitUntil([&] { return (window = FindWindowA(nullptr, "QUILLFERN CD Menu")) != nullptr; }, 20000);
    if (window == nullptr) {
        std::fprintf(stderr, "no player window\n");
        return 1;
    }
    const std::string step = argv[1];
    const int index = argc > 2 ? std::atoi(argv[2]) : 0;
    if (step == "group") gui::selectListEntry(window, 1003, index);
    else if (step == "item") gui::selectListEntry(window, 1002, index);
    else if (step == "about") gui::sendSysCommand(window, 2989);
    else if (step == "close") PostMessageA(window, WM_CLOSE, 0, 0);
    else return 2;
    return 0;
}
