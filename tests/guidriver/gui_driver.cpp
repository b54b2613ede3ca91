/*
 * Drives a started program's windows from a test process on Windows or Wine. Program starts the
 * executable, lists its visible top-level windows and waits for a caption or a dialog, while free
 * functions read controls and drive them by sent or posted messages. Each wait leans on settled,
 * which makes the window's thread answer a WM_NULL, so a window is returned only once its thread
 * is pumping messages. Drops and DPI changes write their data into the target's memory before
 * sending the message that points at it. File helpers make per-process temp folders and list,
 * read, write and remove files; solidIcon builds icon bytes for tests to write.
 */
#include "gui_driver.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>

namespace gui {

Program::~Program() {
    // Handles exist only after a successful start, so a Program that never started owns nothing to
    // close.
    if (!started_) return;
    if (running()) kill();
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
}

bool Program::start(const std::string& exePath, const std::string& workingDirectory,
                    const std::string& arguments) {
    // The path is quoted so a path with spaces stays one argument; for example "C:\My App\a.exe"
    // with arguments "-x" gives "\"C:\My App\a.exe\" -x".
    std::string commandLine = "\"" + exePath + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA may write into the command line buffer, hence the non-const data(). An empty
    // working directory passes null, so the child inherits the test's current directory.
    started_ = CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup,
                              &info_) != 0;
    return started_;
}

namespace {
// Carries the wanted process id into collect and the matches back out of it.
struct Search {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) search->found.push_back(window);
    // Returning TRUE keeps EnumWindows going, so every matching top-level window is gathered.
    return TRUE;
}
}  // namespace

