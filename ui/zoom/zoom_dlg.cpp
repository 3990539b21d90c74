#include "ui/zoom/zoom_dlg.h"

#include <algorithm>
#include <vector>

#include "res/resource.h"
#include "settings/window_place.h"
#include "ui/monitors.h"
#include "ui/win_geometry.h"

constinit const MessageEntry CZoomDlg::kMessageEntries[] = {
    OnMessage<WM_PAINT, &CZoomDlg::OnPaint>(),
    OnMessage<WM_LBUTTONDOWN, &CZoomDlg::OnLButtonDown>(),
    OnMessage<WM_MOUSEMOVE, &CZoomDlg::OnMouseMove>(),
    OnMessage<WM_DPICHANGED, &CZoomDlg::OnDpiChanged>(),
};

constinit const MessageMap CZoomDlg::kMessageMap{&CDialog::kMessageMap, kMessageEntries};

CZoomDlg::CZoomDlg(const Settings& settings, UINT closeMessage)
    : CDialog(IDD_ZOOM),
      m_settings(settings),
      m_closeMessage(closeMessage),
      m_pZoomBitmap(std::make_unique<CBitmap>()),
      m_size(settings.clampedZoom())
{
}

bool CZoomDlg::Open(CWnd& owner)
{
    if (!Create(IDD_ZOOM, &owner))
        return false;
    {
        const CClientDC client(m_hWnd);
        m_pZoomBitmap->CreateCompatibleBitmap(client, m_size.width, m_size.height);
        m_pImageDC = std::make_unique<CBitmapDC>(client, *m_pZoomBitmap);
        ::PatBlt(*m_pImageDC, 0, 0, m_size.width, m_size.height, BLACKNESS);
    }

    RECT outer{};
    RECT client{};
    GetWindowRect(&outer);
    GetClientRect(&client);
    const int32_t frameWidth = (outer.right - outer.left) - (client.right - client.left);
    const int32_t frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    // A stored place with the title bar off every monitor (a monitor since
    // unplugged, a number edited by hand) gives way to the default one.
    const Size size = SizeOf(ZoomGeometry::windowRect(0, 0, m_size.width, m_size.height,
                                                      m_size.ratio, frameWidth, frameHeight));
    const std::vector<Rect> workAreas = MonitorWorkAreas();
    const Point topLeft = m_settings.zoomPlace(size, CaptionHeight(m_hWnd), workAreas);
    const Rect place = ZoomGeometry::windowRect(topLeft.x, topLeft.y, m_size.width, m_size.height,
                                                m_size.ratio, frameWidth, frameHeight);
    MoveWindow(place.left, place.top, place.width(), place.height(), true);
    return true;
}

Point CZoomDlg::Place() const
{
    RECT outer{};
    GetWindowRect(&outer);
    return ToPoint(POINT{std::min(outer.left, outer.right), std::min(outer.top, outer.bottom)});
}

void CZoomDlg::OnDpiChanged(UINT dpi, const RECT* suggested)
{
    // The image is made of screen pixels, enlarged by the ratio: its size does
    // not depend on the scale. The window goes where it is suggested to.
    ScaleLayoutForDpi(dpi);
    if (suggested) {
        SetWindowPos(nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---------------------------------------------------------------------------
// Closing

void CZoomDlg::OnOK()
{
    OnCancel();
}

void CZoomDlg::OnCancel()
{
    // The owner destroys the window and the object with it: nothing here
    // after the call.
    ::SendMessageA(Owner(), m_closeMessage, 0, 0);
}

// ---------------------------------------------------------------------------
// The picture

void CZoomDlg::ShowCapture(HDC capture, POINT cursor)
{
    BITMAP captureSize{};
    if (!m_pImageDC ||
        !::GetObjectA(::GetCurrentObject(capture, OBJ_BITMAP), sizeof captureSize, &captureSize))
        return;
    const Rect captureArea{0, 0, captureSize.bmWidth, captureSize.bmHeight};
    const ZoomCopy copy =
        ZoomGeometry::captureCopy(ToPoint(cursor), m_size.width, m_size.height, captureArea);
    ::PatBlt(*m_pImageDC, 0, 0, m_size.width, m_size.height, BLACKNESS);
    if (!copy.src.empty()) {
        ::BitBlt(*m_pImageDC, copy.dstX, copy.dstY, copy.src.width(), copy.src.height(), capture,
                 copy.src.left, copy.src.top, SRCCOPY);
    }
    InvalidateRect(nullptr, false);
}

void CZoomDlg::OnPaint()
{
    const CPaintDC dc(m_hWnd);
    if (m_pImageDC) {
        // Each capture pixel becomes a block of ratio x ratio pixels of its
        // own colour: no smoothing between neighbours.
        const StretchModeGuard stretch(dc, COLORONCOLOR);
        const Size client = ZoomGeometry::clientSize(m_size.width, m_size.height, m_size.ratio);
        ::StretchBlt(dc, 0, 0, client.width, client.height, *m_pImageDC, 0, 0, m_size.width,
                     m_size.height, SRCCOPY);
    }

    const CPen pen(PS_SOLID, 1, static_cast<COLORREF>(m_settings.guideColor));
    const SelectionGuard guidePen(dc, pen);
    const RasterOpGuard guideMode(dc, m_settings.guideXor ? R2_XORPEN : R2_COPYPEN);
    for (const GuideLine& line :
         ZoomGeometry::guideLines(m_size.width, m_size.height, m_size.ratio)) {
        ::MoveToEx(dc, line.x1, line.y1, nullptr);
        ::LineTo(dc, line.x2, line.y2);
    }
}

// ---------------------------------------------------------------------------
// The mouse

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
    const HWND owner = Owner();
    if (!owner)
        return;
    ClientToScreen(&point);
    ::ScreenToClient(owner, &point);
    const LPARAM packed = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    ::SendMessageA(owner, message, keyFlags, packed);
}
