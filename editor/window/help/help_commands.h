#pragma once

// The Help menu: the guide, the licence and the platform's help on help.
// The files lie beside the editor's program, in `programDirectory`.
void showHelpIndex();
void showLicense();
void showUsingHelp();
// At exit: every help window the editor opened.
void closeHelpWindows();
