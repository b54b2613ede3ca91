// Resource identifiers of the player.
#pragma once

#include "about_ids.h"

#define IDI_PLAYER 1

#define IDD_PLAYER 103

#define IDC_TITLE 1000
#define IDC_INFO 1001
#define IDC_ITEMS 1002
#define IDC_GROUPS 1003

#define ID_ABOUT_SYSMENU 2989
