// sample4: a pretend fault report, to see a program that "crashes" start from a menu.
#include <windows.h>

extern "C" void WINAPI sampleStart() {
    // Each line padded to 42 characters.
    MessageBoxA(nullptr,
                "\n\r"
                "A General Protection Fault has occurred   \n"
                "in module KERNEL32.EXE. Possible cause    \n"
                "a user who clicks faster than they think. \n"
                "Would you like to slow down a little?     \n",
                "test4: General Protection Fault", MB_YESNO | MB_ICONERROR);
    ExitProcess(0);
}
