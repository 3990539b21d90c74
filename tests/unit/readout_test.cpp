/*
 * Compares what the readout functions return with values written out by hand: texts of angles,
 * lengths and corners, the place of the label beside the pointer, nudged points, expanded copy
 * templates and the area of the copied picture. Most groups are a table of named cases run through
 * one parameterised test, and a new case is one more row. The decimal point is passed in as an
 * argument, so the texts do not hang on the machine's locale. The tests share constants but no
 * state that changes, so they can run in whatever order.
 */
#include "measure/readout.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace {

// The two ends of the coordinate range. Their distance, 4294967295, does not fit in 32 bits, so
// cases built on them fail if a difference or a sum is taken in int32_t.
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// ---------------------------------------------------------------------------
// The angle: as on a protractor, on a screen whose y grows downwards

struct AngleCase {
    const char* name;
    Point from;
    Point to;
    const char16_t* shown;  // one decimal
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const AngleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Angle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Angle, IsCounterClockwiseFromTheRightWithOneDecimal)
{
    const AngleCase& c = GetParam();
    EXPECT_EQ(c.shown, FormatAngle(AngleDegrees(c.from, c.to), u"."));
    // The number is checked apart from its text, because rounding hides which end of the range it
    // came from: -179.994 and 180 both show as 180.0. The range is half open, so straight left has
    // to be 180 and not -180.
    const double angle = AngleDegrees(c.from, c.to);
    EXPECT_GT(angle, -180.0);
    EXPECT_LE(angle, 180.0);
}

// As y grows downwards, a step from y 10 to y 0 is up and gives 90, while (3, 4) gives -53.13,
// shown as -53.1. One pixel below a line of 10000 to the left is -179.994, which would round to
// -180.0 but must read 180.0. The same pixel below a line to the right is -0.006 and must not read
// -0.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Angle,
    ::testing::Values(AngleCase{"Right", {10, 10}, {20, 10}, u"0.0"},
                      AngleCase{"Up", {10, 10}, {10, 0}, u"90.0"},
                      AngleCase{"Left", {10, 10}, {0, 10}, u"180.0"},
                      AngleCase{"Down", {10, 10}, {10, 20}, u"-90.0"},
                      AngleCase{"UpRight", {0, 0}, {5, -5}, u"45.0"},
                      AngleCase{"DownLeft", {0, 0}, {-5, 5}, u"-135.0"},
                      AngleCase{"ThreeFourFiveDown", {100, 100}, {103, 104}, u"-53.1"},
                      AngleCase{"ThreeFourFiveUp", {100, 100}, {103, 96}, u"53.1"},
                      AngleCase{"JustBelowLeftRoundsTo180", {0, 0}, {-10000, 1}, u"180.0"},
                      AngleCase{"JustAboveRightIsPositive", {0, 0}, {10000, -1}, u"0.0"},
                      AngleCase{"JustBelowRightIsNoMinusZero", {0, 0}, {10000, 1}, u"0.0"},
                      AngleCase{"SamePoint", {7, 7}, {7, 7}, u"0.0"},
                      AngleCase{"FarApart", {kMin32, kMax32}, {kMax32, kMin32}, u"45.0"}),
    CaseName());

// ---------------------------------------------------------------------------
// Numbers

TEST(FormatFixed, RoundsAndTakesTheDecimalPoint)
{
    EXPECT_EQ(u"5.4", FormatFixed(5.385164807, 1, u"."));
    EXPECT_EQ(u"5,39", FormatFixed(5.385164807, 2, u","));
    // The sign goes when the rounded digits are all zero, so -0.04 is 0.0, while -0.06 still
    // rounds to -0.1.
    EXPECT_EQ(u"0.0", FormatFixed(-0.04, 1, u"."));
    EXPECT_EQ(u"-0.1", FormatFixed(-0.06, 1, u"."));
    // With no decimals the separator is left out as well, whatever was passed for it.
    EXPECT_EQ(u"500", FormatFixed(500.0, 0, u","));
}

