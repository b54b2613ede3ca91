// Finding, checking and loading the player's data file, apart from any window.
#pragma once

#include <cstring>

#include "menu_reader.h"
#include "player_paths.h"

enum class LoadError { None, NetworkPath, CannotOpen, NoMemory, BrokenData };

struct LoadedMenu {
    uint8_t* groupBlock = nullptr;
    uint32_t groupBlockBytes = 0;
    uint8_t* itemTable = nullptr;
    uint32_t itemTableBytes = 0;
    char programDirectory[PATH_BUFFER] = {};
    char drivePrefix[3] = {};
};

// The message text that belongs to each error.
const char* loadErrorText(LoadError error);

namespace detail {
template <class Files>
struct ExactBlocks {
    Files& files;
    LoadedMenu& menu;
    uint8_t* groupBlock(uint32_t bytes) {
        menu.groupBlock = static_cast<uint8_t*>(files.allocate(bytes));
        menu.groupBlockBytes = menu.groupBlock ? bytes : 0;
        return menu.groupBlock;
    }
    uint8_t* itemTable(uint32_t bytes) {
        menu.itemTable = static_cast<uint8_t*>(files.allocate(bytes));
        menu.itemTableBytes = menu.itemTable ? bytes : 0;
        return menu.itemTable;
    }
};
}  // namespace detail

// Files: bool open(const char* path), bool size(uint32_t& bytes),
// uint32_t readAt(uint32_t offset, void* into, uint32_t bytes), void close(),
// void* allocate(uint32_t bytes) giving zero-filled memory or null.
// Blocks obtained before a failure stay in `menu` for the caller to free.
template <class Files>
LoadError loadMenuData(const char* programPath, Files& files, LoadedMenu& menu) {
    if (programPath[0] == '\0' || programPath[1] != ':') return LoadError::NetworkPath;
    char dataPath[PATH_BUFFER];
    if (!dataFilePathFor(programPath, dataPath)) return LoadError::BrokenData;

    if (!files.open(dataPath)) return LoadError::CannotOpen;
    uint32_t fileBytes = 0;
    ReadResult result = ReadResult::Broken;
    if (files.size(fileBytes)) {
        detail::ExactBlocks<Files> blocks{files, menu};
        result = readMenuBlocks(files, PLAYER_READER, blocks);
    }
    files.close();
    if (result == ReadResult::NoMemory) return LoadError::NoMemory;
    if (result != ReadResult::Ok) return LoadError::BrokenData;

    char fileName[PATH_BUFFER];
    if (!splitPath(programPath, menu.programDirectory, sizeof menu.programDirectory, fileName,
                   sizeof fileName))
        return LoadError::BrokenData;
    menu.drivePrefix[0] = programPath[0];
    menu.drivePrefix[1] = programPath[1];
    menu.drivePrefix[2] = '\0';
    return LoadError::None;
}
