#include "ui/overlay/overlay_canvas.h"

#include "framework/gdi.h"
#include "ui/win_geometry.h"

void OverlayCanvas::xorLine(Point from, Point to)
{
    if (!m_dc)
        return;
    ::MoveToEx(m_dc, from.x, from.y, nullptr);
    ::LineTo(m_dc, to.x, to.y);
}

void OverlayCanvas::xorRectangle(const Rect& rect)
{
    if (!m_dc)
        return;
    // Black XOR any colour is that colour: the interior stays as it is. The
    // stock brush, not a new one per figure.
    const SelectionGuard brush(m_dc, ::GetStockObject(BLACK_BRUSH));
    ::Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

void OverlayCanvas::xorCircle(Point centre, int32_t radius, Point rim)
{
    if (!m_dc)
        return;
    // Equal start and end points make Arc draw the whole circle.
    ::Arc(m_dc, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, rim.x,
          rim.y, rim.x, rim.y);
}

void OverlayCanvas::invalidate()
{
    m_window.InvalidateRect(nullptr, false);
}

Point OverlayCanvas::clientToScreen(Point client)
{
    POINT point = ToPOINT(client);
    m_window.ClientToScreen(&point);
    return ToPoint(point);
}
