// Resource identifiers of the about box, the same in both programs.
#pragma once

#define IDB_LOGO 1
#define IDD_ABOUT 107
#define IDC_LOGO_STILL 500
#define LOGO_TIMER_ID 510
#define LOGO_TICK_MS 10
