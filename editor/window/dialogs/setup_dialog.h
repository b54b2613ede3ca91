#pragma once

// The Setup command: options and the two paths, checked by OK, undone by Cancel.
void runSetupDialog();

#include "path_rules.h"

// The check of the setup's two paths on the real folders. The current
// directory comes back unless the check succeeds, which leaves the CD root
// current; the results go to the main window's state.
PathCheckResult checkSetupPathsHere();
