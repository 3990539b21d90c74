/*
 * Feeds mouse events to a ShapeTracker and checks what it draws, what it measures and which state
 * it ends in. The canvas and the view append to one shared log, so the order of drawing calls and
 * refreshes can be compared, while the view also copies the measurement's values at each refresh.
 * A state table covers single events by replaying the expected measurement calls on a twin record.
 * The later tests spell out whole gestures, cancelling, repaints, the radius and corner rules, and
 * the spacing cross over a small picture built in memory.
 */
#include "measure/shape_tracker.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "measure/measurement.h"
#include "tests/unit/test_support.h"

namespace {

// The extremes of the coordinate range, used to check that radius() copes with differences that do
// not fit in 32 bits.
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// The canvas is offset from the screen, so a client point that reaches the
// measurement unconverted shows.
constexpr Point kScreenOffset{1000, 2000};

// Both the recording canvas and the expected values convert through here. The client point (100,
// 100) becomes (1100, 2100), far from any client coordinate used with this canvas.
Point ToScreen(Point client)
{
    return {client.x + kScreenOffset.x, client.y + kScreenOffset.y};
}

// The names also end up in parameterised test names, where googletest accepts only letters, digits
// and underscores.
const char* ShapeName(ShapeKind shape)
{
    switch (shape) {
    case ShapeKind::Line:
        return "Line";
    case ShapeKind::Rect:
        return "Rect";
    case ShapeKind::Circle:
        return "Circle";
    case ShapeKind::PolyLine:
        return "PolyLine";
    case ShapeKind::Spacing:
        return "Spacing";
    }
    return "Unknown";
}

// One entry of the shared log: a canvas call, or the measurement's refresh
// (which marks where an update ran between the drawing calls).
struct Call {
    // The kind decides which of the fields below carry meaning. The rest must keep their zero
    // defaults, because equality looks at them too.
    enum Kind { Line, Rectangle, Circle, Invalidate, Refresh } kind;
    Point a{};  // line start, circle centre
    Point b{};  // line end, circle rim
    Rect rect{};
    int32_t radius = 0;

    // Compares all members, including those the kind does not use, so expected and recorded
    // entries should both come from the helper functions below.
    friend bool operator==(const Call&, const Call&) = default;
};

Call LineCall(Point from, Point to)
{
    return {Call::Line, from, to, {}, 0};
}
Call RectCall(Rect rect)
{
    return {Call::Rectangle, {}, {}, rect, 0};
}
Call CircleCall(Point centre, int32_t r, Point rim)
{
    return {Call::Circle, centre, rim, {}, r};
}
Call InvalidateCall()
{
    return {Call::Invalidate, {}, {}, {}, 0};
}
Call RefreshCall()
{
    return {Call::Refresh, {}, {}, {}, 0};
}

// googletest finds this by argument-dependent lookup when an expectation fails, so it has to stay
// in the same namespace as Call.
void PrintTo(const Call& c, std::ostream* os)
{
    auto point = [os](Point p) { *os << "(" << p.x << "," << p.y << ")"; };
    switch (c.kind) {
    case Call::Line:
        *os << "xorLine ";
        point(c.a);
        *os << "-";
        point(c.b);
        break;
    case Call::Rectangle:
        *os << "xorRectangle (" << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
            << c.rect.bottom << ")";
        break;
    case Call::Circle:
        *os << "xorCircle ";
        point(c.a);
        *os << " r" << c.radius << " rim ";
        point(c.b);
        break;
    case Call::Invalidate:
        *os << "invalidate";
        break;
    case Call::Refresh:
        *os << "refresh";
        break;
    }
}

// Holds a reference to the log, so the log must be declared before the canvas and outlive it.
// Sharing it with the view is what puts drawing calls and refreshes in one sequence.
class RecordingCanvas final : public XorCanvas {
public:
    explicit RecordingCanvas(std::vector<Call>& log) : m_log(log) {}

    // The direction is kept: a line erased from its far end would not compare equal to the one
    // drawn, even though it covers the same two points.
    void xorLine(Point from, Point to) override { m_log.push_back(LineCall(from, to)); }
    void xorRectangle(const Rect& rect) override { m_log.push_back(RectCall(rect)); }
    void xorCircle(Point centre, int32_t r, Point rim) override
    {
        m_log.push_back(CircleCall(centre, r, rim));
    }
    void invalidate() override { m_log.push_back(InvalidateCall()); }
    Point clientToScreen(Point client) override { return ToScreen(client); }

private:
    std::vector<Call>& m_log;
};

// The measurement's values at one refresh: what an update computed.
struct Snapshot {
    // Values in user units are not part of the snapshot; tests that care about them read the
    // record directly.
    int32_t pixelDx;
    int32_t pixelDy;
    double pixelDist;
    Point origin;
    double polylineBase;

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

void PrintTo(const Snapshot& s, std::ostream* os)
{
    *os << "{dx " << s.pixelDx << " dy " << s.pixelDy << " dist " << s.pixelDist << " origin ("
        << s.origin.x << "," << s.origin.y << ") base " << s.polylineBase << "}";
}

Snapshot SnapshotOf(const Measurement& m)
{
    return {m.pixelDx, m.pixelDy, m.pixelDist, m.origin, m.polylineBase};
}

// Measurement takes its view at construction, so the view has to exist first and learns which
// record to watch afterwards. `watched` must be set before the first refresh, which dereferences
// it.
class SnapshotView final : public MeasurementView {
public:
    explicit SnapshotView(std::vector<Call>* log = nullptr) : m_log(log) {}

