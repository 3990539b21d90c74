// Measurement mode: the start button puts the main dialog on a frozen picture of the
// screen, the mouse draws XOR rubber bands on it with live values, and the mode ends
// by an idle right press, the start button, another application or Exit.
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/measure_mode.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

// The toolbar commands the tests expect to be greyed from a shape's anchor to its end and enabled
// again afterwards. Spacing is among them although it is no Figure kind.
constexpr int kShapeCommands[] = {ID_DRAW_LINE, ID_DRAW_RECT, ID_DRAW_CIRCLE, ID_DRAW_POLYLINE,
                                  ID_MEASURE_SPACING};

// The ideal figure of a rubber band, as the pen's centre line runs.
struct Figure {
    // The kind decides how a and b are read. Distance takes a rectangle's corners in either order,
    // but Samples needs a at the top left and b at the bottom right.
    enum class Kind { Line, Rect, Circle } kind;
    POINT a;  // start, corner or centre
    POINT b;  // end, opposite corner or the point the circle runs through

    // Distance in pixels from (x, y) to the outline, not to the area inside it, so a changed pixel
    // in the middle of a rectangle is far from the figure.
    double Distance(double x, double y) const
    {
        switch (kind) {
        case Kind::Line:
            return SegmentDistance(x, y, a, b);
        case Kind::Rect: {
            // The two remaining corners, so that the outline runs a, c, b, d and back to a. For a
            // (150, 150) and b (450, 550) they are (150, 550) and (450, 150).
            const POINT c{a.x, b.y}, d{b.x, a.y};
            return std::min(std::min(SegmentDistance(x, y, a, c), SegmentDistance(x, y, c, b)),
                            std::min(SegmentDistance(x, y, b, d), SegmentDistance(x, y, d, a)));
        }
        case Kind::Circle: {
            // The radius is cut to whole pixels, as in Samples: an offset of (3, 5) is 5.83 long
            // and gives 5. Both methods have to use the same radius, or the two passes of
            // BandProblems would judge different circles.
            const double radius = std::trunc(std::hypot(b.x - a.x, b.y - a.y));
            return std::fabs(std::hypot(x - a.x, y - a.y) - radius);
        }
        }
        // Reached only with a kind outside the enumeration. The huge value puts every pixel off
        // such a figure.
        return 1e9;
    }

    // Points every few pixels along the figure.
    std::vector<POINT> Samples() const
    {
        std::vector<POINT> points;
        // Adds points from one end to the other, both ends included. A 500 pixel line gets 125
        // steps and so 126 points. The minimum of one step keeps a line shorter than 4 pixels, or
        // of no length, from dividing by zero.
        auto along = [&](POINT from, POINT to) {
            const double length = std::hypot(to.x - from.x, to.y - from.y);
            const int steps = std::max(1, static_cast<int>(length / 4));
            for (int i = 0; i <= steps; ++i) {
                points.push_back(
                    {static_cast<LONG>(std::lround(from.x + (to.x - from.x) * i / double(steps))),
                     static_cast<LONG>(std::lround(from.y + (to.y - from.y) * i / double(steps)))});
            }
        };
        switch (kind) {
        case Kind::Line:
            along(a, b);
            break;
        case Kind::Rect:
            // The bottom and right edges lie one pixel inside, as GDI excludes them.
            along(a, {b.x - 1, a.y});
            // With corners (150, 150) and (450, 550) the samples run along x = 449 and y = 549.
            // Subtracting one moves the edge inwards only if b lies below and to the right of a.
            along({b.x - 1, a.y}, {b.x - 1, b.y - 1});
            along({b.x - 1, b.y - 1}, {a.x, b.y - 1});
            along({a.x, b.y - 1}, a);
            break;
        case Kind::Circle: {
            const double radius = std::trunc(std::hypot(b.x - a.x, b.y - a.y));
            // 120 points; at a radius of 100 they lie a little over 5 pixels apart.
            for (int degree = 0; degree < 360; degree += 3) {
                const double angle = degree * 3.14159265358979 / 180;
                points.push_back({static_cast<LONG>(std::lround(a.x + radius * std::cos(angle))),
                                  static_cast<LONG>(std::lround(a.y + radius * std::sin(angle)))});
            }
            break;
        }
        }
        return points;
    }
};

