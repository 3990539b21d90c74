// Resource identifiers of Pixtape. Kept by hand; shared by the .rc files and the code.
#pragma once

// Dialogs
#define IDD_ABOUTBOX 100
#define IDD_MAIN 102
#define IDD_ZOOM 129
#define IDD_SETUP 143

// Icons and the toolbar
#define IDR_MAINFRAME 128
#define IDI_MEASURING 131
#define IDI_IDLE 132
#define IDR_TOOLBAR 141

// Menus
#define IDR_NOTIFY_MENU 150

// Strings (the tooltips use the numbers of their commands)
#define IDS_ABOUTBOX 101
#define IDS_SET_OVER_ZERO 102
#define IDS_SETTINGS_NOT_SAVED 110
#define IDS_COPY_MEASUREMENT 111
#define IDS_HOTKEY_TAKEN 130
#define IDS_NOTIFY_TIP 131
#define IDS_SETUP 32776
#define IDS_HELP_ZOOM_SIZE 32777
#define IDS_HELP_PEN_SIZE 32778
#define IDS_HELP_WAIT_TIME 32779
#define IDS_HELP_GUIDE 32780
#define IDS_HELP_PEN_COLOR 32781
#define IDS_HELP_EDGE_TOLERANCE 32791
// The zoom window's colour strip
#define IDS_CONTRAST_TEXT 120
#define IDS_CONTRAST_LARGE_TEXT 121
#define IDS_CONTRAST_NON_TEXT 122
#define IDS_CONTRAST_PASS 123
#define IDS_CONTRAST_FAIL 124
// Saving the pinned shapes
#define IDS_SAVE_FILTER 140
#define IDS_FILE_EXISTS 141
#define IDS_FILES_EXIST 142
#define IDS_BOARD_NOT_SAVED 143

// Controls of the main dialog
#define IDC_START 1000
#define IDC_PIXEL_X 1002
#define IDC_PIXEL_Y 1003
#define IDC_PIXEL_DIST 1004
#define IDC_USER_X 1008
#define IDC_USER_Y 1009
#define IDC_USER_DIST 1010
#define IDC_UNIT_FROM_X 1012
#define IDC_UNIT_FROM_Y 1013
#define IDC_UNIT_FROM_DIST 1014
#define IDC_USER_UNIT 1019
#define IDC_USER_UNIT_SET 1020
#define IDC_TOOLBAR_POS 1025

// Controls of the Setup dialog
#define IDC_ZOOM_WIDTH 1026
#define IDC_ZOOM_HEIGHT 1027
#define IDC_ZOOM_RATIO 1028
#define IDC_PEN_SIZE 1029
#define IDC_WAIT_TIME 1030
#define IDC_HELP_TEXT 1031
#define IDC_GUIDE_COLOR 1032
#define IDC_GUIDE_XOR 1033
#define IDC_PEN_COLOR 1034
#define IDC_LABEL 1035
#define IDC_EDGE_TOLERANCE 1040
#define IDC_ALL_MONITORS 1041
#define IDC_COLOR_INFO 1042
#define IDC_HOT_KEY 1043
#define IDC_TRAY 1044

// Controls of the zoom window's colour strip, made at run time
#define IDC_STRIP_SWATCH 1050
#define IDC_STRIP_HEX 1051
#define IDC_STRIP_RGB 1052
#define IDC_STRIP_TEXT_SWATCH 1053
#define IDC_STRIP_BACKGROUND_SWATCH 1054
#define IDC_STRIP_RATIO 1055
#define IDC_STRIP_TEXT_CHECK 1056
#define IDC_STRIP_LARGE_TEXT_CHECK 1057
#define IDC_STRIP_NON_TEXT_CHECK 1058

// Toolbar commands
#define ID_DRAW_LINE 32771
#define ID_DRAW_RECT 32772
#define ID_DRAW_CIRCLE 32773
#define ID_TOPMOST 32774
#define ID_USE_ZOOM 32775
#define ID_DRAW_POLYLINE 32782
#define ID_MEASURE_SPACING 32790

// Commands of the notification icon's menu
#define ID_NOTIFY_MEASURE 32800
#define ID_NOTIFY_SHOW 32801
#define ID_NOTIFY_SETUP 32802
#define ID_NOTIFY_EXIT 32803

// System-menu commands: below 0xF000, low four bits clear
#define IDM_ABOUTBOX 0x0010
#define IDM_SETUP 0x0020
#define IDM_COPY_MEASUREMENT 0x0030
