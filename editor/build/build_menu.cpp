// Build Menu on the real folders. Outputs in the order a failure should leave
// them: AUTORUN.INF, the icon files, MENU.EXE, MENU.DAT.
#include "build_menu.h"

#include <windows.h>

#include <cstring>

#include "build_logic.h"
#include "editor_window.h"
#include "path_rules.h"
#include "resource.h"
#include "output_file.h"

namespace {

struct PlayerImage {
    uint8_t* bytes;
    uint32_t size;
};

// The player carried as a resource, copied once into memory that the
// version patch may write.
PlayerImage playerImage() {
    static PlayerImage image = {};
    if (image.bytes != nullptr) return image;
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_PLAYER_IMAGE), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (found == nullptr) return image;
    const DWORD size = SizeofResource(nullptr, found);
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* carried = loaded ? LockResource(loaded) : nullptr;
    if (carried == nullptr || size == 0) return image;
    auto* copy = static_cast<uint8_t*>(LocalAlloc(LMEM_FIXED, size));
    if (copy == nullptr) return image;
    std::memcpy(copy, carried, size);
    image = {copy, size};
    return image;
}

bool writeWhole(const char* name, const void* bytes, uint32_t size) {
    OutputFile file(name);
    if (!file.isOpen()) return false;
    const bool written = file.write(bytes, size) == size;
    return file.close() && written;
}

bool writeAutorun(const SetupRecord& setup, const char* mainIconPath) {
    static AutorunFile autorun;
    const char* relative = relativeMenuPath(setup, editor.pathCheck);
    if (!autorunFile(relative, static_cast<uint32_t>(std::strlen(relative)), mainIconPath[0] != '\0', autorun))
        return false;
    return SetCurrentDirectoryA(setup.cdroot) && writeWhole(AUTORUN_FILE, autorun.bytes, autorun.size);
}

void copyIcons(IconCopies& copies) {
    for (uint32_t c = 0; c < copies.count; ++c) {
        IconCopy& copy = copies.copies[c];
        copy.failed = !CopyFileA(copy.source, copy.target, FALSE);
    }
}

bool writeMenuData(MenuDocument& doc) {
    char title[NAME_WIDTH];
    GetDlgItemTextA(editor.window, IDC_TITLE, title, NAME_WIDTH);
    OutputFile file(MENU_DATA_FILE);
    if (!file.isOpen()) return false;
    const bool written = writeMenuBlocks(doc, title, file) == MenuDataResult::Ok;
    return file.close() && written;
}

// Everything but the messages; false at the first output that fails.
bool buildOutputs(IconCopies& copies) {
    MenuDocument& doc = editor.document;
    const SetupRecord& setup = *doc.setup;
    const PlayerImage player = playerImage();
    if (player.bytes == nullptr) return false;

    if ((setup.options & OPTION_AUTORUN) && !writeAutorun(setup, doc.mainIconPath)) return false;
    if (!setSubsystemVersion(player.bytes, player.size, (setup.options & OPTION_WIN4_EXE) != 0)) return false;
    // Bare names land in the current directory; without the menu directory they would land anywhere.
    if (!SetCurrentDirectoryA(setup.menudir)) return false;
    if (!iconCopies(doc, copies)) return false;
    copyIcons(copies);
    if (!writeWhole(PLAYER_FILE, player.bytes, player.size)) return false;
    if (!writeMenuData(doc)) return false;

    if (setup.options & OPTION_OPEN_FOLDER)
        ShellExecuteA(editor.window, nullptr, setup.menudir, nullptr, setup.menudir, SW_SHOWNORMAL);
    SetCurrentDirectoryA(setup.cdroot);
    return true;
}

}  // namespace

void buildMenu() {
    const SetupRecord& setup = *editor.document.setup;
    if (buildNeedsSetup(setup) || !pathsAreChecked(setup, editor.pathCheck)) {
        MessageBoxA(editor.window, MESSAGE_BUILD_NEEDS_SETUP, "Warning", MB_OK | MB_ICONINFORMATION);
        return;
    }
    static IconCopies copies;
    copies.count = 0;
    if (!buildOutputs(copies)) {
        errorBox(MESSAGE_BUILD_FAILED);
        return;
    }
    MessageBeep(0xFFFFFFFF);
    MessageBoxA(editor.window, MESSAGE_BUILD_DONE, CAPTION_BUILD_DONE, MB_OK | MB_ICONINFORMATION);
    static char warning[ICON_WARNING_WIDTH];
    if (iconCopyWarning(copies, warning))
        MessageBoxA(editor.window, warning, "Warning", MB_OK | MB_ICONEXCLAMATION);
}
