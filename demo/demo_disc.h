// What the demo disc holds: its files and the menu over them, as plain data,
// so that the maker reads as a list of what a newcomer sees.
#pragma once

struct DemoFile {
    const char* path;  // below the CD root
    const char* text;  // null: a copy of the sample program of the same name
};

struct DemoItem {
    const char* name;
    const char* infoText;
    const char* path;  // below the CD root
};

struct DemoGroup {
    const char* name;
    const char* infoText;
    const char* icon;  // in the art folder beside the project
    const DemoItem* items;
    unsigned itemCount;
};

constexpr char DEMO_TITLE[] = "Demo Disc";
constexpr char DEMO_STARTUP_TEXT[] =
    "Welcome to the demo disc of the CD Menu Toolkit.\r\n\r\nChoose a group on the left, then an item on the "
    "right; a double click opens it.";
constexpr char DEMO_MENU_DIRECTORY[] = "MENU\\START";
constexpr char DEMO_MAIN_ICON[] = "DISC.ICO";

constexpr DemoFile DEMO_FILES[] = {
    {"PROGRAMS\\SAMPLE1\\SAMPLE1.EXE", nullptr},
    {"PROGRAMS\\SAMPLE2\\SAMPLE2.EXE", nullptr},
    {"PROGRAMS\\SAMPLE3\\SAMPLE3.EXE", nullptr},
    {"PROGRAMS\\SAMPLE4\\SAMPLE4.EXE", nullptr},
    {"README.TXT",
     "Demo Disc\r\n=========\r\n\r\nThis disc was laid out by the CD Menu Toolkit's demo. Its menu lives in "
     "MENU\\START; AUTORUN.INF in the root starts it when the disc is inserted.\r\n"},
    {"DOCS\\INSTALL.TXT", "Installing\r\n\r\nNothing to install: every program runs from the disc.\r\n"},
    {"DOCS\\CHANGES.TXT", "Changes\r\n\r\n1.0  The first demo disc.\r\n"},
    {"DOCS\\CREDITS.TXT", "Credits\r\n\r\nMade with MENUEDIT.EXE.\r\n"},
};

constexpr DemoItem DEMO_PROGRAMS[] = {
    {"Sample one", "A window of an old-style program (version 3.99).", "PROGRAMS\\SAMPLE1\\SAMPLE1.EXE"},
    {"Sample two", "A window of a Windows 4.0 program.", "PROGRAMS\\SAMPLE2\\SAMPLE2.EXE"},
    {"Sample three", "Shows where it was started from.", "PROGRAMS\\SAMPLE3\\SAMPLE3.EXE"},
    {"Sample four", "Pretends to fail, and ends all the same.", "PROGRAMS\\SAMPLE4\\SAMPLE4.EXE"},
};

constexpr DemoItem DEMO_DOCUMENTS[] = {
    {"Read me", "What is on this disc.", "README.TXT"},
    {"Installing", "How to install (nothing to do).", "DOCS\\INSTALL.TXT"},
    {"Changes", "What changed.", "DOCS\\CHANGES.TXT"},
    {"Credits", "Who made it.", "DOCS\\CREDITS.TXT"},
    {"All documents", "The folder of documents, opened in the shell.", "DOCS"},
};

constexpr DemoGroup DEMO_GROUPS[] = {
    {"Programs", "Four small programs, each in a folder of its own.", "PROGRAMS.ICO", DEMO_PROGRAMS,
     sizeof DEMO_PROGRAMS / sizeof DEMO_PROGRAMS[0]},
    {"Documents", "Texts to read, and their folder.", "DOCUMENTS.ICO", DEMO_DOCUMENTS,
     sizeof DEMO_DOCUMENTS / sizeof DEMO_DOCUMENTS[0]},
};

// Icon resources of the maker, written into the art folder.
constexpr int ICON_RESOURCE_FIRST = 100;
constexpr const char* DEMO_ICONS[] = {DEMO_MAIN_ICON, "PROGRAMS.ICO", "DOCUMENTS.ICO"};
