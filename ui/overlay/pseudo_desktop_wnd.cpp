#include "ui/overlay/pseudo_desktop_wnd.h"

#include <utility>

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
    OnMessage<WM_CLOSE, &CPseudoDesktopWnd::OnClose>(),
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
      m_tracker(m_canvas, host.GetMeasurement(), m_edges)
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

bool CPseudoDesktopWnd::PreCreateWindow(CREATESTRUCTA& create)
{
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    create.hwndParent = nullptr;
    create.x = 0;
    create.y = 0;
    create.cx = desktop.right - desktop.left;
    create.cy = desktop.bottom - desktop.top;
    create.style = static_cast<LONG>((static_cast<DWORD>(create.style) & ~kCaptionBits) | WS_POPUP |
                                     WS_VISIBLE);
    create.dwExStyle |= WS_EX_TOPMOST;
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

int CPseudoDesktopWnd::OnCreate(CREATESTRUCTA*)
{
    if (Default() == -1)
        return -1;
    // Without its picture the overlay would show garbage: better no overlay.
    if (!CaptureScreen())
        return -1;
    // Not yet: a window manager stacks an owned window above its owner only when the
    // owner was on the screen before it (openbox leaves a zoom window opened now under
    // the full-screen overlay). The message comes once measurement mode has started.
    ::PostMessageA(m_hWnd, WM_OPEN_ZOOM_WINDOW, 0, 0);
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
    const CMemoryDC memory(client);
    RECT area{};
    GetClientRect(&area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (!m_pCapture->CreateCompatibleBitmap(client, width, height))
        return false;
    {
        const SelectionGuard bitmap(memory, *m_pCapture);
        const CWindowDC screen(::GetDesktopWindow());
        ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    }
    // Once, while nothing else holds the bitmap: GetDIBits wants it selected nowhere.
    ReadCapturePixels(client, width, height);
    return true;
}

void CPseudoDesktopWnd::ReadCapturePixels(HDC dc, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative: rows top down, as the core's pixel view runs.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (::GetDIBits(dc, *m_pCapture, 0, static_cast<UINT>(height), m_pixels.data(), &info,
                    DIB_RGB_COLORS) != height) {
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
    const CMemoryDC memory(dc);
    RECT area{};
    GetClientRect(&area);
    // The whole picture, whatever the update region: it removes every XOR mark.
    const SelectionGuard bitmap(memory, *m_pCapture);
    ::BitBlt(dc, 0, 0, area.right - area.left, area.bottom - area.top, memory, 0, 0, SRCCOPY);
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
    const SelectionGuard pen(dc, *m_pPen);
    const RasterOpGuard xorMode(dc, R2_XORPEN);
    const OverlayCanvas::Drawing drawing(m_canvas, dc);
    return event();
}

Point CPseudoDesktopWnd::PointerPoint(UINT keyFlags, POINT point)
{
    const Point pointer = ToPoint(point);
    return (keyFlags & MK_CONTROL) ? m_edges.snap(pointer) : pointer;
}

void CPseudoDesktopWnd::PrepareForShape(ShapeKind shape)
{
    if (shape != ShapeKind::Spacing || m_pixels.empty() || !m_columns.empty())
        return;
    const Settings& settings = m_host.GetSettings();
    m_columns.resize(m_pixels.size());
    const PixelView picture = m_edges.picture();
    m_edges = PictureEdges(picture, settings.clampedEdgeTolerance(), settings.clampedSnapRadius(),
                           Transpose(picture, m_columns.data()));
}

void CPseudoDesktopWnd::OnLButtonDown(UINT keyFlags, POINT point)
{
    const ShapeKind shape = CurrentShape();
    PrepareForShape(shape);
    const Point p = PointerPoint(keyFlags, point);
    WithShapePen([&] { m_tracker.leftDown(p, shape); });
    Default();
}

void CPseudoDesktopWnd::OnMouseMove(UINT keyFlags, POINT point)
{
    const ShapeKind shape = CurrentShape();
    PrepareForShape(shape);
    const Point p = PointerPoint(keyFlags, point);
    // The zoom window's guide then frames the point measured.
    if (m_pZoomDlg)
        m_pZoomDlg->ShowCapture(*m_pCapture, ToPOINT(p));
    if (m_tracker.wantsMoves(shape))
        WithShapePen([&] { m_tracker.mouseMove(p, shape); });
    Default();
}

void CPseudoDesktopWnd::OnRButtonDown(UINT keyFlags, POINT point)
{
    const Point p = PointerPoint(keyFlags, point);
    if (WithShapePen([&] { return m_tracker.rightDown(p, CurrentShape()); }))
        Close();
}

void CPseudoDesktopWnd::OnLButtonDblClk(UINT keyFlags, POINT point)
{
    const ShapeKind shape = CurrentShape();
    PrepareForShape(shape);
    const Point p = PointerPoint(keyFlags, point);
    WithShapePen([&] { m_tracker.leftDoubleClick(p, shape); });
    Default();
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