    void refresh() override
    {
        // Without a log the refresh is only snapshotted. The twin in Replay relies on this, as its
        // refreshes must not mix with those of the tracker under test.
        if (m_log)
            m_log->push_back(RefreshCall());
        // Copies the values at this moment, so a later update cannot change what an earlier
        // refresh is seen to have shown.
        snapshots.push_back(SnapshotOf(*watched));
    }
    // Calling this at all fails the running test, whatever else that test checks.
    void reportInvalidUnit() override { ADD_FAILURE() << "the tracker never calibrates"; }

    const Measurement* watched = nullptr;
    std::vector<Snapshot> snapshots;

private:
    std::vector<Call>* m_log;
};

// A measurement call the tracker is expected to make, in screen coordinates.
struct MeasurementCall {
    enum Kind { Start, Update } kind;
    Point screen;
    // Read for updates only; Replay ignores it for a start.
    bool commit = false;
};

// Takes client coordinates, like the events do, and converts them here, so a table row can use the
// same point for the event and for the measurement.
MeasurementCall StartCall(Point client)
{
    return {MeasurementCall::Start, ToScreen(client), false};
}
// `commit` is true where a polyline press fixes a vertex: the segment then joins the running
// length and the next one is measured from that vertex.
MeasurementCall UpdateCall(Point client, bool commit)
{
    return {MeasurementCall::Update, ToScreen(client), commit};
}

class ShapeTrackerTest : public ::testing::Test {
protected:
    // Runs after the members are built, which is the earliest point at which the view can be given
    // the finished record.
    ShapeTrackerTest() { view.watched = &record; }

    // Replays `calls` on a twin of the record as it is now and returns the
    // twin's refreshes; the twin's final state goes to `after`.
    std::vector<Snapshot> Replay(const std::vector<MeasurementCall>& calls, ShapeKind twinShape,
                                 Snapshot& after) const
    {
        // The twin is a real Measurement, so this checks which calls the tracker makes and with
        // what arguments, not the arithmetic behind them. The gesture tests below check the
        // numbers themselves.
        SnapshotView twinView;
        Measurement twin(twinShape, twinView);
        twinView.watched = &twin;
        // The twin must start from the record's present values: an update measures from the origin
        // and adds to the polyline base, so a fresh twin would give different results.
        twin.pixelDx = record.pixelDx;
        twin.pixelDy = record.pixelDy;
        twin.pixelDist = record.pixelDist;
        twin.origin = record.origin;
        twin.polylineBase = record.polylineBase;
        twin.userUnit = record.userUnit;
        for (const MeasurementCall& call : calls) {
            if (call.kind == MeasurementCall::Start)
                twin.start(call.screen);
            else
                twin.update(call.screen, call.commit);
        }
        // Needed besides the refreshes because the table expects none from a start; its effect
        // shows in the final state alone.
        after = SnapshotOf(twin);
        return twinView.snapshots;
    }

    // Empties both records together, so that what follows belongs to the next event. The
    // measurement's values stay as they are.
    void ClearLogs()
    {
        log.clear();
        view.snapshots.clear();
    }

