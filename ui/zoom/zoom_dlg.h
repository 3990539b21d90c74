#pragma once
// The zoom window of measurement mode: a small modeless dialog that shows
// the frozen capture around the cursor enlarged pixel by pixel, with a guide
// cross over the pixel under the cursor. The overlay that owns it fills its
// image on every mouse move; the window passes the mouse back to the overlay
// and remembers where it was when it goes.

#include <windows.h>

#include <memory>

#include "app/settings.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "measure/zoom_geometry.h"

class CPseudoDesktopWnd;

class CZoomDlg : public CDialog {
public:
    explicit CZoomDlg(Settings& settings);
    ~CZoomDlg() override;

    // Creates the window owned by `owner`, attaches it and returns it; from
    // then on the object deletes itself with its window. Null when the window
    // could not be created.
    static CZoomDlg* Open(Settings& settings, CPseudoDesktopWnd* owner);

    // Binds the window to its overlay, gives it its black image and puts it
    // at its remembered place with the size the zoom settings ask for.
    void Attach(CPseudoDesktopWnd* owner);

    // The image the overlay fills: select it for one operation only.
    CBitmap* ZoomBitmap() const { return m_pZoomBitmap.get(); }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void PostNcDestroy() override;
    void OnOK() override;
    void OnCancel() override;

    const MessageMap& GetMessageMap() const override { return kMessageMap; }
    static const MessageMap kMessageMap;

private:
    // ---- Message handlers, in the order of the message map -----------------
    void OnPaint();
    void OnLButtonDown(UINT keyFlags, POINT point);
    void OnMouseMove(UINT keyFlags, POINT point);
    void OnDestroy();

    // Sends the mouse message to the overlay at the same screen point.
    void ForwardToOwner(UINT message, UINT keyFlags, POINT point) const;

    Settings& m_settings;
    std::unique_ptr<CBitmap> m_pZoomBitmap;
    CPseudoDesktopWnd* m_pOwner = nullptr;
    // The image's size and magnification, fixed when the window opens.
    ZoomSize m_size;
    // Until Open has a window for it, the object belongs to Open.
    bool m_deleteWithWindow = false;

    static const MessageEntry kMessageEntries[];
};
