// Build Menu on the real folders. Outputs take their places in the order a
// failure should leave them: AUTORUN.INF, the icon files, MENU.EXE, MENU.DAT.
#include "build_menu.h"

#include <windows.h>

#include <cstring>

#include "build_logic.h"
#include "build_report.h"
#include "disc_probe_win.h"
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

// An output written under a temporary name beside its target.
struct StagedOutput {
    char target[OUTPUT_PATH_WIDTH];
    char temporary[OUTPUT_PATH_WIDTH];
    bool staged;  // the temporary file exists
};

// What one build writes; icons[c] is for copy c of the build's icon copies.
struct BuildFiles {
    StagedOutput autorun;
    StagedOutput icons[MAX_GROUPS + 1];
    StagedOutput player;
    StagedOutput data;
};

constexpr uint32_t TEMPORARY_TRIES = 4096;
uint32_t nextTemporary;

// Names the target and claims a temporary name in its folder. False for a
// target the author protected (read-only, as Save respects it too) or that is
// a folder, and when no temporary file can be made there.
bool stage(StagedOutput& out, const char* folder, const char* name) {
    out.staged = false;
    out.target[0] = '\0';
    if (!outputPath(folder, name, out.target)) return false;
    const DWORD attributes = GetFileAttributesA(out.target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    for (uint32_t tries = 0; tries < TEMPORARY_TRIES; ++tries) {
        char temporary[TEMPORARY_NAME_WIDTH];
        temporaryName(nextTemporary++, temporary);
        if (!outputPath(folder, temporary, out.temporary)) return false;
        HANDLE claimed =
            CreateFileA(out.temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (claimed != INVALID_HANDLE_VALUE) {
            CloseHandle(claimed);
            out.staged = true;
            return true;
        }
        // One left by a build that was cut short: try the next name.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

// Removes the temporary file of an output that did not take its place.
void discard(StagedOutput& out) {
    if (out.staged) DeleteFileA(out.temporary);
    out.staged = false;
}

// The temporary file takes the target's place in one step.
bool commit(StagedOutput& out) {
    if (!out.staged) return false;
    if (!MoveFileExA(out.temporary, out.target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        discard(out);
        return false;
    }
    out.staged = false;
    return true;
}

// Write: bool (OutputFile&). The bytes must reach the disk before the rename
// makes them the output.
template <class Write>
bool stageWritten(StagedOutput& out, const char* folder, const char* name, Write write) {
    if (!stage(out, folder, name)) return false;
    OutputFile file(out.temporary);
    const bool written = file.isOpen() && write(file) && file.flush();
    return file.close() && written;
}

bool stageBytes(StagedOutput& out, const char* folder, const char* name, const void* bytes, uint32_t size) {
    return stageWritten(out, folder, name, [&](OutputFile& file) { return file.write(bytes, size) == size; });
}

bool stageIcon(StagedOutput& out, const char* folder, const IconCopy& copy) {
    HANDLE source = CreateFileA(copy.source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (source == INVALID_HANDLE_VALUE) return false;
    const bool copied = stageWritten(out, folder, copy.target, [source](OutputFile& file) {
        static uint8_t buffer[16384];
        for (;;) {
            DWORD read = 0;
            if (!ReadFile(source, buffer, sizeof buffer, &read, nullptr)) return false;
            if (read == 0) return true;
            if (file.write(buffer, read) != read) return false;
        }
    });
    CloseHandle(source);
    return copied;
}

bool stageMenuData(StagedOutput& out, const char* folder, MenuDocument& doc) {
    char title[NAME_WIDTH];
    GetDlgItemTextA(editor.window, IDC_TITLE, title, NAME_WIDTH);
    return stageWritten(out, folder, MENU_DATA_FILE,
                        [&](OutputFile& file) { return writeMenuBlocks(doc, title, file) == MenuDataResult::Ok; });
}

// Everything but the messages; false at the first output that fails, with
// `failed` naming it where there is one.
bool buildOutputs(IconCopies& copies, BuildFiles& files, const char*& failed) {
    MenuDocument& doc = editor.document;
    const SetupRecord& setup = *doc.setup;
    const PlayerImage player = playerImage();
    if (player.bytes == nullptr) return false;
    if (!setSubsystemVersion(player.bytes, player.size, (setup.options & OPTION_WIN4_EXE) != 0)) return false;
    if (!iconCopies(doc, copies)) return false;

    const bool withAutorun = (setup.options & OPTION_AUTORUN) != 0;
    if (withAutorun) {
        static AutorunFile autorun;
        const char* relative = relativeMenuPath(setup, editor.pathCheck);
        if (!autorunFile(relative, static_cast<uint32_t>(std::strlen(relative)), doc.mainIconPath[0] != '\0',
                         autorun))
            return false;
        failed = files.autorun.target;
        if (!stageBytes(files.autorun, setup.cdroot, AUTORUN_FILE, autorun.bytes, autorun.size)) return false;
    }
    // An icon that cannot be copied is named after the build, which goes on.
    for (uint32_t c = 0; c < copies.count; ++c)
        copies.copies[c].failed = !stageIcon(files.icons[c], setup.menudir, copies.copies[c]);
    failed = files.player.target;
    if (!stageBytes(files.player, setup.menudir, PLAYER_FILE, player.bytes, player.size)) return false;
    failed = files.data.target;
    if (!stageMenuData(files.data, setup.menudir, doc)) return false;

    // All written: each takes its place, in the build's order.
    failed = files.autorun.target;
    if (withAutorun && !commit(files.autorun)) return false;
    for (uint32_t c = 0; c < copies.count; ++c)
        if (!copies.copies[c].failed && !commit(files.icons[c])) copies.copies[c].failed = true;
    failed = files.player.target;
    if (!commit(files.player)) return false;
    failed = files.data.target;
    if (!commit(files.data)) return false;

    if (setup.options & OPTION_OPEN_FOLDER)
        ShellExecuteA(editor.window, nullptr, setup.menudir, nullptr, setup.menudir, SW_SHOWNORMAL);
    SetCurrentDirectoryA(setup.cdroot);
    return true;
}

// The check's findings lie in memory obtained once: too large for the stack.
// Null when there was none to be had.
const DiscCheck* checkBuiltDisc() {
    static DiscCheck* check = nullptr;
    if (check == nullptr) check = static_cast<DiscCheck*>(LocalAlloc(LMEM_FIXED, sizeof(DiscCheck)));
    if (check == nullptr) return nullptr;
    const WinDiscProbe probe;
    if (!checkDisc(editor.document, editor.pathCheck, probe, *check)) return nullptr;
    return check;
}

}  // namespace

void buildMenu() {
    const SetupRecord& setup = *editor.document.setup;
    if (buildNeedsSetup(setup) || !pathsAreChecked(setup, editor.pathCheck)) {
        MessageBoxA(editor.window, MESSAGE_BUILD_NEEDS_SETUP, "Warning", MB_OK | MB_ICONINFORMATION);
        return;
    }
    static IconCopies copies;
    static BuildFiles files;
    copies.count = 0;
    const char* failed = nullptr;
    const bool built = buildOutputs(copies, files, failed);
    // No temporary file outlives the build.
    discard(files.autorun);
    for (StagedOutput& icon : files.icons) discard(icon);
    discard(files.player);
    discard(files.data);
    if (!built) {
        static char text[BUILD_FAILED_WIDTH];
        buildFailedText(failed, text);
        errorBox(text);
        return;
    }
    MessageBeep(0xFFFFFFFF);
    MessageBoxA(editor.window, MESSAGE_BUILD_DONE, CAPTION_BUILD_DONE, MB_OK | MB_ICONINFORMATION);
    // What the build could not copy and what the disc will not open: one box.
    static char warning[BUILD_WARNING_WIDTH];
    if (buildWarningText(copies, checkBuiltDisc(), warning))
        MessageBoxA(editor.window, warning, "Warning", MB_OK | MB_ICONEXCLAMATION);
}
