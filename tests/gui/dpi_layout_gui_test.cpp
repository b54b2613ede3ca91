// The player and the editor on a display of 100 %, 150 % and 200 %: every
// window's controls lie inside it and apart, their texts whole; what the
// programs paint themselves (the icon spot, the about box's logo, Edit Group's
// icon preview) lies where the 96-DPI layout puts it, scaled. Measured from
// the windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "dpi_scale.h"
#include "editor_session.h"
#include "gui_driver.h"
#include "menu_builder.h"

namespace {

constexpr const char* PLAYER_CAPTION = "QUILLFERN CD Menu";
constexpr int IDC_GROUPS = 1003, ID_ABOUT_SYSMENU = 2989;
constexpr int ADD_GROUP = 24326, ADD_ITEM = 24327, SETUP = 24331, ABOUT = 24335, SET_MAIN_ICON = 24346;
constexpr int SET_ICON = 103;
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr unsigned SCALES[] = {96, 144, 192};

// The display's DPI for the programs started while it lives; 96 again afterwards,
// which the other tests of the prefix expect.
class DisplayDpi {
public:
    explicit DisplayDpi(DWORD dpi) { set(dpi); }
    ~DisplayDpi() { set(96); }
    DisplayDpi(const DisplayDpi&) = delete;
    DisplayDpi& operator=(const DisplayDpi&) = delete;

private:
    static void set(DWORD dpi) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

RECT scaledSquare(int left, int top, int side, unsigned dpi) {
    const int x = scaleToDpi(left, dpi), y = scaleToDpi(top, dpi), s = scaleToDpi(side, dpi);
    return {x, y, x + s, y + s};
}

std::string describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Client pixels of a window, copied from the screen in one go.
class ClientPicture {
public:
    explicit ClientPicture(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        pixels_ = gui::clientPixels(window, 0, 0, width_, height_);
    }
    COLORREF at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // The smallest rectangle around the pixels near `around` (a margin of 12)
    // for which `matches` holds; empty when none does.
    template <class Matches>
    RECT boundsNear(const RECT& around, Matches matches) const {
        RECT found = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = std::max(0, int(around.top) - 12); y < std::min(height_, int(around.bottom) + 12); ++y)
            for (int x = std::max(0, int(around.left) - 12); x < std::min(width_, int(around.right) + 12); ++x)
                if (matches(at(x, y))) {
                    found.left = std::min(found.left, LONG(x));
                    found.top = std::min(found.top, LONG(y));
                    found.right = std::max(found.right, LONG(x + 1));
                    found.bottom = std::max(found.bottom, LONG(y + 1));
                }
        if (found.left == INT_MAX) return {0, 0, 0, 0};
        return found;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;
};

// Both rectangles the same to the pixel that rounding may move an edge by.
void expectNear(const RECT& measured, const RECT& expected, const char* what) {
    EXPECT_TRUE(std::abs(measured.left - expected.left) <= 1 && std::abs(measured.top - expected.top) <= 1 &&
                std::abs(measured.right - expected.right) <= 1 && std::abs(measured.bottom - expected.bottom) <= 1)
        << what << " lies at " << describe(measured) << ", the 96-DPI layout scaled puts it at "
        << describe(expected);
}

// Waits until the spot shows red where expected, then holds the whole red area against it.
void expectRedSquare(HWND window, const RECT& expected, const char* what) {
    gui::waitUntil([&] {
        return gui::clientPixel(window, (expected.left + expected.right) / 2, (expected.top + expected.bottom) / 2) ==
               RED;
    }, 5000);
    const ClientPicture picture(window);
    expectNear(picture.boundsNear(expected, [](COLORREF c) { return c == RED; }), expected, what);
}

// ---------------------------------------------------------------------------
// Controls inside, apart and with their whole text

struct Control {
    HWND window;
    RECT rect;  // in the dialog's client pixels
    std::string className;
    LONG style;
};

std::vector<Control> visibleControls(HWND dialog) {
    std::vector<Control> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        controls.push_back({child, r, gui::className(child), GetWindowLongA(child, GWL_STYLE)});
    }
    return controls;
}

bool isGroupBox(const Control& c) {
    return lstrcmpiA(c.className.c_str(), "Button") == 0 && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

std::string nameOf(const Control& c) {
    return c.className + " " + std::to_string(GetDlgCtrlID(c.window)) + " \"" + gui::windowText(c.window) + "\"";
}

// The text a static or button shows, measured in the dialogs' font at this DPI,
// against the room the control gives it.
void expectTextFits(const Control& c, unsigned dpi) {
    const bool isStatic = lstrcmpiA(c.className.c_str(), "Static") == 0;
    const bool isButton = lstrcmpiA(c.className.c_str(), "Button") == 0;
    if (!(isStatic || isButton) || isGroupBox(c)) return;
    if (isStatic && (c.style & SS_TYPEMASK) > SS_RIGHT) return;  // pictures, frames
    const std::string text = gui::windowText(c.window);
    if (text.empty()) return;

    RECT room;
    GetClientRect(c.window, &room);
    const LONG type = c.style & BS_TYPEMASK;
    const bool box = isButton && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                                  type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE);
    if (box) room.right -= scaleToDpi(16, dpi);       // the box and the gap before the text
    else if (isButton) room.right -= scaleToDpi(4, dpi);  // the button's edges

    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-MulDiv(8, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                             0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    RECT needed = {0, 0, room.right, 0};
    // Statics wrap at word ends; buttons and boxes keep one line.
    const UINT lines = isStatic && !(c.style & SS_LEFTNOWORDWRAP) ? DT_WORDBREAK : DT_SINGLELINE;
    DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | lines);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    EXPECT_LE(needed.right, room.right) << nameOf(c) << " needs " << needed.right << " px across";
    EXPECT_LE(needed.bottom, room.bottom) << nameOf(c) << " needs " << needed.bottom << " px down";
}

void expectSoundLayout(HWND dialog, unsigned dpi, const char* name) {
    SCOPED_TRACE(std::string(name) + " at " + std::to_string(dpi) + " DPI");
    ASSERT_NE(dialog, nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    const std::vector<Control> controls = visibleControls(dialog);
    EXPECT_FALSE(controls.empty());
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& a = controls[i];
        EXPECT_TRUE(a.rect.left >= 0 && a.rect.top >= 0 && a.rect.right <= client.right &&
                    a.rect.bottom <= client.bottom)
            << nameOf(a) << " at " << describe(a.rect) << " outside the client area " << describe(client);
        expectTextFits(a, dpi);
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& b = controls[j];
            RECT common;
            if (isGroupBox(a) || isGroupBox(b) || !IntersectRect(&common, &a.rect, &b.rect)) continue;
            ADD_FAILURE() << nameOf(a) << " at " << describe(a.rect) << " overlaps " << nameOf(b) << " at "
                          << describe(b.rect);
        }
    }
}

