#pragma once

// Test Menu: Build Menu, then the built player started from a drive whose root
// is the CD root; the drive goes when that player ends. A player it started
// that still runs is asked to close first.
void testMenu();
// Removes the drives that a killed editor or CDMENU left; at the editor's start.
void settleTestMenus();
// Removes the drives of the test players still running; at the editor's exit.
void endTestMenus();