TEST(FormatShown, IsTheFieldsFormWithTheDecimalPoint)
{
    EXPECT_EQ(u"5", FormatShown(5.0, u","));
    EXPECT_EQ(u"2,5", FormatShown(2.5, u","));
    // Sixteen significant digits go in and fourteen come out, without trailing zeros. Whole
    // numbers lose their decimals for the same reason, and very small ones turn to the exponent
    // form.
    EXPECT_EQ(u"5.3851648071345", FormatShown(5.385164807134504, u"."));
    EXPECT_EQ(u"1e-05", FormatShown(0.00001, u"."));
}

// ---------------------------------------------------------------------------
// The label's text

struct LabelCase {
    const char* name;
    ShapeKind shape;
    Point from;
    Point to;
    // The pixel length is divided by this for the part in parentheses: 96 pixels at 96.0 give
    // (1.00). At 1.0 that part is left out, since it would repeat the pixels.
    double unit;
    const char16_t* decimalPoint;
    const char16_t* text;
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

class Label : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Label, SaysWhatIsMeasured)
{
    const LabelCase& c = GetParam();
    EXPECT_EQ(c.text, LabelText(c.shape, c.from, c.to, c.unit, c.decimalPoint));
}

// LineComma by hand: (1, 1) is 1.414 pixels long, shown as 1,4, and half of that is 0.707, shown
// as 0,71. A rectangle's sides are plain differences without a sign, so 450 to 150 is 300 and not
// 301, unlike the pixel bounds in the CopyArea test below. A circle runs from its centre to a
// point on it: (60, 80) is a radius of 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, Label,
    ::testing::Values(
        LabelCase{
            "Line", ShapeKind::Line, {100, 100}, {103, 104}, 1.0, u".", u"5.0 px  -53.1\u00B0"},
        LabelCase{"LineInUnit",
                  ShapeKind::Line,
                  {0, 0},
                  {96, 0},
                  96.0,
                  u".",
                  u"96.0 px (1.00)  0.0\u00B0"},
        LabelCase{
            "LineComma", ShapeKind::Line, {0, 0}, {1, 1}, 2.0, u",", u"1,4 px (0,71)  -45,0\u00B0"},
        LabelCase{"PolyLineSegment",
                  ShapeKind::PolyLine,
                  {130, 140},
                  {130, 200},
                  1.0,
                  u".",
                  u"60.0 px  -90.0\u00B0"},
        LabelCase{"Rect", ShapeKind::Rect, {450, 550}, {150, 150}, 1.0, u".", u"300 \u00D7 400 px"},
        LabelCase{"RectInUnit",
                  ShapeKind::Rect,
                  {0, 0},
                  {48, 96},
                  96.0,
                  u".",
                  u"48 \u00D7 96 px (0.50 \u00D7 1.00)"},
        LabelCase{"Circle", ShapeKind::Circle, {300, 300}, {360, 380}, 1.0, u".", u"r 100.0 px"},
        LabelCase{"CircleInUnit", ShapeKind::Circle, {0, 0}, {3, 4}, 2.0, u".", u"r 5.0 px (2.50)"},
        // A unit the load left at 0 is no unit to show.
        LabelCase{"NoUnitAtZero", ShapeKind::Circle, {0, 0}, {3, 4}, 0.0, u".", u"r 5.0 px"}),
    CaseName());

// ---------------------------------------------------------------------------
// The angle at a poly-line's corner

struct CornerCase {
    const char* name;
    Point before;
    Point vertex;
    Point after;
    // Empty when either segment has no length, since there is no direction to measure from then.
    std::optional<double> degrees;
};

void PrintTo(const CornerCase& c, std::ostream* os)
{
    *os << c.name;
}

class Corner : public ::testing::TestWithParam<CornerCase> {};