// Empty when the screen outside `except` and `label` shows the picture with exactly the
// figures XORed on it in `pen`: every pixel is the picture or the picture XOR pen; the
// changed ones lie under the pen around a figure, and the pen has covered every figure.
std::string BandProblems(const ScreenShot& shot, const std::vector<Figure>& figures, Colour pen,
                         LONG penSize, const RECT& except, const RECT& label)
{
    // Half the pen on either side of the centre line, plus slack for rounding and for the
    // rectangle edges, which Distance measures at b while they are drawn one pixel inside it. A
    // pen of 3 would give 3.0.
    const double reach = penSize / 2.0 + 1.5;
    // Every failure is counted, but only the first of each sort is written out with its place,
    // which keeps the message readable when a whole band is wrong.
    long wrong = 0, stray = 0;
    std::ostringstream text;
    const RECT area = shot.Area();
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            if (Inside(except, x, y) || Inside(label, x, y))
                continue;
            const Colour seen = shot.At(x, y);
            const Colour picture = PatternAt(x, y);
            // An unchanged pixel passes here even on the figure itself; a missing stretch of the
            // band is left for the second pass to find.
            if (seen == picture)
                continue;
            if (seen != (picture ^ pen)) {
                if (wrong++ == 0)
                    text << "pixel (" << x << ", " << y << ") is neither picture nor XOR; ";
                continue;
            }
            bool underPen = false;
            for (const Figure& figure : figures)
                underPen = underPen || figure.Distance(x, y) <= reach;
            // The order of the operands matters: stray goes up only for pixels that no figure
            // accounts for.
            if (!underPen && stray++ == 0)
                text << "XOR pixel (" << x << ", " << y << ") off the figure; ";
        }
    }
    // The second pass goes the other way, from the figures to the screen. Without it a screen with
    // no band at all would pass, since all its pixels equal the picture.
    long uncovered = 0;
    for (const Figure& figure : figures) {
        for (POINT p : figure.Samples()) {
            bool covered = false;
            // One XORed pixel in the 3 by 3 block around a sample is enough, so a line rounded to
            // the neighbouring pixel still counts as drawn.
            for (LONG dy = -1; dy <= 1 && !covered; ++dy) {
                for (LONG dx = -1; dx <= 1 && !covered; ++dx) {
                    const LONG x = p.x + dx, y = p.y + dy;
                    // The label beside the pointer hides what lies under it.
                    covered = Inside(label, x, y) ||
                              (shot.Contains(x, y) && shot.At(x, y) == (PatternAt(x, y) ^ pen));
                }
            }
            if (!covered && uncovered++ == 0)
                text << "no pen at (" << p.x << ", " << p.y << "); ";
        }
    }
    // With all three counts at zero nothing has been written to the text either, and the empty
    // string means success.
    if (wrong + stray + uncovered == 0)
        return {};
    text << wrong << " wrong, " << stray << " stray, " << uncovered << " uncovered";
    return text.str();
}

// ---------------------------------------------------------------------------
// The capture

class Capture : public MeasureModeTest {};

