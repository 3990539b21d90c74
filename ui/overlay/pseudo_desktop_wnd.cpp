#include "ui/overlay/pseudo_desktop_wnd.h"

#include <utility>

#include "measure/readout.h"
#include "ui/core_text.h"
#include "ui/monitors.h"
#include "ui/user_locale.h"
#include "ui/win_geometry.h"

namespace {

// Posted to itself by the overlay to open the zoom window once it is on the screen.
constexpr UINT WM_OPEN_ZOOM_WINDOW = WM_APP + 1;
// Sent by the zoom window when the user closes it.
constexpr UINT WM_ZOOM_CLOSED = WM_APP + 2;

// CWnd's generic creation adds WS_CHILD, which stays; the caption bits go.
constexpr DWORD kCaptionBits = WS_BORDER | WS_DLGFRAME;

}  // namespace

constinit const MessageEntry CPseudoDesktopWnd::kMessageEntries[] = {
    OnMessage<WM_LBUTTONDOWN, &CPseudoDesktopWnd::OnLButtonDown>(),
    OnMessage<WM_MOUSEMOVE, &CPseudoDesktopWnd::OnMouseMove>(),
    OnMessage<WM_RBUTTONDOWN, &CPseudoDesktopWnd::OnRButtonDown>(),
    OnMessage<WM_CREATE, &CPseudoDesktopWnd::OnCreate>(),
    OnMessage<WM_PAINT, &CPseudoDesktopWnd::OnPaint>(),
    OnMessage<WM_ACTIVATEAPP, &CPseudoDesktopWnd::OnActivateApp>(),
    OnMessage<WM_LBUTTONDBLCLK, &CPseudoDesktopWnd::OnLButtonDblClk>(),
    OnMessage<WM_KEYDOWN, &CPseudoDesktopWnd::OnKeyDown>(),
    OnMessage<WM_CLOSE, &CPseudoDesktopWnd::OnClose>(),
    OnMessage<WM_DISPLAYCHANGE, &CPseudoDesktopWnd::OnDisplayChange>(),
    OnMessage<WM_TIMER, &CPseudoDesktopWnd::OnTimer>(),
    OnPrivateMessage<WM_OPEN_ZOOM_WINDOW, &CPseudoDesktopWnd::OnOpenZoomWindow>(),
    OnPrivateMessage<WM_ZOOM_CLOSED, &CPseudoDesktopWnd::OnZoomClosed>(),
};

constinit const MessageMap CPseudoDesktopWnd::kMessageMap{&CWnd::kMessageMap, kMessageEntries};

CPseudoDesktopWnd::CPseudoDesktopWnd(OverlayHost& host)
    : m_host(host),
      m_pPen(std::make_unique<CPen>(PS_SOLID, host.GetSettings().clampedPenSize(),
                                    static_cast<COLORREF>(host.GetSettings().penColor))),
      m_capture(host.GetSettings().clampedEdgeTolerance(), host.GetSettings().clampedSnapRadius()),
      m_zoom(*this, host, WM_ZOOM_CLOSED),
      m_canvas(*this, *m_pPen),
      m_tracker(m_canvas, host.GetMeasurement(), m_capture.Edges()),
      m_label(*this),
      m_colorKeys(host),
      m_decimalPoint(UserDecimalPoint()),
      m_board(m_capture, *m_pPen, host.GetSettings().clampedPenSize(),
              static_cast<COLORREF>(host.GetSettings().penColor), m_decimalPoint)
{
}

// ---------------------------------------------------------------------------
// Opening and closing

CPseudoDesktopWnd* CPseudoDesktopWnd::Open(OverlayHost& host)
{
    auto overlay = std::make_unique<CPseudoDesktopWnd>(host);
    // The rectangle is replaced by PreCreateWindow. A window that failed in
    // WM_CREATE has been destroyed inside Create; its PostNcDestroy left the
    // object alone because it was not handed over yet.
    if (!overlay->Create(nullptr, nullptr, 0, RECT{}, nullptr, 0))
        return nullptr;
    overlay->m_deleteWithWindow = true;
    return overlay.release();
}

bool CPseudoDesktopWnd::PreCreateWindow(CREATESTRUCTW& create)
{
    const std::vector<Monitor> monitors = AttachedMonitors();
    m_covered = OverlayArea(monitors, m_host.GetSettings().allMonitors != 0);
    if (m_covered.rect.empty()) {
        // No monitor to be read: the screen as the desktop window has it.
        RECT desktop{};
        ::GetWindowRect(::GetDesktopWindow(), &desktop);
        m_covered = {ToRect(desktop), {}};
    }
    const Rect& covered = m_covered.rect;
    create.hwndParent = nullptr;
    create.x = covered.left;
    create.y = covered.top;
    create.cx = covered.width();
    create.cy = covered.height();
    create.style = static_cast<LONG>((static_cast<DWORD>(create.style) & ~kCaptionBits) | WS_POPUP |
                                     WS_VISIBLE);
    // A tool window: no taskbar button and no Alt+Tab entry for the frozen picture.
    create.dwExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    return CWnd::PreCreateWindow(create);
}

