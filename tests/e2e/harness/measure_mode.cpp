/*
 * Runs the program above a known picture, drives it through the X server and judges the result
 * from screen shots and the dialog's fields. LaunchOverPattern comes first, then EnterMeasureMode,
 * which returns once the main dialog has become a child of the overlay; shapes, clicks and keys
 * follow. The overlay and the zoom window are looked up anew on each call, as they come and go
 * with the mode. Broken preconditions mostly throw HarnessError, while the WaitFor functions
 * report a timeout through their result, which the test has to check.
 */
#include "harness/measure_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/text.h"
#include "harness/x_server.h"

namespace e2e {

namespace {

constexpr char kOverlayClass[] = "PixtapeFrameworkWindow";
// This is the system's class for every dialog box, so the zoom window can only be told from the
// main dialog by its caption.
constexpr char kDialogClass[] = "#32770";
constexpr char kZoomCaption[] = "ZOOM";

}  // namespace

// `more` lands right after the [MainDlg] keys: keys without a section header of their own would
// still belong to that section.
std::string MeasureIni(const std::string& more)
{
    return "[MainDlg]\r\nDlgX=" + std::to_string(kDialogPlace.x) +
           "\r\nDlgY=" + std::to_string(kDialogPlace.y) + "\r\n" + more;
}

void MeasureModeTest::TearDown()
{
    // The program goes first (the app's destructor), then the picture under it.
    m_pattern.reset();
}

void MeasureModeTest::LaunchOverPattern(const std::string& ini, Picture picture)
{
    // The picture first: the program's dialog then opens above it, as a program opens
    // above the desktop.
    m_pattern = std::make_unique<PatternWindow>(picture);
    // Thrown rather than asserted: a fatal gtest assertion returns only from the function it
    // stands in, and the test would run on without a picture.
    if (!m_pattern->Window())
        throw HarnessError("the test picture's window was not created");
    if (!m_pattern->WaitUntilShown(RECT{}))
        throw HarnessError("the test picture does not show");
    Launch({.ini = ini});
    if (!BringToForeground(Dialog()))
        throw HarnessError("the main dialog cannot be activated");
    // Being active does not prove that the dialog is on top. The point may hit one of its
    // controls, so the root of the window found there is compared.
    if (GetAncestor(WindowFromPoint(Center(DialogRect())), GA_ROOT) != Dialog()) {
        throw HarnessError("the main dialog lies under the test picture");
    }
}

HWND MeasureModeTest::Overlay()
{
    // The loop ends in its first round: it just takes the first window of the list, and an empty
    // list falls through to null.
    for (HWND window : VisibleTopLevelWindows(App().ProcessId(), kOverlayClass))
        return window;
    return nullptr;
}

HWND MeasureModeTest::ZoomWindow()
{
    return FindTopLevel(App().ProcessId(), kDialogClass, kZoomCaption);
}

std::vector<RECT> MeasureModeTest::FindLabels(const ScreenShot& shot)
{
    // Boxes inside the program's own windows are not labels, even where they have the same system
    // colours, so points in the main dialog and a visible zoom window are passed over.
    std::vector<RECT> others{DialogRect()};
    if (const HWND zoom = ZoomWindow(); zoom && IsWindowVisible(zoom))
        others.push_back(WindowRect(zoom));
    // No two neighbours of the test picture are both of the frame's colour; a glyph's
    // stroke inside a label is not a label of its own.
    return FindFramedBoxes(shot, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_3DFACE),
                           [&](LONG x, LONG y, const std::vector<RECT>& found) {
                               const auto inside = [&](const RECT& box) {
                                   return Inside(box, x, y);
                               };
                               return std::any_of(others.begin(), others.end(), inside) ||
                                      std::any_of(found.begin(), found.end(), inside);
                           });
}

std::optional<RECT> MeasureModeTest::FindLabel(const ScreenShot& shot)
{
    const std::vector<RECT> labels = FindLabels(shot);
    // Several boxes give nothing, just as none does. An empty result therefore does not prove that
    // no label shows, which is why WaitForNoLabel asks FindLabels instead.
    if (labels.size() != 1)
        return std::nullopt;
    return labels.front();
}

