// Measurement mode on two monitors: the overlay covers the virtual screen and holds the
// capture of both monitors, a shape drawn across the border between them measures in
// the virtual screen's pixels, the zoom window magnifies across the border and shows
// black where no monitor is, the setting for the primary monitor only, and the stored
// places of the main dialog and the zoom window on the second monitor or where no
// monitor is any longer.
//
// The TwoMonitors suites run on the display of scripts/display.sh --monitors
// 1280x1024,1024x768 (TwoMonitorsDisplay checks it): the primary on the left, the second
// monitor right of it with their tops aligned, and no monitor below the second one.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/layout.h"
#include "harness/measure_mode.h"
#include "harness/window_place.h"

namespace e2e {
namespace {

constexpr RECT kPrimary{0, 0, 1280, 1024};
constexpr RECT kSecond{1280, 0, 2304, 768};
constexpr RECT kVirtualScreen{0, 0, 2304, 1024};

bool OnAMonitor(LONG x, LONG y)
{
    return Inside(kPrimary, x, y) || Inside(kSecond, x, y);
}

// What the capture must hold at a point of the virtual screen: the test picture where
// the pictures cover the monitors, black outside every monitor and outside the virtual
// screen; nothing to expect on the bottom row of a monitor, which no picture covers.
std::optional<Colour> CapturedAt(LONG x, LONG y)
{
    if (Inside(PictureRect(kPrimary), x, y) || Inside(PictureRect(kSecond), x, y))
        return PatternAt(x, y);
    if (OnAMonitor(x, y))
        return std::nullopt;
    return RGB(0, 0, 0);
}

class TwoMonitorsTest : public MeasureModeTest {
protected:
    void TearDown() override
    {
        MeasureModeTest::TearDown();
        m_secondPicture.reset();
    }

    // The test picture on both monitors, then the program with `ini` above it.
    void LaunchOverPictures(const std::string& ini = MeasureIni())
    {
        const std::vector<RECT> monitors = MonitorRects();
        if (monitors.size() != 2 || !EqualRect(&monitors[0], &kPrimary) ||
            !EqualRect(&monitors[1], &kSecond)) {
            throw HarnessError("not the two monitors of the TwoMonitors display");
        }
        m_secondPicture = std::make_unique<PatternWindow>(PatternAt, PictureRect(kSecond));
        if (!m_secondPicture->Window())
            throw HarnessError("the second monitor's test picture was not created");
        if (!m_secondPicture->WaitUntilShown(RECT{}))
            throw HarnessError("the second monitor's test picture does not show");
        LaunchOverPattern(ini);
    }

private:
    std::unique_ptr<PatternWindow> m_secondPicture;
};

// ---------------------------------------------------------------------------
// The overlay and its capture

class TwoMonitorsOverlay : public TwoMonitorsTest {};

TEST_F(TwoMonitorsOverlay, CoversTheVirtualScreen)
{
    LaunchOverPictures();
    const HWND overlay = EnterMeasureMode();
    EXPECT_EQ(Corners(kVirtualScreen), Corners(WindowRect(overlay)));
}

TEST_F(TwoMonitorsOverlay, CoversThePrimaryMonitorOnlyWithAllMonitorsOff)
{
    LaunchOverPictures(MeasureIni() + "[PseudoDesktop]\r\nAllMonitors=0\r\n");
    const HWND overlay = EnterMeasureMode();
    EXPECT_EQ(Corners(kPrimary), Corners(WindowRect(overlay)));
}

class TwoMonitorsCapture : public TwoMonitorsTest {};

// Where no monitor is, no one sees the overlay: the zoom window's test below looks at the
// capture there.
TEST_F(TwoMonitorsCapture, ShowsBothMonitorsAsTheyWere)
{
    LaunchOverPictures();
    EnterMeasureMode();
    for (const RECT& monitor : {kPrimary, kSecond}) {
        Mismatches found;
        WaitFor([&] {
            found = PatternMismatches(ScreenShot::Take(PictureRect(monitor)), DialogRect());
            return found.count == 0;
        });
        EXPECT_EQ(0, found.count) << "on the monitor " << Corners(monitor) << ": "
                                  << Describe(found);
    }
}

// ---------------------------------------------------------------------------
// Shapes across the border

struct BorderCase {
    const char* name;
    int shape;  // the Shape setting
    POINT start;
    POINT end;