// Compares the screen with the known pattern twice: around the dialog where it stands, then again
// after moving it, which uncovers the part of the overlay it had been hiding.
TEST_F(Capture, ShowsTheScreenAsItWasWithoutTheMainDialog)
{
    LaunchOverPattern();
    const RECT before = DialogRect();
    EnterMeasureMode();
    const ScreenShot shot = WaitForScreen(
        [&](const ScreenShot& s) { return PatternMismatches(s, DialogRect()).count == 0; });
    EXPECT_EQ(0, PatternMismatches(shot, DialogRect()).count)
        << Describe(PatternMismatches(shot, DialogRect()));

    // Where the dialog lay, the overlay shows the picture from under it, not the dialog.
    SetWindowPos(Dialog(), nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The move has to be complete before the next shot, because DialogRect decides which pixels
    // are left out of the comparison.
    ASSERT_TRUE(WaitFor([&] { return WindowRect(Dialog()).left == 40; }));
    const ScreenShot moved = WaitForScreen(
        [&](const ScreenShot& s) { return PatternMismatches(s, DialogRect()).count == 0; });
    const Mismatches under = PatternMismatches(moved, DialogRect());
    EXPECT_EQ(0, under.count) << Describe(under) << " (the dialog was at (" << before.left << ", "
                              << before.top << "))";
}

// The frozen picture is a tool window: no button of its own in the taskbar, no entry in
// Alt+Tab. Under Wine the window manager is told so through X.
TEST_F(Capture, IsAToolWindowThatNoTaskbarShows)
{
    LaunchOverPattern();
    const HWND overlay = EnterMeasureMode();
    EXPECT_TRUE(ExStyle(overlay) & WS_EX_TOOLWINDOW) << std::hex << ExStyle(overlay);
    EXPECT_TRUE(ExStyle(overlay) & WS_EX_TOPMOST) << std::hex << ExStyle(overlay);
    if (UnderWine()) {
        // Kept outside the lambda so that the failure message can show the last states read. A
        // property that cannot be read counts as an empty list and is polled again.
        std::optional<std::string> states;
        EXPECT_TRUE(WaitFor([&] {
            states = XWindowProperty(overlay, "_NET_WM_STATE", "32a");
            return states.value_or("").find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
        })) << states.value_or("no _NET_WM_STATE");
    }
}

// ---------------------------------------------------------------------------
// Rubber bands

struct BandCase {
    const char* name;
    int shape;  // the Shape setting
    POINT start;
    POINT end;
    // The expected texts of the fields. The differences are end minus start and keep their sign,
    // while the distance has none: (400, 500) to (100, 100) gives -300, -400 and 500.
    const char* dx;
    const char* dy;
    const char* dist;
    Figure::Kind figure;

    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }
};

class RubberBand : public MeasureModeTest, public testing::WithParamInterface<BandCase> {};

// Follows one shape from anchor to end: the values and the band are checked while it is in
// progress, then the second click must bring back every pixel of the picture and leave the values
// standing.
TEST_P(RubberBand, ShowsLiveValuesAndXorPixelsAndLeavesThePictureClean)
{
    const BandCase& c = GetParam();
    LaunchOverPattern(MeasureIni("Shape=" + std::to_string(c.shape) + "\r\n"));
    EnterMeasureMode();
    const RECT dialogRect = DialogRect();

    // A fatal failure inside StartShape returns only from StartShape; the macro makes it end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(StartShape(c.start, c.end));
    EXPECT_TRUE(WaitForValues(c.dx, c.dy, c.dist)) << "values: " << Values();

    const Figure figure{c.figure, c.start, c.end};
    // A rectangle drawn up and to the left is turned round for Samples: (450, 550) to (150, 150)
    // becomes (150, 150) to (450, 550). A line needs no ordering, and a circle must keep a as its
    // centre.
    const Figure drawn = c.figure == Figure::Kind::Rect
                             ? Figure{c.figure,
                                      {std::min(c.start.x, c.end.x), std::min(c.start.y, c.end.y)},
                                      {std::max(c.start.x, c.end.x), std::max(c.start.y, c.end.y)}}
                             : figure;
    // Filled anew for each shot, so what remains after the wait describes the last one. The
    // label's place is also read again each time, since it stands beside the pointer.
    std::string problems;
    WaitForScreen([&](const ScreenShot& s) {
        problems =
            BandProblems(s, {drawn}, kDefaultPenColour, kDefaultPenSize, dialogRect, LabelRect());
        return problems.empty();
    });
    EXPECT_EQ("", problems) << "band in progress";

    // The click falls where the pointer already is, so the values must not change.
    ASSERT_TRUE(Click(c.end));
    const ScreenShot after = WaitForScreen(
        [&](const ScreenShot& s) { return PatternMismatches(s, dialogRect).count == 0; });
    EXPECT_EQ(0, PatternMismatches(after, dialogRect).count)
        << "after the shape: " << Describe(PatternMismatches(after, dialogRect));
    EXPECT_EQ(c.dx + std::string(", ") + c.dy + ", " + c.dist, Values());
    EXPECT_TRUE(OnOverlay()) << "measurement mode ended with the shape";
}

