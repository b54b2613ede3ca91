#pragma once

// Test Menu: Build Menu, then the built player started from a drive whose root
// is the CD root; the drive goes when that player ends.
void testMenu();
// Removes the drives of the test players still running; at the editor's exit.
void endTestMenus();
