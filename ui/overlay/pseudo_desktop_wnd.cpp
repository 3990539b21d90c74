#include "ui/overlay/pseudo_desktop_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "framework/dpi.h"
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

// The padding around the label's text in a copied picture.
constexpr int kPicturePadding = 3;

// The figure of a shape in the pen selected into `dc`: a line or a poly-line
// through the points, a rectangle's outline, a circle about the first point.
void DrawShape(HDC dc, ShapeKind shape, const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    switch (shape) {
    case ShapeKind::Rect: {
        const Rect edges = normalise(points.front(), points.back());
        const SelectionGuard hollow(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, edges.left, edges.top, edges.right, edges.bottom);
        break;
    }
    case ShapeKind::Circle: {
        const Point centre = points.front();
        const Point rim = points.back();
        const int32_t r = radius(centre, rim);
        ::Arc(dc, centre.x - r, centre.y - r, centre.x + r, centre.y + r, rim.x, rim.y, rim.x,
              rim.y);
        break;
    }
    case ShapeKind::Line:
    case ShapeKind::PolyLine:
    default: {
        std::vector<POINT> line;
        line.reserve(points.size());
        for (const Point p : points)
            line.push_back(ToPOINT(p));
        ::Polyline(dc, line.data(), static_cast<int>(line.size()));
        break;
    }
    }
}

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
    OnPrivateMessage<WM_OPEN_ZOOM_WINDOW, &CPseudoDesktopWnd::OnOpenZoomWindow>(),
    OnPrivateMessage<WM_ZOOM_CLOSED, &CPseudoDesktopWnd::OnZoomClosed>(),
};

constinit const MessageMap CPseudoDesktopWnd::kMessageMap{&CWnd::kMessageMap, kMessageEntries};

CPseudoDesktopWnd::CPseudoDesktopWnd(OverlayHost& host)
    : m_host(host),
      m_pPen(std::make_unique<CPen>(PS_SOLID, host.GetSettings().clampedPenSize(),
                                    static_cast<COLORREF>(host.GetSettings().penColor))),
      m_pCapture(std::make_unique<CBitmap>()),
      m_canvas(*this),
      m_tracker(m_canvas, host.GetMeasurement(), m_edges),
      m_decimalPoint(UserDecimalPoint())
{
}

CPseudoDesktopWnd* CPseudoDesktopWnd::Open(OverlayHost& host)
{
    auto overlay = std::make_unique<CPseudoDesktopWnd>(host);
    // The rectangle is replaced by PreCreateWindow. A window that failed in
    // WM_CREATE has been destroyed inside Create; its PostNcDestroy left the
    // object alone because it was not handed over yet.
    if (!overlay->Create(nullptr, nullptr, 0, RECT{}, nullptr, 0))
        return nullptr;
    overlay->m_deleteWithWindow = true;
    // Wine drops WS_EX_TOPMOST at the creation of a WS_CHILD | WS_POPUP window
    // without a parent, and another program's top-most window would stay above
    // the frozen picture: the style comes now, once the window exists.
    overlay->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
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

void CPseudoDesktopWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    if (m_deleteWithWindow)
        delete this;
}

// ---------------------------------------------------------------------------
// Creation and painting

int CPseudoDesktopWnd::OnCreate(CREATESTRUCTW*)
{
    if (Default() == -1)
        return -1;
    // Without its picture the overlay would show garbage: better no overlay.
    if (!CaptureScreen())
        return -1;
    // Not yet: a window manager stacks an owned window above its owner only when the
    // owner was on the screen before it (openbox leaves a zoom window opened now under
    // the full-screen overlay). The message comes once measurement mode has started.
    ::PostMessageW(m_hWnd, WM_OPEN_ZOOM_WINDOW, 0, 0);
    return 0;
}

LRESULT CPseudoDesktopWnd::OnOpenZoomWindow(WPARAM, LPARAM)
{
    UpdateZoomWindow();
    return 0;
}