TEST_P(Corner, IsTheAngleBetweenTheTwoSegments)
{
    const CornerCase& c = GetParam();
    const std::optional<double> degrees = CornerDegrees(c.before, c.vertex, c.after);
    // Whether there is an angle is settled first and ends the test on a mismatch, so that both
    // optionals hold a value when they are read below.
    ASSERT_EQ(c.degrees.has_value(), degrees.has_value());
    if (degrees) {
        EXPECT_NEAR(*c.degrees, *degrees, 1e-9);
    }
}

// The angle has no sign, so walking the same corner backwards gives the same 90. Going straight on
// is 180 and turning back on the line is 0. For Wide, the directions from the vertex are (-100, 0)
// and (100, 100), which are 135 apart. FarApart has a segment of 4000000000 pixels, more than
// int32_t holds, so the differences need a wider type.
INSTANTIATE_TEST_SUITE_P(
    Cases, Corner,
    ::testing::Values(CornerCase{"Right", {0, 0}, {100, 0}, {100, 100}, 90.0},
                      CornerCase{"RightTheOtherWay", {100, 100}, {100, 0}, {0, 0}, 90.0},
                      CornerCase{"Straight", {0, 0}, {50, 50}, {100, 100}, 180.0},
                      CornerCase{"Back", {0, 0}, {100, 0}, {30, 0}, 0.0},
                      CornerCase{"Sharp", {0, 0}, {100, 0}, {0, 100}, 45.0},
                      CornerCase{"Wide", {0, 0}, {100, 0}, {200, 100}, 135.0},
                      CornerCase{
                          "FarApart", {-2000000000, 0}, {2000000000, 0}, {2000000000, 1}, 90.0},
                      CornerCase{"NoSegmentBefore", {100, 0}, {100, 0}, {100, 100}, std::nullopt},
                      CornerCase{"NoSegmentAfter", {0, 0}, {100, 0}, {100, 0}, std::nullopt}),
    CaseName());

TEST(PolyLineLabel, AddsTheCornerWhileBothSegmentsHaveALength)
{
    // Length and direction belong to the last segment, from the second point to the third; the
    // first point serves the corner alone. Here (100, 0) to (100, 100) points down, hence -90.
    EXPECT_EQ(u"100.0 px  -90.0\u00B0  \u2220 90.0\u00B0",
              PolyLineLabelText({0, 0}, {100, 0}, {100, 100}, 1.0, u"."));
    // The last segment is (-100, 100): 141.42 pixels, 70.71 in units of 2, pointing down and left
    // at -135.
    EXPECT_EQ(u"141,4 px (70,71)  -135,0\u00B0  \u2220 45,0\u00B0",
              PolyLineLabelText({0, 0}, {100, 0}, {0, 100}, 2.0, u","));
    EXPECT_EQ(u"0.0 px  0.0\u00B0", PolyLineLabelText({0, 0}, {100, 0}, {100, 0}, 1.0, u"."))
        << "the band has no length yet";
    EXPECT_EQ(u"\u2220 37.5\u00B0", CornerText(37.46, u"."));
}

// ---------------------------------------------------------------------------
// The label's place: never over the pointer's pixel, on the monitor

struct PlaceCase {
    const char* name;
    Point pointer;
    Size size;
    Rect monitor;
    Rect expected;
    // Left out in a row, it takes the defaults of PointerClearance, which the expected places show
    // to be a gap of 12 and a pointer height of 32.
    PointerClearance clearance = {};
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class LabelPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LabelPlacement, KeepsClearOfThePointer)
{
    const PlaceCase& c = GetParam();
    const Rect place = LabelPlace(c.pointer, c.size, c.monitor, c.clearance);
    EXPECT_EQ(c.expected, place);
    // A label that does not fit is moved as a whole and not cut to the monitor.
    EXPECT_EQ(c.size, (Size{place.width(), place.height()}));
    // Right and bottom edges are exclusive, so a label that ends at the pointer's own coordinate
    // does not cover it.
    const bool coversPointer = c.pointer.x >= place.left && c.pointer.x < place.right &&
                               c.pointer.y >= place.top && c.pointer.y < place.bottom;
    EXPECT_FALSE(coversPointer);
}