RECT MeasureModeTest::LabelRect()
{
    return FindLabel(ScreenShot::TakeAll()).value_or(RECT{});
}

// Checks the size first, then paints the label expected for the text and compares it with the shot
// pixel by pixel.
bool MeasureModeTest::LabelSays(const ScreenShot& shot, const RECT& label, const std::string& text)
{
    const std::wstring wide = FromUtf8(text);
    const LONG width = label.right - label.left, height = label.bottom - label.top;
    const LOGFONTW font = MessageFontAt(MonitorDpiAt(Center(label)));
    const SIZE extent = TextExtent(wide, font);
    const LONG borderX = GetSystemMetrics(SM_CXBORDER), borderY = GetSystemMetrics(SM_CYBORDER);
    // A text of 60 x 15 with borders of 1 pixel needs a label of 60 + 8 + 2 = 70 by 15 + 4 + 2 =
    // 21.
    if (extent.cx + 2 * 4 + 2 * borderX != width || extent.cy + 2 * 2 + 2 * borderY != height)
        return false;
    Canvas expected(width, height);
    RECT box{0, 0, width, height};
    expected.Fill(box, GetSysColor(COLOR_3DFACE));
    expected.Frame(box, GetSysColor(COLOR_WINDOWFRAME));
    // The box shrinks only after the fill and the frame, which need the full rectangle; the text
    // is centred in what the frame leaves.
    InflateRect(&box, -borderX, -borderY);
    expected.CentredText(wide, box, font, GetSysColor(COLOR_WINDOWTEXT));
    return expected.ShownAt(shot, {label.left, label.top});
}

std::optional<RECT> MeasureModeTest::WaitForLabel(const std::string& text)
{
    std::optional<RECT> label;
    WaitFor([&] {
        const ScreenShot shot = ScreenShot::TakeAll();
        label = FindLabel(shot);
        return label && LabelSays(shot, *label, text);
    });
    // After a timeout `label` may still hold a box with another text, so it is checked once more.
    // The fresh shot must show the text at the same place, which also rules out a label that has
    // moved or gone since.
    return label && LabelSays(ScreenShot::TakeAll(), *label, text) ? label : std::nullopt;
}

bool MeasureModeTest::WaitForNoLabel()
{
    return WaitFor([&] { return FindLabels(ScreenShot::TakeAll()).empty(); });
}

bool MeasureModeTest::OnOverlay()
{
    HWND overlay = Overlay();
    // GA_PARENT gives the real parent and never an owner, so this holds only once the dialog has
    // become a child of the overlay.
    return overlay && GetAncestor(Dialog(), GA_PARENT) == overlay && IsWindowVisible(Dialog());
}

HWND MeasureModeTest::EnterMeasureMode()
{
    ClickControl(IDC_START);
    if (!WaitFor([&] { return OnOverlay(); })) {
        // Looked up only after the wait has failed, for the message: it shows whether another
        // window lay over the button and could have taken the click.
        const HWND under = WindowFromPoint(Center(WindowRect(Control(IDC_START))));
        std::ostringstream state;
        state << "no overlay with the main dialog on it after the start button (overlay "
              << (Overlay() ? "shown" : "missing") << ", dialog "
              << (IsWindowVisible(Dialog()) ? "visible" : "hidden") << ", "
              << (GetAncestor(Dialog(), GA_PARENT) == GetDesktopWindow() ? "top-level" : "a child")
              << ", under the start button: " << ClassName(under) << ")";
        throw HarnessError(state.str());
    }
    return Overlay();
}

void MeasureModeTest::ClickStartToLeave()
{
    // The dialog is a child of the overlay now: it cannot be brought forward by itself,
    // and the overlay's pointer grab leaves only X input.
    if (!Click(Center(WindowRect(Control(IDC_START)))))
        throw HarnessError("the mouse does not move");
}