bool CPseudoDesktopWnd::CaptureScreen()
{
    // WM_CREATE comes before the window is first shown: the screen does not
    // hold the overlay yet.
    const CClientDC client(m_hWnd);
    RECT area{};
    GetClientRect(&area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (!m_pCapture->CreateCompatibleBitmap(client, width, height))
        return false;
    SelectCapture();
    if (!m_pCaptureDC)
        return false;
    // The device context of the whole screen, in screen coordinates.
    const CClientDC screen(nullptr);
    const Point origin = Origin();
    ::BitBlt(*m_pCaptureDC, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    // Between monitors of different sizes lies screen that no monitor shows.
    for (const Rect& gap : m_covered.uncovered) {
        ::PatBlt(*m_pCaptureDC, gap.left - origin.x, gap.top - origin.y, gap.width(), gap.height(),
                 BLACKNESS);
    }
    return true;
}

void CPseudoDesktopWnd::SelectCapture()
{
    m_pCaptureDC.reset();
    auto dc = std::make_unique<CBitmapDC>(nullptr, *m_pCapture);
    if (dc->GetSafeHdc() && ::GetCurrentObject(*dc, OBJ_BITMAP) == *m_pCapture)
        m_pCaptureDC = std::move(dc);
}

void CPseudoDesktopWnd::ReadCapturePixels()
{
    if (std::exchange(m_pixelsRead, true))
        return;
    BITMAP size{};
    if (!::GetObjectW(*m_pCapture, sizeof size, &size))
        return;
    const int width = size.bmWidth;
    const int height = size.bmHeight;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative: rows top down, as the core's pixel view runs.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // GetDIBits wants the bitmap selected into no device context.
    m_pCaptureDC.reset();
    const int rows = ::GetDIBits(CClientDC(m_hWnd), *m_pCapture, 0, static_cast<UINT>(height),
                                 m_pixels.data(), &info, DIB_RGB_COLORS);
    SelectCapture();
    if (rows != height) {
        // Without its pixels the capture has no edges: nothing snaps.
        m_pixels.clear();
        return;
    }
    const Settings& settings = m_host.GetSettings();
    m_edges = PictureEdges(PixelView{m_pixels.data(), width, height, width},
                           settings.clampedEdgeTolerance(), settings.clampedSnapRadius());
}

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
    if (m_pCaptureDC) {
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 *m_pCaptureDC, area.left, area.top, SRCCOPY);
    }
    // The band goes back where it was painted over, so that the next move
    // erases it where it is drawn.
    if (m_tracker.isDragging()) {
        const SavedDCState state(dc);
        if (const std::optional<RECT>& label = m_label.Area())
            ::ExcludeClipRect(dc, label->left, label->top, label->right, label->bottom);
        const SelectionGuard pen(dc, *m_pPen);
        const RasterOpGuard xorMode(dc, R2_XORPEN);
        const OverlayCanvas::Drawing drawing(m_canvas, dc);
        m_tracker.redraw(CurrentShape());
    }
}

// ---------------------------------------------------------------------------
// The copied picture

