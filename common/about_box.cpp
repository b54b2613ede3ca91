// The about box: the logo's colour table turns on a timer while its pixels stay put.
#include "about_box.h"

#include "about_ids.h"
#include "centre_window.h"
#include "colour_cycle.h"
#include "dpi_scale.h"
#include "window_dpi.h"

namespace {

// Where the logo lies at 96 DPI, in client pixels; larger screens get it larger.
constexpr int LOGO_LEFT = 11;
constexpr int LOGO_TOP = 15;
constexpr int LOGO_WIDTH = 215;
constexpr int LOGO_HEIGHT = 67;
constexpr int LOGO_STRIDE = (LOGO_WIDTH + 3) / 4 * 4;

// The header directly followed by the table, as the painting call reads them.
struct FrameDescription {
    BITMAPINFOHEADER header;
    RGBQUAD animationTable[256];
};

struct Animation {
    RECT logoRect;
    FrameDescription frame;
    DWORD colourCount;
    BYTE frameBuffer[LOGO_STRIDE * LOGO_HEIGHT];
    DWORD tickCounter;
    DWORD stepFlag;
    bool animating;  // else the still picture in its control shows the logo
};
Animation animation;

bool prepareLogo() {
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_LOGO),
                                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    HDC dc = CreateCompatibleDC(nullptr);
    bool ready = false;
    DIBSECTION section;
    // Only a DIB section fills the whole description. Asked without a buffer,
    // some systems give the size of a plain bitmap even for a DIB section.
    if (bitmap && dc && GetObjectA(bitmap, sizeof section, &section) == sizeof section) {
        animation.frame.header = section.dsBmih;
        animation.colourCount = section.dsBmih.biClrUsed;
        // Only the logo's own shape fits the frame buffer and the table.
        const bool logoShape = section.dsBmih.biWidth == LOGO_WIDTH && section.dsBmih.biHeight == LOGO_HEIGHT &&
                               section.dsBmih.biBitCount == 8 && animation.colourCount <= 256;
        if (logoShape && GetDeviceCaps(dc, BITSPIXEL) > 8) {
            HGDIOBJ old = SelectObject(dc, bitmap);
            GetDIBColorTable(dc, 0, animation.colourCount, animation.frame.animationTable);
            SelectObject(dc, old);
            ready = GetDIBits(dc, bitmap, 0, LOGO_HEIGHT, animation.frameBuffer,
                              reinterpret_cast<BITMAPINFO*>(&animation.frame), DIB_RGB_COLORS) > 0;
        }
    }
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
    return ready;
}

void placeLogo(unsigned dpi) {
    // Member by member: an aggregate copy puts its source in a .data section of its own.
    RECT& logo = animation.logoRect;
    logo.left = scaleToDpi(LOGO_LEFT, dpi);
    logo.top = scaleToDpi(LOGO_TOP, dpi);
    logo.right = logo.left + scaleToDpi(LOGO_WIDTH, dpi);
    logo.bottom = logo.top + scaleToDpi(LOGO_HEIGHT, dpi);
}

void onInitDialog(HWND box) {
    centreWindow(box);
    placeLogo(windowDpi(box));
    animation.animating = prepareLogo();
    if (animation.animating) {
        // The empty picture control lies over the frame; with common controls 6
        // it fills its background there after the box paints, tick after tick.
        ShowWindow(GetDlgItem(box, IDC_LOGO_STILL), SW_HIDE);
        SetTimer(box, LOGO_TIMER_ID, LOGO_TICK_MS, nullptr);
        animation.tickCounter = 0;
        animation.stepFlag = 0;
    } else {
        // LoadBitmapA's bitmap, through the import the animation needs anyway (the player's budget counts
        // imports), stretched to the logo's place at this DPI.
        const RECT& logo = animation.logoRect;
        HBITMAP still = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_LOGO),
                                                        IMAGE_BITMAP, logo.right - logo.left,
                                                        logo.bottom - logo.top, 0));
        SendDlgItemMessageA(box, IDC_LOGO_STILL, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(still));
    }
}

void turnTable(DWORD step) {
    auto* entries = reinterpret_cast<DWORD*>(animation.frame.animationTable);
    for (DWORD i = 0; i < animation.colourCount; ++i) entries[i] = cycleColour(entries[i], step);
}

void onTick(HWND box) {
    if (animation.tickCounter == 255) {
        animation.stepFlag = 1;
        turnTable(animation.stepFlag);
        animation.tickCounter = 0;
        animation.stepFlag = 0;
    } else {
        turnTable(0);
        ++animation.tickCounter;
    }
    InvalidateRect(box, &animation.logoRect, FALSE);
}

void onPaint(HWND box) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(box, &paint);
    GdiFlush();
    const RECT& logo = animation.logoRect;
    // At 96 DPI this copies the frame pixel for pixel.
    if (animation.animating)
        StretchDIBits(dc, logo.left, logo.top, logo.right - logo.left, logo.bottom - logo.top, 0, 0, LOGO_WIDTH,
                      LOGO_HEIGHT, animation.frameBuffer, reinterpret_cast<BITMAPINFO*>(&animation.frame),
                      DIB_RGB_COLORS, SRCCOPY);
    EndPaint(box, &paint);
}

void closeBox(HWND box) {
    KillTimer(box, LOGO_TIMER_ID);
    EndDialog(box, 0);
}

INT_PTR CALLBACK aboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: onInitDialog(box); break;
    case WM_TIMER: onTick(box); break;
    case WM_PAINT: onPaint(box); break;
    case WM_DPICHANGED: placeLogo(followDpiChange(box, wParam, lParam)); break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) closeBox(box);
        break;
    case WM_CLOSE:
    case WM_DESTROY: closeBox(box); break;
    }
    return 0;
}

}  // namespace

void addAboutToSystemMenu(HWND window, UINT commandId) {
    HMENU systemMenu = GetSystemMenu(window, FALSE);
    if (systemMenu == nullptr) return;
    // The same entry as InsertMenuItemA makes, without a structure to fill: the player's budget counts bytes.
    InsertMenuA(systemMenu, 6, MF_BYPOSITION | MF_STRING, commandId, "About...");
}

int showAboutBox(HWND owner) {
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), owner, aboutProc, 0);
    return 0;
}
