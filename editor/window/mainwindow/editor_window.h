// State of the editor's main window and the routines other parts of the editor call.
#pragma once

#include <windows.h>

#include "menu_document.h"
#include "path_rules.h"

struct EditorWindow {
    HWND window;
    HACCEL accelerators;
    HMENU listMenus;
    HMENU itemMenu;   // LB1_MENU
    HMENU groupMenu;  // LB2_MENU
    char* infoBinding;  // the 256-byte field the info box shows and writes back
    HICON currentIcon;
    char programDirectory[MAX_PATH];
    MenuDocument document;
    PathCheckResults pathCheck;  // of the last successful check of the setup's paths
    const char* commandLineProject;  // until the start-up open takes it
};

extern EditorWindow editor;

INT_PTR CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Main window (main_window.cpp).
// All three buffers zero-filled, or none (false).
bool obtainDocumentBuffers(MenuDocument& doc);
void releaseDocumentBuffers(MenuDocument& doc);
bool isDocumentDirty();
bool checkUnsavedChanges();  // true: go on
void closePath();

// The views of the document (list_views.cpp).
int selectedGroup();  // -1 without a selection
int selectedItem();
void showSelectedGroup();
void showSelectedItem();
void showStartupState();
void takeBackInfoText();
void fillGroupList();
void setCurrentIcon(HICON icon);
HICON loadMainIcon();
HICON loadIconFile(const char* path);  // at the icon size of the main window's DPI; none for ""
void reloadCurrentIcon();              // after a change of DPI
void showListMenu(HWND control, LPARAM mousePosition);
void setMainIcon();

// Commands on records (record_commands.cpp).
void addGroup();
void editGroup();
void deleteGroupCommand();
void moveGroup(int direction);
void addItem();
void editItem();
void deleteItemCommand();
void moveItem(int direction);

// Message boxes owned by the main window.
void refuse(const char* text);  // "Error", information icon
int errorBox(const char* text);  // "Error", stop icon