bool MeasureModeTest::WaitForXFocus()
{
    HWND overlay = Overlay();
    HWND zoom = ZoomWindow();
    // Focus already on the zoom window is good enough and is left there.
    if ((overlay && IsOnXScreen(overlay) && HasXFocus(overlay)) ||
        (zoom && IsOnXScreen(zoom) && HasXFocus(zoom)))
        return true;
    // Only the overlay is asked to take the focus, and only once it is on the X screen. Without an
    // overlay the answer is false at once, with no wait.
    return overlay && WaitFor([&] { return IsOnXScreen(overlay); }) && XActivate(overlay);
}

void MeasureModeTest::XKey(const std::wstring& xdotoolKey)
{
    // The focus is secured only while an overlay is up; without one the key goes to whatever
    // window has X's focus.
    if (const HWND overlay = Overlay(); overlay && !XActivate(overlay)) {
        throw HarnessError("X's focus and Wine's activation do not come to the overlay\n" +
                           DescribeXStacking());
    }
    RunXdotool(L"key " + xdotoolKey);
}

void MeasureModeTest::StartShape(POINT from, POINT to)
{
    // These assertions leave only this function, so a caller has to wrap it in
    // ASSERT_NO_FATAL_FAILURE, as DrawRectangle does, to stop as well.
    ASSERT_TRUE(Click(from));
    // From (100, 100) to (300, 200) the pointer stops at (200, 150) first, so the program sees a
    // move on the way and not just the end point.
    ASSERT_TRUE(MoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2}));
    ASSERT_TRUE(MoveTo(to));
}

void MeasureModeTest::DrawRectangle(POINT from, POINT to)
{
    ASSERT_NO_FATAL_FAILURE(StartShape(from, to));
    ASSERT_TRUE(Click(to));
}

bool MeasureModeTest::WaitForSize(int dx, int dy)
{
    char dist[32];
    // 300 by 400 gives "500", without trailing zeros. The cast makes the products doubles, so they
    // cannot overflow an int, and 15 digits with sign and exponent fit the buffer.
    std::snprintf(dist, sizeof dist, "%.15g", std::sqrt(double(dx) * dx + double(dy) * dy));
    return WaitForValues(std::to_string(dx), std::to_string(dy), dist);
}

bool MeasureModeTest::WaitForIdle()
{
    // The zoom window goes after the overlay: one still shown would be taken for the
    // next mode's.
    return WaitFor([&] {
        // The parent of a top-level window is the desktop window, so this fails as long as the
        // dialog is still on the overlay.
        return !Overlay() && !ZoomWindow() &&
               GetAncestor(Dialog(), GA_PARENT) == GetDesktopWindow() && IsWindowVisible(Dialog());
    });
}

bool MeasureModeTest::MoveTo(POINT screen)
{
    return XMoveMouseTo(screen);
}

// The order matters: the program's windows reach the X screen, the target gets the focus, and only
// then the click is sent. A point outside the program's windows gets its click without the focus
// step.
bool MeasureModeTest::PressAt(POINT screen, const wchar_t* xdotoolClick)
{
    // A window the program has just shown (the zoom window) may not be on the X screen
    // yet: X would give the press to what lies there until then.
    if (!WaitFor([&] { return ProgramWindowsOnXScreen(); })) {
        throw HarnessError("a window of the program does not come onto the X screen");
    }
    // The window manager takes a press on a window without the X focus for itself, to
    // focus that window, and passes it on afterwards; Wine meanwhile grabs the pointer
    // for the full-screen overlay it activates, and a press caught between the two is
    // lost. The window the press is for gets the focus first, as a user's first click
    // would give it.
    if (const HWND target = ProgramWindowAt(screen); target && !XActivate(target)) {
        throw HarnessError("X's focus and Wine's activation do not come to " +
                           DescribeWindow(target) + "\n" + DescribeXStacking());
    }
    return XClickAt(screen, xdotoolClick);
}