std::vector<uint8_t> CPseudoDesktopWnd::MeasurementPicture(double userUnit,
                                                           std::u16string_view decimalPoint) const
{
    if (!m_tracker.hasShape())
        return {};
    const ShapeKind shape = m_tracker.shapeKind();
    const std::vector<Point> points = m_tracker.shapePoints();
    RECT client{};
    GetClientRect(&client);
    const int32_t penSize = m_host.GetSettings().clampedPenSize();
    const Rect area = CopyArea(ShapeBounds(shape, points), kCopyMargin + penSize, ToRect(client));
    if (area.empty())
        return {};
    const std::wstring label = ToWide(
        LabelText(shape, m_tracker.segmentStart(), m_tracker.segmentEnd(), userUnit, decimalPoint));

    const CClientDC screen(m_hWnd);
    const CMemoryDC picture(screen);
    // The label's font, at the DPI of the monitor the shape is on.
    const Point origin = Origin();
    const RECT onScreen{area.left + origin.x, area.top + origin.y, area.right + origin.x,
                        area.bottom + origin.y};
    const CFont font(
        MessageFontForDpi(GetMonitorDpi(::MonitorFromRect(&onScreen, MONITOR_DEFAULTTONEAREST))));
    SIZE text{};
    {
        const SelectionGuard textFont(picture, font);
        ::GetTextExtentPoint32W(picture, label.c_str(), static_cast<int>(label.size()), &text);
    }
    const int width = std::max<int>(area.width(), text.cx + 2 * kPicturePadding);
    const int height = area.height() + text.cy + 2 * kPicturePadding;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(screen, width, height))
        return {};
    {
        const SelectionGuard target(picture, bitmap);
        const RECT all{0, 0, width, height};
        const CBrush paper(RGB(255, 255, 255));
        ::FillRect(picture, &all, paper);
        if (m_pCaptureDC) {
            ::BitBlt(picture, 0, 0, area.width(), area.height(), *m_pCaptureDC, area.left, area.top,
                     SRCCOPY);
        }
        {
            // The shape where it lies on the screen, drawn in its pen's own colour.
            const SavedDCState state(picture);
            const HRGN clip = ::CreateRectRgn(0, 0, area.width(), area.height());
            ::SelectClipRgn(picture, clip);
            ::DeleteObject(clip);
            ::SetViewportOrgEx(picture, -area.left, -area.top, nullptr);
            const SelectionGuard pen(picture, *m_pPen);
            DrawShape(picture, shape, points);
        }
        const SelectionGuard textFont(picture, font);
        const SavedDCState state(picture);
        ::SetBkMode(picture, TRANSPARENT);
        ::SetTextColor(picture, RGB(0, 0, 0));
        ::TextOutW(picture, kPicturePadding, area.height() + kPicturePadding, label.c_str(),
                   static_cast<int>(label.size()));
    }

    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;  // bottom-up, as CF_DIB is read most widely
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> dib(sizeof header + pixelBytes);
    BITMAPINFO info{};
    info.bmiHeader = header;
    if (::GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), dib.data() + sizeof header, &info,
                    DIB_RGB_COLORS) != height)
        return {};
    // GetDIBits leaves the fourth byte of each pixel as the device had it, mostly 0: a
    // program that reads it as alpha would paste the picture transparent.
    for (size_t alpha = sizeof header + 3; alpha < dib.size(); alpha += 4)
        dib[alpha] = 0xFF;
    header.biSizeImage = static_cast<DWORD>(pixelBytes);
    std::memcpy(dib.data(), &header, sizeof header);
    return dib;
}

// ---------------------------------------------------------------------------
// Mouse

ShapeKind CPseudoDesktopWnd::CurrentShape() const
{
    return m_host.GetSettings().shape;
}

template <class TrackerEvent>
auto CPseudoDesktopWnd::WithShapePen(TrackerEvent event)
{
    const CClientDC dc(m_hWnd);
    // The label is painted over the band where it lies; the band is put back
    // where it uncovers the picture (RepaintLabel).
    if (const std::optional<RECT>& label = m_label.Area())
        ::ExcludeClipRect(dc, label->left, label->top, label->right, label->bottom);
    const SelectionGuard pen(dc, *m_pPen);
    const RasterOpGuard xorMode(dc, R2_XORPEN);
    const OverlayCanvas::Drawing drawing(m_canvas, dc);
    return event();
}

Point CPseudoDesktopWnd::PointerPoint(UINT keyFlags, POINT point)
{
    const Point pointer = ToPoint(point);
    if (!(keyFlags & MK_CONTROL))
        return pointer;
    ReadCapturePixels();
    return m_edges.snap(pointer);
}

UINT CPseudoDesktopWnd::KeyFlagsNow()
{
    return ::GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0;
}

