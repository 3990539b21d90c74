/*
 * Checks the placement rules in settings/window_place.h with plain numbers and no real window.
 * Each table row holds one call's arguments and the expected answer, and a parameterized test runs
 * its body once per row. The tests build on one another: first whether enough of a title bar can
 * be gripped, then a rectangle's size, then the choice between a place and its fallback, and last
 * the place after the monitors change. The rows share the constant dialog size, caption height and
 * monitor layouts, so changing one of those shifts the worked numbers in several tables.
 */
#include "settings/window_place.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace {

// With kMax32, feeds the cases where a sum or difference leaves the 32-bit range: kMin32 + kMax32
// is -1, but kMax32 - kMin32 is 4294967295.
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// The main dialog as it comes out at 96 DPI: its outer size and the rows
// from its top edge to its client area.
constexpr Size kDialog{260, 200};
// The grip needs 8 of these rows on the screen: with the top edge at -18, 26 - 18 leaves exactly
// 8, at -19 only 7.
constexpr int32_t kCaption = 26;

// Columns 1280 to 1399 belong to neither monitor. A window lying wholly in them is lost although
// it is within the outer bounds of the layout.
const std::vector<Rect> kGapBetween{{0, 0, 1280, 1024}, {1400, 0, 2424, 768}};
// The work area stops at row 984, so a title bar starting at row 990 is below it and counts as out
// of reach.
const std::vector<Rect> kTaskbarAtTheBottom{{0, 0, 1280, 984}};

// The arguments of one TitleBarReachable call with its expected answer.
struct ReachCase {
    const char* name;
    Point topLeft;
    Size size;
    // Rows of title bar below the top edge. Zero still counts as one row: a window at row 1023 of
    // a 1024-row screen is reachable.
    int32_t caption;
    // Left, top, right, bottom, the last two just outside the area. An empty list, or an area that
    // is empty or inside out, makes nothing reachable.
    std::vector<Rect> workAreas;
    bool reachable;
};

// gtest finds this by the argument's type, so it has to stay in the type's namespace. Without it a
// failure would print the struct as raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds no state of its own; it ties the rows below to the test body.
class TitleBar : public ::testing::TestWithParam<ReachCase> {};

TEST_P(TitleBar, IsReachableOnlyWithAGripOnOneWorkArea)
{
    const ReachCase& c = GetParam();
    EXPECT_EQ(TitleBarReachable(c.topLeft, c.size, c.caption, c.workAreas), c.reachable);
}

