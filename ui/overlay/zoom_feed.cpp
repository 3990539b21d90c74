#include "ui/overlay/zoom_feed.h"

CZoomFeed::CZoomFeed(CWnd& owner, OverlayHost& host, UINT closedMessage)
    : m_owner(owner),
      m_host(host),
      m_closedMessage(closedMessage)
{
}

void CZoomFeed::Update()
{
    const bool enabled = m_host.GetSettings().zoomEnabled != 0;
    if (enabled && !m_pZoomDlg) {
        auto zoom = std::make_unique<CZoomDlg>(m_host.GetSettings(), m_closedMessage);
        if (!zoom->Open(m_owner))
            return;
        m_pZoomDlg = std::move(zoom);
        // Placing the owner again takes the window it owns now into the top-most band.
        m_owner.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else if (!enabled && m_pZoomDlg) {
        Close();
    }
}

void CZoomFeed::Show(HDC capture, POINT point) const
{
    if (m_pZoomDlg)
        m_pZoomDlg->ShowCapture(capture, point);
}

void CZoomFeed::ShowColors(std::optional<Rgb> pointer, const TakenColors& taken) const
{
    if (m_pZoomDlg)
        m_pZoomDlg->ShowColors(pointer, taken);
}

void CZoomFeed::ClosedByUser()
{
    m_host.OnZoomClosedByUser();
    Close();
}

void CZoomFeed::Close()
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
