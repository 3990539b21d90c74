// The zoom window of measurement mode: where it opens and how big, what it shows of
// the frozen picture and its guide cross, the mouse passed through it to the overlay,
// and its place remembered whichever way it goes.
#include <sstream>
#include <string>

#include "harness/measure_mode.h"

namespace e2e {
namespace {

constexpr Colour kGuide = RGB(255, 0, 0);

std::string ZoomIni(bool guideXor, const std::string& more = {}, bool colorInfo = false)
{
    return MeasureIni("ZoomDlg=1\r\n" + more) +
           "[ZoomDlg]\r\nGuideColor=" + std::to_string(kGuide) +
           "\r\nGuideXOR=" + (guideXor ? "1" : "0") + "\r\n" + (colorInfo ? "ColorInfo=1\r\n" : "");
}

// The guide cross frames the block of the pixel under the cursor: its left and right
// columns and its top and bottom rows, in zoom-window client coordinates.
bool OnGuideColumn(LONG x)
{
    const LONG left = kDefaultZoomRatio * ((kDefaultZoomWidth - 1) / 2);
    return x == left || x == left + kDefaultZoomRatio - 1;
}
bool OnGuideRow(LONG y)
{
    const LONG top = kDefaultZoomRatio * ((kDefaultZoomHeight - 1) / 2);
    return y == top || y == top + kDefaultZoomRatio - 1;
}

// What client pixel (x, y) of the zoom window must show with the cursor at `cursor`
// over the test picture (or before any move, when `cursor` is empty: black).
Colour ExpectedZoomPixel(LONG x, LONG y, const POINT* cursor, bool guideXor)
{
    static const RECT picture = PictureRect();
    Colour image = RGB(0, 0, 0);
    if (cursor) {
        const LONG sx = cursor->x - kDefaultZoomWidth / 2 + x / kDefaultZoomRatio;
        const LONG sy = cursor->y - kDefaultZoomHeight / 2 + y / kDefaultZoomRatio;
        if (Inside(picture, sx, sy))
            image = PatternAt(sx, sy);
    }
    const int lines = (OnGuideColumn(x) ? 1 : 0) + (OnGuideRow(y) ? 1 : 0);
    if (!guideXor)
        return lines ? kGuide : image;
    return lines % 2 ? image ^ kGuide : image;
}

// Empty when the zoom window's client area shows what it must.
std::string ZoomProblems(const ScreenShot& shot, const POINT* cursor, bool guideXor)
{
    // The shot is addressed in screen coordinates, the expectation in client coordinates; hence
    // the subtraction of the corner in the loop.
    const RECT area = shot.Area();
    long wrong = 0;
    std::ostringstream text;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            const Colour expected =
                ExpectedZoomPixel(x - area.left, y - area.top, cursor, guideXor);
            const Colour seen = shot.At(x, y);
            // The && keeps the count to wrong pixels, and the old value 0 lets just the first of
            // them be described; the rest appear as a number.
            if (seen != expected && wrong++ == 0) {
                text << "client (" << x - area.left << ", " << y - area.top << ") is 0x" << std::hex
                     << seen << " instead of 0x" << expected << std::dec << "; ";
            }
        }
    }
    if (!wrong)
        return {};
    text << wrong << " pixels wrong";
    return text.str();
}

class ZoomWindowTest : public MeasureModeTest {
protected:
    // Launches, enters measurement mode and waits for the window, in that order, as it opens with
    // the mode. It throws because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    HWND OpenZoom(const std::string& ini)
    {
        LaunchOverPattern(ini);
        EnterMeasureMode();
        HWND zoom = WaitForValue([&] { return ZoomWindow(); });
        if (!zoom)
            throw HarnessError("no zoom window in measurement mode with zoom on");
        return zoom;
    }

    // Where a point of the zoom window's client area is on the screen.
    static POINT ClientPoint(HWND zoom, LONG x, LONG y)
    {
        POINT point{x, y};
        ClientToScreen(zoom, &point);
        return point;
    }

