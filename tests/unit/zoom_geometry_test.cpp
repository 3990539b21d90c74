/*
 * Checks the arithmetic behind a magnified picture: which pixels round the cursor are copied, how
 * large the zoom image and its window become, and where the guide lines run. The functions share
 * one set of limits, 1 to 1023 for the sizes and 1 to 255 for the ratio, which is why huge inputs
 * recur in all the tables. The results also depend on each other: a copy must fit the image size
 * that limits reports, and the window and guide tables build on the client size, which is the
 * clamped size times the clamped ratio.
 */
#include "measure/zoom_geometry.h"

#include <array>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace {

// Ends of the coordinate range, where adding or subtracting half a width in 32 bits would wrap
// round.
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
// Right and bottom are exclusive, so the last pixel is (1023, 767).
constexpr Rect kScreen{0, 0, 1024, 768};

// ---------------------------------------------------------------------------
// captureCopy

struct CopyCase {
    // Also ends the test's name, through CaseName: unique in the table, with letters, digits or
    // underscores only.
    const char* name;
    Point cursor;
    int32_t w;
    int32_t h;
    // The area that may be copied from, in the same coordinates as the cursor; the source is
    // clipped to it.
    Rect client;
    // The clipped source and its offset in the zoom image; {} stands for nothing to copy.
    ZoomCopy expected;
};

// Shown by its name in test listings and failure messages.
void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureCopy : public ::testing::TestWithParam<CopyCase> {};

// The source begins half a width, rounded down, left of the cursor: 100 - 25 = 75 for a width of
// 51, so it ends at 126. What clipping takes off at the left or top goes into the destination
// offset, which keeps the cursor pixel at its spot in the image. At (0, 0) the source would begin
// at (-25, -20); it is cut to {0, 0, 26, 21} and placed at (25, 20).
TEST_P(CaptureCopy, ClipsTheSourceAndKeepsTheCursorPixelInPlace)
{
    const CopyCase& c = GetParam();
    const ZoomCopy copy = ZoomGeometry::captureCopy(c.cursor, c.w, c.h, c.client);
    EXPECT_EQ(copy, c.expected);

    // Whatever the input, the copy must fit the zoom image the windows
    // allocate from the same limits.
    const ZoomSize size = ZoomGeometry::limits(c.w, c.h, 1);
    // An empty copy has no pixels that could fall outside the image, so the bounds are asked of a
    // real one only.
    if (!copy.src.empty()) {
        EXPECT_GE(copy.dstX, 0);
        EXPECT_GE(copy.dstY, 0);
        // Added in 64 bits, so an excessive offset shows as too large and cannot wrap to a
        // negative sum that would pass. At the top-left corner 25 + 26 gives exactly 51.
        EXPECT_LE(int64_t{copy.dstX} + copy.src.width(), size.width);
        EXPECT_LE(int64_t{copy.dstY} + copy.src.height(), size.height);
    }
}

// With the cursor at column -25, the 51 columns from -50 to 0 touch the screen in column 0 alone,
// which lands at offset 50; one pixel further left nothing remains. A width of 50 has 25 columns
// left of the cursor and 24 right of it. The clamped 1023 starts the source at 600 - 511 = 89 and
// 400 - 511 = -111, hence the offset 111. In "ClientAtTheEndOfTheRange" the right edge before
// clipping is kMax32 + 25, beyond 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureCopy,
    ::testing::Values(
        CopyCase{"Defaults", {100, 100}, 51, 41, kScreen, {{75, 80, 126, 121}, 0, 0}},
        CopyCase{"TopLeftCorner", {0, 0}, 51, 41, kScreen, {{0, 0, 26, 21}, 25, 20}},
        CopyCase{"BottomRightPixel", {1023, 767}, 51, 41, kScreen, {{998, 747, 1024, 768}, 0, 0}},
        CopyCase{"EvenWidthHasOneColumnLessOnTheRight",
                 {100, 100},
                 50,
                 40,
                 kScreen,
                 {{75, 80, 125, 120}, 0, 0}},
        CopyCase{"OnlyTheLastColumnInside", {-25, 100}, 51, 41, kScreen, {{0, 80, 1, 121}, 50, 0}},
        CopyCase{"JustOutsideOnTheLeft", {-26, 100}, 51, 41, kScreen, {}},
        CopyCase{"FarAboveLeft", {-500, -500}, 51, 41, kScreen, {}},
        CopyCase{"FarRight", {5000, 100}, 51, 41, kScreen, {}},
        CopyCase{"EmptyClientArea", {0, 0}, 51, 41, {0, 0, 0, 0}, {}},
        // w and h beyond the limits are used as 1023.
        CopyCase{
            "HugeSizeIsClamped", {600, 400}, 100000, 100000, kScreen, {{89, 0, 1024, 768}, 0, 111}},
        CopyCase{"ZeroAndNegativeSizeGiveOnePixel",
                 {100, 100},
                 0,
                 -7,
                 kScreen,
                 {{100, 100, 101, 101}, 0, 0}},
        CopyCase{"MostNegativeSizeGivesOnePixel",
                 {100, 100},
                 kMin32,
                 kMin32,
                 kScreen,
                 {{100, 100, 101, 101}, 0, 0}},
        CopyCase{"CursorAtTheLargestCoordinate", {kMax32, kMax32}, 51, 41, kScreen, {}},
        CopyCase{"CursorAtTheSmallestCoordinate", {kMin32, kMin32}, 51, 41, kScreen, {}},
        CopyCase{"ClientAtTheEndOfTheRange",
                 {kMax32 - 1, kMax32 - 1},
                 51,
                 41,
                 {kMax32 - 10, kMax32 - 10, kMax32, kMax32},
                 {{kMax32 - 10, kMax32 - 10, kMax32, kMax32}, 16, 11}},
        CopyCase{"ClientAtTheStartOfTheRange",
                 {kMin32, kMin32},
                 51,
                 41,
                 {kMin32, kMin32, kMin32 + 100, kMin32 + 100},
                 {{kMin32, kMin32, kMin32 + 26, kMin32 + 21}, 25, 20}}),
    CaseName());