// ---------------------------------------------------------------------------
// The player

struct ScaledPlayer {
    gui::Program program;
    HWND window = nullptr;

    // A disc whose main icon is red, with one group.
    explicit ScaledPlayer(const std::string& folder) {
        const auto icon = gui::solidIcon(9);
        EXPECT_TRUE(gui::writeFile(folder + "\\ICON00.ICO", icon.data(), icon.size()));
        const auto data = buildMenuFile(menuWithGroups(1, 1));
        EXPECT_TRUE(gui::writeFile(folder + "\\MENU.DAT", data.data(), data.size()));
        EXPECT_TRUE(gui::copyFile(gui::fromUnixPath(DIST_DIR "/MENU.EXE"), folder + "\\MENU.EXE"));
        EXPECT_TRUE(program.start(folder + "\\MENU.EXE", folder));
        window = program.waitForWindow(PLAYER_CAPTION);
    }
    ~ScaledPlayer() {
        if (!program.running()) return;
        PostMessageA(window, WM_CLOSE, 0, 0);
        program.waitForExit();
    }
};

// The logo: its place and size, and colours that still turn.
void expectScaledLogo(HWND box, unsigned dpi) {
    const RECT expected = {scaleToDpi(11, dpi), scaleToDpi(15, dpi), scaleToDpi(11, dpi) + scaleToDpi(215, dpi),
                           scaleToDpi(15, dpi) + scaleToDpi(67, dpi)};
    Sleep(500);
    const ClientPicture first(box);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    expectNear(first.boundsNear(expected, [face](COLORREF c) { return c != face; }), expected, "the logo");
    bool turning = false;
    for (int tries = 0; tries < 20 && !turning; ++tries) {
        Sleep(100);
        const ClientPicture later(box);
        for (int y = expected.top; y < expected.bottom && !turning; y += 3)
            for (int x = expected.left; x < expected.right && !turning; x += 3)
                turning = later.at(x, y) != first.at(x, y);
    }
    EXPECT_TRUE(turning) << "the logo's colours stand still";
}