constexpr Rect kMonitor{0, 0, 1280, 1024};
constexpr Size kLabel{100, 20};

// From (400, 300) the label starts 12 to the right, at 412, and ends 12 above, at 288. At x 1250
// it would reach 1362, beyond 1280, so it ends 12 to the left, at 1238. At y 10 its top would be
// -22, so it goes below by the pointer's height, to 42. Both sides are chosen against the given
// monitor's edges, which need not start at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPlacement,
    ::testing::Values(
        PlaceCase{"AboveRight", {400, 300}, kLabel, kMonitor, {412, 268, 512, 288}},
        PlaceCase{"LeftNearTheRightEdge", {1250, 300}, kLabel, kMonitor, {1138, 268, 1238, 288}},
        PlaceCase{"BelowNearTheTopEdge", {400, 10}, kLabel, kMonitor, {412, 42, 512, 62}},
        PlaceCase{
            "BelowLeftInTheTopRightCorner", {1279, 0}, kLabel, kMonitor, {1167, 32, 1267, 52}},
        PlaceCase{"TopLeftCorner", {0, 0}, kLabel, kMonitor, {12, 32, 112, 52}},
        PlaceCase{"BottomRightCorner", {1279, 1023}, kLabel, kMonitor, {1167, 991, 1267, 1011}},
        PlaceCase{
            "SecondMonitor", {1290, 300}, kLabel, {1280, 0, 2304, 768}, {1302, 268, 1402, 288}},
        PlaceCase{"SecondMonitorsRightEdge",
                  {2300, 5},
                  kLabel,
                  {1280, 0, 2304, 768},
                  {2188, 37, 2288, 57}},
        // At 150 %: a gap of 18 pixels, below the cursor of 48.
        PlaceCase{"AboveRightAt144Dpi",
                  {400, 300},
                  kLabel,
                  kMonitor,
                  {418, 262, 518, 282},
                  ClearanceAt(144, 48)},
        PlaceCase{"BelowTheLargerCursor",
                  {400, 10},
                  kLabel,
                  kMonitor,
                  {418, 58, 518, 78},
                  ClearanceAt(144, 48)}),
    CaseName());

struct ClearanceCase {
    const char* name;
    int32_t dpi;
    // A height of 0 means that none is known, and the scaled default of 32 stands in for it.
    int32_t cursorHeight;
    PointerClearance expected;
};

void PrintTo(const ClearanceCase& c, std::ostream* os)
{
    *os << c.name;
}

class Clearance : public ::testing::TestWithParam<ClearanceCase> {};

TEST_P(Clearance, GrowsWithTheScaleAndTheCursor)
{
    const ClearanceCase& c = GetParam();
    const PointerClearance clearance = ClearanceAt(c.dpi, c.cursorHeight);
    EXPECT_EQ(c.expected.gap, clearance.gap);
    EXPECT_EQ(c.expected.pointerHeight, clearance.pointerHeight);
}

// The gap is 12 * dpi / 96, rounded: 13.5 at 108 becomes 14. A known cursor height is taken as it
// is, without scaling, and does not change the gap. A dpi of 0 counts as 96.
INSTANTIATE_TEST_SUITE_P(Cases, Clearance,
                         ::testing::Values(ClearanceCase{"At96", 96, 32, {12, 32}},
                                           ClearanceCase{"At144", 144, 48, {18, 48}},
                                           ClearanceCase{
                                               "ALargerCursorOfTheUser", 96, 64, {12, 64}},
                                           ClearanceCase{"NoCursorSizeAt144", 144, 0, {18, 48}},
                                           ClearanceCase{"RoundedAt120", 120, 0, {15, 40}},
                                           ClearanceCase{"RoundedAt108", 108, 0, {14, 36}},
                                           ClearanceCase{"NoDpi", 0, 0, {12, 32}}),
                         CaseName());

