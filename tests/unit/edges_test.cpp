#include "measure/edges.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// A small picture of its own pixels, each channel the same grey unless told.
struct Picture {
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;

    Picture(int32_t w, int32_t h, uint32_t colour)
        : width(w),
          height(h),
          pixels(static_cast<size_t>(w) * h, colour)
    {
    }

    // Fills the pixels left <= x < right, top <= y < bottom.
    Picture& Fill(Rect area, uint32_t colour)
    {
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x)
                pixels[static_cast<size_t>(y) * width + x] = colour;
        }
        return *this;
    }

    PixelView View() const { return {pixels.data(), width, height, width}; }
};

uint32_t Grey(uint32_t level)
{
    return level | level << 8 | level << 16;
}

// A 40 x 40 white picture with a black box filling (10, 10) to (29, 29): its
// edges lie at 10 and 30 on both axes.
Picture Box()
{
    return Picture(40, 40, kWhite).Fill({10, 10, 30, 30}, kBlack);
}

// A vertical black line one pixel wide at x = 20: edges at 20 and 21.
Picture VerticalLine()
{
    return Picture(40, 40, kWhite).Fill({20, 0, 21, 40}, kBlack);
}

// Grey 100 left of x = 20, 100 + step from there.
Picture Step(uint32_t step)
{
    return Picture(40, 40, Grey(100)).Fill({20, 0, 40, 40}, Grey(100 + step));
}

// Every column one `step` lighter than the one before it.
Picture Gradient(uint32_t step)
{
    Picture picture(8, 4, kBlack);
    for (int32_t x = 0; x < picture.width; ++x)
        picture.Fill({x, 0, x + 1, picture.height}, Grey(static_cast<uint32_t>(x) * step));
    return picture;
}

// Black left of x = 8 and from x = 12 on: two edges 2 from x = 10.
Picture TwoEdges()
{
    return Picture(24, 24, kWhite).Fill({0, 0, 8, 24}, kBlack).Fill({12, 0, 24, 24}, kBlack);
}

// ---------------------------------------------------------------------------
// The edge rule

TEST(IsEdge, OneChannelBeyondTheToleranceIsEnough)
{
    EXPECT_FALSE(IsEdge(0x102030, 0x102030, 0));
    EXPECT_TRUE(IsEdge(0x102030, 0x102031, 0));
    EXPECT_FALSE(IsEdge(0x000000, 0x1E1E1E, 30));
    EXPECT_TRUE(IsEdge(0x000000, 0x00001F, 30));
    EXPECT_TRUE(IsEdge(0x00001F, 0x000000, 30));
    EXPECT_TRUE(IsEdge(0x1F0000, 0x000000, 30));
    EXPECT_FALSE(IsEdge(0x000000, 0xFFFFFF, 255));
    // The fourth byte is no colour.
    EXPECT_FALSE(IsEdge(0xFF000000, 0x00000000, 0));
}

// ---------------------------------------------------------------------------
// Snapping

struct SnapCase {
    std::string name;
    Picture picture;
    Point pointer;
    int32_t tolerance;
    int32_t radius;
    Point snapped;
};

void PrintTo(const SnapCase& row, std::ostream* os)
{
    *os << row.name;
}

