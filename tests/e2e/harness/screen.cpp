/*
 * Copies screen pixels into memory with GDI, compares and searches them, draws reference pictures
 * to hold against them, and puts up the driver's own windows. Shots, canvases and the pattern
 * share one layout, 32-bit DIBs with the top row first, and convert to GDI's colour order when a
 * pixel is read or set. Each window lives on a thread of its own: the constructor starts it and
 * waits for an event that says the handle is stored, the thread then pumps messages, and the
 * destructor posts WM_QUIT and joins it before the data it uses goes away.
 */
#include "harness/screen.h"

#include <atomic>
#include <string>
#include <thread>

#include "harness/pxtape_app.h"
#include "harness/wait.h"
#include "harness/window_readers.h"

namespace e2e {

namespace {

constexpr wchar_t kPatternClass[] = L"PxtapeE2ePattern";

}  // namespace

// Swaps red and blue: RGB(0x12, 0x34, 0x56) is 0x00563412 as a COLORREF and becomes 0x00123456
// here.
uint32_t ToDib(Colour colour)
{
    return (static_cast<uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

Colour FromDib(uint32_t pixel)
{
    // A 32-bit DIB holds 0x00RRGGBB.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

BITMAPINFO TopDownInfo(LONG width, LONG height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, so pixel (x, y) is at y * width + x;
    // rows of 32-bit pixels need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The point (10, 4) gives red 34, green 21 and blue 162. A step right adds 3 to red, a step down
// adds 1 to red and 5 to green, and either one flips the lowest bit of blue. The masks wrap the
// values at 256 and also keep negative coordinates, as on a monitor left of the primary one,
// within a byte.
Colour PatternAt(LONG x, LONG y)
{
    return RGB((x * 3 + y) & 0xFF, (y * 5 + x / 8) & 0xFF, ((x ^ y) * 7 + 0x40) & 0xFF);
}

// Each shot is read from its own top left corner, so equal pictures at different places on the
// screen give 0. Sizes of 10 x 10 and 12 x 8 give 100, the larger of 100 and 96, without comparing
// a pixel.
long DifferentPixels(const ScreenShot& a, const ScreenShot& b)
{
    const RECT& first = a.Area();
    const RECT& second = b.Area();
    const LONG width = first.right - first.left;
    const LONG height = first.bottom - first.top;
    if (width != second.right - second.left || height != second.bottom - second.top) {
        const long areaA = static_cast<long>(width) * height;
        const long areaB =
            static_cast<long>(second.right - second.left) * (second.bottom - second.top);
        return areaA > areaB ? areaA : areaB;
    }
    long different = 0;
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x)
            different +=
                a.At(first.left + x, first.top + y) != b.At(second.left + x, second.top + y);
    }
    return different;
}

namespace {

// The DPI of the screen as a whole, the fallback for the per-monitor functions below; 96 stands in
// when the device reports nothing usable, so it can be divided by.
UINT ScreenDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

// Scans row by row, so the boxes come out from top to bottom and, within a row, from left to
// right. At each corner it follows the top and left edges as far as the frame colour goes, then
// checks the two other edges.
std::vector<RECT> FindFramedBoxes(const ScreenShot& shot, Colour frame, Colour fill,
                                  const CornerFilter& skip)
{
    const RECT area = shot.Area();
    // A point outside the shot matches no colour, so the runs below end at the shot's edge and
    // At() is not asked for a pixel it does not have.
    const auto is = [&](LONG x, LONG y, Colour colour) {
        return shot.Contains(x, y) && shot.At(x, y) == colour;
    };
    constexpr LONG kRun = 8;
    std::vector<RECT> boxes;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            // The filter comes last, after the three cheap pixel tests, so it is called just for
            // points that look like a corner.
            if (!is(x, y, frame) || !is(x, y + 1, frame) || !is(x + 1, y + 1, fill) ||
                skip(x, y, boxes))
                continue;
            LONG right = x;
            while (is(right + 1, y, frame))
                ++right;
            LONG bottom = y;
            while (is(x, bottom + 1, frame))
                ++bottom;
            if (right - x + 1 < kRun)
                continue;
            // The lengths came from the top and left edges alone; a gap in the bottom or right
            // edge rejects the box.
            bool closed = true;
            for (LONG i = x; i <= right && closed; ++i)
                closed = is(i, bottom, frame);
            for (LONG j = y; j <= bottom && closed; ++j)
                closed = is(right, j, frame);
            // The right and bottom of a RECT lie outside it: a frame from (10, 20) to its last
            // pixel (49, 39) is stored as 10, 20, 50, 40.
            if (closed)
                boxes.push_back(RECT{x, y, right + 1, bottom + 1});
        }
    }
    return boxes;
}

// The bitmap owns the memory m_bits points to, so GDI drawing through m_dc and direct access by
// At() and Set() work on the same pixels.
Canvas::Canvas(LONG width, LONG height) : m_width(width), m_height(height)
{
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap || !bits)
        throw HarnessError("no bitmap of " + std::to_string(width) + " x " +
                           std::to_string(height) + " to draw on");
    m_bits = static_cast<uint32_t*>(bits);
    m_dc = CreateCompatibleDC(nullptr);
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
}

Canvas::~Canvas()
{
    // A bitmap cannot be deleted while a DC has it selected, so the old one goes back first.
    // m_bits is invalid once the bitmap is deleted.
    SelectObject(m_dc, m_oldBitmap);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}

void Canvas::Fill(const RECT& box, Colour colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(m_dc, &box, brush);
    DeleteObject(brush);
    // GDI may hold drawing calls back in a batch; without the flush, At() could read the pixels
    // from before the fill.
    GdiFlush();
}

// Draws a border one pixel wide just inside `box` and leaves the interior as it is.
void Canvas::Frame(const RECT& box, Colour colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(m_dc, &box, brush);
    DeleteObject(brush);
    GdiFlush();
}

void Canvas::CentredText(const std::wstring& text, const RECT& box, const LOGFONTW& font,
                         Colour ink)
{
    const HFONT handle = CreateFontIndirectW(&font);
    const HGDIOBJ oldFont = SelectObject(m_dc, handle);
    SetBkMode(m_dc, TRANSPARENT);
    SetTextColor(m_dc, ink);
    // DrawTextW takes a rectangle it may write to, so it gets a copy. DT_NOPREFIX draws an
    // ampersand as itself instead of underlining the next character.
    RECT inside = box;
    DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &inside,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    GdiFlush();
    SelectObject(m_dc, oldFont);
    DeleteObject(handle);
}

// Stops at the first pixel that differs. A canvas that reaches beyond the shot counts as not
// shown, and Contains() must be asked first because At() does not check its range.
bool Canvas::ShownAt(const ScreenShot& shot, POINT corner) const
{
    for (LONG y = 0; y < m_height; ++y) {
        for (LONG x = 0; x < m_width; ++x) {
            if (!shot.Contains(corner.x + x, corner.y + y) ||
                shot.At(corner.x + x, corner.y + y) != At(x, y))
                return false;
        }
    }
    return true;
}

// Measures in a memory DC of its own, so nothing is drawn and no window is needed.
SIZE TextExtent(const std::wstring& text, const LOGFONTW& font)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT handle = CreateFontIndirectW(&font);
    const HGDIOBJ oldFont = SelectObject(dc, handle);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, oldFont);
    DeleteObject(handle);
    DeleteDC(dc);
    return extent;
}

