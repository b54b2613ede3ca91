// A launch target for tests: writes its own path and working directory to the
// file named by WHEREAMI_OUT, one per line.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char out[MAX_PATH] = {};
    if (GetEnvironmentVariableA("WHEREAMI_OUT", out, sizeof out) == 0) return 2;
    char path[MAX_PATH] = {};
    char directory[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    GetCurrentDirectoryA(sizeof directory, directory);
    HANDLE file = CreateFileA(out, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    DWORD written = 0;
    WriteFile(file, path, lstrlenA(path), &written, nullptr);
    WriteFile(file, "\n", 1, &written, nullptr);
    WriteFile(file, directory, lstrlenA(directory), &written, nullptr);
    CloseHandle(file);
    return 0;
}
