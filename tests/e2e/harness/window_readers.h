// Reading another process's windows: everything here works across processes on
// Windows and under Wine (texts through WM_GETTEXT, geometry, styles, window lists).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

std::string WindowText(HWND window);
// The length of the window's text, asked by message: the length functions do not ask
// another process's window.
int TextLength(HWND window);
std::string ClassName(HWND window);
std::string ControlText(HWND dialog, int controlId);

RECT WindowRect(HWND window);
POINT Center(const RECT& rect);
// True when (x, y) lies in `rect`, its right and bottom edges excluded.
bool Inside(const RECT& rect, LONG x, LONG y);
// How far (x, y) lies from the segment from `a` to `b`.
double SegmentDistance(double x, double y, POINT a, POINT b);
LONG_PTR Style(HWND window);
LONG_PTR ExStyle(HWND window);
bool IsTopMost(HWND window);

DWORD ProcessOf(HWND window);

// Visible top-level windows of `processId` with the window class `className`, in
// z-order (topmost first).
std::vector<HWND> VisibleTopLevelWindows(DWORD processId, std::string_view className);

// The first visible top-level window of the process with that class and caption.
HWND FindTopLevel(DWORD processId, std::string_view className,
                  std::optional<std::string_view> caption = std::nullopt);

// Direct children with that class (all of them when className is empty).
std::vector<HWND> ChildWindows(HWND parent, std::string_view className = {});

// A window for a failure message: its class, control id and text, and its top-level
// window's caption, e.g. `Edit 706 "0" in "Color"`.
std::string DescribeWindow(HWND window);

// Waits until the top-level window is where the window manager has put it: the window
// manager may still move a window that has just been shown, and Wine learns of it only
// afterwards.
bool WaitUntilSteady(HWND window);

// The window with the keyboard focus in the thread that owns `anyWindowOfThread`.
HWND FocusedWindow(HWND anyWindowOfThread);

// A message box or another simple dialog as the user sees it.
struct DialogContent {
    std::string caption;
    std::vector<std::string> texts;    // visible static texts, in child order
    std::vector<std::string> buttons;  // visible push buttons' texts, in child order
    bool hasIcon = false;              // a visible SS_ICON static that shows an icon
};
DialogContent ReadDialog(HWND dialog);

}  // namespace e2e
