/*
 * Measures whether a window's title bar can be grabbed on some monitor, and reads, writes and
 * checks the corner stored in the settings text. TitleBar gives the bar in screen coordinates and
 * GripProblem compares it with each monitor's work area. The two expectations build on these: one
 * waits for a live window to settle and hands its bar back, the other checks a saved corner
 * against such a bar.
 */
#include "harness/window_place.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "harness/ini_text.h"
#include "harness/layout.h"
#include "harness/window_readers.h"

namespace e2e {

namespace {

// How much of a title bar must show for the user to get hold of it.
constexpr LONG kGripWidth = 64;
constexpr LONG kGripHeight = 8;

std::vector<RECT> WorkAreas()
{
    std::vector<RECT> areas;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM found) -> BOOL {
            // GetMonitorInfoW fails unless cbSize is set beforehand.
            MONITORINFO info{};
            info.cbSize = sizeof info;
            GetMonitorInfoW(monitor, &info);
            reinterpret_cast<std::vector<RECT>*>(found)->push_back(info.rcWork);
            // TRUE keeps the enumeration going to the next monitor.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&areas));
    return areas;
}

}  // namespace

RECT TitleBar(HWND window)
{
    RECT outer{};
    GetWindowRect(window, &outer);
    // The client area's origin marks the lower end of the bar. If the window's top is at 100 and
    // its client area starts at 130, the bar is 30 high.
    POINT client{0, 0};
    ClientToScreen(window, &client);
    return {outer.left, outer.top, outer.right, client.y};
}

std::string GripProblem(const RECT& bar)
{
    LONG mostAcross = 0, mostDown = 0;
    for (const RECT& area : WorkAreas()) {
        // The overlap is negative when the bar and the area lie apart. A bar from x = -250 to 50
        // overlaps an area starting at 0 by 50, short of the 64 needed.
        const LONG across = std::min(bar.right, area.right) - std::max(bar.left, area.left);
        const LONG down = std::min(bar.bottom, area.bottom) - std::max(bar.top, area.top);
        if (across >= std::min(kGripWidth, bar.right - bar.left) &&
            down >= std::min(kGripHeight, bar.bottom - bar.top)) {
            return {};
        }
        // Both sides must be positive, since two negative overlaps would multiply to a positive
        // area and pass for a visible piece.
        if (across > 0 && down > 0 && across * down > mostAcross * mostDown) {
            mostAcross = across;
            mostDown = down;
        }
    }
    return "title bar " + Corners(bar) + " shows at most " + std::to_string(mostAcross) + " x " +
           std::to_string(mostDown) + " pixels on a monitor's work area";
}

std::optional<POINT> SavedCorner(const std::string& ini, const char* section)
{
    const auto x = IniValue(ini, section, "DlgX");
    const auto y = IniValue(ini, section, "DlgY");
    if (!x || !y)
        return std::nullopt;
    return POINT{std::stol(*x), std::stol(*y)};
}

std::string StoredCornerIni(const char* section, const std::string& x, const std::string& y)
{
    return std::string("[") + section + "]\r\nDlgX=" + x + "\r\nDlgY=" + y + "\r\n";
}

std::string StoredCornerIni(const char* section, POINT corner)
{
    return StoredCornerIni(section, std::to_string(corner.x), std::to_string(corner.y));
}

void ExpectReachableTitleBar(HWND window, const char* what, RECT& bar)
{
    // On failure the macro returns from this function, so `bar` then keeps the value the caller
    // gave it. Such a macro needs a void function, so the bar comes back through a reference.
    ASSERT_TRUE(WaitUntilSteady(window)) << what << " keeps moving";
    bar = TitleBar(window);
    EXPECT_EQ("", GripProblem(bar));
}

void ExpectSavedAt(const std::string& ini, const char* section, const RECT& bar)
{
    const std::optional<POINT> saved = SavedCorner(ini, section);
    ASSERT_TRUE(saved) << "no place saved in [" << section << "]";
    // Only the corner is stored, so the size is taken from `bar` to judge the place where the
    // window would open again.
    const RECT savedBar{saved->x, saved->y, saved->x + (bar.right - bar.left),
                        saved->y + (bar.bottom - bar.top)};
    EXPECT_EQ("", GripProblem(savedBar));
    EXPECT_EQ(bar.left, saved->x);
    EXPECT_EQ(bar.top, saved->y);
}

}  // namespace e2e
