// What is on the screen, pixel by pixel: snapshots read back from the screen's device
// context, and a window of the driver that covers the screen with a known picture, so a
// test knows what every pixel must show.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// A 32-bit top-down device-independent bitmap of that size, as the shots read it.
BITMAPINFO TopDownInfo(LONG width, LONG height);

// Colours as GDI gives them: 0x00BBGGRR.
using Colour = COLORREF;

// The colour of a pixel of a 32-bit DIB, which holds 0x00RRGGBB, and the pixel of a colour.
Colour FromDib(uint32_t pixel);
uint32_t ToDib(Colour colour);

// A picture read back from elsewhere than the screen (a file, the clipboard): its colours
// in GDI's 0x00BBGGRR, rows from the top.
struct ReadPicture {
    LONG width = 0;
    LONG height = 0;
    std::vector<Colour> pixels;

    Colour At(LONG x, LONG y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The colour of the test picture at a screen point; neighbours always differ in every
// channel's low bits, so a smoothed or shifted copy shows.
Colour PatternAt(LONG x, LONG y);

// A picture to cover the screen with: the colour at each screen point.
using Picture = Colour (*)(LONG x, LONG y);

// A copy of the pixels of a screen rectangle.
class ScreenShot {
public:
    static ScreenShot Take(const RECT& area);
    static ScreenShot TakeAll();
    // A window's client area.
    static ScreenShot TakeClient(HWND window);

    const RECT& Area() const { return m_area; }
    bool Contains(LONG x, LONG y) const;
    // The pixel at a screen point inside Area().
    Colour At(LONG x, LONG y) const;

private:
    RECT m_area{};
    std::vector<uint32_t> m_pixels;
};

// Pixels that differ between two shots of areas of the same size, compared at the same
// place in each; the larger area's pixel count when the sizes differ.
long DifferentPixels(const ScreenShot& a, const ScreenShot& b);
inline bool SamePixels(const ScreenShot& a, const ScreenShot& b)
{
    return DifferentPixels(a, b) == 0;
}

// The screen size as the system reports it.
RECT ScreenRect();
// The rectangle of all monitors together, as the system reports it.
RECT VirtualScreenRect();
// The monitors as EnumDisplayMonitors reports them, in its order, each in the virtual
// screen's coordinates.
std::vector<RECT> MonitorRects();
// The part of the screen the test picture covers: all but the bottom row. Wine makes a
// window that covers the whole screen a full-screen one for the window manager, which
// then keeps it above the program's dialog.
RECT PictureRect();

// The same for one monitor's rectangle: all of it but its bottom row.
RECT PictureRect(const RECT& monitor);

// The boxes `shot` shows framed in `frame` and filled with `fill`, found by their top left
// corners: a frame run going right as long as no stroke of a glyph, the frame going down
// from it, `fill` inside, and the frame closed along the right and the bottom. `skip`
// passes over a corner, given the boxes found before it.
using CornerFilter = std::function<bool(LONG x, LONG y, const std::vector<RECT>& found)>;
std::vector<RECT> FindFramedBoxes(const ScreenShot& shot, Colour frame, Colour fill,
                                  const CornerFilter& skip);

// A picture the driver draws itself with GDI as the program draws on the screen: a 32-bit
// top-down DIB in a memory DC, its pixels read as the shots read the screen's.
class Canvas {
public:
    Canvas(LONG width, LONG height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }
    LONG Width() const { return m_width; }
    LONG Height() const { return m_height; }
    Colour At(LONG x, LONG y) const { return FromDib(m_bits[y * m_width + x]); }
    void Set(LONG x, LONG y, Colour colour) { m_bits[y * m_width + x] = ToDib(colour); }

    void Fill(const RECT& box, Colour colour);
    void Frame(const RECT& box, Colour colour);
    // `text` centred in `box` on one line, in `font` and `ink`, on what is there.
    void CentredText(const std::wstring& text, const RECT& box, const LOGFONTW& font, Colour ink);
    // True when `shot` shows every pixel of the canvas with its top left at `corner`.
    bool ShownAt(const ScreenShot& shot, POINT corner) const;

private:
    LONG m_width;
    LONG m_height;
    HBITMAP m_bitmap = nullptr;
    uint32_t* m_bits = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
};

// The size of `text` on one line in `font`.
SIZE TextExtent(const std::wstring& text, const LOGFONTW& font);

// The DPI of the monitor `point` is on (GetDpiForMonitor, else the screen's), and the
// message font of the system's non-client metrics at a DPI (SystemParametersInfoForDpi,
// else the screen DPI's scaled): the font the label beside the pointer is drawn in.
UINT MonitorDpiAt(POINT point);
LOGFONTW MessageFontAt(UINT dpi);

// A borderless window of the driver over PictureRect (or another area of the screen),
// below the windows it is shown under, that shows PatternAt or another picture, each
// pixel the picture's colour at its screen point. It has a thread of its own to paint it.
// It cannot be activated: the window manager would otherwise give it the focus whenever
// a window of the program hides, and so end measurement mode behind the test's back.
class PatternWindow {
public:
    explicit PatternWindow(Picture picture = PatternAt);
    PatternWindow(Picture picture, const RECT& area);
    ~PatternWindow();
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;

    HWND Window() const { return m_window; }
    // Waits until its area outside `except` shows the picture (every 7th pixel).
    bool WaitUntilShown(const RECT& except) const;
    const RECT& Area() const;

private:
    struct Thread;
    Picture m_picture;
    std::unique_ptr<Thread> m_thread;
    HWND m_window = nullptr;
};

// An ordinary captioned window of the driver, shown and activated on creation: another
// application taking the activation from the program. A top-most one stays above every
// window that is not and never takes the activation, as a clock kept on top does.
class OtherApplicationWindow {
public:
    explicit OtherApplicationWindow(bool topMost = false);
    ~OtherApplicationWindow();
    OtherApplicationWindow(const OtherApplicationWindow&) = delete;
    OtherApplicationWindow& operator=(const OtherApplicationWindow&) = delete;

    HWND Window() const { return m_window; }
    // Waits until the window has had the activation. The program may take it back at
    // once (the window manager focuses a window that is mapped anew), so the foreground
    // window now tells nothing.
    bool WaitUntilActivated() const;

private:
    std::thread m_thread;
    DWORD m_threadId = 0;
    HWND m_window = nullptr;
    std::atomic<bool> m_activated{false};
};

}  // namespace e2e