TEST(DpiLayout, PlayerAndItsAboutBox) {
    for (unsigned dpi : SCALES) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        DisplayDpi display(dpi);
        ScaledPlayer player(gui::tempFolder("dpi-player-" + std::to_string(dpi)));
        ASSERT_NE(player.window, nullptr);
        expectSoundLayout(player.window, dpi, "the player");
        expectRedSquare(player.window, scaledSquare(300, 10, 32, dpi), "the icon spot");

        gui::sendSysCommand(player.window, ID_ABOUT_SYSMENU);
        HWND box = player.program.waitForDialog(player.window);
        expectSoundLayout(box, dpi, "the about box");
        if (box) expectScaledLogo(box, dpi);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        gui::waitUntil([&] { return !IsWindow(box); }, 5000);
    }
}

// Dragged onto a monitor of 200 %: the player takes the place Windows suggests
// and draws the icon spot, and the icon in it, at the new scale.
TEST(DpiLayout, PlayerMovedOntoAnotherScale) {
    ScaledPlayer player(gui::tempFolder("dpi-player-moved"));
    ASSERT_NE(player.window, nullptr);
    expectRedSquare(player.window, scaledSquare(300, 10, 32, 96), "the icon spot at 96 DPI");

    RECT before;
    GetWindowRect(player.window, &before);
    // At the screen's corner, so that the whole window stays on the screen, from which the test reads it.
    const RECT suggested = {0, 0, 2 * (before.right - before.left), 2 * (before.bottom - before.top)};
    ASSERT_TRUE(gui::sendDpiChanged(player.window, 192, suggested));

    RECT after;
    GetWindowRect(player.window, &after);
    EXPECT_TRUE(EqualRect(&after, &suggested)) << "the player lies at " << describe(after) << ", not at "
                                               << describe(suggested);
    expectRedSquare(player.window, scaledSquare(300, 10, 32, 192), "the icon spot after the move");
}

// ---------------------------------------------------------------------------
// The editor

struct ScaledEditor : EditorSession {
    explicit ScaledEditor(const std::string& folder) : EditorSession(folder) {}

    // Posts a command and waits for the dialog it opens.
    HWND dialogOf(int command) {
        PostMessageA(window, WM_COMMAND, command, 0);
        return program.waitForDialog(window, 10000);
    }
    void close(HWND dialog) {
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        gui::waitUntil([&] { return !IsWindow(dialog); }, 5000);
        SendMessageA(window, WM_NULL, 0, 0);
    }
};

TEST(DpiLayout, EditorAndItsDialogs) {
    const std::string icons = gui::tempFolder("dpi-icons");
    const std::string red = icons + "\\RED.ICO";
    const auto bytes = gui::solidIcon(9);
    ASSERT_TRUE(gui::writeFile(red, bytes.data(), bytes.size()));
    for (unsigned dpi : SCALES) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        DisplayDpi display(dpi);
        ScaledEditor e("dpi-editor-" + std::to_string(dpi));
        ASSERT_NE(e.window, nullptr);
        expectSoundLayout(e.window, dpi, "the editor");

        // The main icon, chosen red, in the icon spot.
        PostMessageA(e.window, WM_COMMAND, SET_MAIN_ICON, 0);
        e.chooseInFileDialog("Select the Main Icon for this Menu...", red);
        expectRedSquare(e.window, scaledSquare(300, 10, 32, dpi), "the icon spot");

        HWND setup = e.dialogOf(SETUP);
        expectSoundLayout(setup, dpi, "Setup");
        if (setup) e.close(setup);

        // A new group's dialog, its icon chosen red, in the preview.
        HWND group = e.dialogOf(ADD_GROUP);
        expectSoundLayout(group, dpi, "Edit Group");
        if (group) {
            gui::clickButton(group, SET_ICON);
            e.chooseInFileDialog("Select an Icon for this group...", red);
            expectRedSquare(group, scaledSquare(11, 155, 32, dpi), "Edit Group's icon preview");
            e.close(group);
        }

        HWND item = e.dialogOf(ADD_ITEM);
        expectSoundLayout(item, dpi, "Edit Item");
        if (item) e.close(item);

        HWND about = e.dialogOf(ABOUT);
        expectSoundLayout(about, dpi, "the about box");
        if (about) {
            expectScaledLogo(about, dpi);
            e.close(about);
        }
    }
}

}  // namespace