int CPseudoDesktopWnd::OnCreate(CREATESTRUCTW*)
{
    if (Default() == -1)
        return -1;
    // WM_CREATE comes before the window is first shown: the screen does not hold
    // the overlay yet. Without its picture the overlay would show garbage: better
    // no overlay.
    if (!m_capture.Capture(m_hWnd, m_covered))
        return -1;
    // Wine drops WS_EX_TOPMOST at the creation of a WS_CHILD | WS_POPUP window
    // without a parent, and another program's top-most window would stay above
    // the frozen picture: the style comes now, while the window is not shown yet,
    // which costs a few milliseconds less than restacking it on the screen.
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Not yet: a window manager stacks an owned window above its owner only when the
    // owner was on the screen before it (openbox leaves a zoom window opened now under
    // the full-screen overlay). The message comes once measurement mode has started.
    ::PostMessageW(m_hWnd, WM_OPEN_ZOOM_WINDOW, 0, 0);
    return 0;
}

LRESULT CPseudoDesktopWnd::OnOpenZoomWindow(WPARAM, LPARAM)
{
    m_zoom.Update();
    return 0;
}

LRESULT CPseudoDesktopWnd::OnZoomClosed(WPARAM, LPARAM)
{
    m_zoom.ClosedByUser();
    return 0;
}

void CPseudoDesktopWnd::OnActivateApp(bool active, DWORD)
{
    Default();
    if (!active)
        Close();
}

void CPseudoDesktopWnd::OnClose()
{
    Close();
}

void CPseudoDesktopWnd::OnDisplayChange(UINT, int, int)
{
    // A monitor came, went or changed its size: the frozen picture no longer
    // matches the screen.
    Close();
}

void CPseudoDesktopWnd::Close()
{
    // Win32 destroys a window's children and owned windows with it: the host
    // takes back what it put on this window first, and the zoom window closes
    // while its place can still be read. The activation lost on the way out
    // calls again and finds the mode already ending.
    if (std::exchange(m_closing, true))
        return;
    m_host.OnOverlayClosing();
    m_zoom.Close();
    CloseDialogs();
    DestroyWindow();
}

void CPseudoDesktopWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    if (m_deleteWithWindow && m_modalDepth == 0)
        delete this;
}

// ---------------------------------------------------------------------------
// Painting: the picture with the pinned shapes, the band in progress on it,
// the label over both

void CPseudoDesktopWnd::OnPaint()
{
    const CPaintDC dc(m_hWnd);
    RECT area{};
    GetClientRect(&area);
    // The whole picture, whatever the update region: it removes every XOR mark.
    PaintPicture(dc, area);
    m_label.Paint(dc);
}

void CPseudoDesktopWnd::PaintPicture(HDC dc, const RECT& area)
{
    m_board.Paint(dc, area);
    // The band goes back where it was painted over, so that the next move
    // erases it where it is drawn.
    if (m_tracker.bandShown()) {
        const SavedDCState state(dc);
        m_label.ExcludeFrom(dc);
        const OverlayCanvas::Drawing drawing(m_canvas, dc);
        m_tracker.redraw(CurrentShape());
    }
}

template <class TrackerEvent>
auto CPseudoDesktopWnd::WithShapePen(TrackerEvent event)
{
    const CClientDC dc(m_hWnd);
    // The label is painted over the band where it lies; the band is put back
    // where it uncovers the picture (RepaintLabel).
    m_label.ExcludeFrom(dc);
    const OverlayCanvas::Drawing drawing(m_canvas, dc);
    return event();
}

void CPseudoDesktopWnd::UpdateLabel(POINT point)
{
    if (!m_tracker.isDragging() || !m_host.GetSettings().label)
        return HideLabel();
    const std::optional<RECT> before = m_label.Area();
    const double unit = m_host.GetMeasurement().userUnit;
    const Point from = m_tracker.segmentStart();
    const Point to = m_tracker.segmentEnd();
    const std::optional<Point> vertex = m_tracker.vertexBefore();
    const std::u16string text =
        vertex ? PolyLineLabelText(*vertex, from, to, unit, m_decimalPoint)
               : LabelText(m_tracker.shapeKind(), from, to, unit, m_decimalPoint);
    if (m_label.Place(text, ToPoint(point), Origin())) {
        const CClientDCWithoutChildren dc(m_hWnd);
        RepaintLabel(dc, before);
    }
}

void CPseudoDesktopWnd::HideLabel()
{
    const std::optional<RECT> before = m_label.Area();
    if (!before)
        return;
    m_label.Hide();
    const CClientDCWithoutChildren dc(m_hWnd);
    RepaintLabel(dc, before);
}

void CPseudoDesktopWnd::RepaintLabel(HDC dc, const std::optional<RECT>& before)
{
    if (before) {
        const SavedDCState state(dc);
        ::IntersectClipRect(dc, before->left, before->top, before->right, before->bottom);
        m_label.ExcludeFrom(dc);
        PaintPicture(dc, *before);
    }
    m_label.Paint(dc);
}

void CPseudoDesktopWnd::OnTimer(UINT_PTR id)
{
    if (id == CMeasureLabel::kNameTimer)
        m_label.OnNameTimer();
}

