#pragma once

// Build Menu: the player, its data and icons into the menu directory, AUTORUN.INF into the CD root.
void buildMenu();
