#pragma once
// The display scale of a window, on every system the program runs on.
// Windows 10 1607 and later tell each window's DPI; older systems and Wine
// have one DPI for the whole screen.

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