    friend void PrintTo(const BorderCase& c, std::ostream* out) { *out << c.name; }
};

// Points every four pixels along the pen's path of the shape from `a` to `b`.
std::vector<POINT> PathSamples(int shape, POINT a, POINT b)
{
    std::vector<POINT> points;
    auto along = [&](POINT from, POINT to) {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const int steps = std::max(1, static_cast<int>(length / 4));
        for (int i = 0; i <= steps; ++i) {
            points.push_back(
                {static_cast<LONG>(std::lround(from.x + (to.x - from.x) * i / double(steps))),
                 static_cast<LONG>(std::lround(from.y + (to.y - from.y) * i / double(steps)))});
        }
    };
    if (shape == 0) {
        along(a, b);
    } else {
        // The bottom and right edges lie one pixel inside, as GDI excludes them.
        along(a, {b.x - 1, a.y});
        along({b.x - 1, a.y}, {b.x - 1, b.y - 1});
        along({b.x - 1, b.y - 1}, {a.x, b.y - 1});
        along({a.x, b.y - 1}, a);
    }
    return points;
}

// Empty when the pen shows (the picture XOR the pen's colour) near every sample of the
// path on `monitor`, outside `except`.
std::string PenProblems(const std::vector<POINT>& path, const RECT& monitor, const RECT& except)
{
    const ScreenShot shot = ScreenShot::Take(PictureRect(monitor));
    long samples = 0, uncovered = 0;
    std::ostringstream text;
    for (const POINT p : path) {
        if (!Inside(shot.Area(), p.x, p.y) || Inside(except, p.x, p.y))
            continue;
        ++samples;
        bool covered = false;
        for (LONG dy = -1; dy <= 1 && !covered; ++dy) {
            for (LONG dx = -1; dx <= 1 && !covered; ++dx) {
                const LONG x = p.x + dx, y = p.y + dy;
                covered =
                    shot.Contains(x, y) && shot.At(x, y) == (PatternAt(x, y) ^ kDefaultPenColour);
            }
        }
        if (!covered && uncovered++ == 0)
            text << "no pen at (" << p.x << ", " << p.y << "); ";
    }
    if (samples == 0)
        return "no part of the shape on the monitor " + Corners(monitor);
    if (uncovered == 0)
        return {};
    text << uncovered << " of " << samples << " samples uncovered";
    return text.str();
}

class TwoMonitorsShape : public TwoMonitorsTest, public testing::WithParamInterface<BorderCase> {};

TEST_P(TwoMonitorsShape, AcrossTheBorderMeasuresVirtualScreenPixels)
{
    const BorderCase& c = GetParam();
    LaunchOverPictures(MeasureIni("Shape=" + std::to_string(c.shape) + "\r\n"));
    EnterMeasureMode();
    const RECT dialogRect = DialogRect();

    ASSERT_NO_FATAL_FAILURE(StartShape(c.start, c.end));
    EXPECT_TRUE(WaitForValues("300", "400", "500")) << "values: " << Values();

    // The rubber band shows on both monitors.
    const std::vector<POINT> path = PathSamples(c.shape, c.start, c.end);
    for (const RECT& monitor : {kPrimary, kSecond}) {
        std::string problems;
        WaitFor([&] {
            RECT except{};
            const RECT label = LabelRect();
            UnionRect(&except, &dialogRect, &label);
            problems = PenProblems(path, monitor, except);
            return problems.empty();
        });
        EXPECT_EQ("", problems) << "on the monitor " << Corners(monitor);
    }

    ASSERT_TRUE(Click(c.end));
    EXPECT_TRUE(WaitForValues("300", "400", "500")) << "values: " << Values();
    EXPECT_TRUE(OnOverlay()) << "measurement mode ended with the shape";
}

INSTANTIATE_TEST_SUITE_P(Shapes, TwoMonitorsShape,
                         testing::Values(BorderCase{"Line", 0, {1180, 100}, {1480, 500}},
                                         BorderCase{"Rect", 1, {1200, 150}, {1500, 550}}),
                         CaseName());

// ---------------------------------------------------------------------------
// The zoom window at the border

// The zoom settings of the defaults, with a solid guide cross.
constexpr LONG kZoomWidth = 51;
constexpr LONG kZoomHeight = 41;
constexpr LONG kZoomRatio = 5;
constexpr Colour kGuide = RGB(255, 0, 0);

// The guide cross frames the block of the pixel under the cursor.
bool OnGuide(LONG x, LONG y)
{
    const LONG left = kZoomRatio * ((kZoomWidth - 1) / 2);
    const LONG top = kZoomRatio * ((kZoomHeight - 1) / 2);
    return x == left || x == left + kZoomRatio - 1 || y == top || y == top + kZoomRatio - 1;
}

// Empty when the zoom window's client area shows the capture around `cursor`.
std::string ZoomProblems(const ScreenShot& shot, POINT cursor)
{
    const RECT area = shot.Area();
    long wrong = 0, black = 0, picture = 0;
    std::ostringstream text;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            const LONG cx = x - area.left, cy = y - area.top;
            const LONG sx = cursor.x - kZoomWidth / 2 + cx / kZoomRatio;
            const LONG sy = cursor.y - kZoomHeight / 2 + cy / kZoomRatio;
            const std::optional<Colour> expected =
                OnGuide(cx, cy) ? std::optional<Colour>(kGuide) : CapturedAt(sx, sy);
            if (!expected)
                continue;
            if (!OnGuide(cx, cy))
                ++(OnAMonitor(sx, sy) ? picture : black);
            const Colour seen = shot.At(x, y);
            if (seen != *expected && wrong++ == 0) {
                text << "client (" << cx << ", " << cy << ") for (" << sx << ", " << sy << ") is 0x"
                     << std::hex << seen << " instead of 0x" << *expected << std::dec << "; ";
            }
        }
    }
    if (!wrong)
        return {};
    text << wrong << " pixels wrong (" << picture << " of the picture and " << black
         << " of black checked)";
    return text.str();
}