// The offsets are multiples of 3, 4, 5 triangles, which keeps each distance whole: 60 and 80 give
// 100. Line and rectangle are also drawn up and to the left to check the signs.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RubberBand,
    testing::Values(
        BandCase{"ShortLine", 0, {100, 100}, {103, 104}, "3", "4", "5", Figure::Kind::Line},
        BandCase{"LongLine", 0, {120, 150}, {420, 550}, "300", "400", "500", Figure::Kind::Line},
        BandCase{
            "LineUpLeft", 0, {400, 500}, {100, 100}, "-300", "-400", "500", Figure::Kind::Line},
        BandCase{"Rect", 1, {150, 150}, {450, 550}, "300", "400", "500", Figure::Kind::Rect},
        BandCase{
            "RectUpLeft", 1, {450, 550}, {150, 150}, "-300", "-400", "500", Figure::Kind::Rect},
        BandCase{"Circle", 2, {300, 300}, {360, 380}, "60", "80", "100", Figure::Kind::Circle}),
    CaseName());

// ---------------------------------------------------------------------------
// Poly-lines

enum class Finish { RightPress, DoubleClick };

struct PolyLineCase {
    const char* name;
    Finish finish;
    // The differences expected after the finish. The total is 110 either way, so it is not part of
    // the case.
    const char* dx;
    const char* dy;

    friend void PrintTo(const PolyLineCase& c, std::ostream* out) { *out << c.name; }
};

class PolyLine : public MeasureModeTest, public testing::WithParamInterface<PolyLineCase> {};

// The differences belong to the current segment and the distance to the whole poly-line. From
// (100, 100) to (130, 140) is 30, 40 and 50; going on to (130, 200) shows 0, 60 and 50 + 60 = 110.
TEST_P(PolyLine, SumsTheSegmentsAndCleansUpWhenFinished)
{
    LaunchOverPattern(MeasureIni("Shape=3\r\n"));
    EnterMeasureMode();
    const RECT dialogRect = DialogRect();
    const POINT anchor{100, 100}, vertex{130, 140}, last{130, 200};

    ASSERT_TRUE(Click(anchor));
    // A stop off the straight way to the vertex draws a band that has to be erased again; any
    // trace of it would spoil the comparison with the picture at the end.
    ASSERT_TRUE(MoveTo({120, 120}));
    ASSERT_TRUE(Click(vertex));
    ASSERT_TRUE(WaitForValues("30", "40", "50")) << Values();
    ASSERT_TRUE(MoveTo(last));
    ASSERT_TRUE(WaitForValues("0", "60", "110")) << Values();

    std::string problems;
    WaitForScreen([&](const ScreenShot& s) {
        // Both segments are expected at once: the committed one stays drawn while the band runs on
        // from the vertex.
        problems = BandProblems(
            s, {{Figure::Kind::Line, anchor, vertex}, {Figure::Kind::Line, vertex, last}},
            kDefaultPenColour, kDefaultPenSize, dialogRect, LabelRect());
        return problems.empty();
    });
    EXPECT_EQ("", problems) << "committed segment and band";

    if (GetParam().finish == Finish::RightPress) {
        ASSERT_TRUE(RightClick(last));
    } else {
        ASSERT_TRUE(DoubleClick(last));
    }
    const ScreenShot after = WaitForScreen(
        [&](const ScreenShot& s) { return PatternMismatches(s, dialogRect).count == 0; });
    EXPECT_EQ(0, PatternMismatches(after, dialogRect).count)
        << Describe(PatternMismatches(after, dialogRect));
    // The right press keeps the last segment's 0, 60. After the double click the fields show 0, 0,
    // as for a segment from (130, 200) to itself, which adds nothing to the 110.
    EXPECT_TRUE(WaitForValues(GetParam().dx, GetParam().dy, "110")) << Values();
    EXPECT_TRUE(OnOverlay()) << "finishing the poly-line ended measurement mode";
    ToolbarReader bar = Toolbar();
    EXPECT_TRUE(WaitFor([&] { return bar.IsEnabled(ID_DRAW_LINE); }))
        << "the shape is still in progress";
}

