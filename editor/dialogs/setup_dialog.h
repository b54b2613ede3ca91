#pragma once

// The Setup command: options and the two paths, checked by OK, undone by Cancel.
void runSetupDialog();