// ---------------------------------------------------------------------------
// limits, clientSize, windowRect

struct LimitsCase {
    const char* name;
    int32_t w;
    int32_t h;
    int32_t ratio;
    ZoomSize used;
    Size client;
};

// Shown by its name in test listings and failure messages.
void PrintTo(const LimitsCase& c, std::ostream* os)
{
    *os << c.name;
}

class Limits : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(Limits, ClampIntoTheRangeAndSizeTheClientFromIt)
{
    const LimitsCase& c = GetParam();
    EXPECT_EQ(ZoomGeometry::limits(c.w, c.h, c.ratio), c.used);
    EXPECT_EQ(ZoomGeometry::clientSize(c.w, c.h, c.ratio), c.client);
}

// The clamped values give the client size: 51 x 5 = 255 and at most 1023 x 255 = 260865, whereas
// 100000 x 100000 would not fit into 32 bits. The lower limit is 1, below the 3 and 2 of
// "SmallestAdmitted", so a ratio of 1 passes unchanged, and zero or negative input becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Limits,
    ::testing::Values(
        LimitsCase{"Defaults", 51, 41, 5, {51, 41, 5}, {255, 205}},
        LimitsCase{"SmallestAdmitted", 3, 3, 2, {3, 3, 2}, {6, 6}},
        LimitsCase{"LargestAdmitted", 1023, 1023, 255, {1023, 1023, 255}, {260865, 260865}},
        LimitsCase{"EvenAndRatioOneFromTheFile", 50, 40, 1, {50, 40, 1}, {50, 40}},
        LimitsCase{"JustAbove", 1024, 1024, 256, {1023, 1023, 255}, {260865, 260865}},
        LimitsCase{"Huge", 100000, 3, 100000, {1023, 3, 255}, {260865, 765}},
        LimitsCase{"ZeroAndNegative", 0, -1, -5, {1, 1, 1}, {1, 1}},
        LimitsCase{"Extremes", kMax32, kMin32, kMax32, {1023, 1, 255}, {260865, 255}}),
    CaseName());

TEST(ZoomLimits, EverySizeTheSetupDialogAdmitsIsUsedAsGiven)
{
    for (int32_t side = 3; side <= 1023; ++side) {
        for (int32_t ratio = 2; ratio <= 255; ++ratio) {
            // 1026 - side falls from 1023 to 3 while side rises from 3 to 1023, so one loop takes
            // both dimensions through their range. They differ except at 513, so swapping the two
            // would be noticed.
            const ZoomSize expected{side, 1026 - side, ratio};
            // ASSERT ends the test at the first mismatch; the loops make 1021 x 254 = 259334
            // rounds, and a single wrong limit could fail in very many of them.
            ASSERT_EQ(ZoomGeometry::limits(side, 1026 - side, ratio), expected);
            ASSERT_EQ(ZoomGeometry::clientSize(side, 1026 - side, ratio),
                      (Size{ratio * side, ratio * (1026 - side)}));
        }
    }
}

struct WindowCase {
    const char* name;
    int32_t zoomX;
    int32_t zoomY;
    int32_t w;
    int32_t h;
    int32_t ratio;
    // The frame of both sides together: it is added once to the client width, as the height below
    // is to the client height.
    int32_t frameWidth;
    int32_t frameHeight;
    Rect expected;
};