INSTANTIATE_TEST_SUITE_P(Finishes, PolyLine,
                         testing::Values(PolyLineCase{"RightPress", Finish::RightPress, "0", "60"},
                                         PolyLineCase{"DoubleClick", Finish::DoubleClick, "0",
                                                      "0"}),
                         CaseName());

// ---------------------------------------------------------------------------
// Leaving measurement mode

enum class Leave { RightPress, StartButton, OtherApplication, SystemClose };

struct LeaveCase {
    const char* name;
    Leave how;
    bool midShape;  // a line in progress, (100, 100) to (103, 104)

    friend void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }
};

class Leaving : public MeasureModeTest, public testing::WithParamInterface<LeaveCase> {};

// Every way out must lead to the same state: the dialog at its old place and not top-most, the
// shape buttons enabled, and the program able to start the mode again.
TEST_P(Leaving, PutsTheDialogBackAtItsPlaceVisible)
{
    const LeaveCase& c = GetParam();
    LaunchOverPattern();
    const RECT before = DialogRect();
    EnterMeasureMode();
    EXPECT_EQ(before.left, DialogRect().left);
    EXPECT_EQ(before.top, DialogRect().top);
    if (c.midShape) {
        ASSERT_TRUE(Click({100, 100}));
        ASSERT_TRUE(MoveTo({103, 104}));
        ASSERT_TRUE(WaitForValues("3", "4", "5")) << Values();
    }
    // Declared outside the switch so that the other window lives until the test ends; inside its
    // case it would be gone before the checks run.
    std::unique_ptr<OtherApplicationWindow> other;
    switch (c.how) {
    case Leave::RightPress:
        ASSERT_TRUE(RightClick({300, 200}));
        break;
    case Leave::StartButton:
        ClickStartToLeave();
        break;
    case Leave::OtherApplication:
        other = std::make_unique<OtherApplicationWindow>();
        ASSERT_TRUE(other->WaitUntilActivated());
        break;
    case Leave::SystemClose:
        // What Alt+F4 sends the overlay, the top-level window of the dialog on it.
        ASSERT_TRUE(PostMessageW(Overlay(), WM_SYSCOMMAND, SC_CLOSE, 0));
        break;
    }
    ASSERT_TRUE(WaitForIdle()) << "still in measurement mode";
    const RECT after = DialogRect();
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    EXPECT_EQ(before.right, after.right);
    EXPECT_EQ(before.bottom, after.bottom);
    // Dropping the unfinished line does not clear the fields: 3, 4 and 5 from the move to (103,
    // 104) remain.
    if (c.midShape) {
        EXPECT_EQ("3, 4, 5", Values()) << "the values of the last mouse event";
    }
    // The overlay is top-most; the dialog must not keep that from its time on it.
    EXPECT_FALSE(IsTopMost(Dialog()));
    ToolbarReader bar = Toolbar();
    for (int command : kShapeCommands) {
        EXPECT_TRUE(WaitFor([&] { return bar.IsEnabled(command); })) << "button " << command;
    }
    // The program goes on: another measurement mode starts.
    if (c.how == Leave::OtherApplication) {
        // The other application's window still has the foreground, so the dialog needs it back
        // before the start button is used again.
        ASSERT_TRUE(BringToForeground(Dialog()));
    }
    EnterMeasureMode();
}

