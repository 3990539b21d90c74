#pragma once
// The overlay's canvas for the shape tracker: the XOR figures go in the shape
// pen to the device context of the mouse event or paint being handled, and
// nowhere between them. It speaks the tracker's language; the overlay window
// holds it.

#include <windows.h>

#include "framework/gdi.h"
#include "framework/wnd.h"
#include "measure/shape_tracker.h"

class OverlayCanvas final : public XorCanvas {
public:
    // `pen` outlives the canvas.
    OverlayCanvas(const CWnd& window, HPEN pen) : m_window(window), m_pen(pen) {}

    // Points the canvas at `dc`, with the shape pen and XOR selected, while it
    // lasts; the device context's pen and raster operation go back after.
    class Drawing {
    public:
        Drawing(OverlayCanvas& canvas, HDC dc)
            : m_canvas(canvas),
              m_pen(dc, canvas.m_pen),
              m_xorMode(dc, R2_XORPEN)
        {
            m_canvas.m_dc = dc;
        }
        ~Drawing() { m_canvas.m_dc = nullptr; }
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

    private:
        OverlayCanvas& m_canvas;
        const SelectionGuard m_pen;
        const RasterOpGuard m_xorMode;
    };

    void xorLine(Point from, Point to) override;
    void xorRectangle(const Rect& rect) override;
    void xorCircle(Point centre, int32_t radius, Point rim) override;
    void invalidate() override;
    Point clientToScreen(Point client) override;

private:
    const CWnd& m_window;
    const HPEN m_pen;
    // The device context of the mouse event now drawing, else null.
    HDC m_dc = nullptr;
};
