// sample3: shows its own program path.
#include <windows.h>

extern "C" void WINAPI sampleStart() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    MessageBoxA(nullptr, path, "test3", MB_OK);
    ExitProcess(0);
}