// There is no case of a right press with a line in progress, because that press does not end the
// mode; RightPressDuringALineDoesNothing covers it.
INSTANTIATE_TEST_SUITE_P(
    Ways, Leaving,
    testing::Values(LeaveCase{"RightPressIdle", Leave::RightPress, false},
                    LeaveCase{"StartButton", Leave::StartButton, false},
                    LeaveCase{"StartButtonMidShape", Leave::StartButton, true},
                    LeaveCase{"OtherApplication", Leave::OtherApplication, false},
                    LeaveCase{"OtherApplicationMidShape", Leave::OtherApplication, true},
                    LeaveCase{"SystemClose", Leave::SystemClose, false}),
    CaseName());

class MeasureMode : public MeasureModeTest {};

TEST_F(MeasureMode, RightPressDuringALineDoesNothing)
{
    LaunchOverPattern();
    EnterMeasureMode();
    ASSERT_TRUE(Click({100, 100}));
    ASSERT_TRUE(MoveTo({103, 104}));
    ASSERT_TRUE(WaitForValues("3", "4", "5")) << Values();
    ASSERT_TRUE(RightClick({106, 108}));
    // The right press moved the pointer first: the band follows, the mode stays.
    ASSERT_TRUE(WaitForValues("6", "8", "10")) << Values();
    EXPECT_TRUE(OnOverlay());
    ToolbarReader bar = Toolbar();
    // A greyed shape button is the sign that the line is still open. The click that follows at the
    // same point finishes it and enables the button again.
    EXPECT_FALSE(bar.IsEnabled(ID_DRAW_LINE)) << "the line is no longer in progress";
    ASSERT_TRUE(Click({106, 108}));
    EXPECT_TRUE(WaitFor([&] { return bar.IsEnabled(ID_DRAW_LINE); }));
    EXPECT_TRUE(OnOverlay());
}

// Checks the buttons at four moments: before the anchor, after it, during a move and after the
// end. Waits stand only where the state is due to change; in between it must simply hold.
TEST_F(MeasureMode, ShapeButtonsAreLockedFromTheAnchorToTheEnd)
{
    LaunchOverPattern(MeasureIni("Shape=1\r\n"));
    EnterMeasureMode();
    ToolbarReader bar = Toolbar();
    for (int command : kShapeCommands)
        EXPECT_TRUE(bar.IsEnabled(command)) << "before, " << command;

    ASSERT_TRUE(Click({150, 150}));
    for (int command : kShapeCommands) {
        EXPECT_TRUE(WaitFor([&] { return !bar.IsEnabled(command); })) << "anchored, " << command;
    }
    ASSERT_TRUE(MoveTo({200, 220}));
    // Only the differences are compared, as the distance for 50 and 70 is no whole number. Waiting
    // for them shows that the move has been handled before the buttons are read.
    ASSERT_TRUE(WaitFor([&] { return Field(IDC_PIXEL_X) == "50" && Field(IDC_PIXEL_Y) == "70"; }))
        << Values();
    for (int command : kShapeCommands)
        EXPECT_FALSE(bar.IsEnabled(command)) << "moving, " << command;

    ASSERT_TRUE(Click({200, 220}));
    for (int command : kShapeCommands) {
        EXPECT_TRUE(WaitFor([&] { return bar.IsEnabled(command); })) << "finished, " << command;
    }
    // The lock and its release must not change the chosen shape, which Shape=1 set to the
    // rectangle.
    EXPECT_TRUE(bar.IsChecked(ID_DRAW_RECT));
}