// Shown by its name in test listings and failure messages.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowRect : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowRect, PlacesTheFrameAroundTheClientSize)
{
    const WindowCase& c = GetParam();
    EXPECT_EQ(
        ZoomGeometry::windowRect(c.zoomX, c.zoomY, c.w, c.h, c.ratio, c.frameWidth, c.frameHeight),
        c.expected);
}

// The far edges are position plus client plus frame: 10 + 255 + 6 = 271 and 10 + 205 + 25 = 240.
// At the end of the range they stop at kMax32 while the position is kept, so a window at kMax32 -
// 100 is left 100 columns wide. A negative frame adds nothing instead of cutting into the client
// area.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRect,
    ::testing::Values(
        WindowCase{"Defaults", 10, 10, 51, 41, 5, 6, 25, {10, 10, 271, 240}},
        WindowCase{
            "LeftOfThePrimaryMonitor", -1200, -300, 51, 41, 5, 6, 25, {-1200, -300, -939, -70}},
        WindowCase{"NegativeFrameCountsAsNone", 0, 0, 51, 41, 5, -10, -10, {0, 0, 255, 205}},
        WindowCase{
            "HugeSizesAreClamped", 0, 0, 100000, 100000, 100000, 6, 25, {0, 0, 260871, 260890}},
        WindowCase{"FarPositionClampsTheFarEdges",
                   kMax32 - 100,
                   kMax32,
                   51,
                   41,
                   5,
                   kMax32,
                   kMax32,
                   {kMax32 - 100, kMax32, kMax32, kMax32}},
        WindowCase{"MostNegativePosition",
                   kMin32,
                   kMin32,
                   51,
                   41,
                   5,
                   6,
                   25,
                   {kMin32, kMin32, kMin32 + 261, kMin32 + 230}}),
    CaseName());

// ---------------------------------------------------------------------------
// guideLines

struct GuideCase {
    const char* name;
    int32_t w;
    int32_t h;
    int32_t ratio;
    // Left and right vertical, then upper and lower horizontal line; arrays are compared element
    // by element, so the order counts.
    std::array<GuideLine, 4> lines;
};

// Shown by its name in test listings and failure messages.
void PrintTo(const GuideCase& c, std::ostream* os)
{
    *os << c.name;
}

class GuideLines : public ::testing::TestWithParam<GuideCase> {};

TEST_P(GuideLines, FrameTheBlockOfTheMarkedPixel)
{
    const GuideCase& c = GetParam();
    EXPECT_EQ(ZoomGeometry::guideLines(c.w, c.h, c.ratio), c.lines);
}

// The marked pixel is (size - 1) / 2, so 25 for 51. At ratio 5 its block begins at 25 x 5 = 125
// and ends with column 125 + 5 - 1 = 129; the two vertical lines run on these columns, inside the
// block, over the client height of 205. At ratio 1 the block is a single pixel, so the lines of a
// pair coincide. The largest values give 511 x 255 = 130305 and, 254 further on, 130559.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuideLines,
    ::testing::Values(
        GuideCase{
            "Defaults",
            51,
            41,
            5,
            {{{125, 0, 125, 205}, {129, 0, 129, 205}, {0, 100, 255, 100}, {0, 104, 255, 104}}}},
        // cx = 24 while the cursor pixel is column 25: the cross marks the
        // pixel left of it.
        GuideCase{
            "EvenWidth",
            50,
            41,
            5,
            {{{120, 0, 120, 205}, {124, 0, 124, 205}, {0, 100, 250, 100}, {0, 104, 250, 104}}}},
        GuideCase{"RatioOneLinesCoincide",
                  51,
                  41,
                  1,
                  {{{25, 0, 25, 41}, {25, 0, 25, 41}, {0, 20, 51, 20}, {0, 20, 51, 20}}}},
        GuideCase{"LargestAdmitted",
                  1023,
                  1023,
                  255,
                  {{{130305, 0, 130305, 260865},
                    {130559, 0, 130559, 260865},
                    {0, 130305, 260865, 130305},
                    {0, 130559, 260865, 130559}}}},
        GuideCase{"HugeValuesAreClamped",
                  100000,
                  100000,
                  100000,
                  {{{130305, 0, 130305, 260865},
                    {130559, 0, 130559, 260865},
                    {0, 130305, 260865, 130305},
                    {0, 130559, 260865, 130559}}}},
        GuideCase{"ZeroValuesGiveOnePixel",
                  0,
                  0,
                  0,
                  {{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, 1, 0}}}}),
    CaseName());

}  // namespace