    ShapeKind shape = ShapeKind::Line;
    // Members are built in declaration order, and this order matters: the log comes before the
    // canvas and view that point to it, the view before the record, and the tracker last.
    std::vector<Call> log;
    RecordingCanvas canvas{log};
    SnapshotView view{&log};
    Measurement record{shape, view};
    ShapeTracker tracker{canvas, record};
};

// ---------------------------------------------------------------------------
// The state table, one row per (state, event, shape)

enum class Event { LeftDown, MouseMove, RightDown, DoubleClick };

// The second point lies 30 right of and 40 below the anchor, so a circle band through it has
// radius sqrt(900 + 1600) = 50.
constexpr Point kAnchor{100, 100};
constexpr Point kCurrent{130, 140};
constexpr Point kPoint{40, 70};  // left of and above the anchor

// The log and measurement columns describe the tested event by itself; what the setup drew is
// cleared before the event is delivered.
struct Transition {
    const char* name;
    bool dragging;  // Dragging: anchored at kAnchor, band drawn through kCurrent
    Event event;
    std::vector<ShapeKind> shapes;
    bool draggingAfter;
    // Compared for RightDown rows only. True means the press found nothing in progress, which ends
    // measurement mode.
    bool rightDownResult;
    std::vector<Call> log;
    std::vector<MeasurementCall> measurement;
    // When still dragging: the anchor and the point the band now runs through.
    Point startAfter;
    // Like the anchor above, not read when the row ends idle, so such rows leave both points
    // empty.
    Point currentAfter;
};

// Holds a copy of the row rather than a reference, together with the one shape this test instance
// runs with.
struct TransitionParam {
    Transition row;
    ShapeKind shape;
};

void PrintTo(const TransitionParam& p, std::ostream* os)
{
    *os << p.row.name << " " << ShapeName(p.shape);
}

// Spacing is left out here: its cross follows the pointer without an anchor, and it has a fixture
// of its own below.
const std::vector<ShapeKind> kAnyShape{ShapeKind::Line, ShapeKind::Rect, ShapeKind::Circle,
                                       ShapeKind::PolyLine};
// These finish on the second left press. While they are in progress, a right press or double click
// draws nothing, measures nothing and leaves the band where it was.
const std::vector<ShapeKind> kClosedShapes{ShapeKind::Line, ShapeKind::Rect, ShapeKind::Circle};

// Rows may share a name as long as their shapes differ, since the shape is appended to the test
// name. The order inside each log is part of the expectation: a left press that finishes a closed
// shape erases, invalidates and then refreshes, whereas a finished polyline erases, refreshes and
// then invalidates. A press that adds a polyline vertex keeps dragging and logs no invalidate.
const std::vector<Transition> kTransitions{
    {"IdleLeftDown",
     false,
     Event::LeftDown,
     kAnyShape,
     true,
     false,
     {},
     {StartCall(kPoint)},
     kPoint,
     kPoint},
    {"IdleMouseMove", false, Event::MouseMove, kAnyShape, false, false, {}, {}, {}, {}},
    {"IdleRightDown", false, Event::RightDown, kAnyShape, false, true, {}, {}, {}, {}},
    {"IdleDoubleClick", false, Event::DoubleClick, kAnyShape, false, false, {}, {}, {}, {}},
    {"DraggingLeftDown",
     true,
     Event::LeftDown,
     {ShapeKind::Line},
     false,
     false,
     {LineCall(kAnchor, kCurrent), InvalidateCall(), RefreshCall()},
     {UpdateCall(kPoint, false)},
     {},
     {}},
    {"DraggingLeftDown",
     true,
     Event::LeftDown,
     {ShapeKind::Rect},
     false,
     false,
     {RectCall({100, 100, 130, 140}), InvalidateCall(), RefreshCall()},
     {UpdateCall(kPoint, false)},
     {},
     {}},
    {"DraggingLeftDown",
     true,
     Event::LeftDown,
     {ShapeKind::Circle},
     false,
     false,
     {CircleCall(kAnchor, 50, kCurrent), InvalidateCall(), RefreshCall()},
     {UpdateCall(kPoint, false)},
     {},
     {}},
    {"DraggingLeftDown",
     true,
     Event::LeftDown,
     {ShapeKind::PolyLine},
     true,
     false,
     {LineCall(kAnchor, kCurrent), LineCall(kAnchor, kPoint), RefreshCall()},
     {UpdateCall(kPoint, true)},
     kPoint,
     kPoint},
    {"DraggingMouseMove",
     true,
     Event::MouseMove,
     {ShapeKind::Line, ShapeKind::PolyLine},
     true,
     false,
     {LineCall(kAnchor, kCurrent), LineCall(kAnchor, kPoint), RefreshCall()},
     {UpdateCall(kPoint, false)},
     kAnchor,
     kPoint},
    {"DraggingMouseMove",
     true,
     Event::MouseMove,
     {ShapeKind::Rect},
     true,
     false,
     {RectCall({100, 100, 130, 140}), RectCall({40, 70, 100, 100}), RefreshCall()},
     {UpdateCall(kPoint, false)},
     kAnchor,
     kPoint},
    // radius (100,100)-(40,70): sqrt(60^2 + 30^2) = 67.08
    {"DraggingMouseMove",
     true,
     Event::MouseMove,
     {ShapeKind::Circle},
     true,
     false,
     {CircleCall(kAnchor, 50, kCurrent), CircleCall(kAnchor, 67, kPoint), RefreshCall()},
     {UpdateCall(kPoint, false)},
     kAnchor,
     kPoint},
    {"DraggingRightDown",
     true,
     Event::RightDown,
     {ShapeKind::PolyLine},
     false,
     false,
     {LineCall(kAnchor, kCurrent), RefreshCall(), InvalidateCall()},
     {UpdateCall(kPoint, false)},
     {},
     {}},
    {"DraggingRightDown",
     true,
     Event::RightDown,
     kClosedShapes,
     true,
     false,
     {},
     {},
     kAnchor,
     kCurrent},
    {"DraggingDoubleClick",
     true,
     Event::DoubleClick,
     {ShapeKind::PolyLine},
     false,
     false,
     {LineCall(kAnchor, kCurrent), RefreshCall(), InvalidateCall()},
     {UpdateCall(kPoint, false)},
     {},
     {}},
    {"DraggingDoubleClick",
     true,
     Event::DoubleClick,
     kClosedShapes,
     true,
     false,
     {},
     {},
     kAnchor,
     kCurrent},
};

std::vector<TransitionParam> ExpandTransitions()
{
    std::vector<TransitionParam> params;
    // The four idle rows take four shapes apiece and so give 16 tests; a row with a single shape
    // gives one.
    for (const Transition& row : kTransitions)
        for (ShapeKind s : row.shapes)
            params.push_back({row, s});
    return params;
}

// The band of `s` from `start` through `p`, as the first figure of a move
// erases it.
Call BandCall(ShapeKind s, Point start, Point p)
{
    switch (s) {
    case ShapeKind::Rect:
        // The start may lie right of or below the point, and normalise sorts the edges: from (100,
        // 100) to the probe (7, 9) it gives (7, 9, 100, 100).
        return RectCall(normalise(start, p));
    case ShapeKind::Circle:
        // Relies on the same radius() the tracker is tested with; its own results are checked
        // separately below.
        return CircleCall(start, radius(start, p), p);
    // Serves both Line and PolyLine, since a polyline's band is just its open segment, not the
    // vertices already placed.
    default:
        return LineCall(start, p);
    }
}

class ShapeTrackerTransition : public ShapeTrackerTest,
                               public ::testing::WithParamInterface<TransitionParam> {
protected:
    // The false returned for the other events is a filler; the caller compares the result for
    // RightDown only.
    bool Deliver(Event event, Point p)
    {
        switch (event) {
        case Event::LeftDown:
            tracker.leftDown(p, shape);
            break;
        case Event::MouseMove:
            tracker.mouseMove(p, shape);
            break;
        case Event::RightDown:
            return tracker.rightDown(p, shape);
        case Event::DoubleClick:
            tracker.leftDoubleClick(p, shape);
            break;
        }
        return false;
    }
};

TEST_P(ShapeTrackerTransition, DrawsAndMeasuresAsTheStateTableSays)
{
    const Transition& row = GetParam().row;
    shape = GetParam().shape;
    record.userUnit = 1.0;
    // Reaches the dragging state through real events, so the tracker holds kAnchor and kCurrent
    // itself.
    if (row.dragging) {
        tracker.leftDown(kAnchor, shape);
        tracker.mouseMove(kCurrent, shape);
    }
    // A distinct state, so that a start (or its absence) shows.
    record.origin = {-77, -88};
    // Overwriting the record does not move the band: the rows still expect figures from kAnchor,
    // because the tracker keeps its anchor apart from the measurement's origin.
    record.polylineBase = 1234.5;
    record.pixelDx = 11;
    record.pixelDy = 22;
    record.pixelDist = 33.0;
    ClearLogs();

    Snapshot expectedAfter{};
    // Must run before the event is delivered, because Replay copies the record as it stands and
    // needs the state from before the event.
    const std::vector<Snapshot> expectedRefreshes = Replay(row.measurement, shape, expectedAfter);

    const bool result = Deliver(row.event, kPoint);

    EXPECT_EQ(log, row.log);
    // Compares each refresh's values in order, so a missing, extra or wrongly converted update
    // shows even where the final state happens to match.
    EXPECT_EQ(view.snapshots, expectedRefreshes);
    EXPECT_EQ(SnapshotOf(record), expectedAfter);
    EXPECT_EQ(tracker.isDragging(), row.draggingAfter);
    if (row.event == Event::RightDown) {
        EXPECT_EQ(result, row.rightDownResult);
    }

    if (row.draggingAfter) {
        // The next move erases the band through the point the tracker keeps.
        ClearLogs();
        // Differs from the anchor, the current point and the event's point, so the erased band
        // cannot be mistaken for the new one.
        const Point probe{7, 9};
        tracker.mouseMove(probe, shape);
        // One erase, one new band and one refresh. The assertion stops the test here, as the
        // indexing below needs these entries.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], BandCall(shape, row.startAfter, row.currentAfter));
        EXPECT_EQ(log[1], BandCall(shape, row.startAfter, probe));
    }
}

INSTANTIATE_TEST_SUITE_P(StateTable, ShapeTrackerTransition,
                         ::testing::ValuesIn(ExpandTransitions()),
                         [](const ::testing::TestParamInfo<TransitionParam>& row) {
                             // Gives names such as DraggingLeftDownRect, which have to be unique
                             // within the suite.
                             return std::string(row.param.row.name) + ShapeName(row.param.shape);
                         });

// ---------------------------------------------------------------------------
// Whole gestures

struct DegenerateCase {
    ShapeKind shape;
    Call firstErase;
    Call firstBand;
};

void PrintTo(const DegenerateCase& c, std::ostream* os)
{
    *os << ShapeName(c.shape);
}

class ShapeTrackerFirstMove : public ShapeTrackerTest,
                              public ::testing::WithParamInterface<DegenerateCase> {};

// Erasing is drawing the same figure again in XOR mode. The first move erases a band of zero size
// at the anchor although the press drew nothing, so the expected log starts with that figure
// rather than with the new band.
TEST_P(ShapeTrackerFirstMove, ErasesTheDegenerateFigureItNeverDrew)
{
    shape = GetParam().shape;
    tracker.leftDown(kAnchor, shape);
    EXPECT_TRUE(log.empty()) << "the anchoring press draws nothing";

    tracker.mouseMove(kCurrent, shape);

    EXPECT_EQ(log, (std::vector<Call>{GetParam().firstErase, GetParam().firstBand, RefreshCall()}));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTrackerFirstMove,
    ::testing::Values(DegenerateCase{ShapeKind::Line, LineCall(kAnchor, kAnchor),
                                     LineCall(kAnchor, kCurrent)},
                      DegenerateCase{ShapeKind::Rect, RectCall({100, 100, 100, 100}),
                                     RectCall({100, 100, 130, 140})},
                      DegenerateCase{ShapeKind::Circle, CircleCall(kAnchor, 0, kAnchor),
                                     CircleCall(kAnchor, 50, kCurrent)},
                      DegenerateCase{ShapeKind::PolyLine, LineCall(kAnchor, kAnchor),
                                     LineCall(kAnchor, kCurrent)}),
    [](const ::testing::TestParamInfo<DegenerateCase>& row) {
        return std::string(ShapeName(row.param.shape));
    });

// No move comes between the presses, so the finishing press erases the zero-size band and measures
// from the anchor to itself.
TEST_F(ShapeTrackerTest, TwoSeparatePressesFinishALineOfLengthZero)
{
    record.userUnit = 1.0;
    tracker.leftDown(kAnchor, ShapeKind::Line);
    tracker.leftDown(kAnchor, ShapeKind::Line);

    EXPECT_FALSE(tracker.isDragging());
    EXPECT_EQ(log,
              (std::vector<Call>{LineCall(kAnchor, kAnchor), InvalidateCall(), RefreshCall()}));
    EXPECT_EQ(record.origin, ToScreen(kAnchor));
    EXPECT_EQ(record.pixelDx, 0);
    EXPECT_EQ(record.pixelDy, 0);
    EXPECT_EQ(record.pixelDist, 0.0);
}

// A double click arrives as a press followed by a double-click event. The press anchors the line;
// the second event must not count as the finishing press, or the line would end with length zero.
TEST_F(ShapeTrackerTest, ADoubleClickAnchorsALineAndLeavesItInProgress)
{
    tracker.leftDown(kAnchor, ShapeKind::Line);
    tracker.leftDoubleClick(kAnchor, ShapeKind::Line);

    EXPECT_TRUE(tracker.isDragging());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(record.origin, ToScreen(kAnchor));
}

TEST_F(ShapeTrackerTest, PolyLineFinishedByADoubleClickMeasuresTheWholePath)
{
    shape = ShapeKind::PolyLine;
    record.userUnit = 1.0;
    const Point p0{0, 0}, p1{30, 40}, p2{30, 100};  // |P0P1| 50, |P1P2| 60

    tracker.leftDown(p0, shape);
    tracker.mouseMove(p1, shape);
    tracker.leftDown(p1, shape);
    EXPECT_TRUE(tracker.isDragging());
    tracker.mouseMove(p2, shape);
    tracker.leftDown(p2, shape);  // first press of the double click
    EXPECT_TRUE(tracker.isDragging());
    tracker.leftDoubleClick(p2, shape);

    EXPECT_FALSE(tracker.isDragging());
    // Distance is the base plus the open segment: 50 + 60 = 110 on the way to P2. Placing a vertex
    // moves the origin there and takes the distance into the base, but its refresh still shows the
    // dx and dy of the segment just closed. The finishing press then adds a segment of length
    // zero, so the total stays 110.
    const std::vector<Snapshot> expected{
        {30, 40, 50.0, ToScreen(p0), 0.0},    // move to P1
        {30, 40, 50.0, ToScreen(p1), 50.0},   // vertex P1
        {0, 60, 110.0, ToScreen(p1), 50.0},   // move to P2
        {0, 60, 110.0, ToScreen(p2), 110.0},  // vertex P2, the first press
        {0, 0, 110.0, ToScreen(p2), 110.0},   // the second press finishes
    };
    EXPECT_EQ(view.snapshots, expected);
    ASSERT_GE(log.size(), 3u);
    // The last three entries are the erase, the refresh and the invalidate, so the erase sits
    // third from the end.
    EXPECT_EQ(log[log.size() - 3], LineCall(p2, p2)) << "the zero-length band is erased";
    EXPECT_EQ(log.back(), InvalidateCall());
}

TEST_F(ShapeTrackerTest, PolyLineFinishedByARightPressIncludesTheOpenSegment)
{
    shape = ShapeKind::PolyLine;
    record.userUnit = 1.0;
    const Point p0{0, 0}, p1{30, 40}, q{60, 80};  // |P0P1| 50, |P1Q| 50

    tracker.leftDown(p0, shape);
    tracker.mouseMove(p1, shape);
    tracker.leftDown(p1, shape);
    tracker.mouseMove(q, shape);
    ClearLogs();

    EXPECT_FALSE(tracker.rightDown(q, shape));

    EXPECT_FALSE(tracker.isDragging());
    EXPECT_EQ(log, (std::vector<Call>{LineCall(p1, q), RefreshCall(), InvalidateCall()}));
    ASSERT_EQ(view.snapshots.size(), 1u);
    // The base of 50 plus the open segment of 50 gives 100. The finishing update does not commit,
    // so the base stays 50 and the origin stays at P1.
    EXPECT_EQ(view.snapshots[0], (Snapshot{30, 40, 100.0, ToScreen(p1), 50.0}));
    EXPECT_TRUE(tracker.rightDown(q, shape))
        << "now idle: the next right press ends measurement mode";
}

// The first press anchors and the double-click event finishes at once, leaving a path with no
// length. Unlike a line, a polyline does not stay in progress here.
TEST_F(ShapeTrackerTest, PolyLineDoubleClickOnAnIdleOverlayMeasuresNothing)
{
    shape = ShapeKind::PolyLine;
    record.userUnit = 1.0;
    tracker.leftDown(kAnchor, shape);
    tracker.leftDoubleClick(kAnchor, shape);

    EXPECT_FALSE(tracker.isDragging());
    EXPECT_EQ(log,
              (std::vector<Call>{LineCall(kAnchor, kAnchor), RefreshCall(), InvalidateCall()}));
    ASSERT_EQ(view.snapshots.size(), 1u);
    EXPECT_EQ(view.snapshots[0], (Snapshot{0, 0, 0.0, ToScreen(kAnchor), 0.0}));
}

TEST_F(ShapeTrackerTest, DraggingLastsFromTheAnchorToTheFinishingEvent)
{
    shape = ShapeKind::PolyLine;
    EXPECT_FALSE(tracker.isDragging());
    tracker.leftDown({0, 0}, shape);
    // Placing vertices must not end the drag, however many there are; the right press after the
    // loop does.
    for (Point vertex : {Point{10, 0}, Point{10, 10}, Point{0, 10}}) {
        tracker.mouseMove(vertex, shape);
        tracker.leftDown(vertex, shape);
        EXPECT_TRUE(tracker.isDragging());
    }
    tracker.rightDown({0, 0}, shape);
    EXPECT_FALSE(tracker.isDragging());

    tracker.leftDown({0, 0}, ShapeKind::Circle);
    EXPECT_FALSE(tracker.rightDown({5, 5}, ShapeKind::Circle));
    EXPECT_TRUE(tracker.isDragging()) << "a right press does not finish a circle";
    tracker.leftDown({5, 5}, ShapeKind::Circle);
    EXPECT_FALSE(tracker.isDragging());
}

TEST_F(ShapeTrackerTest, RectangleDraggedUpAndLeftIsNormalised)
{
    tracker.leftDown({300, 200}, ShapeKind::Rect);
    tracker.mouseMove({100, 50}, ShapeKind::Rect);

    ASSERT_EQ(log.size(), 3u);
    // Entry 0 is the zero-size erase at (300, 200), so the first real band is entry 1.
    EXPECT_EQ(log[1], RectCall({100, 50, 300, 200}));
}

TEST_F(ShapeTrackerTest, CircleRadiusIsTruncatedAndTheRimIsTheCursor)
{
    const Point centre{100, 100};
    tracker.leftDown(centre, ShapeKind::Circle);
    tracker.mouseMove({103, 104}, ShapeKind::Circle);
    tracker.mouseMove({101, 101}, ShapeKind::Circle);

    // Two moves with three entries each: erase, new band, refresh.
    ASSERT_EQ(log.size(), 6u);
    // sqrt(3 * 3 + 4 * 4) is exactly 5; the second move gives sqrt(2), about 1.41, which is cut to
    // 1.
    EXPECT_EQ(log[1], CircleCall(centre, 5, {103, 104}));  // the square (95, 95)-(105, 105)
    EXPECT_EQ(log[3], CircleCall(centre, 5, {103, 104}))
        << "erased with the arguments it was drawn with";
    EXPECT_EQ(log[4], CircleCall(centre, 1, {101, 101}));
    // The shown distance is not truncated.
    EXPECT_EQ(record.pixelDist, std::sqrt(2.0));
}

// ---------------------------------------------------------------------------
// The two rules

struct RadiusCase {
    Point c;
    Point q;
    int32_t radius;
};

void PrintTo(const RadiusCase& c, std::ostream* os)
{
    PrintTo(c.c, os);
    *os << " through ";
    PrintTo(c.q, os);
}

class Radius : public ::testing::TestWithParam<RadiusCase> {};

// The length is cut, not rounded: (0, 0) to (2, 3) is about 3.61 and gives 3.
TEST_P(Radius, IsTheTruncatedLength)
{
    EXPECT_EQ(radius(GetParam().c, GetParam().q), GetParam().radius);
}

// The square of 46341 is 2147488281, just past the 32-bit maximum, so squaring must happen in a
// wider type. From the smallest to the largest coordinate the difference is 4294967295, which no
// int32_t holds, and the result is capped at kMax32.
INSTANTIATE_TEST_SUITE_P(
    Examples, Radius,
    ::testing::Values(RadiusCase{{0, 0}, {3, 4}, 5}, RadiusCase{{3, 4}, {0, 0}, 5},
                      RadiusCase{{5, 5}, {6, 6}, 1}, RadiusCase{{0, 0}, {2, 3}, 3},
                      RadiusCase{{7, 7}, {7, 7}, 0}, RadiusCase{{0, 0}, {46341, 0}, 46341},
                      RadiusCase{{kMin32, 0}, {kMax32, 0}, kMax32},
                      RadiusCase{{kMin32, kMin32}, {kMax32, kMax32}, kMax32}));

// ---------------------------------------------------------------------------
// Escape and repaints

TEST(ShapeTrackerCancel, DropsTheShapeAndBringsBackTheValuesAndTheLastShape)
{
    std::vector<Call> log;
    RecordingCanvas canvas(log);
    const ShapeKind shape = ShapeKind::PolyLine;
    // Has no log, so refreshes land in `snapshots` alone and the log below holds canvas calls
    // only.
    SnapshotView view;
    Measurement record(shape, view);
    view.watched = &record;
    record.userUnit = 2.0;
    ShapeTracker tracker(canvas, record);
    // Before the first press there is nothing to drop, and cancel reports that by returning false.
    EXPECT_FALSE(tracker.hasShape());
    EXPECT_FALSE(tracker.cancel());

    tracker.leftDown({0, 0}, shape);
    tracker.mouseMove({3, 4}, shape);
    tracker.rightDown({3, 4}, shape);
    // Kept as the state that cancelling the next shape has to bring back.
    const Snapshot finished = SnapshotOf(record);
    EXPECT_EQ(finished, (Snapshot{3, 4, 5.0, ToScreen({0, 0}), 0.0}));

    tracker.leftDown({10, 10}, shape);
    tracker.mouseMove({20, 10}, shape);
    tracker.leftDown({20, 10}, shape);
    tracker.mouseMove({20, 30}, shape);
    // The last point is the end of the open band, not a placed vertex; segmentStart gives the last
    // placed one.
    EXPECT_EQ(tracker.shapePoints(), (std::vector<Point>{{10, 10}, {20, 10}, {20, 30}}));
    EXPECT_EQ(tracker.segmentStart(), (Point{20, 10}));

    // A repaint draws the committed segment and the band as they are.
    log.clear();
    // A repaint starts from a surface without the figures, so each is drawn once. An erase here
    // would cancel the figure under XOR.
    tracker.redraw(shape);
    EXPECT_EQ(log, (std::vector<Call>{LineCall({10, 10}, {20, 10}), LineCall({20, 10}, {20, 30})}));

    log.clear();
    view.snapshots.clear();
    EXPECT_TRUE(tracker.cancel());
    EXPECT_FALSE(tracker.isDragging());
    // Cancelling clears the canvas through invalidate and does not erase figure by figure.
    EXPECT_EQ(log, (std::vector<Call>{InvalidateCall()}));
    EXPECT_EQ(view.snapshots, (std::vector<Snapshot>{finished}));
    // The restored distance of 5 pixels at 2 pixels per unit. It is checked separately because a
    // snapshot holds no user units.
    EXPECT_EQ(record.userDist, 2.5);
    EXPECT_EQ(tracker.shapeKind(), ShapeKind::PolyLine);
    EXPECT_EQ(tracker.shapePoints(), (std::vector<Point>{{0, 0}, {3, 4}}));

    // Nothing is left to draw or to drop.
    log.clear();
    // The shape that came back is a finished one, and a repaint adds nothing for it.
    tracker.redraw(shape);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tracker.cancel());
}

// The vertex before the last is the far end of the segment that leads to the band's start. It
// exists once a second vertex has been placed, and is gone when the polyline finishes.
TEST_F(ShapeTrackerTest, APolyLineKnowsTheVertexBeforeItsLastWhileInProgress)
{
    shape = ShapeKind::PolyLine;
    EXPECT_EQ(std::nullopt, tracker.vertexBefore());
    tracker.leftDown({0, 0}, shape);
    EXPECT_EQ(std::nullopt, tracker.vertexBefore()) << "one segment, the band";
    // A press places a vertex even without a move before it.
    tracker.leftDown({10, 0}, shape);
    EXPECT_EQ((Point{0, 0}), tracker.vertexBefore());
    tracker.leftDown({10, 10}, shape);
    EXPECT_EQ((Point{10, 0}), tracker.vertexBefore());
    tracker.rightDown({0, 10}, shape);
    EXPECT_EQ(std::nullopt, tracker.vertexBefore()) << "finished";

    shape = ShapeKind::Line;
    tracker.leftDown({0, 0}, shape);
    EXPECT_EQ(std::nullopt, tracker.vertexBefore()) << "a line";
}

TEST(ShapeTrackerCancel, OfTheFirstShapeLeavesNone)
{
    std::vector<Call> log;
    RecordingCanvas canvas(log);
    const ShapeKind shape = ShapeKind::Rect;
    SnapshotView view;
    Measurement record(shape, view);
    view.watched = &record;
    ShapeTracker tracker(canvas, record);
    tracker.leftDown({5, 5}, shape);
    tracker.mouseMove({50, 40}, shape);
    log.clear();
    tracker.redraw(shape);
    EXPECT_EQ(log, (std::vector<Call>{RectCall({5, 5, 50, 40})}));
    EXPECT_TRUE(tracker.cancel());
    // With no earlier finished shape to return to, cancelling leaves the tracker empty and the
    // record at its zero values.
    EXPECT_FALSE(tracker.hasShape());
    EXPECT_EQ(SnapshotOf(record), (Snapshot{0, 0, 0.0, {}, 0.0}));
}

struct NormaliseCase {
    Point a;
    Point b;
    Rect rect;
};

void PrintTo(const NormaliseCase& c, std::ostream* os)
{
    PrintTo(c.a, os);
    *os << " and ";
    PrintTo(c.b, os);
}

class Normalise : public ::testing::TestWithParam<NormaliseCase> {};

// Equal coordinates are valid too and give a rectangle of zero size.
TEST_P(Normalise, PutsTheSmallerEdgeFirst)
{
    EXPECT_EQ(normalise(GetParam().a, GetParam().b), GetParam().rect);
}

// The first four cases are the same rectangle dragged from each of its corners; the last is a
// single point with negative coordinates.
INSTANTIATE_TEST_SUITE_P(
    Corners, Normalise,
    ::testing::Values(NormaliseCase{{300, 200}, {100, 50}, {100, 50, 300, 200}},
                      NormaliseCase{{100, 50}, {300, 200}, {100, 50, 300, 200}},
                      NormaliseCase{{100, 200}, {300, 50}, {100, 50, 300, 200}},
                      NormaliseCase{{300, 50}, {100, 200}, {100, 50, 300, 200}},
                      NormaliseCase{{-5, -5}, {-5, -5}, {-5, -5, -5, -5}}));

// ---------------------------------------------------------------------------
// The spacing tool: a cross of free space follows the pointer

class SpacingToolTest : public ShapeTrackerTest {
protected:
    // Paints after the members are built, when `edges` already holds a view made from
    // pixels.data(). The vector must therefore not be resized, only written to.
    SpacingToolTest()
    {
        // 40 x 20, black but for the white gap from x = 10 to 29.
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 10; x < 30; ++x)
                pixels[static_cast<size_t>(y) * kWidth + x] = 0xFFFFFF;
        }
    }

    static constexpr int32_t kWidth = 40;
    static constexpr int32_t kHeight = 20;
    // Must come before `edges`, which is built from its data pointer. The parenthesised
    // constructor makes 800 zero pixels; a braced pair would make a vector of two elements.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight, 0);
    PictureEdges edges{PixelView{pixels.data(), kWidth, kHeight, kWidth}, 30, 8};
    // A second tracker on the same canvas and record. The inherited `tracker` has no picture,
    // which the last test uses.
    ShapeTracker spacing{canvas, record, edges};
};