    // The image's part of the client area, from its top left corner, on the screen; the
    // colour strip lies below it.
    static RECT ImageRect(HWND zoom)
    {
        const POINT topLeft = ClientPoint(zoom, 0, 0);
        return {topLeft.x, topLeft.y, topLeft.x + kDefaultZoomRatio * kDefaultZoomWidth,
                topLeft.y + kDefaultZoomRatio * kDefaultZoomHeight};
    }

    // Clicks with the mouse at the button's place on the screen, for use while the overlay is up.
    void ClickZoomButton()
    {
        const auto button = Toolbar().ButtonRect(ID_USE_ZOOM);
        if (!button)
            throw HarnessError("no zoom button");
        if (!Click(Center(*button)))
            throw HarnessError("the mouse does not move");
    }
};

// ---------------------------------------------------------------------------
// Opening

struct GuideCase {
    const char* name;
    bool guideXor;

    friend void PrintTo(const GuideCase& c, std::ostream* out) { *out << c.name; }
};

class ZoomOpening : public ZoomWindowTest, public testing::WithParamInterface<GuideCase> {};

TEST_P(ZoomOpening, HasTheDefaultSizeAndPlaceAndShowsBlackWithTheCross)
{
    HWND zoom = OpenZoom(ZoomIni(GetParam().guideXor));
    RECT client{};
    GetClientRect(zoom, &client);
    EXPECT_EQ(kDefaultZoomRatio * kDefaultZoomWidth, client.right);
    EXPECT_EQ(kDefaultZoomRatio * kDefaultZoomHeight, client.bottom);
    const RECT outer = WindowRect(zoom);
    EXPECT_EQ(10, outer.left);
    EXPECT_EQ(10, outer.top);
    EXPECT_EQ("ZOOM", WindowText(zoom));

    std::string problems;
    WaitFor([&] {
        problems = ZoomProblems(ScreenShot::TakeClient(zoom), nullptr, GetParam().guideXor);
        return problems.empty();
    });
    EXPECT_EQ("", problems);
}

INSTANTIATE_TEST_SUITE_P(Guides, ZoomOpening,
                         testing::Values(GuideCase{"Solid", false}, GuideCase{"Xor", true}),
                         CaseName());

// ---------------------------------------------------------------------------
// The picture around the cursor

struct PictureCase {
    const char* name;
    POINT cursor;
    bool guideXor;
    bool colorInfo = false;

    friend void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }
};

class ZoomPicture : public ZoomWindowTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(ZoomPicture, EnlargesEachCapturePixelToABlock)
{
    const PictureCase& c = GetParam();
    HWND zoom = OpenZoom(ZoomIni(c.guideXor, {}, c.colorInfo));
    ASSERT_TRUE(MoveTo({c.cursor.x + 1, c.cursor.y}));
    ASSERT_TRUE(MoveTo(c.cursor));
    std::string problems;
    WaitFor([&] {
        problems = ZoomProblems(ScreenShot::Take(ImageRect(zoom)), &c.cursor, c.guideXor);
        return problems.empty();
    });
    EXPECT_EQ("", problems);
}

INSTANTIATE_TEST_SUITE_P(
    Cursors, ZoomPicture,
    testing::Values(PictureCase{"Middle", {400, 300}, false},
                    PictureCase{"MiddleXor", {400, 300}, true},
                    PictureCase{"TopLeftEdge", {3, 4}, false},
                    PictureCase{"RightEdge", {1277, 500}, true},
                    // The same image above the colour strip.
                    PictureCase{"MiddleWithColorInfo", {400, 300}, false, true},
                    PictureCase{"MiddleXorWithColorInfo", {400, 300}, true, true},
                    PictureCase{"RightEdgeWithColorInfo", {1277, 500}, true, true}),
    CaseName());

// ---------------------------------------------------------------------------
// The mouse over the zoom window

class ZoomMouse : public ZoomWindowTest {};

