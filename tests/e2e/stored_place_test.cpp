// Stored places that would put a window out of reach: the main dialog and the zoom
// window open with their title bars on the screen, a place the user can still grab is
// kept as it is, and what is saved at exit can be reached again.
#include <algorithm>
#include <optional>
#include <string>

#include "harness/layout.h"
#include "harness/measure_mode.h"
#include "harness/window_place.h"

namespace e2e {
namespace {

RECT WorkArea()
{
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// ---------------------------------------------------------------------------
// The main dialog

enum class Opens {
    AsStored,
    // Centred on the work area, as without settings.
    Centred,
    // The display's window manager pulls a new window that is partly off the screen
    // whole onto it, so only the reachability can be seen here.
    Reachable,
};

struct MainPlaceCase {
    const char* name;
    LONG x;
    LONG y;
    Opens opens;

    friend void PrintTo(const MainPlaceCase& c, std::ostream* out) { *out << c.name; }
};

class StoredMainPlace : public PxtapeTest, public testing::WithParamInterface<MainPlaceCase> {};

TEST_P(StoredMainPlace, OpensWithTheTitleBarOnTheScreenAndSavesAReachablePlace)
{
    const MainPlaceCase& c = GetParam();
    Launch({.ini = StoredCornerIni("MainDlg", {c.x, c.y})});
    RECT bar{};
    ASSERT_NO_FATAL_FAILURE(ExpectReachableTitleBar(Dialog(), "the main dialog", bar));
    if (c.opens == Opens::AsStored) {
        EXPECT_EQ(c.x, bar.left);
        EXPECT_EQ(c.y, bar.top);
    } else if (c.opens == Opens::Centred) {
        const RECT area = WorkArea();
        const RECT outer = WindowRect(Dialog());
        EXPECT_EQ(area.left + (area.right - area.left - (outer.right - outer.left)) / 2,
                  outer.left);
        EXPECT_EQ(area.top + (area.bottom - area.top - (outer.bottom - outer.top)) / 2, outer.top);
    }

    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    ExpectSavedAt(IniText(), "MainDlg", bar);
}

INSTANTIATE_TEST_SUITE_P(
    Places, StoredMainPlace,
    testing::Values(MainPlaceCase{"FarBeyondTheScreen", 2000000000, 2000000000, Opens::Centred},
                    MainPlaceCase{"AboveAndLeft", -400, -400, Opens::Centred},
                    MainPlaceCase{"AboveTheScreen", 300, -400, Opens::Centred},
                    MainPlaceCase{"NearTheBottomRightCorner", 950, 790, Opens::AsStored},
                    MainPlaceCase{"PartlyOffOnTheLeft", -100, 300, Opens::Reachable},
                    MainPlaceCase{"PartlyOffAtTheBottom", 500, 1000, Opens::Reachable}),
    CaseName());

// ---------------------------------------------------------------------------
// The zoom window

struct ZoomPlaceCase {
    const char* name;
    const char* x;
    const char* y;
    // None where the window manager may pull the window whole onto the screen.
    std::optional<POINT> opensAt;

    friend void PrintTo(const ZoomPlaceCase& c, std::ostream* out) { *out << c.name; }
};

class StoredZoomPlace : public MeasureModeTest,
                        public testing::WithParamInterface<ZoomPlaceCase> {};

TEST_P(StoredZoomPlace, OpensWithTheTitleBarOnTheScreenAndSavesAReachablePlace)
{
    const ZoomPlaceCase& c = GetParam();
    LaunchOverPattern(MeasureIni("ZoomDlg=1\r\n") + StoredCornerIni("ZoomDlg", c.x, c.y));
    EnterMeasureMode();
    HWND zoom = WaitForValue([&] { return ZoomWindow(); });
    ASSERT_NE(nullptr, zoom) << "no zoom window in measurement mode with zoom on";
    RECT bar{};
    ASSERT_NO_FATAL_FAILURE(ExpectReachableTitleBar(zoom, "the zoom window", bar));
    if (c.opensAt) {
        EXPECT_EQ(c.opensAt->x, bar.left);
        EXPECT_EQ(c.opensAt->y, bar.top);
    }

    ASSERT_TRUE(Click(Center(WindowRect(Control(IDOK)))));
    ASSERT_TRUE(App().WaitForExit()) << "the program still runs";
    ExpectSavedAt(IniText(), "ZoomDlg", bar);
}

INSTANTIATE_TEST_SUITE_P(
    Places, StoredZoomPlace,
    testing::Values(ZoomPlaceCase{"FarBeyondTheScreen", "2000000000", "2000000000", POINT{10, 10}},
                    ZoomPlaceCase{"BelowTheScreen", "300", "5000", POINT{10, 10}},
                    // Off every monitor as a whole, not axis by axis.
                    ZoomPlaceCase{"LeftOfTheScreen", "-400", "300", POINT{10, 10}},
                    ZoomPlaceCase{"AboveTheScreen", "300", "-400", POINT{10, 10}},
                    ZoomPlaceCase{"AtTheTopLeftCorner", "0", "0", POINT{0, 0}},
                    ZoomPlaceCase{"PartlyOffOnTheLeft", "-150", "300", std::nullopt},
                    ZoomPlaceCase{"PartlyOffOnTheRight", "1180", "300", POINT{1180, 300}}),
    CaseName());

}  // namespace
}  // namespace e2e