// The three lines of the cross through `pointer` over the gap's full height.
std::vector<Call> GapCross(Point pointer)
{
    // Line ends are exclusive: the gap covers x = 10 to 29, so the line runs from 10 to 30. The
    // vertical arm is split around the pointer's row because the horizontal line already covers
    // that pixel, and a second XOR pass would clear it. For (15, 5) the parts run from y = 0 to 5
    // and from 6 to 20.
    return {LineCall({10, pointer.y}, {30, pointer.y}), LineCall({pointer.x, 0}, pointer),
            LineCall({pointer.x, pointer.y + 1}, {pointer.x, 20})};
}

std::vector<Call> Joined(std::initializer_list<std::vector<Call>> parts)
{
    std::vector<Call> all;
    for (const std::vector<Call>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(SpacingToolTest, TheCrossFollowsThePointerAndMeasuresAsARectangleOfItsSize)
{
    shape = ShapeKind::Spacing;
    record.userUnit = 4.0;
    spacing.mouseMove({15, 5}, shape);
    // No erase comes first, since no cross was shown yet. This differs from a drag, whose first
    // move erases a zero-size figure.
    EXPECT_EQ(log, Joined({GapCross({15, 5}), {RefreshCall()}}));
    EXPECT_EQ(record.origin, ToScreen({10, 0}));
    EXPECT_EQ(record.pixelDx, 20);
    EXPECT_EQ(record.pixelDy, 20);
    // The distance is the diagonal of the 20 by 20 free space: sqrt(400 + 400). In user units the
    // width is 20 / 4 = 5.
    EXPECT_DOUBLE_EQ(record.pixelDist, std::sqrt(800.0));
    EXPECT_DOUBLE_EQ(record.userDx, 5.0);

    ClearLogs();
    spacing.mouseMove({16, 7}, shape);
    // The old cross is erased in full before the new one is drawn, with the same three lines it
    // was drawn with.
    EXPECT_EQ(log, Joined({GapCross({15, 5}), GapCross({16, 7}), {RefreshCall()}}));
    EXPECT_FALSE(spacing.isDragging());
}

TEST_F(SpacingToolTest, ARepaintDrawsTheCrossAgainWhileItIsShown)
{
    shape = ShapeKind::Spacing;
    EXPECT_FALSE(spacing.bandShown());
    spacing.leftDown({15, 5}, shape);
    EXPECT_TRUE(spacing.bandShown()) << "frozen";
    ClearLogs();
    spacing.redraw(shape);
    EXPECT_EQ(log, GapCross({15, 5}));

    shape = ShapeKind::Line;
    // Nothing of the new shape is in progress; the move serves to remove the cross the spacing
    // tool left behind.
    spacing.mouseMove({15, 5}, shape);
    EXPECT_FALSE(spacing.bandShown()) << "taken away by another shape";
    ClearLogs();
    spacing.redraw(shape);
    EXPECT_TRUE(log.empty());
}

TEST_F(SpacingToolTest, ACrossAtTheEdgeOfTheGapIsThePixelsBeyondIt)
{
    shape = ShapeKind::Spacing;
    // The pointer is on the black pixels right of the gap, x = 30 to 39, so the width is 10. In
    // row 19 the lower arm would start at y = 20, outside the picture, so it is left out and two
    // lines remain.
    spacing.mouseMove({35, 19}, shape);
    // From x = 30 to the picture's end; the pointer is in the bottom row.
    EXPECT_EQ(log, (std::vector<Call>{LineCall({30, 19}, {40, 19}), LineCall({35, 0}, {35, 19}),
                                      RefreshCall()}));
    EXPECT_EQ(record.pixelDx, 10);
    EXPECT_EQ(record.pixelDy, 20);
}

TEST_F(SpacingToolTest, ALeftPressFreezesTheCrossAndTheNextOneLetsItFollow)
{
    shape = ShapeKind::Spacing;
    spacing.mouseMove({15, 5}, shape);
    ClearLogs();
    spacing.leftDown({15, 5}, shape);
    spacing.mouseMove({35, 8}, shape);
    // Neither the freezing press, made where the cross already is, nor the move after it may draw
    // or refresh.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(record.pixelDx, 20);
    EXPECT_FALSE(spacing.isDragging());

    // The releasing press also moves the cross to its own position at once, without waiting for a
    // move.
    spacing.leftDown({16, 8}, shape);
    EXPECT_EQ(log, Joined({GapCross({15, 5}), GapCross({16, 8}), {RefreshCall()}}));
    ClearLogs();
    spacing.mouseMove({17, 8}, shape);
    EXPECT_EQ(log, Joined({GapCross({16, 8}), GapCross({17, 8}), {RefreshCall()}}));
}

TEST_F(SpacingToolTest, APressBeforeAnyMoveFreezesTheCrossThere)
{
    shape = ShapeKind::Spacing;
    // With no cross to freeze yet, the press first draws and measures one at its own point.
    spacing.leftDown({12, 3}, shape);
    EXPECT_EQ(log, Joined({GapCross({12, 3}), {RefreshCall()}}));
    ClearLogs();
    spacing.mouseMove({20, 3}, shape);
    EXPECT_TRUE(log.empty());
}

TEST_F(SpacingToolTest, TheSecondPressOfADoubleClickIsAPressOfItsOwn)
{
    shape = ShapeKind::Spacing;
    spacing.mouseMove({15, 5}, shape);
    spacing.leftDown({15, 5}, shape);
    // Counts as the second press and releases the cross the first one froze. Were it ignored, the
    // move below would log nothing.
    spacing.leftDoubleClick({15, 5}, shape);
    ClearLogs();
    spacing.mouseMove({18, 5}, shape);
    EXPECT_EQ(log, Joined({GapCross({15, 5}), GapCross({18, 5}), {RefreshCall()}}));
}

TEST_F(SpacingToolTest, ARightPressEndsMeasurementModeAndDrawsNothing)
{
    shape = ShapeKind::Spacing;
    spacing.mouseMove({15, 5}, shape);
    ClearLogs();
    // The spacing tool has no drag to finish, so the right press returns true even with a cross on
    // screen.
    EXPECT_TRUE(spacing.rightDown({15, 5}, shape));
    EXPECT_TRUE(log.empty());
}

TEST_F(SpacingToolTest, AnotherShapeTakesTheCrossAwayFirst)
{
    spacing.mouseMove({15, 5}, ShapeKind::Spacing);
    ClearLogs();
    // A line that is not being dragged needs no moves, except for the one that takes the leftover
    // cross away; afterwards the answer is false.
    EXPECT_TRUE(spacing.wantsMoves(ShapeKind::Line));
    spacing.mouseMove({20, 9}, ShapeKind::Line);
    // The erase stands alone: no new band and no refresh, as no line has been started.
    EXPECT_EQ(log, GapCross({15, 5}));
    EXPECT_FALSE(spacing.wantsMoves(ShapeKind::Line));

    ClearLogs();
    spacing.leftDown({20, 9}, ShapeKind::Line);
    EXPECT_TRUE(spacing.isDragging());
    // The cross is already gone, so the anchoring press has nothing to erase.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(record.origin, ToScreen({20, 9}));
}

TEST_F(SpacingToolTest, WithoutAPictureTheCrossIsEmptyAndMeasuresNothing)
{
    shape = ShapeKind::Spacing;
    record.userUnit = 1.0;
    // Uses the tracker built without picture edges. The refresh still happens, so the view shows
    // the zero values rather than older ones.
    tracker.mouseMove({15, 5}, shape);
    EXPECT_EQ(log, (std::vector<Call>{RefreshCall()}));
    EXPECT_EQ(record.pixelDx, 0);
    EXPECT_EQ(record.pixelDist, 0.0);
}

}  // namespace
