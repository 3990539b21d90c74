#include "measure/board.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "measure/edges.h"
#include "measure/measurement.h"
#include "measure/shape_tracker.h"
#include "tests/unit/test_support.h"

namespace {

// The picture is offset from the screen: a row that gives screen points for
// picture points shows.
constexpr Point kScreenOffset{1000, 2000};
// Right and bottom are exclusive: the last pixel is (399, 299). The size must agree with the 400 x
// 300 pixels the fixture gives to the edge search, or the spacing cross would not end at this
// rectangle.
constexpr Rect kPicture{0, 0, 400, 300};
// The gap between a shape's first point and the nearest sides of its badge, to the side and up or
// down.
constexpr int32_t kClearance = 5;

// Drawing is ignored; only the conversion to the screen has an effect. Picture point (100, 100)
// becomes (1100, 2100), so a screen point that slips into a pinned shape or a CSV row fails the
// comparison.
class OffsetCanvas final : public XorCanvas {
public:
    void xorLine(Point, Point) override {}
    void xorRectangle(const Rect&) override {}
    void xorCircle(Point, int32_t, Point) override {}
    void invalidate() override {}
    Point clientToScreen(Point client) override
    {
        return {client.x + kScreenOffset.x, client.y + kScreenOffset.y};
    }
};

// The tests set the unit directly and never calibrate, so a report of an invalid unit is itself a
// failure.
class QuietView final : public MeasurementView {
public:
    void refresh() override {}
    void reportInvalidUnit() override { ADD_FAILURE() << "nothing here calibrates"; }
};

// The overlay's boxes as a fixed rule: a badge (digits) 11 x 14, every other
// mark 60 x 14.
class FixedBoxes final : public MarkBoxes {
public:
    Size boxFor(std::u16string_view text) override
    {
        // No character outside 0 to 9 means a badge: "12" gets 11 x 14, while "5.0 px" gets 60 x
        // 14 because of its point, space and letters.
        const bool digits = text.find_first_not_of(u"0123456789") == std::u16string_view::npos;
        return digits ? Size{11, 14} : Size{60, 14};
    }
};

// The members are built in the order they are declared, and later ones are made from earlier ones:
// the edges from the pixels, the measurement from the shape and the view, the tracker from the
// canvas, the measurement and the edges. Keep that order when adding or moving one.
class BoardTest : public ::testing::Test {
protected:
    // A unit of 2 halves each pixel length, so user values differ from pixel values and a mix-up
    // shows: 5 pixels are 2.5 units.
    BoardTest() { measurement.userUnit = 2.0; }

    // Draws `kind` through `points` as the user does: a press at the first, a
    // move and a press at each further one; a poly-line ends with a right press
    // at its last point. The spacing tool freezes its cross at the first point.
    PinnedShape Draw(ShapeKind kind, const std::vector<Point>& points)
    {
        // The kind is needed in two places: the measurement was built with this member, and the
        // tracker gets the kind with each event. Both must agree. The points must not be empty, as
        // the first is used unchecked.
        shape = kind;
        tracker.leftDown(points.front(), kind);
        // The spacing tool is left out because its first press already finishes the shape.
        if (kind != ShapeKind::Spacing) {
            EXPECT_FALSE(FinishedShape(tracker, measurement)) << "anchoring finished the shape";
        }
        // With the single point of a spacing cross this loop does not run. For a poly-line through
        // three points the second gets a left press, which commits a vertex, and the third a right
        // press, which ends it.
        for (size_t i = 1; i < points.size(); ++i) {
            tracker.mouseMove(points[i], kind);
            if (kind == ShapeKind::PolyLine && i + 1 == points.size())
                tracker.rightDown(points[i], kind);
            else
                tracker.leftDown(points[i], kind);
        }
        // Asked before any other event. If nothing finished, the failure is recorded and an empty
        // shape returned, so the calling test goes on without reading an empty optional.
        std::optional<PinnedShape> finished = FinishedShape(tracker, measurement);
        EXPECT_TRUE(finished.has_value()) << "the last press finished nothing";
        return finished.value_or(PinnedShape{});
    }