void CPseudoDesktopWnd::PrepareForShape(ShapeKind shape)
{
    if (shape != ShapeKind::Spacing)
        return;
    ReadCapturePixels();
    if (m_pixels.empty() || !m_columns.empty())
        return;
    const Settings& settings = m_host.GetSettings();
    m_columns.resize(m_pixels.size());
    const PixelView picture = m_edges.picture();
    m_edges = PictureEdges(picture, settings.clampedEdgeTolerance(), settings.clampedSnapRadius(),
                           Transpose(picture, m_columns.data()));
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
    PrepareForShape(shape);
    const Point p = PointerPoint(keyFlags, point);
    WithShapePen([&] { m_tracker.leftDown(p, shape); });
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
    PrepareForShape(shape);
    const Point p = PointerPoint(keyFlags, point);
    // The zoom window's guide then frames the point measured.
    if (m_pZoomDlg && m_pCaptureDC)
        m_pZoomDlg->ShowCapture(*m_pCaptureDC, ToPOINT(p));
    if (m_tracker.wantsMoves(shape)) {
        WithShapePen([&] { m_tracker.mouseMove(p, shape); });
        UpdateLabel(ToPOINT(p));
    }
}

void CPseudoDesktopWnd::UpdateLabel(POINT point)
{
    if (!m_tracker.isDragging() || !m_host.GetSettings().label)
        return HideLabel();
    const CClientDCWithoutChildren dc(m_hWnd);
    const std::optional<RECT> before = m_label.Area();
    const std::u16string text =
        LabelText(m_tracker.shapeKind(), m_tracker.segmentStart(), m_tracker.segmentEnd(),
                  m_host.GetMeasurement().userUnit, m_decimalPoint);
    if (m_label.Place(dc, text, ToPoint(point), Origin()))
        RepaintLabel(dc, before);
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
        if (const std::optional<RECT>& now = m_label.Area())
            ::ExcludeClipRect(dc, now->left, now->top, now->right, now->bottom);
        PaintPicture(dc, *before);
    }
    m_label.Paint(dc);
}

void CPseudoDesktopWnd::OnRButtonDown(UINT keyFlags, POINT point)
{
    const Point p = PointerPoint(keyFlags, point);
    if (WithShapePen([&] { return m_tracker.rightDown(p, CurrentShape()); }))
        Close();
    else
        UpdateLabel(point);
}

void CPseudoDesktopWnd::OnLButtonDblClk(UINT keyFlags, POINT point)
{
    const ShapeKind shape = CurrentShape();
    PrepareForShape(shape);
    const Point p = PointerPoint(keyFlags, point);
    WithShapePen([&] { m_tracker.leftDoubleClick(p, shape); });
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
        Default();
        break;
    }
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
    CloseZoomWindow();
    DestroyWindow();
}

// ---------------------------------------------------------------------------
// Zoom window

void CPseudoDesktopWnd::UpdateZoomWindow()
{
    const bool enabled = m_host.GetSettings().zoomEnabled != 0;
    if (enabled && !m_pZoomDlg) {
        auto zoom = std::make_unique<CZoomDlg>(m_host.GetSettings(), WM_ZOOM_CLOSED);
        if (!zoom->Open(*this))
            return;
        m_pZoomDlg = std::move(zoom);
        // Placing the owner again takes the window it owns now into the top-most band.
        SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else if (!enabled && m_pZoomDlg) {
        CloseZoomWindow();
    }
}

LRESULT CPseudoDesktopWnd::OnZoomClosed(WPARAM, LPARAM)
{
    m_host.OnZoomClosedByUser();
    CloseZoomWindow();
    return 0;
}

void CPseudoDesktopWnd::CloseZoomWindow()
{
    // Taken out first: nothing that runs while the window goes may feed it.
    const std::unique_ptr<CZoomDlg> zoom = std::move(m_pZoomDlg);
    if (!zoom)
        return;
    // The user expects the next zoom window where this one was left.
    const Point place = zoom->Place();
    zoom->DestroyWindow();
    m_host.StoreZoomPlace(place);
}
