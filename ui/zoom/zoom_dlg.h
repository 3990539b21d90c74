#pragma once
// The zoom window of measurement mode: a small modeless dialog that shows a
// frozen capture around the cursor enlarged pixel by pixel, with a guide
// cross over the pixel under the cursor, and with the colour information on a
// strip below that with the colour of that pixel and the contrast of the two
// colours taken (color_strip.h). It knows its owner by handle only:
// it passes the mouse on to it and tells it by message when the user closes
// the window.

#include <windows.h>

#include <memory>
#include <optional>

#include "framework/dialog.h"
#include "framework/gdi.h"
#include "measure/color_info.h"
#include "measure/geometry.h"
#include "measure/zoom_geometry.h"
#include "settings/settings.h"
#include "ui/zoom/color_strip.h"

class CZoomDlg : public CDialog {
public:
    // The zoom settings are read when the window opens and when it paints.
    // When the user closes the window, its owner is sent `closeMessage`
    // (wParam and lParam 0) and is the one to destroy it.
    CZoomDlg(const Settings& settings, UINT closeMessage);

    // Creates the window owned by `owner`, black, at its stored place with
    // the size the zoom settings ask for. False when it could not be created.
    bool Open(CWnd& owner);

    // Fills the image from the part of the capture around `cursor`, a point
    // of the capture, and repaints; `capture` is a memory device context with
    // the capture selected. Parts beyond the capture's edges show black.
    void ShowCapture(HDC capture, POINT cursor);

    // Whether the window has the colour strip, which the settings ask for.
    bool ShowsColors() const { return m_pColorStrip != nullptr; }
    // Shows on the strip the colour of the pixel under the pointer, which the
    // guide frames (none when it cannot be read), and the colours taken;
    // nothing without the strip.
    void ShowColors(std::optional<Rgb> pointer, const TakenColors& taken);

    // The top-left corner of the window's frame on the screen.
    Point Place() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    const MessageMap& GetMessageMap() const override { return kMessageMap; }
    static const MessageMap kMessageMap;

private:
    // ---- Message handlers, in the order of the message map -----------------
    void OnPaint();
    void OnLButtonDown(UINT keyFlags, POINT point);
    void OnMouseMove(UINT keyFlags, POINT point);
    void OnDpiChanged(UINT dpi, const RECT* suggested);
    HBRUSH OnCtlColorStatic(HDC dc, HWND control);

    HWND Owner() const { return ::GetWindow(m_hWnd, GW_OWNER); }
    // Sends the mouse message to the owner at the same screen point.
    void ForwardToOwner(UINT message, UINT keyFlags, POINT point) const;
    // The image's size in the client area, and its part of it from the top left corner.
    Size ImageSize() const;
    RECT ImageArea() const;
    // The client area the image and the strip below it take.
    Size ContentSize() const;
    // The window's outer size less its client area's.
    Size FrameSize() const;
    // Sizes the window for ContentSize, its place unchanged.
    void FitClientArea();

    const Settings& m_settings;
    const UINT m_closeMessage;
    std::unique_ptr<CBitmap> m_pZoomBitmap;
    // The image selected while the window lives: it is drawn into at every
    // pointer move.
    std::unique_ptr<CBitmapDC> m_pImageDC;
    // The image's size and magnification, fixed when the window opens.
    ZoomSize m_size;
    // Below the image while the colour information is on; else null.
    std::unique_ptr<CColorStrip> m_pColorStrip;

    static const MessageEntry kMessageEntries[];
};
