// Puts a running player, or with "editor" first the editor, into the view a screenshot wants:
//   screenshot_steps [editor] group N | item N | about | command ID | dismiss | close
// dismiss closes the dialog the program shows over its window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui_driver.h"

namespace {

// The dialogs a program shows over its window are the other visible windows of its thread.
struct DialogSearch {
    HWND window;
    HWND dialog;
};

BOOL CALLBACK findDialog(HWND candidate, LPARAM lParam) {
    auto* search = reinterpret_cast<DialogSearch*>(lParam);
    if (candidate != search->window && IsWindowVisible(candidate)) search->dialog = candidate;
    return search->dialog == nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: screenshot_steps [editor] group N | item N | about | command ID | dismiss | close\n");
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
    else if (step == "dismiss") {
        DialogSearch search{window, nullptr};
        EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), findDialog, reinterpret_cast<LPARAM>(&search));
        if (search.dialog == nullptr) return 1;
        PostMessageA(search.dialog, WM_CLOSE, 0, 0);
    } else if (step == "close") PostMessageA(window, WM_CLOSE, 0, 0);
    else return 2;
    return 0;
}
