// sample1 and sample2: an empty window that shows the program was started.
// SAMPLE_CLASS names both the window class and the title.
#include <windows.h>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Posting the quit message on destroy is what ends the loop below; without it, closing the
    // window would leave the process running.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

extern "C" void WINAPI sampleStart() {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNWINDOW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    // A system colour index plus one is how a class background names a system colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1);
    windowClass.lpszClassName = SAMPLE_CLASS;
    RegisterClassA(&windowClass);

    HWND window = CreateWindowExA(WS_EX_STATICEDGE, SAMPLE_CLASS, SAMPLE_CLASS, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  nullptr, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    MSG message;
    // GetMessageA gives 0 for WM_QUIT and -1 on failure, and either ends the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // After WM_QUIT, wParam holds the code passed to PostQuitMessage, 0 here.
    ExitProcess(static_cast<UINT>(message.wParam));
}
