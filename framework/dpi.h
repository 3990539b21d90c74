#pragma once
// The display scale of a window or a monitor, and what the system sizes by
// it, on every system the program runs on. Windows 10 1607 and later tell
// each window's DPI and size fonts and cursors for any DPI; Windows 8.1 tells
// each monitor's; older systems have one DPI for the whole screen, and the
// system's sizes are those of that DPI.

#include <windows.h>

#include "framework/dpi_scale.h"

// The DPI `window` is shown at: GetDpiForWindow where user32 has it, else
// the screen's LOGPIXELSY. 96 when neither answers.
UINT GetWindowDpi(HWND window);

// Tells the dialog manager not to scale `dialog` on a change of DPI, where
// it would (Windows 10 1803 and later, per-monitor v2): the dialog does it
// itself, the same way on every system. Nothing where there is no such
// behaviour to turn off.
void DisableDialogDpiScaling(HWND dialog);

// The DPI of `monitor`: GetDpiForMonitor where the system has it, else the
// screen's LOGPIXELSY. 96 when neither answers.
UINT GetMonitorDpi(HMONITOR monitor);

// The font of message boxes (the non-client metrics' message font) at `dpi`:
// SystemParametersInfoForDpi's where user32 has it, else the one of
// SystemParametersInfoW at the screen's DPI, scaled to `dpi`.
LOGFONTW MessageFontForDpi(UINT dpi);

// The height of the cursor at `dpi`: GetSystemMetricsForDpi's where user32
// has it, else SM_CYCURSOR at the screen's DPI, scaled to `dpi`.
int CursorHeightForDpi(UINT dpi);
