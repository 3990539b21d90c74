// The fixture of the measurement-mode tests: the program over a known picture, entered
// into measurement mode with its start button, shapes drawn with real mouse input, and
// the overlay and the zoom window found and read back pixel by pixel.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/pxtape_test.h"
#include "harness/screen.h"

namespace e2e {

// Where the main dialog is put (INI DlgX/DlgY), away from the shapes the tests draw.
inline constexpr POINT kDialogPlace{760, 560};

// The overlay's pen unless a test sets another (the defaults of the settings).
inline constexpr Colour kDefaultPenColour = 0x7FBFFF;
inline constexpr LONG kDefaultPenSize = 3;

// The zoom window's image unless a test sets another: 51 x 41 pixels of the picture, each
// shown 5 x 5, so 255 x 205 client pixels.
inline constexpr LONG kDefaultZoomWidth = 51;
inline constexpr LONG kDefaultZoomHeight = 41;
inline constexpr LONG kDefaultZoomRatio = 5;

// The INI text that puts the main dialog at kDialogPlace, followed by `more`.
std::string MeasureIni(const std::string& more = {});

class MeasureModeTest : public PxtapeTest {
protected:
    void TearDown() override;

    // Starts the program with `ini`, covers the screen with the test picture (or
    // another) under the main dialog and waits until it shows.
    void LaunchOverPattern(const std::string& ini = MeasureIni(), Picture picture = PatternAt);

    // Clicks the start button and waits until the overlay is up with the main dialog on it.
    HWND EnterMeasureMode();
    // Clicks the start button during measurement mode.
    void ClickStartToLeave();
    // The visible overlay of the program, if any.
    HWND Overlay();
    // The zoom window of the program, if one is open.
    HWND ZoomWindow();
    // The labels the screen shows in `shot`: the rectangles of boxes framed in the
    // window frame's colour and filled with the dialog colour, outside the main
    // dialog and the zoom window. One while a label shows, or none.
    std::vector<RECT> FindLabels(const ScreenShot& shot);
    // The label beside the pointer in `shot`, when exactly one shows.
    std::optional<RECT> FindLabel(const ScreenShot& shot);
    // The label's rectangle on the screen now; empty when it does not show.
    RECT LabelRect();
    // True when `label` in `shot` shows `text` (UTF-8) as the program paints a label:
    // centred in the message font at its monitor's DPI, with 4 and 2 pixels of air inside
    // its frame.
    static bool LabelSays(const ScreenShot& shot, const RECT& label, const std::string& text);
    // Waits until the screen shows the label saying `text`; its rectangle, if it does.
    std::optional<RECT> WaitForLabel(const std::string& text);
    // Waits until the screen shows no label.
    bool WaitForNoLabel();
    // True while the main dialog lies on the overlay.
    bool OnOverlay();
    // Waits until the X input focus is on the overlay or the zoom window, where a key
    // pressed through X must go, and asks the window manager for it (XActivate) when
    // neither has it: openbox focuses no window that skips the taskbar, as the overlay
    // does, before the user asks for it, and a key sent before lands elsewhere.
    bool WaitForXFocus();
    // Keys through X (xdotool key, e.g. L"ctrl+shift+c"), as the user types them: the
    // overlay holds the pointer grab, and keys go where X has the focus. They are sent
    // once X's focus and Wine's activation are both on the overlay.
    void XKey(const std::wstring& xdotoolKey);
    // Waits until measurement mode is over: no overlay and no zoom window, the main
    // dialog a visible top-level window again.
    bool WaitForIdle();

    // The first click at `from`, then the pointer through the middle to `to`: the shape in
    // progress from one to the other.
    void StartShape(POINT from, POINT to);
    // A rectangle from `from` to `to` with two clicks and a move between them.
    void DrawRectangle(POINT from, POINT to);
    // Waits until the pixel fields show a rectangle of that size ("%.15g" for the
    // distance, as the program writes it).
    bool WaitForSize(int dx, int dy);

    // Waits until the three pixel fields show these texts.
    bool WaitForValues(const std::string& dx, const std::string& dy, const std::string& dist);
    std::string Values();

    // The main dialog's rectangle on the screen.
    RECT DialogRect() { return WindowRect(Dialog()); }

    // Pointer input through the X server (xdotool, that is XTest), waiting until the
    // system reports the pointer there. Wine grabs the pointer for the active full-screen
    // window, the overlay, and from then on refuses SendInput's pointer moves from another
    // process ("refusing to warp pointer"); XTest input comes through as a user's does.
    bool MoveTo(POINT screen);
    bool Click(POINT screen);
    bool RightClick(POINT screen);
    bool DoubleClick(POINT screen);

    // Waits until `holds` is true of a fresh shot of the screen; returns the last shot.
    ScreenShot WaitForScreen(const std::function<bool(const ScreenShot&)>& holds);

    PatternWindow* Pattern() { return m_pattern.get(); }

private:
    // Moves there and sends the xdotool click command once every window of the program
    // is on the X screen.
    bool PressAt(POINT screen, const wchar_t* xdotoolClick);
    bool ProgramWindowsOnXScreen();
    // The program's top-level window a press at `screen` is for, if any.
    HWND ProgramWindowAt(POINT screen);

    std::unique_ptr<PatternWindow> m_pattern;
};

// Screen pixels outside `except` (and outside the zoom window when one is given) that do
// not show the test picture; the count, and the first one found for the message.
struct Mismatches {
    long count = 0;
    POINT first{-1, -1};
    Colour seen = 0;
    Colour expected = 0;
};
Mismatches PatternMismatches(const ScreenShot& shot, const RECT& except,
                             std::optional<RECT> alsoExcept = std::nullopt);
std::string Describe(const Mismatches& mismatches);

}  // namespace e2e