// ---------------------------------------------------------------------------
// Mouse

ShapeKind CPseudoDesktopWnd::CurrentShape() const
{
    return m_host.GetSettings().shape;
}

Point CPseudoDesktopWnd::PointerPoint(UINT keyFlags, POINT point) const
{
    const Point pointer = ToPoint(point);
    if (!(keyFlags & MK_CONTROL))
        return pointer;
    return m_capture.Snap(pointer);
}

UINT CPseudoDesktopWnd::KeyFlagsNow()
{
    return (::GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0) |
           (::GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0);
}

void CPseudoDesktopWnd::OnLButtonDown(UINT keyFlags, POINT point)
{
    // A click on the picture takes the keyboard from the main dialog lying on it.
    if (::GetFocus() != m_hWnd)
        ::SetFocus(m_hWnd);
    PressAt(keyFlags, point);
    Default();
}

void CPseudoDesktopWnd::PressAt(UINT keyFlags, POINT point)
{
    const ShapeKind shape = CurrentShape();
    const Point p = PointerPoint(keyFlags, point);
    WithShapePen([&] { m_tracker.leftDown(p, shape); });
    PinIfAsked(keyFlags);
    UpdateLabel(ToPOINT(p));
}

void CPseudoDesktopWnd::OnMouseMove(UINT keyFlags, POINT point)
{
    TrackPointer(keyFlags, point);
    Default();
}

void CPseudoDesktopWnd::TrackPointer(UINT keyFlags, POINT point)
{
    const ShapeKind shape = CurrentShape();
    const Point p = PointerPoint(keyFlags, point);
    // The zoom window's guide then frames the point measured.
    if (const HDC capture = m_capture.GetSafeHdc())
        m_zoom.Show(capture, ToPOINT(p));
    ShowColors(p);
    if (m_tracker.wantsMoves(shape)) {
        WithShapePen([&] { m_tracker.mouseMove(p, shape); });
        UpdateLabel(ToPOINT(p));
    }
}

void CPseudoDesktopWnd::OnRButtonDown(UINT keyFlags, POINT point)
{
    const Point p = PointerPoint(keyFlags, point);
    if (WithShapePen([&] { return m_tracker.rightDown(p, CurrentShape()); })) {
        Close();
        return;
    }
    PinIfAsked(keyFlags);
    UpdateLabel(point);
}

void CPseudoDesktopWnd::OnLButtonDblClk(UINT keyFlags, POINT point)
{
    const ShapeKind shape = CurrentShape();
    const Point p = PointerPoint(keyFlags, point);
    WithShapePen([&] { m_tracker.leftDoubleClick(p, shape); });
    PinIfAsked(keyFlags);
    UpdateLabel(ToPOINT(p));
    Default();
}

// ---------------------------------------------------------------------------
// Keyboard, while the picture has the focus

void CPseudoDesktopWnd::OnKeyDown(UINT virtualKey, UINT, UINT)
{
    switch (virtualKey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        NudgePointer(virtualKey);
        break;
    case VK_RETURN:
    case VK_SPACE:
        PressAt(KeyFlagsNow(), PointerPosition());
        break;
    case VK_ESCAPE:
        if (m_tracker.cancel())
            HideLabel();
        else
            Close();
        break;
    default:
        if (CColorKeys::IsColorKey(virtualKey))
            PressColorKey(virtualKey);
        else if (!PressBoardKey(virtualKey))
            Default();
        break;
    }
}

void CPseudoDesktopWnd::PressColorKey(UINT virtualKey)
{
    const Point p = PointerPoint(KeyFlagsNow(), PointerPosition());
    m_colorKeys.Press(virtualKey, ColorAt(p));
    ShowColors(p);
}

std::optional<Rgb> CPseudoDesktopWnd::ColorAt(Point point) const
{
    const PixelView& picture = m_capture.Edges().picture();
    if (!picture.contains(point))
        return std::nullopt;
    return RgbOfDibPixel(picture.at(point.x, point.y));
}

void CPseudoDesktopWnd::ShowColors(Point point)
{
    if (m_zoom.ShowsColors())
        m_zoom.ShowColors(ColorAt(point), m_colorKeys.Taken());
}

void CPseudoDesktopWnd::NudgePointer(UINT virtualKey)
{
    const int32_t step = ::GetKeyState(VK_SHIFT) < 0 ? 10 : 1;
    const int32_t dx = virtualKey == VK_LEFT ? -step : (virtualKey == VK_RIGHT ? step : 0);
    const int32_t dy = virtualKey == VK_UP ? -step : (virtualKey == VK_DOWN ? step : 0);
    RECT covered{};
    GetClientRect(&covered);
    const POINT point = ToPOINT(NudgedPointer(ToPoint(PointerPosition()), dx, dy, ToRect(covered)));
    POINT screen = point;
    ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    // The system may or may not report the move it made itself: the move is
    // tracked now, and a report of it repeats the same point, which changes
    // nothing.
    TrackPointer(KeyFlagsNow(), point);
}

POINT CPseudoDesktopWnd::PointerPosition() const
{
    POINT point{};
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    return point;
}
