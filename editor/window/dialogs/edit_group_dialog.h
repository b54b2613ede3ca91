#pragma once
#include <cstdint>

#include "menu_format.h"

// Edits a group's name, info text and icon (slot g); refills the group list afterwards.
void runEditGroupDialog(GroupRecord* record, uint32_t g);
