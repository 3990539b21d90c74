// The overlay of measurement mode lies above every other window, another program's
// top-most one included, with or without the zoom window: what the user draws shows
// where the two overlap.
#include <string>
#include <vector>

#include "harness/measure_mode.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

struct TopMostCase {
    const char* name;
    bool zoom;
};

class OverlayTopMost : public MeasureModeTest, public testing::WithParamInterface<TopMostCase> {};

// The zoom window away from the other program's window and from the line drawn into it.
std::string TopMostIni(bool zoom)
{
    return MeasureIni(std::string("ZoomDlg=") + (zoom ? "1" : "0") +
                      "\r\n[ZoomDlg]\r\nDlgX=900\r\nDlgY=100\r\n");
}

// True when each point shows, at it or next to it, the earlier pixel XOR the pen.
bool PenShowsAt(const ScreenShot& shot, const ScreenShot& before, const std::vector<POINT>& points)
{
    for (POINT p : points) {
        bool covered = false;
        for (LONG dy = -1; dy <= 1 && !covered; ++dy) {
            for (LONG dx = -1; dx <= 1 && !covered; ++dx) {
                const LONG x = p.x + dx, y = p.y + dy;
                covered = shot.At(x, y) == (before.At(x, y) ^ kDefaultPenColour);
            }
        }
        if (!covered)
            return false;
    }
    return true;
}

TEST_P(OverlayTopMost, CoversAnotherProgramsTopMostWindow)
{
    const TopMostCase& c = GetParam();
    LaunchOverPattern(TopMostIni(c.zoom));
    OtherApplicationWindow other(true);
    ASSERT_TRUE(IsTopMost(other.Window()));
    const RECT covered = WindowRect(other.Window());

    const HWND overlay = EnterMeasureMode();
    if (c.zoom) {
        const HWND zoom = WaitForValue([&] { return ZoomWindow(); });
        ASSERT_TRUE(zoom) << "no zoom window";
        RECT overlap{};
        const RECT zoomRect = WindowRect(zoom);
        ASSERT_FALSE(IntersectRect(&overlap, &zoomRect, &covered))
            << "the zoom window lies on the other window";
    }
    EXPECT_TRUE(IsTopMost(overlay))
        << "extended style 0x" << std::hex << GetWindowLongW(overlay, GWL_EXSTYLE);

    // A line from the picture into the other window's place: under the overlay the
    // line shows all the way, over it the other window hides its end.
    const ScreenShot before = ScreenShot::TakeAll();
    const LONG y = (covered.top + covered.bottom) / 2;
    const POINT from{covered.right + 120, y};
    const POINT to{(covered.left + covered.right) / 2, y};
    std::vector<POINT> inside;
    for (LONG x = to.x + 2; x < covered.right - 4; x += 4) {
        if (Inside(covered, x, y))
            inside.push_back({x, y});
    }
    ASSERT_FALSE(inside.empty());
    ASSERT_TRUE(Click(from));
    ASSERT_TRUE(MoveTo(to));
    const ScreenShot shot =
        WaitForScreen([&](const ScreenShot& s) { return PenShowsAt(s, before, inside); });
    EXPECT_TRUE(PenShowsAt(shot, before, inside))
        << "the line does not show where the other program's window lies; beside it "
        << (PenShowsAt(shot, before, {{covered.right + 60, y}}) ? "it shows" : "neither")
        << ", the values are " << Values() << "\n"
        << DescribeXStacking();
}

INSTANTIATE_TEST_SUITE_P(Zoom, OverlayTopMost,
                         testing::Values(TopMostCase{"ZoomOff", false},
                                         TopMostCase{"ZoomOn", true}),
                         [](const testing::TestParamInfo<TopMostCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace e2e
