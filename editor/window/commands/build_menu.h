#pragma once

// Build Menu: the player, its data and icons into the menu directory, AUTORUN.INF into the CD root.
// True when they were written. Test Menu goes on to the player instead of the box that says done.
bool buildMenu(bool sayDone = true);
