#pragma once
// The overlay's canvas for the shape tracker: the XOR figures go to the device
// context of the mouse event being handled, and nowhere between events. It
// speaks the tracker's language; the overlay window holds it.

#include <windows.h>

#include "framework/wnd.h"
#include "measure/shape_tracker.h"

class OverlayCanvas final : public XorCanvas {
public:
    explicit OverlayCanvas(const CWnd& window) : m_window(window) {}

    // Points the canvas at `dc` while it lasts.
    class Drawing {
    public:
        Drawing(OverlayCanvas& canvas, HDC dc) : m_canvas(canvas) { m_canvas.m_dc = dc; }
        ~Drawing() { m_canvas.m_dc = nullptr; }
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

    private:
        OverlayCanvas& m_canvas;
    };

    void xorLine(Point from, Point to) override;
    void xorRectangle(const Rect& rect) override;
    void xorCircle(Point centre, int32_t radius, Point rim) override;
    void invalidate() override;
    Point clientToScreen(Point client) override;

private:
    const CWnd& m_window;
    // The device context of the mouse event now drawing, else null.
    HDC m_dc = nullptr;
};