TEST_F(ZoomMouse, ALeftPressFinishesALineAtThePointUnderIt)
{
    HWND zoom = OpenZoom(ZoomIni(false, "Shape=0\r\n"));
    ASSERT_TRUE(Click({400, 300}));
    // Client (100, 120) lies inside the 255 by 205 client area and off the guide's rows and
    // columns.
    const POINT onZoom = ClientPoint(zoom, 100, 120);
    ASSERT_TRUE(MoveTo({onZoom.x + 1, onZoom.y}));
    ASSERT_TRUE(Click(onZoom));
    // The window opens near the top left corner, so both differences from (400, 300) are negative;
    // the fields must show the sign.
    const std::string dx = std::to_string(onZoom.x - 400), dy = std::to_string(onZoom.y - 300);
    EXPECT_TRUE(WaitFor([&] { return Field(IDC_PIXEL_X) == dx && Field(IDC_PIXEL_Y) == dy; }))
        << Values();
    ToolbarReader bar = Toolbar();
    // The shape buttons are locked while a shape is being drawn, so an enabled line button means
    // that the line is finished.
    EXPECT_TRUE(WaitFor([&] { return bar.IsEnabled(ID_DRAW_LINE); })) << "the line goes on";
    EXPECT_TRUE(OnOverlay());
}

TEST_F(ZoomMouse, ARightPressDoesNothingDuringAPolyLine)
{
    HWND zoom = OpenZoom(ZoomIni(false, "Shape=3\r\n"));
    ASSERT_TRUE(Click({400, 300}));
    const POINT onZoom = ClientPoint(zoom, 100, 120);
    ASSERT_TRUE(MoveTo(onZoom));
    const std::string dx = std::to_string(onZoom.x - 400), dy = std::to_string(onZoom.y - 300);
    ASSERT_TRUE(WaitFor([&] { return Field(IDC_PIXEL_X) == dx && Field(IDC_PIXEL_Y) == dy; }))
        << Values();
    // Sent straight to the zoom window: under Wine and Xvfb a real right press over it
    // now and then reaches the overlay instead, which rightly finishes the poly-line.
    SendMessageW(zoom, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 120));
    // Both messages carry client coordinates and return once handled, so the move below comes
    // after the press has had its effect.
    SendMessageW(zoom, WM_RBUTTONUP, 0, MAKELPARAM(100, 120));
    // The poly-line goes on: the next move still stretches its band, the shape
    // buttons stay locked and the mode stays on.
    ASSERT_TRUE(MoveTo({onZoom.x + 1, onZoom.y}));
    // One more than the value already seen, so the old content of the field cannot satisfy the
    // wait.
    const std::string movedDx = std::to_string(onZoom.x + 1 - 400);
    EXPECT_TRUE(WaitFor([&] { return Field(IDC_PIXEL_X) == movedDx && Field(IDC_PIXEL_Y) == dy; }))
        << Values();
    ToolbarReader bar = Toolbar();
    EXPECT_TRUE(
        WaitFor([&] { return !bar.IsEnabled(ID_DRAW_LINE) && !bar.IsEnabled(ID_DRAW_POLYLINE); }));
    EXPECT_TRUE(OnOverlay());
}

// ---------------------------------------------------------------------------
// Closing and toggling

enum class CloseBy { CloseBox, EscapeKey };

struct CloseCase {
    const char* name;
    CloseBy how;

    friend void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }
};

