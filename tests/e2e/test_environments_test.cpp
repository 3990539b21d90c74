// The displays the environment suites run on (cmake/WindowsBuild.cmake): each checks
// first that the driver sees the display it was started for, so that a suite that fails
// in a wrong environment says so.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "harness/layout.h"
#include "harness/screen.h"

namespace e2e {
namespace {

// The two monitors of scripts/display.sh --monitors 1280x1024,1024x768, as Wine reports
// them: the larger one primary on the left, the smaller one beside it, tops aligned.
TEST(TwoMonitorsDisplay, WineSeesTwoMonitorsSideBySide)
{
    const std::vector<RECT> monitors = MonitorRects();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(Corners(monitors[0]), "0,0-1280,1024");
    EXPECT_EQ(Corners(monitors[1]), "1280,0-2304,768");
    EXPECT_EQ(Corners(VirtualScreenRect()), "0,0-2304,1024");
    EXPECT_EQ(Corners(ScreenRect()), "0,0-1280,1024");

    const POINT onSecond{1500, 100};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(onSecond, MONITOR_DEFAULTTONULL), &info));
    EXPECT_FALSE(info.dwFlags & MONITORINFOF_PRIMARY);
    // Below the smaller monitor lies no monitor at all.
    EXPECT_EQ(MonitorFromPoint(POINT{1500, 900}, MONITOR_DEFAULTTONULL), nullptr);
}

// The prefix of scripts/display.sh --logpixels 144: a scale of 150 %.
TEST(HighDpiDisplay, DriverRunsAt144Dpi)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(dpiX, 144);
    EXPECT_EQ(dpiY, 144);
    // One monitor, at the size of the ordinary display: the scale changes no pixel count.
    EXPECT_EQ(MonitorRects().size(), 1u);
    EXPECT_EQ(Corners(ScreenRect()), "0,0-1280,1024");
}

// The prefix of scripts/display.sh --wine-fonts: the fonts the English dialogs name are
// Wine's own, not stand-ins of the system's fonts.
TEST(WineFontsDisplay, DialogFontsAreWinesOwn)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    for (const wchar_t* name : {L"MS Sans Serif", L"Tahoma"}) {
        LOGFONTW wanted{};
        wanted.lfHeight = -12;
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(wanted.lfFaceName, name, LF_FACESIZE);
        HFONT font = CreateFontIndirectW(&wanted);
        const HGDIOBJ before = SelectObject(screen, font);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(screen, LF_FACESIZE, face);
        SelectObject(screen, before);
        DeleteObject(font);
        EXPECT_STREQ(name, face);
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace e2e
