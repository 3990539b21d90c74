#pragma once
// The zoom window as the overlay keeps it: opened and closed to match the zoom
// setting, fed from the frozen picture at every pointer move, and its place handed
// to the host as it goes, so that the next one opens there.

#include <windows.h>

#include <memory>
#include <optional>

#include "framework/wnd.h"
#include "ui/overlay/overlay_host.h"
#include "ui/zoom/zoom_dlg.h"

class CZoomFeed {
public:
    // The zoom window is owned by `owner`, which it sends `closedMessage` when the
    // user closes it; the owner then calls ClosedByUser.
    CZoomFeed(CWnd& owner, OverlayHost& host, UINT closedMessage);

    // Opens or closes the zoom window to match the zoom-use setting.
    void Update();
    // Shows the picture around `point` while the zoom window is open; `capture` is
    // a memory device context with the frozen picture selected.
    void Show(HDC capture, POINT point) const;
    // Whether the zoom window is open with its colour strip, and what the strip
    // shows: the colour under the pointer and the colours taken.
    bool ShowsColors() const { return m_pZoomDlg && m_pZoomDlg->ShowsColors(); }
    void ShowColors(std::optional<Rgb> pointer, const TakenColors& taken) const;
    // The user closed the zoom window: zooming goes off, and the window with it.
    void ClosedByUser();
    // Destroys the zoom window, if one is open, and stores its place.
    void Close();

private:
    CWnd& m_owner;
    OverlayHost& m_host;
    const UINT m_closedMessage;
    // The zoom window while it is open.
    std::unique_ptr<CZoomDlg> m_pZoomDlg;
};