class ZoomClosing : public ZoomWindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(ZoomClosing, ByTheUserTurnsZoomOffAndKeepsMeasuring)
{
    HWND zoom = OpenZoom(ZoomIni(false));
    ToolbarReader bar = Toolbar();
    // Waits for the check to be on first; otherwise the later wait for it to go off could pass on
    // a toolbar not yet updated.
    ASSERT_TRUE(WaitFor([&] { return bar.IsChecked(ID_USE_ZOOM); }));
    if (GetParam().how == CloseBy::CloseBox) {
        // What the close box sends; the window manager draws the box itself.
        PostMessageW(zoom, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        // The key goes to the zoom window itself. Sent to the main dialog, Escape would close the
        // program.
        PressKeyIn(VK_ESCAPE, zoom);
    }
    EXPECT_TRUE(WaitFor([&] { return !ZoomWindow(); })) << "the zoom window stays";
    EXPECT_TRUE(WaitFor([&] { return !bar.IsChecked(ID_USE_ZOOM); })) << "zoom still on";
    EXPECT_TRUE(OnOverlay()) << "measurement mode ended";
    EXPECT_TRUE(App().IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Ways, ZoomClosing,
                         testing::Values(CloseCase{"CloseBox", CloseBy::CloseBox},
                                         CloseCase{"EscapeKey", CloseBy::EscapeKey}),
                         CaseName());

TEST_F(ZoomMouse, TheZoomButtonOpensAndClosesItAtOnce)
{
    LaunchOverPattern();
    EnterMeasureMode();
    // The default settings leave zoom off, so the first click below opens the window and the
    // second closes it.
    ASSERT_EQ(nullptr, ZoomWindow());
    ClickZoomButton();
    EXPECT_TRUE(WaitForValue([&] { return ZoomWindow(); })) << "no zoom window after switching on";
    ClickZoomButton();
    EXPECT_TRUE(WaitFor([&] { return !ZoomWindow(); }))
        << "the zoom window stays after switching off";
    EXPECT_TRUE(OnOverlay());
}

// ---------------------------------------------------------------------------
// The remembered place

enum class GoneBy { ZoomSwitchedOff, ModeEnded, ExitDuringMode };

struct PlaceCase {
    const char* name;
    GoneBy how;

    friend void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }
};

class ZoomPlace : public ZoomWindowTest, public testing::WithParamInterface<PlaceCase> {};

// The three ways differ in how the window goes; each reaches the exit with measurement mode and
// zoom on, so the same three saved values hold for all.
TEST_P(ZoomPlace, AMovedWindowComesBackThereAndIsSaved)
{
    HWND zoom = OpenZoom(ZoomIni(false));
    // SWP_NOSIZE makes the two zeros count for nothing. The new place differs from the default
    // (10, 10), so a window that forgot it would be noticed.
    SetWindowPos(zoom, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] {
        return WindowRect(zoom).left == 300 && WindowRect(zoom).top == 200;
    })) << "the zoom window does not move";

    switch (GetParam().how) {
    case GoneBy::ZoomSwitchedOff:
        ClickZoomButton();
        ASSERT_TRUE(WaitFor([&] { return !ZoomWindow(); }));
        ClickZoomButton();
        break;
    case GoneBy::ModeEnded:
        // The click must miss the zoom window: from x = 300 its client area of 255 ends near 555,
        // left of 600.
        ASSERT_TRUE(RightClick({600, 400}));
        ASSERT_TRUE(WaitForIdle());
        EnterMeasureMode();
        break;
    case GoneBy::ExitDuringMode:
        break;
    }
    // In the remaining case the window is still open, so just the saved place can be checked.
    if (GetParam().how != GoneBy::ExitDuringMode) {
        HWND again = WaitForValue([&] { return ZoomWindow(); });
        ASSERT_NE(nullptr, again) << "no zoom window again";
        EXPECT_EQ(300, WindowRect(again).left);
        EXPECT_EQ(200, WindowRect(again).top);
    }

    ASSERT_TRUE(Click(Center(WindowRect(Control(IDOK)))));
    ASSERT_TRUE(App().WaitForExit()) << "the program still runs";
    const std::string ini = IniText();
    EXPECT_EQ("300", IniValue(ini, "ZoomDlg", "DlgX").value_or("<none>"));
    EXPECT_EQ("200", IniValue(ini, "ZoomDlg", "DlgY").value_or("<none>"));
    // Switching zoom off and on again ends at 1, and closing the window by leaving the mode or the
    // program must not count as switching it off.
    EXPECT_EQ("1", IniValue(ini, "MainDlg", "ZoomDlg").value_or("<none>"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ZoomPlace,
                         testing::Values(PlaceCase{"ZoomSwitchedOff", GoneBy::ZoomSwitchedOff},
                                         PlaceCase{"ModeEnded", GoneBy::ModeEnded},
                                         PlaceCase{"ExitDuringMode", GoneBy::ExitDuringMode}),
                         CaseName());

}  // namespace
}  // namespace e2e