    // A picture of one colour: the spacing cross spans all of it.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(400 * 300, 0x808080);
    PictureEdges edges{PixelView{pixels.data(), 400, 300, 400}, 30, 8};
    ShapeKind shape = ShapeKind::Line;
    OffsetCanvas canvas;
    QuietView view;
    Measurement measurement{shape, view};
    ShapeTracker tracker{canvas, measurement, edges};
    FixedBoxes boxes;
    // The last argument is the decimal separator of the labels; the tests with a comma build a
    // board of their own.
    Board board{kPicture, kClearance, u"."};
};

// ---------------------------------------------------------------------------
// What a finishing event pins

TEST_F(BoardTest, OnlyTheEventThatFinishesAShapeGivesOneToPin)
{
    // Asks about the state the latest event left, so each check below belongs to the call just
    // before it.
    const auto finished = [&] { return FinishedShape(tracker, measurement).has_value(); };
    shape = ShapeKind::Line;
    tracker.leftDown({10, 10}, shape);
    EXPECT_FALSE(finished()) << "anchoring";
    tracker.mouseMove({20, 30}, shape);
    EXPECT_FALSE(finished()) << "a move";
    tracker.leftDown({20, 30}, shape);
    EXPECT_TRUE(finished()) << "the finishing press";
    // The finished line is reported for its finishing press only. Were it still reported after
    // this move, the same line could be pinned twice.
    tracker.mouseMove({40, 30}, shape);
    EXPECT_FALSE(finished()) << "a move after it";

    shape = ShapeKind::PolyLine;
    tracker.leftDown({10, 10}, shape);
    tracker.leftDown({50, 10}, shape);
    EXPECT_FALSE(finished()) << "a committed vertex";
    tracker.leftDoubleClick({50, 10}, shape);
    EXPECT_TRUE(finished()) << "a double click";

    // The first press begins a new poly-line, so cancel has something to drop and returns true; a
    // dropped shape must not count as finished.
    tracker.leftDown({10, 10}, shape);
    EXPECT_TRUE(tracker.cancel());
    EXPECT_FALSE(finished()) << "Escape";

    // For this tool presses alternate: one freezes the cross and finishes, the next releases it
    // and finishes nothing.
    shape = ShapeKind::Spacing;
    tracker.leftDown({10, 10}, shape);
    EXPECT_TRUE(finished()) << "freezing the cross";
    tracker.leftDown({10, 10}, shape);
    EXPECT_FALSE(finished()) << "letting it follow again";
}

TEST_F(BoardTest, APinnedShapeHoldsItsPointsOnThePictureAndTheValuesShown)
{
    // A 3-4-5 triangle keeps the lengths exact: 3 across and 4 down give 5 pixels, which the unit
    // of 2 makes 2.5.
    const PinnedShape line = Draw(ShapeKind::Line, {{100, 100}, {103, 104}});
    EXPECT_EQ(ShapeKind::Line, line.kind);
    EXPECT_EQ((std::vector<Point>{{100, 100}, {103, 104}}), line.points);
    EXPECT_EQ(3, line.values.dx);
    EXPECT_EQ(4, line.values.dy);
    EXPECT_DOUBLE_EQ(5.0, line.values.dist);
    EXPECT_DOUBLE_EQ(2.5, line.values.userDist);
    EXPECT_DOUBLE_EQ(2.0, line.values.userUnit);

    // A double click's first press made the last vertex: it is there once.
    shape = ShapeKind::PolyLine;
    tracker.leftDown({0, 0}, shape);
    tracker.leftDown({30, 40}, shape);
    tracker.leftDoubleClick({30, 40}, shape);
    const std::optional<PinnedShape> polyLine = FinishedShape(tracker, measurement);
    ASSERT_TRUE(polyLine);
    EXPECT_EQ((std::vector<Point>{{0, 0}, {30, 40}}), polyLine->points);
    EXPECT_DOUBLE_EQ(50.0, polyLine->values.dist);

    // The picture has one colour, so no edge stops the arms and they reach its borders: the cross
    // is the whole picture and dx its width, 400. The only point kept is the one pressed.
    const PinnedShape cross = Draw(ShapeKind::Spacing, {{10, 12}});
    EXPECT_EQ(ShapeKind::Spacing, cross.kind);
    EXPECT_EQ((std::vector<Point>{{10, 12}}), cross.points);
    EXPECT_EQ(kPicture, cross.cross);
    EXPECT_EQ(400, cross.values.dx);
    // The first arm is the horizontal one, at the point's y of 12 from 0 to 400; the second the
    // vertical one, at its x of 10 from 0 to 300. The far ends are the exclusive borders.
    const auto arms = CrossArms(cross.cross, cross.points.front());
    EXPECT_EQ((Point{0, 12}), arms[0][0]);
    EXPECT_EQ((Point{400, 12}), arms[0][1]);
    EXPECT_EQ((Point{10, 0}), arms[1][0]);
    EXPECT_EQ((Point{10, 300}), arms[1][1]);
}

// ---------------------------------------------------------------------------
// Pin, undo, clear and the limit

TEST_F(BoardTest, PinsInOrderUpToTheLimitAndUndoesAndClears)
{
    // Both return whether they changed something, so on an empty board they give false.
    EXPECT_FALSE(board.undo()) << "nothing to undo";
    EXPECT_FALSE(board.clear()) << "nothing to clear";
    const PinnedShape line = Draw(ShapeKind::Line, {{100, 100}, {103, 104}});
    for (size_t i = 1; i <= kMaxPinned; ++i)
        ASSERT_TRUE(board.pin(line, boxes)) << "shape " << i;
    // A refused pin leaves the board as it was: the count and the badges checked next are still
    // those of the shapes that fitted.
    EXPECT_FALSE(board.pin(line, boxes)) << "one beyond the limit";
    ASSERT_EQ(kMaxPinned, board.pinned().size());
    for (size_t i = 0; i < kMaxPinned; ++i)
        EXPECT_EQ(Utf16(std::to_string(i + 1)), board.pinned()[i].badge.text);

    // A number is the shape's place in the order, not a running count: undo frees the highest one
    // and the next pin gets it again.
    EXPECT_TRUE(board.undo());
    EXPECT_EQ(kMaxPinned - 1, board.pinned().size());
    ASSERT_TRUE(board.pin(line, boxes)) << "room again after an undo";
    EXPECT_EQ(Utf16(std::to_string(kMaxPinned)), board.pinned().back().badge.text);

    EXPECT_TRUE(board.clear());
    EXPECT_TRUE(board.empty());
    ASSERT_TRUE(board.pin(line, boxes));
    EXPECT_EQ(u"1", board.pinned().front().badge.text) << "numbers start again";
}

// ---------------------------------------------------------------------------
// Handed on: the CSV file and the copy

TEST_F(BoardTest, TheCsvFileHasARowForEveryKind)
{
    // The list is built in full before the first pin, each Draw finishing its shape before the
    // next starts on the same tracker. The spacing cross comes last and stays frozen.
    for (const PinnedShape& pinned : {
             Draw(ShapeKind::Line, {{100, 100}, {103, 104}}),
             Draw(ShapeKind::Rect, {{10, 20}, {50, 50}}),
             Draw(ShapeKind::Circle, {{200, 200}, {203, 204}}),
             // The fields show the last segment's dx and dy and the whole length.
             Draw(ShapeKind::PolyLine, {{0, 0}, {30, 40}, {30, 0}}),
             Draw(ShapeKind::Spacing, {{10, 12}}),
         }) {
        ASSERT_TRUE(board.pin(pinned, boxes));
    }
    // The byte-order mark comes first, then the header. The poly-line's row runs from its first to
    // its last point, its length is 50 + 40 = 90, and its angle is that of the last segment,
    // straight up. Angles count upwards as positive although y grows downwards, hence -53.1 for
    // the line going down. The spacing row gives the cross's corners and their diagonal, 500.
    // Rectangle, circle and spacing leave the angle empty.
    EXPECT_EQ("\xEF\xBB\xBF"
              "number,kind,x1,y1,x2,y2,dx,dy,dist,udx,udy,udist,unit,angle\r\n"
              "1,line,100,100,103,104,3,4,5,1.5,2,2.5,2,-53.1\r\n"
              "2,rectangle,10,20,50,50,40,30,50,20,15,25,2,\r\n"
              "3,circle,200,200,203,204,3,4,5,1.5,2,2.5,2,\r\n"
              "4,polyline,0,0,30,0,0,-40,90,0,-20,45,2,90.0\r\n"
              "5,spacing,0,0,400,300,400,300,500,200,150,250,2,\r\n",
              board.csvFile());

    const Board none(kPicture, kClearance, u",");
    EXPECT_EQ("\xEF\xBB\xBFnumber,kind,x1,y1,x2,y2,dx,dy,dist,udx,udy,udist,unit,angle\r\n",
              none.csvFile());
}

TEST_F(BoardTest, TheCsvFileWritesFractionsWithAPointWhateverTheLabelsUse)
{
    Board comma(kPicture, kClearance, u",");
    // Set before the drawing, because the finished shape carries its unit and the values worked
    // out with it.
    measurement.userUnit = 3.0;
    ASSERT_TRUE(comma.pin(Draw(ShapeKind::Line, {{0, 0}, {1, 1}}), boxes));
    EXPECT_EQ(u"1,4 px (0,47)  -45,0\u00B0", comma.pinned().front().label.text);
    // Numbers have up to 15 significant digits without trailing zeros: the square root of 2 would
    // be 1.41421356237310 and loses its last 0. The label above rounds the same length to 1,4.
    EXPECT_NE(std::string::npos,
              comma.csvFile().find("1,line,0,0,1,1,1,1,1.4142135623731,0.333333333333333,"
                                   "0.333333333333333,0.471404520791032,3,-45.0\r\n"))
        << comma.csvFile();
}

TEST_F(BoardTest, ACopyHasALinePerShapeWithItsNumber)
{
    ASSERT_TRUE(board.pin(Draw(ShapeKind::Line, {{100, 100}, {103, 104}}), boxes));
    ASSERT_TRUE(board.pin(Draw(ShapeKind::Rect, {{10, 20}, {50, 50}}), boxes));
    ASSERT_TRUE(board.pin(Draw(ShapeKind::Circle, {{200, 200}, {203, 204}}), boxes));
    // Lines are joined by CRLF with none after the last. In the second template the backslash and
    // the n are two characters that the board turns into a line end. There the rectangle has an
    // angle too, -36.9 for 40 across and 30 down, though its CSV row has none.
    EXPECT_EQ(u"1\t3\t4\t5\r\n2\t40\t30\t50\r\n3\t3\t4\t5",
              board.copyText(kDefaultCopyFormat, u"."));
    // A template that ends its own line gets no empty line after it.
    EXPECT_EQ(u"1\t2,5 at -53,1\r\n2\t25 at -36,9\r\n3\t2,5 at -53,1\r\n",
              board.copyText(u"{udist} at {angle}\\n", u","));
    EXPECT_EQ(u"", Board(kPicture, kClearance, u".").copyText(kDefaultCopyFormat, u"."));
}

// ---------------------------------------------------------------------------
// The marks and their places

struct TagCase {
    const char* name;
    // Each case brings its own picture, so that a narrow one or one with negative coordinates can
    // be tried.
    Rect picture;
    Point first;
    Point second;
    Rect badge;
    Rect label;

