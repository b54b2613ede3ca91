// Puts a running player, or with "editor" first the editor, into the view a screenshot wants:
//   screenshot_steps [editor] group N | item N | about | command ID | move X Y | dismiss | close
//   screenshot_steps editor drop groups|items PATH...   (files dropped on a list)
//   screenshot_steps editor newdisc FOLDER   (New Disc from Folder, unsaved changes given up)
//   screenshot_steps capture FILE.bmp
// dismiss closes the dialog the program shows over its window; capture writes
// the screen as Wine draws it (an X screenshot shows some dialogs black).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui_driver.h"

namespace {

bool captureScreen(const char* path) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const DWORD stride = (width * 3 + 3) / 4 * 4, size = stride * height;
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool written = false;
    if (picture) {
        HGDIOBJ old = SelectObject(copy, picture);
        BitBlt(copy, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        GdiFlush();
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info.bmiHeader;
        file.bfSize = file.bfOffBits + size;
        // Whole or not at all under its name: a script waits for the name.
        const std::string partial = std::string(path) + ".part";
        if (FILE* out = std::fopen(partial.c_str(), "wb")) {
            written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                      std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                      std::fwrite(bits, size, 1, out) == 1;
            written = std::fclose(out) == 0 && written;
            written = written && MoveFileExA(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
        }
        SelectObject(copy, old);
        DeleteObject(picture);
    }
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return written;
}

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
        std::fprintf(stderr, "usage: screenshot_steps [editor] group N | item N | about | command ID | move X Y | dismiss | close\n"
                             "       screenshot_steps editor drop groups|items PATH...\n"
                             "       screenshot_steps editor newdisc FOLDER\n"
                             "       screenshot_steps capture FILE.bmp\n");
        return 2;
    }
    if (std::string(argv[1]) == "capture") return argc == 3 && captureScreen(argv[2]) ? 0 : 1;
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
    else if (step == "dismiss") {
        DialogSearch search{window, nullptr};
        EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), findDialog, reinterpret_cast<LPARAM>(&search));
        if (search.dialog == nullptr) return 1;
        PostMessageA(search.dialog, WM_CLOSE, 0, 0);
    } else if (step == "close") PostMessageA(window, WM_CLOSE, 0, 0);
    else if (step == "drop" && argc > first + 2) {
        const int list = std::string(argv[first + 1]) == "groups" ? 1003 : 1002;
        const std::vector<std::string> paths(argv + first + 2, argv + argc);
        return gui::dropFiles(window, GetDlgItem(window, list), paths) ? 0 : 1;
    } else if (step == "newdisc" && argc > first + 1) {
        PostMessageA(window, WM_COMMAND, 24351, 0);
        HWND dialog = nullptr;
        gui::waitUntil([&] {
            if ((dialog = FindWindowA(nullptr, "New Disc from Folder")) != nullptr) return true;
            DialogSearch search{window, nullptr};
            EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), findDialog, reinterpret_cast<LPARAM>(&search));
            if (search.dialog != nullptr && GetDlgItem(search.dialog, IDNO) != nullptr) gui::answer(search.dialog, IDNO);
            return false;
        }, 20000);
        if (dialog == nullptr) return 1;
        // Found before its controls may be: typed once the box holds the text.
        gui::waitUntil([&] {
            SetDlgItemTextA(dialog, 1000, argv[first + 1]);
            return gui::controlText(dialog, 1000) == argv[first + 1] && GetDlgItem(dialog, IDOK) != nullptr;
        });
        gui::clickButton(dialog, IDOK);
        return gui::waitUntil([&] { return !IsWindow(dialog); }) ? 0 : 1;
    }
    else return 2;
    return 0;
}
