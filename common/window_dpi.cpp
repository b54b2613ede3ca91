#include "window_dpi.h"

#include "dpi_scale.h"

namespace {

// Windows 10 has these; older systems load the program without them.
using DpiForWindow = UINT(WINAPI*)(HWND);
using MetricsForDpi = int(WINAPI*)(int, UINT);

void* user32Entry(const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("USER32"), name));
}

}  // namespace

unsigned windowDpi(HWND window) {
    if (auto dpiFor = reinterpret_cast<DpiForWindow>(user32Entry("GetDpiForWindow"))) return dpiFor(window);
    // A memory DC has the screen's DPI, and the calls it needs are imported already.
    HDC screen = CreateCompatibleDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    DeleteDC(screen);
    return static_cast<unsigned>(dpi);
}

int iconSizeForDpi(unsigned dpi) {
    if (auto metrics = reinterpret_cast<MetricsForDpi>(user32Entry("GetSystemMetricsForDpi")))
        return metrics(SM_CXICON, dpi);
    return scaleToDpi(32, dpi);
}

unsigned followDpiChange(HWND window, WPARAM wParam, LPARAM lParam) {
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    MoveWindow(window, suggested->left, suggested->top, suggested->right - suggested->left,
               suggested->bottom - suggested->top, TRUE);
    return LOWORD(wParam);
}