    // GoogleTest finds this by the argument's type and prints the case's name in a failure instead
    // of the bytes of the struct.
    friend void PrintTo(const TagCase& c, std::ostream* out) { *out << c.name; }
};

class TagPlace : public BoardTest, public testing::WithParamInterface<TagCase> {};

// For a line from (100, 100) down to the right, the row goes above left: the badge ends at 100 - 5
// = 95 and starts at 84, the label ends 2 pixels before it at 82 and starts at 22, and the top is
// 100 - 5 - 14 = 81. A side without room is swapped for the opposite one: from (390, 100) the
// right side would reach 468, past 400. On a picture 50 wide the row of 73 fits neither way, so it
// starts at the left edge and runs over the right.
TEST_P(TagPlace, IsBesideTheFirstPointAwayFromTheShapeAndOnThePicture)
{
    const TagCase& c = GetParam();
    Board edge(c.picture, kClearance, u".");
    // Built from points alone, without the tracker, so the cases can use points outside the
    // fixture's picture, such as (-290, -15).
    PinnedShape line;
    line.points = {c.first, c.second};
    ASSERT_TRUE(edge.pin(line, boxes));
    EXPECT_EQ(c.badge, edge.pinned().front().badge.box);
    EXPECT_EQ(c.label, edge.pinned().front().label.box);
}

// The badge is 11 x 14, the label 60 x 14, 2 pixels apart: a row of 73 x 14,
// 5 pixels off the point.
INSTANTIATE_TEST_SUITE_P(Places, TagPlace,
                         testing::Values(TagCase{"AboveLeftOfALineDownToTheRight",
                                                 kPicture,
                                                 {100, 100},
                                                 {200, 150},
                                                 {84, 81, 95, 95},
                                                 {22, 81, 82, 95}},
                                         TagCase{"AboveRightOfALineDownToTheLeft",
                                                 kPicture,
                                                 {100, 100},
                                                 {0, 150},
                                                 {105, 81, 116, 95},
                                                 {118, 81, 178, 95}},
                                         TagCase{"BelowLeftOfALineUp",
                                                 kPicture,
                                                 {100, 100},
                                                 {200, 0},
                                                 {84, 105, 95, 119},
                                                 {22, 105, 82, 119}},
                                         TagCase{"BelowRightAtTheTopLeftCorner",
                                                 kPicture,
                                                 {0, 0},
                                                 {50, 50},
                                                 {5, 5, 16, 19},
                                                 {18, 5, 78, 19}},
                                         TagCase{"AboveLeftAtTheBottomRightCorner",
                                                 kPicture,
                                                 {399, 299},
                                                 {350, 250},
                                                 {383, 280, 394, 294},
                                                 {321, 280, 381, 294}},
                                         TagCase{"LeftNearTheRightEdge",
                                                 kPicture,
                                                 {390, 100},
                                                 {300, 150},
                                                 {374, 81, 385, 95},
                                                 {312, 81, 372, 95}},
                                         TagCase{"BelowNearTheTopEdge",
                                                 kPicture,
                                                 {200, 3},
                                                 {300, 50},
                                                 {184, 8, 195, 22},
                                                 {122, 8, 182, 22}},
                                         TagCase{"OnAPictureNarrowerThanItsLeftEdge",
                                                 Rect{0, 0, 50, 300},
                                                 {25, 100},
                                                 {25, 200},
                                                 {0, 81, 11, 95},
                                                 {13, 81, 73, 95}},
                                         TagCase{"OnAPictureOffsetFromTheScreen",
                                                 Rect{-300, -20, 100, 280},
                                                 {-290, -15},
                                                 {-200, 50},
                                                 {-285, -10, -274, 4},
                                                 {-272, -10, -212, 4}}),
                         CaseName());

TEST_F(BoardTest, TagsOfShapesFromOnePointCoverNoneBefore)
{
    PinnedShape line;
    line.points = {{100, 100}, {200, 150}};
    // Four is the most that can pass: a badge next to the point has four corners to be in, and
    // without overlaps each shape takes one of them.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(board.pin(line, boxes));
    std::vector<Rect> marks;
    for (const Pinned& pinned : board.pinned()) {
        marks.push_back(pinned.badge.box);
        marks.push_back(pinned.label.box);
        // Each badge is next to the point, whichever side it is on.
        const Rect& badge = pinned.badge.box;
        EXPECT_TRUE(badge.right == 100 - kClearance || badge.left == 100 + kClearance)
            << Utf8(pinned.badge.text);
        EXPECT_TRUE(badge.bottom == 100 - kClearance || badge.top == 100 + kClearance)
            << Utf8(pinned.badge.text);
    }
    // Compares each pair once and no mark with itself. Touching borders do not count as an
    // overlap, since right and bottom are exclusive.
    for (size_t i = 0; i < marks.size(); ++i) {
        for (size_t j = i + 1; j < marks.size(); ++j) {
            const Rect& a = marks[i];
            const Rect& b = marks[j];
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                         b.top < a.bottom)
                << "marks " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(BoardTest, APinnedPolyLineShowsItsLengthAndTheAngleAtEachInnerPoint)
{
    // A right angle at (200, 100), then 45 degrees at (200, 200); the label
    // gives the whole length.
    ASSERT_TRUE(board.pin(
        Draw(ShapeKind::PolyLine, {{100, 100}, {200, 100}, {200, 200}, {100, 100}}), boxes));
    // The length is 100 + 100 + 141.4, and half of it 170.71. Four points give two angles: the
    // path returns to its start, but the ends get no mark.
    const Pinned& pinned = board.pinned().front();
    EXPECT_EQ(u"341.4 px (170.71)", pinned.label.text);
    ASSERT_EQ(2u, pinned.corners.size());
    EXPECT_EQ(u"\u2220 90.0\u00B0", pinned.corners[0].text);
    EXPECT_EQ(u"\u2220 45.0\u00B0", pinned.corners[1].text);
    // Outside each angle, clear of both its segments: up and right of the right
    // angle, below and right of the other.
    EXPECT_EQ((Rect{192, 71, 252, 85}), pinned.corners[0].box);
    EXPECT_GT(pinned.corners[1].box.top, 200);
}

TEST_F(BoardTest, ACopyOfTheBoardShowsEveryShapeAndMark)
{
    EXPECT_TRUE(board.copyArea(3).empty());
    PinnedShape line;
    line.points = {{100, 100}, {200, 150}};
    // The line's last pixel (200, 150) ends at 201 and 151, and the pen of 3 takes that to 204 and
    // 154. Left and top come from the label at (22, 81).
    ASSERT_TRUE(board.pin(line, boxes));
    // The line's pixels grown by the pen, the tag above left, and the margin.
    EXPECT_EQ((Rect{22 - kCopyMargin, 81 - kCopyMargin, 204 + kCopyMargin, 154 + kCopyMargin}),
              board.copyArea(3));
    // This line's pixels and pen reach 399 and 299, so the margin would pass the picture's borders
    // and is cut at 400 and 300. Its own tag lies inside the joined area, which keeps the first
    // shape's left and top.
    PinnedShape corner;
    corner.points = {{390, 290}, {395, 295}};
    ASSERT_TRUE(board.pin(corner, boxes));
    EXPECT_EQ((Rect{22 - kCopyMargin, 81 - kCopyMargin, 400, 300}), board.copyArea(3))
        << "kept on the picture";
}

TEST(BoardFiles, AreAPngAndACsvFileOfTheSameName)
{
    // Only a .png ending, in capitals or not, is recognised: it stays as typed in the picture's
    // name and is replaced by .csv in the other. A name without it gets both endings added, so the
    // two files never share a name.
    const struct {
        const wchar_t* chosen;
        BoardFileNames files;
    } cases[] = {
        {L"C:\\Users\\me\\shot.png", {L"C:\\Users\\me\\shot.png", L"C:\\Users\\me\\shot.csv"}},
        {L"C:\\Users\\me\\Shot.PNG", {L"C:\\Users\\me\\Shot.PNG", L"C:\\Users\\me\\Shot.csv"}},
        // Another ending is part of the name; a CSV file's is not taken for the picture's.
        {L"D:\\a.b\\shot.jpg", {L"D:\\a.b\\shot.jpg.png", L"D:\\a.b\\shot.jpg.csv"}},
        {L"D:\\shot.csv", {L"D:\\shot.csv.png", L"D:\\shot.csv.csv"}},
        {L"\u6E2C\u5B9A", {L"\u6E2C\u5B9A.png", L"\u6E2C\u5B9A.csv"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.files, BoardFileNamesFor(c.chosen));
}

}  // namespace
