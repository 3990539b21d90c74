#pragma once
// The pseudo desktop of measurement mode: a top-most pop-up over every
// monitor (or the primary one, as the settings say) that shows a frozen
// capture of the screen and turns the mouse into rubber-band shapes drawn in
// XOR on it. It feeds the zoom window while one is open. Measurement mode
// ends when it closes: on an idle right press, when the application loses
// activation, when the monitors change, or when its host closes it.
//
// The window routes its messages; each job is an object of its own: the frozen
// picture and its edges (CScreenCapture), the shape tracker on its XOR canvas,
// the label beside the pointer (CMeasureLabel), the zoom window (CZoomFeed), the
// copied picture (PictureOfShape) and the board of pinned shapes (CBoardLayer,
// its files in board_files.h). Its painting lays them over each other: the
// picture with the pinned shapes, the band in progress, the label.
//
// Its client coordinates are the capture's: a client point is the screen
// point less the covered area's top-left corner, which left of or above the
// primary monitor is negative.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gdi.h"
#include "framework/wnd.h"
#include "measure/color_info.h"
#include "measure/monitor_layout.h"
#include "measure/shape_tracker.h"
#include "ui/overlay/board_layer.h"
#include "ui/overlay/color_keys.h"
#include "ui/overlay/measure_label.h"
#include "ui/overlay/overlay_canvas.h"
#include "ui/overlay/overlay_host.h"
#include "ui/overlay/screen_capture.h"
#include "ui/overlay/zoom_feed.h"

class CPseudoDesktopWnd : public CWnd {
public:
    explicit CPseudoDesktopWnd(OverlayHost& host);

    // Creates the overlay's window (which captures the screen) and returns
    // the overlay, which from then on deletes itself with its window; null
    // when the window could not be created, and then nothing is left over.
    static CPseudoDesktopWnd* Open(OverlayHost& host);

    // Opens or closes the zoom window to match the zoom-use setting.
    void UpdateZoomWindow() { m_zoom.Update(); }

    bool IsDragging() const { return m_tracker.isDragging(); }

    // The picture a copy of the measurement takes: with shapes pinned, the
    // frozen picture around all of them; else that of the shape in progress or
    // the last one (PictureOfShape). Empty before the first shape.
    std::vector<uint8_t> MeasurementPicture(double userUnit,
                                            std::u16string_view decimalPoint) const;
    // The text a copy takes while shapes are pinned: a line for each after the
    // copy template `format`; none while none is.
    std::optional<std::u16string> PinnedShapesText(std::u16string_view format,
                                                   std::u16string_view decimalPoint) const;

    // The colours taken with the keys 1 and 2 during this measurement mode.
    const TakenColors& TakenColorsNow() const { return m_colorKeys.Taken(); }

    // Ends measurement mode: tells the host, closes the zoom window, then
    // destroys this window and with it this object. Every way out comes here.
    void Close();

protected:
    bool PreCreateWindow(CREATESTRUCTW& create) override;
    void PostNcDestroy() override;

    const MessageMap& GetMessageMap() const override { return kMessageMap; }
    static const MessageMap kMessageMap;

private:
    // ---- Message handlers, in the order of the message map -----------------
    void OnLButtonDown(UINT keyFlags, POINT point);
    void OnMouseMove(UINT keyFlags, POINT point);
    void OnRButtonDown(UINT keyFlags, POINT point);
    int OnCreate(CREATESTRUCTW* create);
    void OnPaint();
    void OnActivateApp(bool active, DWORD otherThreadId);
    void OnLButtonDblClk(UINT keyFlags, POINT point);
    void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags);
    void OnClose();
    void OnDisplayChange(UINT bitsPerPixel, int width, int height);
    void OnTimer(UINT_PTR id);
    LRESULT OnOpenZoomWindow(WPARAM, LPARAM);
    LRESULT OnZoomClosed(WPARAM, LPARAM);

    // ---- Painting ------------------------------------------------------------
    // Paints `area` of the client area as the capture with the band in
    // progress on it; the label's place is left to the label.
    void PaintPicture(HDC dc, const RECT& area);
    // Runs a mouse event of the tracker on a client device context with the
    // shape pen and XOR mode selected, both put back before it is released.
    template <class TrackerEvent>
    auto WithShapePen(TrackerEvent event);
    // Shows the label for the shape in progress at the client point, or hides
    // it when none is in progress or labels are off.
    void UpdateLabel(POINT point);
    void HideLabel();
    // Gives the picture back where the label lay `before` and paints the label
    // where it lies now.
    void RepaintLabel(HDC dc, const std::optional<RECT>& before);

    // ---- Input ---------------------------------------------------------------
    // What a mouse move and a left press do at a client point; the keyboard
    // comes here too.
    void TrackPointer(UINT keyFlags, POINT point);
    void PressAt(UINT keyFlags, POINT point);
    // The arrow keys: the pointer moves by one pixel, by ten with Shift.
    void NudgePointer(UINT virtualKey);
    // Where the pointer is, in client coordinates.
    POINT PointerPosition() const;
    // The point a mouse event stands for: the pointer, snapped to the edges of
    // the capture while Ctrl is held.
    Point PointerPoint(UINT keyFlags, POINT point) const;
    // The key flags of a mouse message for a click or move the keyboard makes.
    static UINT KeyFlagsNow();
    ShapeKind CurrentShape() const;

    // The screen point of the client area's (0, 0): the covered area's corner,
    // known, where asking the window system would cost every pointer move a trip.
    Point Origin() const { return {m_covered.rect.left, m_covered.rect.top}; }

    // ---- The board of pinned shapes (pseudo_desktop_board.cpp) ---------------
    // Pins the shape the last event finished, when Shift was held for it; the
    // user hears when the board is full.
    void PinIfAsked(UINT keyFlags);
    // Ctrl+Z, Delete and Ctrl+S; false for any other key.
    bool PressBoardKey(UINT virtualKey);
    // Asks where, then writes the picture and the CSV file there.
    void SaveBoard();
    // Runs `modal`, which has a message loop of its own, in which measurement
    // mode may end. False when the overlay has gone meanwhile: this object is
    // then gone too.
    template <class Modal>
    bool RunModal(Modal modal);
    // Destroys the dialogs RunModal runs, should the mode end while they are open.
    void CloseDialogs();

    // ---- Colours -------------------------------------------------------------
    // The colour of the capture's pixel at a client point; none off the
    // picture or without one.
    std::optional<Rgb> ColorAt(Point point) const;
    // A colour key at the point the pointer stands for.
    void PressColorKey(UINT virtualKey);
    // The zoom window's colour strip, when it has one, for the pixel at `point`.
    void ShowColors(Point point);

    OverlayHost& m_host;
    // Read once as the window is created: the frozen picture is of this area.
    CoveredArea m_covered;
    std::unique_ptr<CPen> m_pPen;
    CScreenCapture m_capture;
    CZoomFeed m_zoom;
    OverlayCanvas m_canvas;
    ShapeTracker m_tracker;
    CMeasureLabel m_label;
    CColorKeys m_colorKeys;
    // As the user's locale writes it, for the label.
    std::u16string m_decimalPoint;
    CBoardLayer m_board;
    // Dialogs running from this window: its object outlives its window until they end.
    int m_modalDepth = 0;
    // Until Open has a window for it, the object belongs to Open.
    bool m_deleteWithWindow = false;
    bool m_closing = false;

    static const MessageEntry kMessageEntries[];
};
