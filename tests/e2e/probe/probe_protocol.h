// What the driver and the probe DLL inside Pxtape.exe agree on.
#pragma once

#include <windows.h>

#include <string>

namespace probe {

// Sent to the main dialog while the probe's hook watches its thread, or to the window of
// an open popup menu ("#32768"); wParam is the driver's process id, which names the
// shared block the answer goes to.
inline constexpr wchar_t kReadSystemMenuMessage[] = L"Pxtape.E2E.ReadSystemMenu";

inline constexpr char kHookProcName[] = "ProbeCallWndProc";

struct MenuItem {
    UINT id;
    UINT type;   // MFT_* bits
    UINT state;  // MFS_* bits
    wchar_t text[128];
    RECT rect;  // on the screen while the menu shows; empty otherwise
};

struct MenuReport {
    LONG ready;  // set last, after the items
    LONG count;  // -1: the window has no system menu
    MenuItem items[64];
};

inline std::wstring ReportMappingName(DWORD driverProcessId)
{
    return L"Local\\Pxtape.E2E.MenuReport." + std::to_wstring(driverProcessId);
}

// Sent to a dialog of the program; wParam as above. The probe reads the dialog's
// layout: its window and client rectangles and, for each child window, its place and
// what its text needs with the child's own font, measured inside the process.
inline constexpr wchar_t kReadLayoutMessage[] = L"Pxtape.E2E.ReadLayout";
// Sent to a dialog of the program; wParam as above. The probe sends the window
// WM_DPICHANGED from inside the process with the DPI and the suggested rectangle of
// the block's request: a pointer in lParam does not cross processes.
inline constexpr wchar_t kSendDpiChangedMessage[] = L"Pxtape.E2E.SendDpiChanged";

struct ControlLayout {
    LONG id;
    DWORD style;
    wchar_t className[32];
    wchar_t text[256];
    RECT rect;        // in the dialog's client area
    RECT client;      // the control's own client rectangle
    LONG fontHeight;  // the LOGFONT height of its font, 0 without one
    SIZE textSize;    // DrawText's single-line size of its text with that font
    // What the text needs as the control draws it: a static text that wraps its words,
    // wrapped at the width of its client area (a word longer than that makes it wider);
    // any other text on one line.
    SIZE textNeed;
};

struct LayoutReport {
    // The request of kSendDpiChangedMessage.
    UINT requestDpi;
    RECT requestRect;

    LONG ready;  // set last
    RECT window;
    RECT client;
    LONG fontHeight;  // the dialog's own font
    SIZE baseUnits;   // MapDialogRect of 4 x 8 dialog units
    LONG count;
    ControlLayout controls[48];
};

inline std::wstring LayoutMappingName(DWORD driverProcessId)
{
    return L"Local\\Pxtape.E2E.LayoutReport." + std::to_wstring(driverProcessId);
}

}  // namespace probe
