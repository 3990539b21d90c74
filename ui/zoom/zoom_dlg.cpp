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
    OnMessage<WM_CTLCOLORSTATIC, &CZoomDlg::OnCtlColorStatic>(),
};

constinit const MessageMap CZoomDlg::kMessageMap{&CDialog::kMessageMap, kMessageEntries};

// The settings are held by reference and must outlive this object. The image size and ratio are
// copied here, so a later change to them does not disturb the bitmap, while a new guide colour or
// mode shows at the next paint.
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
    // The place comes once the window is shown: a window manager puts a new window wholly
    // on the screen (openbox does), and a stored place may lie partly off it.
    const Size image = ImageSize();
    const Size content = ContentSize();
    // The strip adds to the window as its frame does: the image keeps its size and place.
    const Size frame = FrameSize();
    const int32_t frameWidth = frame.width + (content.width - image.width);
    const int32_t frameHeight = frame.height + (content.height - image.height);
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

BOOL CZoomDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    {
        const CClientDC client(m_hWnd);
        m_pZoomBitmap->CreateCompatibleBitmap(client, m_size.width, m_size.height);
        m_pImageDC = std::make_unique<CBitmapDC>(client, *m_pZoomBitmap);
        ::PatBlt(*m_pImageDC, 0, 0, m_size.width, m_size.height, BLACKNESS);
    }
    if (m_settings.colorInfo)
        m_pColorStrip = std::make_unique<CColorStrip>(m_hWnd, ImageSize());
    // Sized before the dialog manager shows it: a window manager still putting a window
    // on the screen may undo a size given a moment after it was shown (openbox, on a
    // busy machine, left it at the template's size).
    FitClientArea();
    return result;
}

Size CZoomDlg::ImageSize() const
{
    return ZoomGeometry::clientSize(m_size.width, m_size.height, m_size.ratio);
}

Size CZoomDlg::ContentSize() const
{
    return m_pColorStrip ? m_pColorStrip->ClientSize() : ImageSize();
}

void CZoomDlg::FitClientArea()
{
    const Size frame = FrameSize();
    const Size content = ContentSize();
    SetWindowPos(nullptr, 0, 0, frame.width + content.width, frame.height + content.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Size CZoomDlg::FrameSize() const
{
    RECT outer{};
    RECT client{};
    GetWindowRect(&outer);
    GetClientRect(&client);
    return Size{(outer.right - outer.left) - (client.right - client.left),
                (outer.bottom - outer.top) - (client.bottom - client.top)};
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
    if (m_pColorStrip) {
        // The strip's texts have grown with their font; the window holds them.
        m_pColorStrip->Layout();
        FitClientArea();
    }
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
    ::SendMessageW(Owner(), m_closeMessage, 0, 0);
}

// ---------------------------------------------------------------------------
// The picture

void CZoomDlg::ShowCapture(HDC capture, POINT cursor)
{
    BITMAP captureSize{};
    if (!m_pImageDC ||
        !::GetObjectW(::GetCurrentObject(capture, OBJ_BITMAP), sizeof captureSize, &captureSize))
        return;
    const Rect captureArea{0, 0, captureSize.bmWidth, captureSize.bmHeight};
    const ZoomCopy copy =
        ZoomGeometry::captureCopy(ToPoint(cursor), m_size.width, m_size.height, captureArea);
    ::PatBlt(*m_pImageDC, 0, 0, m_size.width, m_size.height, BLACKNESS);
    if (!copy.src.empty()) {
        ::BitBlt(*m_pImageDC, copy.dstX, copy.dstY, copy.src.width(), copy.src.height(), capture,
                 copy.src.left, copy.src.top, SRCCOPY);
    }
    // The strip repaints what changes on it itself.
    const RECT image = ImageArea();
    InvalidateRect(&image, false);
}

void CZoomDlg::ShowColors(std::optional<Rgb> pointer, const TakenColors& taken)
{
    if (m_pColorStrip)
        m_pColorStrip->Show(pointer, taken);
}

HBRUSH CZoomDlg::OnCtlColorStatic(HDC, HWND control)
{
    return m_pColorStrip ? m_pColorStrip->SwatchBrush(control) : nullptr;
}

RECT CZoomDlg::ImageArea() const
{
    const Size image = ImageSize();
    return RECT{0, 0, image.width, image.height};
}

void CZoomDlg::OnPaint()
{
    const CPaintDC dc(m_hWnd);
    if (m_pImageDC) {
        // Each capture pixel becomes a block of ratio x ratio pixels of its
        // own colour: no smoothing between neighbours.
        const StretchModeGuard stretch(dc, COLORONCOLOR);
        const Size client = ImageSize();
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
    ::SendMessageW(owner, message, keyFlags, packed);
}
