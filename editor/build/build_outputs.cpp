#include "build_outputs.h"

#include <windows.h>

#include <cstring>

#include "output_file.h"
#include "project_store.h"

namespace {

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
// target the author protected (read-only, by the rule the save keeps) or that is
// a folder, and when no temporary file can be made there.
bool stage(StagedOutput& out, const char* folder, const char* name) {
    out.staged = false;
    out.target[0] = '\0';
    if (!outputPath(folder, name, out.target)) return false;
    const TargetKind target = systemFiles().kind(out.target);
    if (target != TargetKind::Missing && target != TargetKind::File) return false;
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
    if (!moveIntoPlace(out.temporary, out.target)) {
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

bool stageMenuData(StagedOutput& out, const char* folder, MenuDocument& doc, const char* title) {
    return stageWritten(out, folder, MENU_DATA_FILE,
                        [&](OutputFile& file) { return writeMenuBlocks(doc, title, file) == MenuDataResult::Ok; });
}

// Everything up to the outputs taking their places; false at the first
// output that fails, with `failed` naming it where there is one.
bool buildOutputs(MenuDocument& doc, const PathCheckResults& results, const char* title, PlayerImage player,
                  IconCopies& copies, BuildFiles& files, const char*& failed) {
    const SetupRecord& setup = *doc.setup;
    if (player.bytes == nullptr) return false;
    if (!setSubsystemVersion(player.bytes, player.size, (setup.options & OPTION_WIN4_EXE) != 0)) return false;
    if (!iconCopies(doc, copies)) return false;

    const bool withAutorun = (setup.options & OPTION_AUTORUN) != 0;
    if (withAutorun) {
        static AutorunFile autorun;
        const char* relative = relativeMenuPath(setup, results);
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
    if (!stageMenuData(files.data, setup.menudir, doc, title)) return false;

    // All written: each takes its place, in the build's order.
    failed = files.autorun.target;
    if (withAutorun && !commit(files.autorun)) return false;
    for (uint32_t c = 0; c < copies.count; ++c)
        if (!copies.copies[c].failed && !commit(files.icons[c])) copies.copies[c].failed = true;
    failed = files.player.target;
    if (!commit(files.player)) return false;
    failed = files.data.target;
    return commit(files.data);
}

}  // namespace

PlayerImage carriedPlayerImage(int resource) {
    static PlayerImage image = {};
    if (image.bytes != nullptr) return image;
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(resource), MAKEINTRESOURCEA(10));  // RT_RCDATA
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

void writeBuildOutputs(MenuDocument& doc, const PathCheckResults& results, const char* title, PlayerImage player,
                       BuildOutcome& outcome) {
    static BuildFiles files;
    outcome.copies.count = 0;
    outcome.failed[0] = '\0';
    const char* failed = nullptr;
    outcome.built = buildOutputs(doc, results, title, player, outcome.copies, files, failed);
    if (!outcome.built && failed != nullptr) {
        std::memcpy(outcome.failed, failed, sizeof outcome.failed);
        outcome.failed[sizeof outcome.failed - 1] = '\0';
    }
    // No temporary file outlives the build.
    discard(files.autorun);
    for (StagedOutput& icon : files.icons) discard(icon);
    discard(files.player);
    discard(files.data);
}
