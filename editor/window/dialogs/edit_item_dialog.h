#pragma once
#include "menu_format.h"

// Edits an item's name, info text and location; shows the selected group afterwards.
void runEditItemDialog(ItemRecord* record);