// The function is looked up at run time, so the driver also starts on a system without it. A point
// on no monitor takes the nearest one.
UINT MonitorDpiAt(POINT point)
{
    using GetDpiForMonitorFunction = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);
    const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto getDpi =
        shcore ? reinterpret_cast<GetDpiForMonitorFunction*>(
                     reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")))
               : nullptr;
    UINT dpiX = 0, dpiY = 0;
    if (getDpi &&
        SUCCEEDED(getDpi(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), 0, &dpiX, &dpiY)) &&
        dpiY > 0)
        return dpiY;
    return ScreenDpi();
}

LOGFONTW MessageFontAt(UINT dpi)
{
    using ForDpiFunction = BOOL WINAPI(UINT, UINT, void*, UINT, UINT);
    const auto forDpi = reinterpret_cast<ForDpiFunction*>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
    NONCLIENTMETRICSW metrics{};
    // The size must be set before the call, which rejects a structure of unknown size.
    metrics.cbSize = sizeof metrics;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return metrics.lfMessageFont;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;
    // The metrics here are for the screen's DPI. A height of -12 at 96 DPI becomes -18 at 144; the
    // sign, which marks a character height, is kept.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
    return font;
}

RECT ScreenRect()
{
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Left and top are negative when a monitor lies left of or above the primary one: a left of -1920
// and a width of 3840 give a right of 1920.
RECT VirtualScreenRect()
{
    const LONG left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const LONG top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<RECT> MonitorRects()
{
    std::vector<RECT> monitors;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT rect, LPARAM found) -> BOOL {
            // The callback captures nothing, as a plain function pointer must, so the vector
            // reaches it through the LPARAM. Returning TRUE goes on to the next monitor.
            reinterpret_cast<std::vector<RECT>*>(found)->push_back(*rect);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

RECT PictureRect()
{
    return PictureRect(ScreenRect());
}

RECT PictureRect(const RECT& monitor)
{
    RECT picture = monitor;
    // A monitor 1080 pixels high gives a bottom of 1079, which leaves out its last row.
    --picture.bottom;
    return picture;
}

// ---------------------------------------------------------------------------

ScreenShot ScreenShot::Take(const RECT& area)
{
    ScreenShot shot;
    shot.m_area = area;
    const LONG width = area.right - area.left;
    const LONG height = area.bottom - area.top;
    // An empty or inverted area gives a shot without pixels; Contains() must be asked before At().
    if (width <= 0 || height <= 0)
        return shot;
    // The pixels stay black if no bitmap can be made below.
    shot.m_pixels.assign(static_cast<size_t>(width) * height, 0);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits) {
        HGDIOBJ previous = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        // The copy must be finished before the bitmap's memory is read directly.
        GdiFlush();
        const auto* source = static_cast<const uint32_t*>(bits);
        // The top byte of a 32-bit pixel carries no colour and may hold anything after the copy,
        // so it is cleared. The shot keeps its own copy and outlives the bitmap.
        for (size_t i = 0; i < shot.m_pixels.size(); ++i)
            shot.m_pixels[i] = source[i] & 0xFFFFFF;
        SelectObject(memory, previous);
        DeleteObject(dib);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

ScreenShot ScreenShot::TakeAll()
{
    return Take(PictureRect());
}

ScreenShot ScreenShot::TakeClient(HWND window)
{
    // The client rectangle starts at 0, 0, so its right and bottom are the size, added to the
    // origin on the screen. The pixels come from the screen, so whatever covers the window is in
    // the shot too.
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return Take(RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

bool ScreenShot::Contains(LONG x, LONG y) const
{
    return Inside(m_area, x, y);
}

// The point is in screen coordinates and is not checked. With an area 200 wide from (100, 50), the
// point (103, 52) is at 2 * 200 + 3 = 403.
Colour ScreenShot::At(LONG x, LONG y) const
{
    const LONG width = m_area.right - m_area.left;
    return FromDib(m_pixels[static_cast<size_t>(y - m_area.top) * width + (x - m_area.left)]);
}

// ---------------------------------------------------------------------------

struct PatternWindow::Thread {
    std::thread thread;
    // Stays 0 until the thread runs; the destructor posts to it only when it is set.
    DWORD id = 0;
    // The window's user data points at this vector, so it must neither move nor go before the
    // thread has ended.
    std::vector<uint32_t> picture;
    RECT screen{};
};

namespace {

// Paints the stored picture over the whole client area, taking the client size as the picture's
// size, so the window must keep the size it was created with.
LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        const auto* picture = reinterpret_cast<const std::vector<uint32_t>*>(
            GetWindowLongPtrW(window, GWLP_USERDATA));
        RECT client{};
        GetClientRect(window, &client);
        if (picture) {
            const BITMAPINFO info = TopDownInfo(client.right, client.bottom);
            SetDIBitsToDevice(dc, 0, 0, client.right, client.bottom, 0, 0, 0, client.bottom,
                              picture->data(), &info, DIB_RGB_COLORS);
        }
        EndPaint(window, &paint);
        return 0;
    }
    // Claims the background as erased, so no other colour flashes up before the picture is
    // painted.
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

PatternWindow::PatternWindow(Picture picture) : PatternWindow(picture, PictureRect()) {}

PatternWindow::PatternWindow(Picture picture, const RECT& area)
    : m_picture(picture),
      m_thread(std::make_unique<Thread>())
{
    Thread& thread = *m_thread;
    thread.screen = area;
    const LONG left = area.left;
    const LONG top = area.top;
    const LONG width = area.right - area.left;
    const LONG height = area.bottom - area.top;
    thread.picture.resize(static_cast<size_t>(width) * height);
    // The picture is complete before the thread starts and is not changed afterwards, so painting
    // needs no lock. The function is asked for screen points, the vector is indexed from the
    // area's corner.
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            thread.picture[static_cast<size_t>(y) * width + x] =
                ToDib(m_picture(left + x, top + y));
        }
    }

    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread.thread = std::thread([this, created, left, top, width, height] {
        m_thread->id = GetCurrentThreadId();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &PatternProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kPatternClass;
        // The class stays registered for the process: for a second window this call fails, and the
        // window is created from the class already there.
        RegisterClassW(&windowClass);
        // An application window is one the window manager stacks with the program's;
        // disabled and not to be activated, it never takes the focus. Layered and
        // transparent, the pointer passes through it: under Wine its place in the system's
        // z-order follows the window manager's restacking for a moment whenever the
        // program maps a window, and a click meant for the program would land on it.
        HWND window =
            CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_APPWINDOW | WS_EX_LAYERED | WS_EX_TRANSPARENT,
                            kPatternClass, L"Pattern", WS_POPUP | WS_DISABLED, left, top, width,
                            height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // A layered window does not appear until its attributes are set; 255 makes it fully
        // opaque, so the screen shows the exact colours.
        SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
        // Must come before the window is shown, or the first paint would find no picture.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_thread->picture));
        ShowWindow(window, SW_SHOWNA);
        // Stored before the event is set, so Window() gives the handle once the constructor's wait
        // has been answered.
        m_window = window;
        SetEvent(created);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        // A window can be destroyed only by the thread that created it, so this happens here after
        // the loop and not in the destructor.
        DestroyWindow(window);
    });
    WaitForSingleObject(created, 10000);
    CloseHandle(created);
}

PatternWindow::~PatternWindow()
{
    // WM_QUIT goes to the thread's queue and ends its message loop. The join must follow before
    // m_thread is freed, since the window paints from the picture in it.
    if (m_thread->id)
        PostThreadMessageW(m_thread->id, WM_QUIT, 0, 0);
    if (m_thread->thread.joinable())
        m_thread->thread.join();
}

namespace {

constexpr wchar_t kOtherApplicationClass[] = L"PxtapeE2eOtherApplication";

// Notes the activation in the flag its creation names.
LRESULT CALLBACK OtherApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This message brings the creation parameter, which is kept for later activations. It still
    // goes on to DefWindowProcW, whose result lets the creation continue.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
        // Set on activation by a click or otherwise and not cleared when the window loses it
        // again, so a short activation is still seen.
        auto* activated =
            reinterpret_cast<std::atomic<bool>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (activated)
            *activated = true;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

OtherApplicationWindow::OtherApplicationWindow(bool topMost)
{
    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this, created, topMost] {
        m_threadId = GetCurrentThreadId();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &OtherApplicationProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        windowClass.lpszClassName = kOtherApplicationClass;
        RegisterClassW(&windowClass);
        // A top-most one never takes the activation: shown without it, the window manager
        // still gives a new window its focus a moment later, and that could come between
        // the press and the release of the next click meant for the program.
        const DWORD exStyle = topMost ? WS_EX_TOPMOST | WS_EX_NOACTIVATE : 0;
        // The flag's address goes in with the creation, so an activation during the ShowWindow
        // below is already noted.
        HWND window = CreateWindowExW(exStyle, kOtherApplicationClass, L"Other application",
                                      WS_OVERLAPPEDWINDOW, 40, 700, 240, 120, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), &m_activated);
        if (topMost) {
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ShowWindow(window, SW_SHOWNOACTIVATE);
        } else {
            ShowWindow(window, SW_SHOW);
            SetForegroundWindow(window);
        }
        m_window = window;
        SetEvent(created);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        DestroyWindow(window);
    });
    WaitForSingleObject(created, 10000);
    CloseHandle(created);
}

OtherApplicationWindow::~OtherApplicationWindow()
{
    if (m_threadId)
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    // The window's thread writes m_activated, so it must have ended before the members go;
    // destroying a std::thread that is still joinable would also end the process.
    if (m_thread.joinable())
        m_thread.join();
}

bool OtherApplicationWindow::WaitUntilActivated() const
{
    // The flag is atomic because the window's thread sets it while the test's thread reads it
    // here.
    return WaitFor([&] { return m_activated.load(); });
}

const RECT& PatternWindow::Area() const
{
    return m_thread->screen;
}

bool PatternWindow::WaitUntilShown(const RECT& except) const
{
    return WaitFor([&] {
        // Each try takes one new shot, so all its points are from the same moment. Steps of 7 both
        // ways check 275 x 155 = 42625 points of a 1920 x 1079 area instead of about two million.
        const ScreenShot shot = ScreenShot::Take(m_thread->screen);
        const RECT area = shot.Area();
        for (LONG y = area.top; y < area.bottom; y += 7) {
            for (LONG x = area.left; x < area.right; x += 7) {
                if (!Inside(except, x, y) && shot.At(x, y) != m_picture(x, y))
                    return false;
            }
        }
        return true;
    });
}

}  // namespace e2e