struct ZoomBorderCase {
    const char* name;
    POINT cursor;

    friend void PrintTo(const ZoomBorderCase& c, std::ostream* out) { *out << c.name; }
};

class TwoMonitorsZoom : public TwoMonitorsTest,
                        public testing::WithParamInterface<ZoomBorderCase> {};

TEST_P(TwoMonitorsZoom, MagnifiesAcrossTheBorderAndShowsBlackWhereNoMonitorIs)
{
    const POINT cursor = GetParam().cursor;
    LaunchOverPictures(MeasureIni("ZoomDlg=1\r\n") +
                       "[ZoomDlg]\r\nGuideColor=" + std::to_string(kGuide) + "\r\nGuideXOR=0\r\n");
    EnterMeasureMode();
    const HWND zoom = WaitForValue([&] { return ZoomWindow(); });
    ASSERT_TRUE(zoom) << "no zoom window in measurement mode with zoom on";
    ASSERT_TRUE(MoveTo({cursor.x + 1, cursor.y}));
    ASSERT_TRUE(MoveTo(cursor));
    std::string problems;
    WaitFor([&] {
        problems = ZoomProblems(ScreenShot::TakeClient(zoom), cursor);
        return problems.empty();
    });
    EXPECT_EQ("", problems);
}

INSTANTIATE_TEST_SUITE_P(Cursors, TwoMonitorsZoom,
                         testing::Values(ZoomBorderCase{"OnTheBorder", {1280, 400}},
                                         // The corner of the smaller monitor: the primary left of
                                         // it, nothing below it.
                                         ZoomBorderCase{"AtTheSmallerMonitorsCorner", {1290, 760}}),
                         CaseName());