// Only top-level windows are seen, since EnumWindows does not descend into children; the order is
// EnumWindows' own.
std::vector<HWND> Program::visibleWindows() const {
    Search search{info_.dwProcessId, {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool settled(HWND window, DWORD timeoutMs) {
    DWORD_PTR unused;
    // Nonzero only once the window's thread has handled the WM_NULL; a hung thread fails at once
    // instead of using the whole timeout.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &unused) != 0;
}

// True when the dialog has its caption, if it has a title bar, and its text under id 0xFFFF (the
// id messageBoxText reads), if it has that control.
bool dialogComplete(HWND dialog) {
    // A dialog without a title bar (the about box) has no caption to wait for.
    const bool captioned = (GetWindowLongA(dialog, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    if (captioned && windowText(dialog).empty()) return false;
    HWND text = GetDlgItem(dialog, 0xFFFF);
    return text == nullptr || !windowText(text).empty();
}

namespace {
// A window found is taken once its thread has answered: a window can be
// listed before its program has filled it in, most of all under load.
constexpr DWORD SETTLE_MS = 2000;
}  // namespace

// The last match in enumeration order wins; the wait also ends, returning null, as soon as the
// program has exited.
HWND Program::waitForWindow(const std::string& caption, DWORD timeoutMs) const {
    HWND result = nullptr;
    waitUntil(
        [&] {
            for (HWND w : visibleWindows())
                if (windowText(w) == caption && settled(w, SETTLE_MS) && IsWindow(w)) result = w;
            return result != nullptr || !running();
        },
        timeoutMs);
    return result;
}

// Skips `except`, so a test can pass the dialog it already holds and wait for the next one; only
// windows of the standard dialog class "#32770" are taken.
HWND Program::waitForDialog(HWND except, DWORD timeoutMs) const {
    HWND result = nullptr;
    waitUntil(
        [&] {
            for (HWND w : visibleWindows())
                if (w != except && className(w) == "#32770" && settled(w, SETTLE_MS) && dialogComplete(w))
                    result = w;
            return result != nullptr || !running();
        },
        timeoutMs);
    return result;
}

long Program::waitForExit(DWORD timeoutMs) {
    // Returns -1 when the program was never started or is still running after the timeout;
    // otherwise the exit code.
    if (!started_ || WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
}

bool Program::running() const {
    return started_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

void Program::kill() {
    // Ends the program with exit code 99, then waits so the process is gone before handles are
    // closed or the exit code is read.
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, DEFAULT_WAIT_MS);
}

std::string windowText(HWND window) {
    char text[4096] = {};
    // The timeout keeps a hung target from blocking the test; the zeroed buffer means a failed or
    // timed-out request yields an empty string.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        DEFAULT_WAIT_MS, nullptr);
    return text;
}

std::string controlText(HWND dialog, int id) { return windowText(GetDlgItem(dialog, id)); }

std::string className(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<std::string> listEntries(HWND dialog, int id) {
    // Asked in UTF-16: Wine carries only that form of LB_GETTEXT whole between processes.
    std::vector<std::string> entries;
    HWND list = GetDlgItem(dialog, id);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXTLEN gives LB_ERR (-1) on a bad index, which falls to a one-character buffer
        // here; otherwise one more than the length for the terminator.
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
        std::vector<wchar_t> wide(length > 0 ? length + 1 : 1);
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()));
        char text[1024] = {};
        // At most 1023 bytes are written, so the last byte of the zeroed buffer always ends the
        // string.
        WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, text, sizeof text - 1, nullptr, nullptr);
        entries.emplace_back(text);
    }
    return entries;
}

int listSelection(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0));
}

void selectListEntry(HWND dialog, int id, int index) {
    HWND list = GetDlgItem(dialog, id);
    // LB_SETCURSEL notifies no one, so the LBN_SELCHANGE the dialog would get from a real click is
    // sent by hand; both sends are synchronous, so the dialog has reacted on return.
    SendMessageA(list, LB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void doubleClickListEntry(HWND dialog, int id, int index) {
    selectListEntry(dialog, id, index);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void sendCommand(HWND window, int commandId) {
    // Notification code 0 and no control handle make this look like a menu command; it is posted,
    // so it returns before the program handles it.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

void sendSysCommand(HWND window, WPARAM command) { PostMessageA(window, WM_SYSCOMMAND, command, 0); }

void clickButton(HWND dialog, int id) {
    // Posted, not sent, so a button that opens a modal dialog does not block the test inside this
    // call.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string messageBoxText(HWND box) { return controlText(box, 0xFFFF); }

void answer(HWND box, int buttonId) {
    clickButton(box, buttonId);
    // The next look for a dialog must not find this one again.
    waitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
}

namespace {

struct TitleSearch {
    const char* part;
    HWND found;
};

BOOL CALLBACK matchTitle(HWND w, LPARAM context) {
    auto* search = reinterpret_cast<TitleSearch*>(context);
    char title[256] = {};
    GetWindowTextA(w, title, sizeof title);
    // Substring match: the part "Notepad" matches the title "a.txt - Notepad". Hidden windows
    // never match.
    if (IsWindowVisible(w) && std::strstr(title, search->part)) search->found = w;
    // Returning FALSE stops EnumWindows, so the first visible match in enumeration order is kept.
    return search->found == nullptr;
}

}  // namespace

HWND waitForMessageBox(const char* caption, DWORD timeoutMs) {
    HWND box = nullptr;
    waitUntil([&] {
        // FindWindowA needs the whole caption, not a part of it, and looks only at top-level
        // windows.
        box = FindWindowA("#32770", caption);
        return box != nullptr && settled(box, 2000) && dialogComplete(box);
    }, timeoutMs);
    // Checked again so that a timed-out wait on a half-built box returns null, not the box.
    return box != nullptr && dialogComplete(box) ? box : nullptr;
}

HWND windowContaining(const char* part) {
    TitleSearch search{part, nullptr};
    EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
    // No waiting: returns null if no window matches now, or if the match does not answer within
    // two seconds.
    return search.found != nullptr && settled(search.found, 2000) ? search.found : nullptr;
}

namespace {

// In Unicode, so that names the code page cannot hold go too.
void removeTreeW(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            // Read-only files and folders would make DeleteFileW and RemoveDirectoryW fail, so the
            // attributes are cleared first.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTreeW(path);
            else DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // Runs after the contents are gone; every failure along the way is silent, leaving what could
    // not be removed.
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

void removeTree(const std::string& folder) {
    wchar_t wide[MAX_PATH];
    // Paths that do not fit MAX_PATH wide characters fail to convert, and then nothing is removed.
    if (MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, wide, MAX_PATH) > 0) removeTreeW(wide);
}

std::vector<std::string> filesIn(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // Sorted by byte value so tests see the same order whatever order the file system lists them
    // in.
    std::sort(names.begin(), names.end());
    return names;
}

std::string tempFolder(const std::string& name) {
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    // Wine hands out the same process ids run after run: what a run left here goes first.
    std::string folder = std::string(base) + "guitest-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    removeTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Counts as written only when every byte landed; a short write returns false after the handle
    // is closed.
    const bool ok = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}

bool copyFile(const std::string& from, const std::string& to) { return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0; }

std::string fromUnixPath(const std::string& unixPath) {
    // Under Wine drive Z: maps the Unix root, so "/tmp/a.txt" becomes "Z:\tmp\a.txt".
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace gui

namespace gui {

std::string readFile(const std::string& path) {
    // Shared every way, so that a test's look never makes the program's rename fail.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    // A missing or locked file reads the same as an empty one.
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string text(GetFileSize(file, nullptr), '\0');
    DWORD got = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
    CloseHandle(file);
    // Trims the string to what was read, in case the file shrank after its size was taken.
    text.resize(got);
    return text;
}

std::vector<COLORREF> clientPixels(HWND window, int left, int top, int width, int height) {
    POINT origin{left, top};
    ClientToScreen(window, &origin);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so pixel i is row i / width, column i % width
    // from the top-left corner.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<COLORREF> pixels;
    if (picture) {
        HGDIOBJ old = SelectObject(copy, picture);
        // Copies from the screen, so whatever covers the window at that point is what is read.
        BitBlt(copy, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
        GdiFlush();
        const auto* bgr = static_cast<const uint32_t*>(bits);
        pixels.reserve(static_cast<size_t>(width) * height);
        for (int i = 0; i < width * height; ++i)
            pixels.push_back(RGB((bgr[i] >> 16) & 0xFF, (bgr[i] >> 8) & 0xFF, bgr[i] & 0xFF));
        SelectObject(copy, old);
        DeleteObject(picture);
    }
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return pixels;
}

COLORREF clientPixel(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    HDC screen = GetDC(nullptr);
    // Also read from the screen, so an overlapping window changes the result; CLR_INVALID comes
    // back for points off the screen.
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

std::vector<uint8_t> solidIcon(int paletteIndex) {
    static const uint8_t vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},
                                       {0, 0, 128},   {128, 0, 128}, {0, 128, 128},   {192, 192, 192},
                                       {128, 128, 128}, {255, 0, 0}, {0, 255, 0},     {255, 255, 0},
                                       {0, 0, 255},   {255, 0, 255}, {0, 255, 255},   {255, 255, 255}};
    std::vector<uint8_t> icon;
    auto put16 = [&](uint16_t v) { icon.insert(icon.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto put32 = [&](uint32_t v) { put16(uint16_t(v)); put16(uint16_t(v >> 16)); };
    // A 32 by 32, 4-bit image: 40 header bytes, 16 four-byte palette entries, 32*32/2 pixel bytes
    // and 32 rows of 4 mask bytes, 744 in all.
    const uint32_t imageBytes = 40 + 64 + 512 + 128;
    put16(0); put16(1); put16(1);                                  // directory
    // One directory entry; the image starts at offset 22, right after the 6-byte directory and
    // this 16-byte entry.
    icon.insert(icon.end(), {32, 32, 16, 0}); put16(1); put16(4); put32(imageBytes); put32(22);
    // Height 64 because the bitmap counts both the colour rows and the mask rows.
    put32(40); put32(32); put32(64); put16(1); put16(4);           // header
    // Five zero fields around a colour count of 16 at the fifth position.
    for (int i = 0; i < 6; ++i) put32(i == 4 ? 16 : 0);
    for (const auto& c : vga) icon.insert(icon.end(), {c[2], c[1], c[0], 0});
    // Multiplying by 17 repeats the index in both nibbles, so index 3 gives 0x33 and every pixel
    // uses palette entry 3.
    icon.insert(icon.end(), 512, uint8_t(paletteIndex * 17));      // both pixels of each byte
    icon.insert(icon.end(), 128, 0);                               // opaque
    return icon;
}

void pressKey(HWND window, UINT virtualKey) {
    // Posted straight to the window, so it need not have focus; only the window's own handling of
    // key messages sees it.
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1);
    PostMessageA(window, WM_KEYUP, virtualKey, 0xC0000001);
}

}  // namespace gui

namespace gui {

void pressChord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        inputs.push_back(in);
    }
    // Keys are released in reverse order: {VK_CONTROL, 'S'} gives Ctrl down, S down, S up, Ctrl
    // up. SendInput goes to whatever window has the keyboard focus.
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *--it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void clickControl(HWND control, int x, int y) {
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    // Coordinates are in the control's client area; both messages are posted, so the click is
    // handled after this returns.
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

HWND focusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Asks about the thread that owns the window, so the focus may be any window of that thread,
    // or null when the call fails.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

}  // namespace gui

namespace gui {

namespace {

// The block as the shell builds it: DROPFILES, then the names (ANSI or
// UTF-16) each ended by a NUL, the list by a second; `names` holds the names
// with their NULs.
bool dropBlock(HWND target, HWND over, const std::vector<char>& names, bool wide) {
    RECT area;
    GetWindowRect(over, &area);
    // Aims at the centre of `over`, in the target's client coordinates, which is where a real drop
    // would land.
    POINT point{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ScreenToClient(target, &point);
    std::vector<char> block(sizeof(DROPFILES));
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.pt = point;
    header.fNC = FALSE;
    header.fWide = wide;
    std::memcpy(block.data(), &header, sizeof header);
    block.insert(block.end(), names.begin(), names.end());
    // Ends the list with one more NUL, two bytes when wide, after the NUL each name already
    // carries.
    block.insert(block.end(), wide ? 2 : 1, '\0');

    // An HDROP is memory of the program that reads it. Wine's GlobalLock
    // takes any pointer that is no movable handle as the block itself; the
    // zero bytes before it make the program's DragFinish, whose GlobalFree
    // finds no heap block there, fail quietly, so the block is freed here.
    constexpr size_t LEAD = 64;
    DWORD processId = 0;
    GetWindowThreadProcessId(target, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) return false;
    auto* area0 = static_cast<char*>(
        VirtualAllocEx(process, nullptr, LEAD + block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    // Handed over without waiting, as the shell's post is, but as a sent
    // message: a program handles sent messages before posted ones, and in
    // the order sent. So once the WM_NULL behind it returns, the program has
    // read the drop (it reads it before it pumps messages again, for a
    // message box after the drop too) and the block can go.
    const bool posted = area0 != nullptr &&
                        WriteProcessMemory(process, area0 + LEAD, block.data(), block.size(), nullptr) &&
                        SendNotifyMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(area0 + LEAD), 0);
    DWORD_PTR unused;
    const bool read = posted && SendMessageTimeoutA(target, WM_NULL, 0, 0, SMTO_NORMAL, DEFAULT_WAIT_MS, &unused) != 0;
    // When the drop was handed over but the WM_NULL timed out, the area is left allocated because
    // the program may still be reading it.
    if (area0 != nullptr && (read || !posted)) VirtualFreeEx(process, area0, 0, MEM_RELEASE);
    CloseHandle(process);
    return read;
}

}  // namespace

bool dropFiles(HWND target, HWND over, const std::vector<std::string>& paths) {
    std::vector<char> names;
    // Each name keeps its NUL: {"a", "bc"} gives "a\0bc\0", and dropBlock adds the closing NUL.
    for (const std::string& path : paths) names.insert(names.end(), path.c_str(), path.c_str() + path.size() + 1);
    return dropBlock(target, over, names, false);
}

bool dropFiles(HWND target, HWND over, const std::vector<std::wstring>& paths) {
    std::vector<char> names;
    for (const std::wstring& path : paths) {
        const auto* bytes = reinterpret_cast<const char*>(path.c_str());
        // Copies the UTF-16 bytes with their terminator, (size + 1) * 2 bytes per name.
        names.insert(names.end(), bytes, bytes + (path.size() + 1) * sizeof(wchar_t));
    }
    return dropBlock(target, over, names, true);
}

bool sendDpiChanged(HWND target, unsigned dpi, const RECT& suggested) {
    // The suggested place is read through a pointer of the program's own.
    DWORD processId = 0;
    GetWindowThreadProcessId(target, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) return false;
    void* rect = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    DWORD_PTR unused;
    const bool handled = rect != nullptr && WriteProcessMemory(process, rect, &suggested, sizeof suggested, nullptr) &&
                         SendMessageTimeoutA(target, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(rect),
                                             SMTO_NORMAL, DEFAULT_WAIT_MS, &unused) != 0;
    if (rect != nullptr) VirtualFreeEx(process, rect, 0, MEM_RELEASE);
    CloseHandle(process);
    return handled;
}

}  // namespace gui
