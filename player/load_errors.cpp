/*
 * Maps each load error to the text shown for it; None, like any value outside the enum, gets an
 * empty string.
 */
#include "menu_loader.h"

const char* loadErrorText(LoadError error) {
    switch (error) {
    case LoadError::NetworkPath: return "Cannot run directly from network. Create a valid path.";
    case LoadError::CannotOpen: return "Cannot open data file.";
    case LoadError::NoMemory: return "Cannot get memory. Invalid System.";
    case LoadError::BrokenData:
        return "General error: Broken DATA file, corrupted EXE, couldn't get modfilename, path to "
               "menu.exe too long, .DAT file too big...";
    case LoadError::None: break;
    }
    return "";
}
