// Resource ids of CDMENU.EXE.
#pragma once

#define IDR_PLAYER_IMAGE 200  // MENU.EXE as a build writes it