class Snap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(Snap, GoesToTheNearestEdgeOnEachAxis)
{
    const SnapCase& row = GetParam();
    EXPECT_EQ(SnapToEdges(row.picture.View(), row.pointer, row.tolerance, row.radius), row.snapped);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Snap,
    ::testing::Values(
        // A box read from inside its top-left corner and beyond its bottom right.
        SnapCase{"BoxTopLeftFromInside", Box(), {13, 12}, 30, 8, {10, 10}},
        SnapCase{"BoxBottomRightFromOutside", Box(), {33, 35}, 30, 8, {30, 30}},
        SnapCase{"BoxBottomRightFromInside", Box(), {27, 28}, 30, 8, {30, 30}},
        SnapCase{"BoxFirstPixelIsItsEdge", Box(), {10, 10}, 30, 8, {10, 10}},
        // Beyond the radius the box is not seen.
        SnapCase{"BoxOutOfReach", Box(), {19, 19}, 30, 8, {19, 19}},
        SnapCase{"BoxJustInReach", Box(), {18, 18}, 30, 8, {10, 10}},
        // An edge counts in any row of the square, the corner's row included.
        SnapCase{"BoxEdgeInTheSquaresLastRow", Box(), {6, 2}, 30, 8, {10, 10}},
        SnapCase{"BoxEdgeBelowTheSquare", Box(), {6, 1}, 30, 8, {6, 1}},
        // Vertical edges only on a vertical line: y keeps the pointer's.
        SnapCase{"LineFromTheRight", VerticalLine(), {24, 15}, 30, 8, {21, 15}},
        SnapCase{"LineFromTheLeft", VerticalLine(), {17, 15}, 30, 8, {20, 15}},
        SnapCase{"LineOnIt", VerticalLine(), {20, 15}, 30, 8, {20, 15}},
        // A step of the tolerance is no edge; one more is.
        SnapCase{"StepJustBelowTheTolerance", Step(30), {23, 5}, 30, 8, {23, 5}},
        SnapCase{"StepJustAboveTheTolerance", Step(31), {23, 5}, 30, 8, {20, 5}},
        SnapCase{"StepAtToleranceZero", Step(1), {23, 5}, 0, 8, {20, 5}},
        SnapCase{"BlackOnWhiteAtTolerance255", Box(), {13, 12}, 255, 8, {13, 12}},
        // The picture's own borders are no edges, and the square is clipped to it.
        SnapCase{"TopLeftCorner", Picture(20, 20, kWhite), {1, 2}, 0, 8, {1, 2}},
        SnapCase{"BottomRightCorner", Picture(20, 20, kWhite), {18, 19}, 0, 8, {18, 19}},
        SnapCase{"BoxAtTheRightBorder",
                 Picture(20, 20, kWhite).Fill({15, 0, 20, 20}, kBlack),
                 {18, 10},
                 30,
                 8,
                 {15, 10}},
        SnapCase{"PointerOffThePicture",
                 Picture(20, 20, kWhite).Fill({0, 0, 2, 20}, kBlack),
                 {-4, 10},
                 30,
                 8,
                 {2, 10}},
        SnapCase{"PointerFarOffThePicture", Box(), {-1000, -1000}, 30, 8, {-1000, -1000}},
        // Two edges at the same distance: the smaller coordinate.
        SnapCase{"TieTakesTheSmaller", TwoEdges(), {10, 10}, 30, 8, {8, 10}},
        SnapCase{"NoTieOneCloser", TwoEdges(), {11, 10}, 30, 8, {12, 10}},
        // Radius 0 is off; a radius beyond the largest is the largest.
        SnapCase{"RadiusZero", Box(), {11, 11}, 30, 0, {11, 11}},
        SnapCase{"RadiusOne", Box(), {11, 11}, 30, 1, {10, 10}},
        SnapCase{"RadiusBeyondTheLargest",
                 Picture(200, 10, kWhite).Fill({0, 0, 1, 10}, kBlack),
                 {70, 5},
                 30,
                 1000,
                 {70, 5}},
        SnapCase{"EmptyPicture", Picture(0, 0, kWhite), {3, 4}, 30, 8, {3, 4}}),
    CaseName());

// ---------------------------------------------------------------------------
// The spacing cross

struct SpacingCase {
    std::string name;
    Picture picture;
    Point pointer;
    int32_t tolerance;
    Rect cross;
};

void PrintTo(const SpacingCase& row, std::ostream* os)
{
    *os << row.name;
}

class Spacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(Spacing, RunsToTheLastPixelBeforeAnEdge)
{
    const SpacingCase& row = GetParam();
    EXPECT_EQ(SpacingAround(row.picture.View(), row.pointer, row.tolerance), row.cross);
}

