// A monitor left of the primary one, at negative coordinates: the zoom window and the
// main dialog stored there come back there, and a zoom window stored where no monitor is
// comes back where it opens without settings.
//
// The LeftMonitor suites run on the display of scripts/display.sh --monitors
// 1280x1024,1024x768 --primary 2: the primary of 1024 x 768 at (0, 0), the monitor of
// 1280 x 1024 left of it at (-1280, 0), their tops aligned.
#include <optional>
#include <string>
#include <vector>

#include "harness/layout.h"
#include "harness/measure_mode.h"
#include "harness/window_place.h"

namespace e2e {
namespace {

constexpr RECT kPrimary{0, 0, 1024, 768};
constexpr RECT kLeft{-1280, 0, 0, 1024};

TEST(LeftMonitorDisplay, WineSeesAMonitorLeftOfThePrimary)
{
    const std::vector<RECT> monitors = MonitorRects();
    ASSERT_EQ(2u, monitors.size());
    const auto shown = [&](const RECT& monitor) {
        for (const RECT& rect : monitors) {
            if (EqualRect(&rect, &monitor))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(shown(kPrimary)) << Corners(monitors[0]) << " " << Corners(monitors[1]);
    EXPECT_TRUE(shown(kLeft)) << Corners(monitors[0]) << " " << Corners(monitors[1]);
    EXPECT_EQ("-1280,0-1024,1024", Corners(VirtualScreenRect()));
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL), &info));
    EXPECT_TRUE(info.dwFlags & MONITORINFOF_PRIMARY);
}

class LeftMonitorStoredZoomPlace : public MeasureModeTest,
                                   public testing::WithParamInterface<StoredZoomCase> {};

TEST_P(LeftMonitorStoredZoomPlace, OpensWhereItsTitleBarCanBeReachedAndSavesThatPlace)
{
    const StoredZoomCase& c = GetParam();
    Launch({.ini = MeasureIni("ZoomDlg=1\r\n") + StoredCornerIni("ZoomDlg", c.stored)});
    EnterMeasureMode();
    const HWND zoom = WaitForValue([&] { return ZoomWindow(); });
    ASSERT_NE(nullptr, zoom) << "no zoom window in measurement mode with zoom on";
    RECT bar{};
    ASSERT_NO_FATAL_FAILURE(ExpectReachableTitleBar(zoom, "the zoom window", bar));
    EXPECT_EQ(c.opensAt.x, bar.left);
    EXPECT_EQ(c.opensAt.y, bar.top);

    // By key: the X server's pointer counts from the left monitor's edge, not from the
    // primary's.
    XKey(L"Escape");
    ASSERT_TRUE(WaitForIdle()) << "measurement mode does not close";
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    ExpectSavedAt(IniText(), "ZoomDlg", bar);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LeftMonitorStoredZoomPlace,
    testing::Values(StoredZoomCase{"OnTheLeftMonitor", {-900, 300}, {-900, 300}},
                    StoredZoomCase{"LowOnTheLeftMonitor", {-600, 850}, {-600, 850}},
                    StoredZoomCase{"AcrossTheBorder", {-100, 200}, {-100, 200}},
                    // Where no monitor is: left of every one, below the smaller primary.
                    StoredZoomCase{"LeftOfEveryMonitor", {-1700, 300}, {10, 10}},
                    StoredZoomCase{"BelowThePrimary", {300, 850}, {10, 10}}),
    CaseName());

class LeftMonitorStoredPlace : public PxtapeTest {};

TEST_F(LeftMonitorStoredPlace, PutsTheMainDialogBackOnTheLeftMonitor)
{
    Launch({.ini = StoredCornerIni("MainDlg", {-900, 300})});
    RECT bar{};
    ASSERT_NO_FATAL_FAILURE(ExpectReachableTitleBar(Dialog(), "the main dialog", bar));
    EXPECT_EQ(-900, bar.left);
    EXPECT_EQ(300, bar.top);
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    ExpectSavedAt(IniText(), "MainDlg", bar);
}

}  // namespace
}  // namespace e2e