// ---------------------------------------------------------------------------
// Nudging

TEST(NudgedPointer, MovesAndStaysOnTheCoveredScreen)
{
    const Rect screen{0, 0, 1024, 768};
    EXPECT_EQ((Point{101, 100}), NudgedPointer({100, 100}, 1, 0, screen));
    EXPECT_EQ((Point{100, 90}), NudgedPointer({100, 100}, 0, -10, screen));
    EXPECT_EQ((Point{0, 100}), NudgedPointer({5, 100}, -10, 0, screen));
    // The screen's right and bottom edges are exclusive, so 1030 and 770 stop at 1023 and 767, the
    // last pixel.
    EXPECT_EQ((Point{1023, 767}), NudgedPointer({1020, 760}, 10, 10, screen));
    // The sums overflow 32 bits on both axes. Wrapped round they would land on the wrong side, so
    // they have to be limited before they are narrowed.
    EXPECT_EQ((Point{1023, 0}), NudgedPointer({kMax32, kMin32}, kMax32, kMin32, screen));
}

// ---------------------------------------------------------------------------
// The copy template

struct TemplateCase {
    const char* name;
    const char16_t* format;
    const char16_t* decimalPoint;
    const char16_t* text;
};

void PrintTo(const TemplateCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopyTemplate : public ::testing::TestWithParam<TemplateCase> {};

// The user values are the pixel values divided by the unit of 2. The angle has more digits than
// are shown, so that its rounding to one decimal can be seen.
constexpr CopyValues kValues{.dx = 3,
                             .dy = -4,
                             .dist = 5.0,
                             .userDx = 1.5,
                             .userDy = -2.0,
                             .userDist = 2.5,
                             .userUnit = 2.0,
                             .angle = -53.13010235};

TEST_P(CopyTemplate, NamesTheValues)
{
    const TemplateCase& c = GetParam();
    EXPECT_EQ(c.text, ExpandCopyTemplate(c.format, kValues, c.decimalPoint));
}

// In the template a backslash and an n become a full CR LF, and two backslashes become one. What
// is not understood stays as typed: an unknown name, a brace without its end, a backslash before
// another letter or at the end. Numbers without decimals take no separator, so dist stays 5 while
// udist takes both units of the longer one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTemplate,
    ::testing::Values(
        TemplateCase{"Default", kDefaultCopyFormat, u".", u"3\t-4\t5"},
        TemplateCase{"UserValues", u"{udx};{udy};{udist} @ {unit}", u",", u"1,5;-2;2,5 @ 2"},
        TemplateCase{"Angle", u"{angle} deg", u".", u"-53.1 deg"},
        TemplateCase{"AngleComma", u"{angle}", u",", u"-53,1"},
        TemplateCase{"LineEndAndBackslash", u"{dx}\\n{dy}\\\\", u".", u"3\r\n-4\\"},
        TemplateCase{"UnknownKept", u"{dz} {dx", u".", u"{dz} {dx"},
        TemplateCase{"LoneBackslashKept", u"a\\x\\", u".", u"a\\x\\"},
        TemplateCase{"Repeated", u"{dx}{dx}", u".", u"33"}, TemplateCase{"Empty", u"", u".", u""},
        TemplateCase{"LongerDecimalPoint", u"{dist}|{udist}", u"\u066B\u066B", u"5|2\u066B\u066B5"},
        // Every unit of the template as it is, beyond the basic plane too.
        TemplateCase{"Japanese", u"幅 {dx} × 高さ {dy} \U0001F4CF", u".",
                     u"幅 3 × 高さ -4 \U0001F4CF"},
        TemplateCase{"LoneSurrogateKept", u"{dx}\xD800", u".", u"3\xD800"}),
    CaseName());

