#include "framework/dpi_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleForDpiTest, RoundsToTheNearestPixelHalvesAwayFromZero)
{
    EXPECT_EQ(150, ScaleForDpi(100, 96, 144));
    EXPECT_EQ(35, ScaleForDpi(23, 96, 144));    // 34.5
    EXPECT_EQ(-35, ScaleForDpi(-23, 96, 144));  // -34.5
    EXPECT_EQ(13, ScaleForDpi(10, 96, 120));    // 12.5
    EXPECT_EQ(15, ScaleForDpi(22, 144, 96));    // 14.67
    EXPECT_EQ(14, ScaleForDpi(21, 144, 96));    // 14
    EXPECT_EQ(0, ScaleForDpi(0, 96, 144));
}

TEST(ScaleForDpiTest, TheSameDpiOrNoneKeepsTheValue)
{
    EXPECT_EQ(123, ScaleForDpi(123, 144, 144));
    EXPECT_EQ(-7, ScaleForDpi(-7, 96, 96));
    EXPECT_EQ(123, ScaleForDpi(123, 0, 144));
    EXPECT_EQ(123, ScaleForDpi(123, 96, 0));
}

TEST(ScaleForDpiTest, LargeCoordinatesDoNotOverflow)
{
    EXPECT_EQ(2147483647 / 96 * 96 / 96 * 2, ScaleForDpi(2147483647 / 96 * 96 / 96, 96, 192));
    EXPECT_EQ(-3000000, ScaleForDpi(-1000000, 96, 288));
}

// Up and down again: 96 -> 144 -> 96 (and 120) gives every value back, the
// rounding of the way up being less than half a pixel on the way down.
TEST(ScaleForDpiTest, UpAndBackDownGivesEveryValueBack)
{
    for (int32_t value = -600; value <= 600; ++value) {
        for (int dpi : {120, 144, 168, 192}) {
            const int32_t there = ScaleForDpi(value, 96, dpi);
            ASSERT_EQ(value, ScaleForDpi(there, dpi, 96)) << value << " via " << dpi;
        }
    }
}

// Down and up again does not: a dialog created at 144 and moved to 96 and back
// would drift by repeated ratios. This is why a layout is always scaled from
// the one the dialog had at its first change of DPI.
TEST(ScaleForDpiTest, DownAndBackUpWouldDrift)
{
    EXPECT_EQ(2, ScaleForDpi(ScaleForDpi(1, 144, 96), 96, 144));
    EXPECT_EQ(5, ScaleForDpi(ScaleForDpi(4, 144, 96), 96, 144));
    EXPECT_EQ(1, ScaleForDpi(1, 144, 144));
}

TEST(ScaleRectForDpiTest, ScalesEachEdgeSoNeighboursStillMeet)
{
    const DpiRect left{7, 70, 67, 105};
    const DpiRect right{67, 70, 117, 105};
    const DpiRect scaledLeft = ScaleRectForDpi(left, 96, 144);
    const DpiRect scaledRight = ScaleRectForDpi(right, 96, 144);
    EXPECT_EQ((DpiRect{11, 105, 101, 158}), scaledLeft);
    EXPECT_EQ(scaledLeft.right, scaledRight.left);
    EXPECT_EQ(left, ScaleRectForDpi(left, 96, 96));
}

TEST(ScaleRectForDpiTest, NegativeCoordinatesRoundLikePositiveOnes)
{
    EXPECT_EQ((DpiRect{-35, -2, 35, 2}), ScaleRectForDpi({-23, -1, 23, 1}, 96, 144));
}

// A dialog's layout grows as its font: across by the width of a text, down by
// the height of a line, each on its own.
TEST(ScaleRectTest, ScalesAcrossAndDownByTheirOwnRatios)
{
    const LayoutScale font{340, 520, 15, 22};
    EXPECT_EQ((DpiRect{0, 0, 520, 22}), ScaleRect({0, 0, 340, 15}, font));
    EXPECT_EQ((DpiRect{11, 44, 107, 51}), ScaleRect({7, 30, 70, 35}, font));
    EXPECT_EQ((DpiRect{7, 30, 70, 35}), ScaleRect({7, 30, 70, 35}, LayoutScale{}));
}

struct FontCase {
    int32_t height;
    int fromDpi;
    int toDpi;
    int32_t expected;
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << c.height << " from " << c.fromDpi << " to " << c.toDpi;
}

class ScaleFontHeightTest : public testing::TestWithParam<FontCase> {};

TEST_P(ScaleFontHeightTest, KeepsThePointSizeOrScalesTheHeight)
{
    EXPECT_EQ(GetParam().expected,
              ScaleFontHeightForDpi(GetParam().height, GetParam().fromDpi, GetParam().toDpi));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleFontHeightTest,
    testing::Values(
        // 9 pt, as the dialogs' templates have it: 12 pixels at 96, 18 at 144, 15 at 120.
        FontCase{-12, 96, 144, -18}, FontCase{-18, 144, 96, -12}, FontCase{-12, 96, 120, -15},
        // 8 pt: -11 at 96 (10.67 rounded), -16 at 144, where 1.5 x 11 would give 17.
        FontCase{-11, 96, 144, -16}, FontCase{-16, 144, 96, -11},
        // A height of no whole point size, and cell heights (positive), scale as lengths.
        FontCase{-13, 96, 144, -20}, FontCase{14, 96, 144, 21}, FontCase{21, 144, 96, 14},
        // The default height, and the same DPI.
        FontCase{0, 96, 144, 0}, FontCase{-12, 144, 144, -12}));

TEST(ToolBarImageFactorTest, IsTheLargestWholeFactorThatFits)
{
    EXPECT_EQ(1, ToolBarImageFactor(96));
    EXPECT_EQ(1, ToolBarImageFactor(120));
    EXPECT_EQ(1, ToolBarImageFactor(144));
    EXPECT_EQ(1, ToolBarImageFactor(191));
    EXPECT_EQ(2, ToolBarImageFactor(192));
    EXPECT_EQ(3, ToolBarImageFactor(288));
    // Below 96 the images keep their size.
    EXPECT_EQ(1, ToolBarImageFactor(72));
    EXPECT_EQ(1, ToolBarImageFactor(0));
}

}  // namespace
