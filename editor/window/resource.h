// Resource and command identifiers of the editor.
#pragma once

#include "about_ids.h"

#define IDI_EDITOR 1
#define IDR_MAIN_MENU 1
#define IDR_ACCELERATORS 101
#define IDR_LIST_MENUS 101
#define IDR_PLAYER_IMAGE 200  // MENU.EXE as a build writes it

#define IDD_MAIN 103
#define IDD_SETUP 104
#define IDD_EDIT_ITEM 105
#define IDD_EDIT_GROUP 106
#define IDD_NEW_DISC 108

// Controls of the main window.
#define IDC_TITLE 1000
#define IDC_INFO 1001
#define IDC_ITEMS 1002
#define IDC_GROUPS 1003

// Controls of the edit dialogs.
#define IDC_EDIT_NAME 101
#define IDC_EDIT_INFO 102
#define IDC_SET_ICON 103       // Edit Group
#define IDC_EDIT_LOCATION 103  // Edit Item
#define IDC_BROWSE_ITEM 1000

// Controls of the Setup dialog.
#define IDC_CDROOT 1000
#define IDC_BROWSE_ROOT 1001
#define IDC_MENUDIR 1002
#define IDC_BROWSE_MENUDIR 1003
#define IDC_OPTION_AUTORUN 1005
#define IDC_OPTION_WIN4 1006
#define IDC_OPTION_OPEN_FOLDER 1007

// Controls of the New Disc from Folder dialog.
#define IDC_NEW_DISC_FOLDER 1000
#define IDC_NEW_DISC_BROWSE 1001

// Commands, one range: the command table of the main window.
#define CMD_FIRST 24321
#define CMD_NEW 24321
#define CMD_OPEN 24322
#define CMD_SAVE 24323
#define CMD_SAVE_AS 24324
#define CMD_EXIT 24325
#define CMD_ADD_GROUP 24326
#define CMD_ADD_ITEM 24327
#define CMD_EDIT_GROUP 24328
#define CMD_EDIT_ITEM 24329
#define CMD_STARTUP_STATE 24330
#define CMD_SETUP 24331
#define CMD_HELP_INDEX 24332
#define CMD_SHOW_LICENSE 24333
#define CMD_USING_HELP 24334
#define CMD_ABOUT 24335
#define CMD_BUILD 24336
#define CMD_DELETE_ITEM 24337
#define CMD_ITEM_UP 24338
#define CMD_ITEM_DOWN 24339
#define CMD_DELETE_GROUP 24340
#define CMD_GROUP_UP 24341
#define CMD_GROUP_DOWN 24342
#define CMD_KEY_DELETE 24343
#define CMD_KEY_UP 24344
#define CMD_KEY_DOWN 24345
#define CMD_SET_MAIN_ICON 24346
#define CMD_UNDO 24347
#define CMD_REDO 24348
#define CMD_ADD_FILES 24349
#define CMD_TEST_MENU 24350
#define CMD_NEW_DISC 24351
#define CMD_LAST 24351

#define ID_ABOUT_SYSMENU 2989

// Posted to the main window once at start-up: open the project named on the command line.
#define WM_OPEN_COMMANDLINE_FILE (WM_USER + 1)
