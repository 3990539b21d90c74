#include "ui/zoom/zoom_dlg.h"

#include <algorithm>
#include <vector>

#include "app/window_place.h"
#include "framework/monitors.h"
#include "framework/win_geometry.h"
#include "res/resource.h"
#include "ui/overlay/pseudo_desktop_wnd.h"

constinit const MessageEntry CZoomDlg::kMessageEntries[] = {
    OnMessage<WM_PAINT, &CZoomDlg::OnPaint>(),
    OnMessage<WM_LBUTTONDOWN, &CZoomDlg::OnLButtonDown>(),
    OnMessage<WM_MOUSEMOVE, &CZoomDlg::OnMouseMove>(),
    OnMessage<WM_DESTROY, &CZoomDlg::OnDestroy>(),
};

constinit const MessageMap CZoomDlg::kMessageMap{&CDialog::kMessageMap, kMessageEntries};

CZoomDlg::CZoomDlg(Settings& settings)
    : CDialog(IDD_ZOOM), m_settings(settings), m_pZoomBitmap(std::make_unique<CBitmap>()),
      m_size(ZoomGeometry::limits(settings.zoomWidth, settings.zoomHeight, settings.zoomRatio))
{
}

CZoomDlg::~CZoomDlg() = default;

CZoomDlg* CZoomDlg::Open(Settings& settings, CPseudoDesktopWnd* owner)
{
    auto zoom = std::make_unique<CZoomDlg>(settings);
    if (!zoom->Create(IDD_ZOOM, owner))
        return nullptr;
    zoom->m_deleteWithWindow = true;
    CZoomDlg* opened = zoom.release();
    opened->Attach(owner);
    return opened;
}

void CZoomDlg::Attach(CPseudoDesktopWnd* owner)
{
    m_pOwner = owner;
    {
        const CClientDC client(m_hWnd);
        m_pZoomBitmap->CreateCompatibleBitmap(client, m_size.width, m_size.height);
        const CMemoryDC memory(client);
        const SelectionGuard bitmap(memory, *m_pZoomBitmap);
        ::PatBlt(memory, 0, 0, m_size.width, m_size.height, BLACKNESS);
    }

    RECT outer{};
    RECT client{};
    GetWindowRect(&outer);
    GetClientRect(&client);
    const int32_t frameWidth = (outer.right - outer.left) - (client.right - client.left);
    const int32_t frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    // A stored place with the title bar off every monitor (a monitor since
    // unplugged, a number edited by hand) gives way to the default one.
    const Size size = SizeOf(ZoomGeometry::windowRect(0, 0, m_size.width, m_size.height, m_size.ratio,
                                                      frameWidth, frameHeight));
    const std::vector<Rect> workAreas = MonitorWorkAreas();
    const Point topLeft = ReachablePlace({m_settings.zoomX, m_settings.zoomY}, kZoomDefaultPlace, size,
                                         CaptionHeight(m_hWnd), workAreas);
    const Rect place = ZoomGeometry::windowRect(topLeft.x, topLeft.y, m_size.width, m_size.height, m_size.ratio,
                                                frameWidth, frameHeight);
    MoveWindow(place.left, place.top, place.width(), place.height(), true);
}

void CZoomDlg::DoDataExchange(CDataExchange&) {}

// ---------------------------------------------------------------------------
// Closing

void CZoomDlg::OnOK()
{
    if (m_pOwner)
        m_pOwner->OnZoomDlgClosed(true);
    DestroyWindow();
}

void CZoomDlg::OnCancel()
{
    OnOK();
}

void CZoomDlg::OnDestroy()
{
    // Here and not in DestroyWindow: when measurement mode ends, the window
    // goes with the overlay that owns it, and the user still expects it back
    // where they left it.
    RECT outer{};
    GetWindowRect(&outer);
    m_settings.zoomX = std::min(outer.left, outer.right);
    m_settings.zoomY = std::min(outer.top, outer.bottom);
    Default();
}

void CZoomDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (m_pOwner)
        m_pOwner->OnZoomDlgClosed(false);
    m_pZoomBitmap.reset();
    if (m_deleteWithWindow)
        delete this;
}

// ---------------------------------------------------------------------------
// Painting and the mouse

void CZoomDlg::OnPaint()
{
    const CPaintDC dc(m_hWnd);
    {
        const CMemoryDC memory(dc);
        const SelectionGuard bitmap(memory, *m_pZoomBitmap);
        // Each capture pixel becomes a block of ratio x ratio pixels of its
        // own colour: no smoothing between neighbours.
        const int previousMode = ::SetStretchBltMode(dc, COLORONCOLOR);
        const Size client = ZoomGeometry::clientSize(m_size.width, m_size.height, m_size.ratio);
        ::StretchBlt(dc, 0, 0, client.width, client.height, memory, 0, 0, m_size.width, m_size.height, SRCCOPY);
        if (previousMode)
            ::SetStretchBltMode(dc, previousMode);
    }

    const CPen pen(PS_SOLID, 1, static_cast<COLORREF>(m_settings.guideColor));
    const SelectionGuard guidePen(dc, pen);
    const int previousRop = m_settings.guideXor ? ::SetROP2(dc, R2_XORPEN) : 0;
    for (const GuideLine& line : ZoomGeometry::guideLines(m_size.width, m_size.height, m_size.ratio)) {
        ::MoveToEx(dc, line.x1, line.y1, nullptr);
        ::LineTo(dc, line.x2, line.y2);
    }
    if (previousRop)
        ::SetROP2(dc, previousRop);
}

void CZoomDlg::OnLButtonDown(UINT keyFlags, POINT point)
{
    ForwardToOwner(WM_LBUTTONDOWN, keyFlags, point);
}

void CZoomDlg::OnMouseMove(UINT keyFlags, POINT point)
{
    ForwardToOwner(WM_MOUSEMOVE, keyFlags, point);
}

void CZoomDlg::ForwardToOwner(UINT message, UINT keyFlags, POINT point) const
{
    if (!m_pOwner)
        return;
    ClientToScreen(&point);
    m_pOwner->ScreenToClient(&point);
    const LPARAM packed = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    m_pOwner->SendMessage(message, keyFlags, packed);
}