TEST_P(Spacing, IsTheSameInRowsWithPaddingAfterThem)
{
    // The picture as the left part of the rows of a wider image: its columns are
    // searched a row's stride apart, and the rest of the rows is never part of it.
    const SpacingCase& row = GetParam();
    const Picture& picture = row.picture;
    const int32_t stride = picture.width + 3;
    std::vector<uint32_t> padded(static_cast<size_t>(stride) * picture.height, 0x7F7F7F);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x)
            padded[static_cast<size_t>(y) * stride + x] =
                picture.pixels[static_cast<size_t>(y) * picture.width + x];
    }
    const PixelView view{padded.data(), picture.width, picture.height, stride};
    EXPECT_EQ(SpacingAround(view, row.pointer, row.tolerance), row.cross);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Spacing,
    ::testing::Values(
        // The gap between two boxes: from x = 8 to 11, 4 pixels.
        SpacingCase{"GapBetweenBoxes", TwoEdges(), {9, 5}, 30, {8, 0, 12, 24}},
        SpacingCase{"InsideABox", Box(), {15, 22}, 30, {10, 10, 30, 30}},
        SpacingCase{"OnTheBoxsFirstPixel", Box(), {10, 10}, 30, {10, 10, 30, 30}},
        SpacingCase{"OnTheBoxsLastPixel", Box(), {29, 29}, 30, {10, 10, 30, 30}},
        SpacingCase{"BesideABox", Box(), {35, 20}, 30, {30, 0, 40, 40}},
        SpacingCase{"OnALine", VerticalLine(), {20, 7}, 30, {20, 0, 21, 40}},
        // To the picture's ends where nothing stops the arms.
        SpacingCase{"PlainPicture", Picture(13, 7, kWhite), {4, 3}, 0, {0, 0, 13, 7}},
        SpacingCase{"TopLeftPixel", Picture(13, 7, kWhite), {0, 0}, 0, {0, 0, 13, 7}},
        SpacingCase{"BottomRightPixel", Picture(13, 7, kWhite), {12, 6}, 0, {0, 0, 13, 7}},
        SpacingCase{"GradientJustBelowTheTolerance", Gradient(30), {3, 1}, 30, {0, 0, 8, 4}},
        SpacingCase{"GradientJustAboveTheTolerance", Gradient(31), {3, 1}, 30, {3, 0, 4, 4}},
        SpacingCase{"ToleranceZero", Gradient(1), {3, 1}, 0, {3, 0, 4, 4}},
        SpacingCase{"Tolerance255", Box(), {15, 22}, 255, {0, 0, 40, 40}},
        SpacingCase{"OffThePicture", Box(), {40, 3}, 30, {40, 3, 40, 3}},
        SpacingCase{"AboveThePicture", Box(), {3, -1}, 30, {3, -1, 3, -1}}),
    CaseName());

TEST(PictureEdges, TakesItsSettingsIntoTheirRanges)
{
    const Picture box = Box();
    // A tolerance beyond 255 sees no edge, a negative one every difference.
    EXPECT_EQ(PictureEdges(box.View(), 1000, 8).snap({13, 12}), (Point{13, 12}));
    EXPECT_EQ(PictureEdges(box.View(), -5, 8).snap({13, 12}), (Point{10, 10}));
    EXPECT_EQ(PictureEdges(box.View(), 30, -3).snap({11, 11}), (Point{11, 11}));
    EXPECT_EQ(PictureEdges(box.View(), 30, 8).spacingAround({15, 22}), (Rect{10, 10, 30, 30}));
    // Without a picture: the pointer, and its pixel alone gives no cross.
    EXPECT_EQ(PictureEdges().snap({5, 6}), (Point{5, 6}));
    EXPECT_EQ(PictureEdges().spacingAround({5, 6}), (Rect{5, 6, 5, 6}));
}

}  // namespace