TEST_F(MeasureMode, TopMostToggledDuringTheModeAppliesWhenItEnds)
{
    LaunchOverPattern();
    ASSERT_FALSE(IsTopMost(Dialog()));
    EnterMeasureMode();
    ToolbarReader bar = Toolbar();
    const auto button = bar.ButtonRect(ID_TOPMOST);
    // The button may not be found, so this is checked before its rectangle is used.
    ASSERT_TRUE(button);
    ASSERT_TRUE(Click(Center(*button)));
    ASSERT_TRUE(WaitFor([&] { return bar.IsChecked(ID_TOPMOST); }));
    EXPECT_TRUE(OnOverlay()) << "the dialog left the overlay";

    ASSERT_TRUE(RightClick({300, 200}));
    ASSERT_TRUE(WaitForIdle());
    // The setting was changed while the dialog stood on the overlay, so it can be seen on the
    // dialog only now, and it may take a moment to arrive.
    EXPECT_TRUE(WaitFor([&] { return IsTopMost(Dialog()); })) << "not top-most after the mode";
}

TEST_F(MeasureMode, ExitDuringTheModeSavesTheSettingsAndLeavesNoWindow)
{
    LaunchOverPattern(MeasureIni("Shape=2\r\n"));
    EnterMeasureMode();
    ASSERT_TRUE(Click(Center(WindowRect(Control(IDOK)))));
    ASSERT_TRUE(App().WaitForExit()) << "the program still runs";
    // Read only after the program has ended, when the settings it saves on exit are in the file.
    const std::string ini = IniText();
    EXPECT_EQ(std::to_string(kDialogPlace.x), IniValue(ini, "MainDlg", "DlgX").value_or("<none>"));
    EXPECT_EQ(std::to_string(kDialogPlace.y), IniValue(ini, "MainDlg", "DlgY").value_or("<none>"));
    EXPECT_EQ("2", IniValue(ini, "MainDlg", "Shape").value_or("<none>"));
}

TEST_F(MeasureMode, SetupIsGreyedOnlyDuringTheMode)
{
    LaunchOverPattern();
    // Empty when the menu cannot be read or has no Setup item, so that neither is mistaken for an
    // item that is enabled.
    auto setupGreyed = [&]() -> std::optional<bool> {
        const auto items = ReadSystemMenu(Dialog());
        if (!items)
            return std::nullopt;
        for (const SystemMenuItem& item : *items) {
            if (item.id == IDM_SETUP)
                return item.grayed;
        }
        return std::nullopt;
    };
    EnterMeasureMode();
    // The state is set when the menu opens: open it with a right press on the caption.
    const RECT outer = DialogRect();
    RECT client{};
    GetClientRect(Dialog(), &client);
    // The client area's top left corner, turned into screen coordinates in place. The caption lies
    // between the window's top and this point, so with a top of 100 and a client origin at 130 the
    // press goes to 115.
    POINT clientOrigin{0, 0};
    ClientToScreen(Dialog(), &clientOrigin);
    ASSERT_TRUE(RightClick({(outer.left + outer.right) / 2, (outer.top + clientOrigin.y) / 2}));
    // #32768 is the window class Windows gives to popup menus.
    ASSERT_TRUE(WaitForValue([&] { return FindTopLevel(App().ProcessId(), "#32768"); }))
        << "the system menu does not open";
    EXPECT_EQ(std::optional<bool>(true), setupGreyed());
    PressKey(VK_ESCAPE);
    // The menu has to be gone before the overlay is checked: this Escape is meant to close the
    // menu alone, and measurement mode must outlast it.
    ASSERT_TRUE(WaitFor([&] { return !FindTopLevel(App().ProcessId(), "#32768"); }));
    EXPECT_TRUE(OnOverlay());
}

}  // namespace
}  // namespace e2e
