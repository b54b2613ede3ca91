#include "build_outputs.h"

#include <windows.h>

#include <cstring>

#include "project_store.h"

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
    buildMenuOutputs(systemFiles(), doc, results, title, player, outcome);
}