TEST(CopyTemplate, ShowsTheDistanceAsTheDialogDoes)
{
    CopyValues values;
    values.dist = 5.385164807134504;
    EXPECT_EQ(u"5.3851648071345", ExpandCopyTemplate(u"{dist}", values, u"."));
}

TEST(CopyTemplate, AnAddedLineGoesOnALineOfItsOwn)
{
    // The break is put in between the two texts, and the result gets none at its end.
    EXPECT_EQ(u"3\t4\t5\r\n#767676 on #FFFFFF", WithAddedLine(u"3\t4\t5", u"#767676 on #FFFFFF"));
    // A template that ends its own line gets no empty line between.
    EXPECT_EQ(u"5 px\r\nmore", WithAddedLine(u"5 px\r\n", u"more"));
    // With one side empty there is nothing to separate, so the other comes back without a break.
    EXPECT_EQ(u"more", WithAddedLine(u"", u"more"));
    EXPECT_EQ(u"3\t4\t5", WithAddedLine(u"3\t4\t5", u""));
    // Text beyond ASCII on either side comes through unit for unit.
    EXPECT_EQ(u"3 \u00D7 4\r\n\u30B3\u30F3\u30C8\u30E9\u30B9\u30C8",
              WithAddedLine(u"3 \u00D7 4", u"\u30B3\u30F3\u30C8\u30E9\u30B9\u30C8"));
}

// ---------------------------------------------------------------------------
// The copied picture's area

TEST(CopyArea, GrowsTheShapeByTheMarginOnTheScreen)
{
    const Rect screen{0, 0, 1024, 768};
    const std::vector<Point> line{{100, 100}, {200, 150}};
    // Bounds include the pixels of the end points, and right and bottom are exclusive, so a line
    // to (200, 150) ends at 201 and 151.
    EXPECT_EQ((Rect{100, 100, 201, 151}), ShapeBounds(ShapeKind::Line, line));
    // The margin is 16 on each side: 100 becomes 84 and 201 becomes 217.
    EXPECT_EQ((Rect{84, 84, 217, 167}),
              CopyArea(ShapeBounds(ShapeKind::Line, line), kCopyMargin, screen));
    const std::vector<Point> back{{200, 150}, {100, 100}};
    EXPECT_EQ((Rect{100, 100, 201, 151}), ShapeBounds(ShapeKind::Rect, back));
    const std::vector<Point> circle{{300, 300}, {360, 380}};
    // The second point lies on the circle, (60, 80) from the centre. The radius of 100 gives 200
    // to 400 on both axes, plus one for the exclusive edge.
    EXPECT_EQ((Rect{200, 200, 401, 401}), ShapeBounds(ShapeKind::Circle, circle));
    const std::vector<Point> poly{{10, 50}, {40, 5}, {30, 70}};
    EXPECT_EQ((Rect{10, 5, 41, 71}), ShapeBounds(ShapeKind::PolyLine, poly));
    // 10 - 16 and 5 - 16 are negative and are cut to the screen's 0, while the far sides keep
    // their full margin.
    EXPECT_EQ((Rect{0, 0, 57, 87}),
              CopyArea(ShapeBounds(ShapeKind::PolyLine, poly), kCopyMargin, screen));
    EXPECT_EQ((Rect{1000, 700, 1024, 768}), CopyArea({1010, 710, 1030, 780}, 10, screen));
    // Without points the bounds are empty, and the margin must not turn them into a small area at
    // the origin.
    EXPECT_TRUE(CopyArea(ShapeBounds(ShapeKind::Line, {}), kCopyMargin, screen).empty());
    EXPECT_TRUE(CopyArea({2000, 2000, 2010, 2010}, 10, screen).empty());
}

}  // namespace