// Many rows come in pairs, one pixel either side of the limit. At x = -196 a 260-wide dialog
// leaves 64 columns on the screen, at -197 only 63. In AcrossTheGap the window spans 1250 to 1510:
// 30 columns on the left monitor are too few, but 110 on the right one suffice.
INSTANTIATE_TEST_SUITE_P(
    Places, TitleBar,
    ::testing::Values(
        ReachCase{"Centred", {510, 412}, kDialog, kCaption, kOneMonitor, true},
        ReachCase{"AtTheOrigin", {0, 0}, kDialog, kCaption, kOneMonitor, true},
        ReachCase{"FarBeyondEveryMonitor",
                  {2000000000, 2000000000},
                  kDialog,
                  kCaption,
                  kOneMonitor,
                  false},
        ReachCase{"FarRightOnly", {2000000000, 100}, kDialog, kCaption, kOneMonitor, false},
        ReachCase{"Above", {300, -400}, kDialog, kCaption, kOneMonitor, false},
        ReachCase{"LeftOfTheOnlyMonitor", {-400, 300}, kDialog, kCaption, kOneMonitor, false},
        ReachCase{"LeftOnAMonitorThere", {-400, 300}, kDialog, kCaption, kMonitorOnTheLeft, true},
        ReachCase{"AboveThePrimaryOnALeftMonitorThatIsHigher",
                  {-400, -50},
                  kDialog,
                  kCaption,
                  kMonitorOnTheLeft,
                  true},
        ReachCase{"AboveOnAMonitorThere", {300, -500}, kDialog, kCaption, kMonitorAbove, true},
        ReachCase{
            "AboveBesideTheMonitorThere", {1200, -500}, kDialog, kCaption, kMonitorAbove, false},
        ReachCase{"OnASecondMonitor", {1500, 200}, kDialog, kCaption, kSideBySide, true},
        ReachCase{"OnAMonitorThatIsGone", {1500, 200}, kDialog, kCaption, kOneMonitor, false},
        ReachCase{"BelowTheShorterMonitor", {1500, 800}, kDialog, kCaption, kSideBySide, false},
        ReachCase{"AcrossTwoMonitors", {1200, 200}, kDialog, kCaption, kSideBySide, true},
        ReachCase{"InTheGapBetweenMonitors", {1290, 200}, {100, 80}, kCaption, kGapBetween, false},
        ReachCase{"AcrossTheGap", {1250, 200}, kDialog, kCaption, kGapBetween, true},
        ReachCase{"UnderTheTaskbar", {300, 990}, kDialog, kCaption, kTaskbarAtTheBottom, false},
        // Partly off, the grip of 64 x 8 pixels still on the screen.
        ReachCase{"PartlyOffOnTheLeft", {-196, 300}, kDialog, kCaption, kOneMonitor, true},
        ReachCase{"OnePixelTooFarLeft", {-197, 300}, kDialog, kCaption, kOneMonitor, false},
        ReachCase{"PartlyOffOnTheRight", {1216, 300}, kDialog, kCaption, kOneMonitor, true},
        ReachCase{"OnePixelTooFarRight", {1217, 300}, kDialog, kCaption, kOneMonitor, false},
        ReachCase{"PartlyAboveTheTop", {300, -18}, kDialog, kCaption, kOneMonitor, true},
        ReachCase{"OneRowTooHigh", {300, -19}, kDialog, kCaption, kOneMonitor, false},
        ReachCase{"AtTheBottomEdge", {300, 1016}, kDialog, kCaption, kOneMonitor, true},
        ReachCase{"OneRowTooLow", {300, 1017}, kDialog, kCaption, kOneMonitor, false},
        ReachCase{"RightOfTheScreenExactly", {1280, 300}, kDialog, kCaption, kOneMonitor, false},
        // A window narrower than the grip must show its whole width.
        ReachCase{"NarrowWindowWhollyOn", {1240, 100}, {40, 30}, 20, kOneMonitor, true},
        ReachCase{"NarrowWindowHalfOff", {1260, 100}, {40, 30}, 20, kOneMonitor, false},
        ReachCase{"NoCaptionHeightUsesTheTopRow", {100, 1023}, kDialog, 0, kOneMonitor, true},
        ReachCase{"NoSizeUsesTheCornerPixel", {1279, 1023}, {0, 0}, 0, kOneMonitor, true},
        ReachCase{"NoMonitors", {100, 100}, kDialog, kCaption, {}, false},
        ReachCase{"EmptyWorkArea", {0, 0}, kDialog, kCaption, {{0, 0, 0, 0}}, false},
        ReachCase{"InsideOutWorkArea", {100, 100}, kDialog, kCaption, {{1280, 1024, 0, 0}}, false},
        // 64-bit arithmetic: nothing wraps round onto the screen.
        ReachCase{"SmallestCorner", {kMin32, kMin32}, kDialog, kCaption, kOneMonitor, false},
        ReachCase{
            "LargestCornerAndSize", {kMax32, kMax32}, {kMax32, kMax32}, kMax32, kOneMonitor, false},
        ReachCase{"LargestWidthEndsLeftOfTheScreen",
                  {kMin32, 0},
                  {kMax32, 100},
                  kCaption,
                  kOneMonitor,
                  false},
        ReachCase{"HugeWindowOverTheScreen",
                  {-2000000000, 0},
                  {kMax32, 100},
                  kCaption,
                  kOneMonitor,
                  true},
        ReachCase{"WorkAreaAtTheEndOfTheRange",
                  {kMax32 - 100, kMax32 - 30},
                  kDialog,
                  kCaption,
                  {{kMax32 - 200, kMax32 - 200, kMax32, kMax32}},
                  true}),
    CaseName());