// ---------------------------------------------------------------------------
// Stored places of the main dialog

struct StoredCase {
    const char* name;
    POINT stored;
    bool opensAsStored;

    friend void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }
};

class TwoMonitorsStoredPlace : public PxtapeTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(TwoMonitorsStoredPlace, OpensReachableAndSavesTheReachablePlace)
{
    const StoredCase& c = GetParam();
    Launch({.ini = StoredCornerIni("MainDlg", c.stored)});
    RECT bar{};
    ASSERT_NO_FATAL_FAILURE(ExpectReachableTitleBar(Dialog(), "the main dialog", bar));
    if (c.opensAsStored) {
        EXPECT_EQ(c.stored.x, bar.left);
        EXPECT_EQ(c.stored.y, bar.top);
    }

    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    ExpectSavedAt(IniText(), "MainDlg", bar);
}

INSTANTIATE_TEST_SUITE_P(Places, TwoMonitorsStoredPlace,
                         testing::Values(StoredCase{"OnTheSecondMonitor", {1500, 200}, true},
                                         StoredCase{"BelowTheSmallerMonitor", {1500, 900}, false},
                                         StoredCase{"BeyondTheVirtualScreen", {2600, 200}, false}),
                         CaseName());

// ---------------------------------------------------------------------------
// Stored places of the zoom window

class TwoMonitorsStoredZoomPlace : public TwoMonitorsTest,
                                   public testing::WithParamInterface<StoredZoomCase> {};

TEST_P(TwoMonitorsStoredZoomPlace, OpensWhereItsTitleBarCanBeReachedAndSavesThatPlace)
{
    const StoredZoomCase& c = GetParam();
    LaunchOverPictures(MeasureIni("ZoomDlg=1\r\n") + StoredCornerIni("ZoomDlg", c.stored));
    EnterMeasureMode();
    const HWND zoom = WaitForValue([&] { return ZoomWindow(); });
    ASSERT_NE(nullptr, zoom) << "no zoom window in measurement mode with zoom on";
    RECT bar{};
    ASSERT_NO_FATAL_FAILURE(ExpectReachableTitleBar(zoom, "the zoom window", bar));
    EXPECT_EQ(c.opensAt.x, bar.left);
    EXPECT_EQ(c.opensAt.y, bar.top);

    ClickStartToLeave();
    ASSERT_TRUE(WaitForIdle()) << "measurement mode does not close";
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    ExpectSavedAt(IniText(), "ZoomDlg", bar);
}

INSTANTIATE_TEST_SUITE_P(
    Places, TwoMonitorsStoredZoomPlace,
    testing::Values(StoredZoomCase{"OnTheSecondMonitor", {1700, 300}, {1700, 300}},
                    StoredZoomCase{"AcrossTheBorder", {1200, 100}, {1200, 100}},
                    // Off every monitor: where a zoom window opens without settings.
                    StoredZoomCase{"BelowTheSmallerMonitor", {1700, 900}, {10, 10}},
                    StoredZoomCase{"BeyondTheVirtualScreen", {2400, 300}, {10, 10}},
                    StoredZoomCase{"LeftOfEveryMonitor", {-600, 300}, {10, 10}}),
    CaseName());

// On the ordinary display the second monitor is gone: a place stored on it (as on the
// TwoMonitors display above) lies right of the only monitor.
class StoredOnAGoneMonitor : public PxtapeTest {};

TEST_F(StoredOnAGoneMonitor, OpensReachableAndSavesTheReachablePlace)
{
    Launch({.ini = StoredCornerIni("MainDlg", {1500, 200})});
    RECT bar{};
    ASSERT_NO_FATAL_FAILURE(ExpectReachableTitleBar(Dialog(), "the main dialog", bar));
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    ExpectSavedAt(IniText(), "MainDlg", bar);
}

}  // namespace
}  // namespace e2e