HWND MeasureModeTest::ProgramWindowAt(POINT screen)
{
    HWND window = WindowFromPoint(screen);
    // A tooltip stands for the window it belongs to.
    if (ClassName(window) == "tooltips_class32")
        window = GetWindow(window, GW_OWNER);
    // Climbs from a control to its top-level window. In measurement mode that is the overlay even
    // for a point on the main dialog, which is then its child.
    const HWND root = GetAncestor(window, GA_ROOT);
    DWORD processId = 0;
    GetWindowThreadProcessId(root, &processId);
    // Another program's window gives null, so PressAt never moves the focus to it.
    return root && processId == App().ProcessId() ? root : nullptr;
}

bool MeasureModeTest::ProgramWindowsOnXScreen()
{
    struct Search {
        DWORD processId;
        std::vector<HWND> windows;
    } search{App().ProcessId(), {}};
    // Lists top-level windows only, so a dialog lying on the overlay is covered by the overlay's
    // own check. The lambda captures nothing, as a callback must, and gets the search through
    // lParam.
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto& found = *reinterpret_cast<Search*>(lParam);
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            if (processId == found.processId && IsWindowVisible(window)) {
                found.windows.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (HWND window : search.windows) {
        // Visibility is asked again because a window may have been hidden since it was listed; it
        // would then hold up the wait for nothing.
        if (IsWindowVisible(window) && !IsOnXScreen(window))
            return false;
    }
    return true;
}

bool MeasureModeTest::Click(POINT screen)
{
    return PressAt(screen, L"click 1");
}

bool MeasureModeTest::RightClick(POINT screen)
{
    return PressAt(screen, L"click 3");
}

bool MeasureModeTest::DoubleClick(POINT screen)
{
    // The presses are 60 milliseconds apart, well within the system's default double-click time of
    // 500.
    return PressAt(screen, L"click --repeat 2 --delay 60 1");
}

std::string MeasureModeTest::Values()
{
    return Field(IDC_PIXEL_X) + ", " + Field(IDC_PIXEL_Y) + ", " + Field(IDC_PIXEL_DIST);
}

bool MeasureModeTest::WaitForValues(const std::string& dx, const std::string& dy,
                                    const std::string& dist)
{
    return WaitFor([&] {
        // The texts must match exactly and all in the same round, so "5.0" does not pass for "5".
        return Field(IDC_PIXEL_X) == dx && Field(IDC_PIXEL_Y) == dy &&
               Field(IDC_PIXEL_DIST) == dist;
    });
}

ScreenShot MeasureModeTest::WaitForScreen(const std::function<bool(const ScreenShot&)>& holds)
{
    ScreenShot shot = ScreenShot::TakeAll();
    WaitFor([&] {
        shot = ScreenShot::TakeAll();
        return holds(shot);
    });
    // On success this is the very shot that `holds` accepted, so the test examines the same
    // pixels. After a timeout it is simply the last one taken, and the caller has to check it
    // again.
    return shot;
}

Mismatches PatternMismatches(const ScreenShot& shot, const RECT& except,
                             std::optional<RECT> alsoExcept)
{
    Mismatches found;
    const RECT area = shot.Area();
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            if (Inside(except, x, y) || (alsoExcept && Inside(*alsoExcept, x, y)))
                continue;
            const Colour seen = shot.At(x, y);
            // The comparison is always with PatternAt, so it means nothing for a test launched
            // over another picture.
            const Colour expected = PatternAt(x, y);
            if (seen == expected)
                continue;
            // The old count is 0 only at the first mismatch, the leftmost one in the topmost
            // differing row; later ones are just counted.
            if (found.count++ == 0) {
                found.first = {x, y};
                found.seen = seen;
                found.expected = expected;
            }
        }
    }
    return found;
}

std::string Describe(const Mismatches& mismatches)
{
    std::ostringstream text;
    text << mismatches.count << " pixels differ from the picture";
    if (mismatches.count) {
        // std::hex stays in force on the stream, so the count and the coordinates have to be
        // written before it to come out in decimal.
        text << ", first at (" << mismatches.first.x << ", " << mismatches.first.y << "): 0x"
             << std::hex << mismatches.seen << " instead of 0x" << mismatches.expected;
    }
    return text.str();
}

}  // namespace e2e