// A rectangle and the size SizeOf must give for it, both held by value.
struct SizeCase {
    const char* name;
    Rect rect;
    Size size;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SizeOfRect : public ::testing::TestWithParam<SizeCase> {};

// A size has to fit 32 bits and be usable as a width and height, so SizeOf limits each result to
// the range 0 to kMax32.
TEST_P(SizeOfRect, IsNeverNegativeNorWrapped)
{
    EXPECT_EQ(SizeOf(GetParam().rect), GetParam().size);
}

// Normal gives 560 - 300 = 260 by 400 - 200 = 200. InsideOut would give -260 and becomes 0;
// WholeRange would give 4294967295 and becomes kMax32.
INSTANTIATE_TEST_SUITE_P(
    Rects, SizeOfRect,
    ::testing::Values(SizeCase{"Normal", {300, 200, 560, 400}, {260, 200}},
                      SizeCase{"Empty", {5, 5, 5, 5}, {0, 0}},
                      SizeCase{"InsideOut", {560, 400, 300, 200}, {0, 0}},
                      SizeCase{"WholeRange", {kMin32, kMin32, kMax32, kMax32}, {kMax32, kMax32}}),
    CaseName());

TEST(ReachablePlace, KeepsAReachablePlaceAndOtherwiseFallsBack)
{
    // Differs from the places tried below, so the result shows which of the two was taken.
    const Point fallback{10, 10};
    EXPECT_EQ(ReachablePlace({-196, 300}, fallback, kDialog, kCaption, kOneMonitor),
              (Point{-196, 300}));
    // One column further left leaves 63 of the 64 needed, so the fallback comes back unchanged.
    EXPECT_EQ(ReachablePlace({-197, 300}, fallback, kDialog, kCaption, kOneMonitor), fallback);
    EXPECT_EQ(ReachablePlace({1500, 200}, fallback, kDialog, kCaption, kSideBySide),
              (Point{1500, 200}));
    // The same place as just before, now without the second monitor that made it reachable.
    EXPECT_EQ(ReachablePlace({1500, 200}, fallback, kDialog, kCaption, kOneMonitor), fallback);
}

// ---------------------------------------------------------------------------
// After the monitors change

// Monitors with their work areas: the primary one with a task bar along its
// bottom, 40 rows high.
const Monitor kPrimaryWithTaskbar{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, true};
// Adjoins the primary at column 1280 without a gap and ends at row 768, so a window at y = 800 is
// below it.
const Monitor kRightOfThePrimary{{1280, 0, 2304, 768}, {1280, 0, 2304, 768}, false};
// Lies at negative coordinates and starts 56 rows above the primary: a window at (-1500, -40) is
// fully valid here and must not be moved.
const Monitor kLeftOfThePrimary{{-1920, -56, 0, 1024}, {-1920, -56, 0, 1024}, false};

// Where a window of kDialog's size goes when nothing places it on the primary
// monitor: centred on its work area.
constexpr Point kCentredOnThePrimary{(1280 - 260) / 2, (984 - 200) / 2};

// A window's place before a change of monitors, the monitors there afterwards, and where the
// window belongs then.
struct ChangeCase {
    const char* name;
    Point topLeft;
    Size size;
    // The order matters only when no monitor is flagged primary; the first one listed then takes
    // that part.
    std::vector<Monitor> monitors;
    // Equal to topLeft where the window is to stay.
    Point place;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class AfterAChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(AfterAChange, AWindowStaysWhileReachableAndOtherwiseGoesToThePrimaryMonitor)
{
    const ChangeCase& c = GetParam();
    // CMainDlg::KeepReachable makes the same call and moves the dialog only when the result
    // differs from its present place, so a reachable window has to come back exactly as given.
    EXPECT_EQ(PlaceOnMonitors(c.topLeft, c.size, kCaption, c.monitors), c.place);
}

// NoMonitorFlaggedPrimary centres on the 800 x 560 work area at (270, 180). LargerThanTheWorkArea
// would centre at (-360, -108), hiding its title bar, so it goes to the corner instead. With no
// monitors there is nothing to centre on and the place is kept.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AfterAChange,
    ::testing::Values(
        ChangeCase{"OnTheOnlyMonitor", {100, 100}, kDialog, {kPrimaryWithTaskbar}, {100, 100}},
        ChangeCase{"OnASecondMonitor",
                   {1500, 200},
                   kDialog,
                   {kPrimaryWithTaskbar, kRightOfThePrimary},
                   {1500, 200}},
        ChangeCase{"OnASecondMonitorThatIsGone",
                   {1500, 200},
                   kDialog,
                   {kPrimaryWithTaskbar},
                   kCentredOnThePrimary},
        ChangeCase{"OnAMonitorLeftOfThePrimary",
                   {-1500, -40},
                   kDialog,
                   {kLeftOfThePrimary, kPrimaryWithTaskbar},
                   {-1500, -40}},
        ChangeCase{"OnAMonitorLeftOfThePrimaryThatIsGone",
                   {-1500, -40},
                   kDialog,
                   {kPrimaryWithTaskbar, kRightOfThePrimary},
                   kCentredOnThePrimary},
        // The second monitor now shorter than it was.
        ChangeCase{"BelowWhatIsLeftOfAMonitor",
                   {1500, 800},
                   kDialog,
                   {kPrimaryWithTaskbar, kRightOfThePrimary},
                   kCentredOnThePrimary},
        ChangeCase{
            "UnderTheTaskbar", {300, 990}, kDialog, {kPrimaryWithTaskbar}, kCentredOnThePrimary},
        ChangeCase{"ThePrimaryListedLast",
                   {5000, 5000},
                   kDialog,
                   {kRightOfThePrimary, kLeftOfThePrimary, kPrimaryWithTaskbar},
                   kCentredOnThePrimary},
        ChangeCase{"NoMonitorFlaggedPrimary",
                   {5000, 5000},
                   kDialog,
                   {{{0, 0, 800, 600}, {0, 0, 800, 560}, false}, kRightOfThePrimary},
                   {(800 - 260) / 2, (560 - 200) / 2}},
        // Larger than the work area: its top-left corner on the work area's.
        ChangeCase{
            "LargerThanTheWorkArea", {5000, 5000}, {2000, 1200}, {kPrimaryWithTaskbar}, {0, 0}},
        ChangeCase{"NoMonitorsToGoTo", {5000, 5000}, kDialog, {}, {5000, 5000}}),
    CaseName());

}  // namespace
