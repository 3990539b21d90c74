#include "ui/overlay/screen_capture.h"

#include <utility>

CScreenCapture::CScreenCapture(int32_t edgeTolerance, int32_t snapRadius)
    : m_edgeTolerance(edgeTolerance),
      m_snapRadius(snapRadius),
      m_pCapture(std::make_unique<CBitmap>())
{
}

bool CScreenCapture::Capture(HWND window, const CoveredArea& covered)
{
    const CClientDC client(window);
    RECT area{};
    ::GetClientRect(window, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative: rows top down, as the core's pixel view runs. 32-bit rows need
    // no padding: a row is `width` pixels.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_pCapture->Attach(::CreateDIBSection(client, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!*m_pCapture || !bits)
        return false;
    auto dc = std::make_unique<CBitmapDC>(nullptr, *m_pCapture);
    if (!dc->GetSafeHdc() || ::GetCurrentObject(*dc, OBJ_BITMAP) != *m_pCapture)
        return false;
    m_pCaptureDC = std::move(dc);
    // The device context of the whole screen, in screen coordinates.
    const CClientDC screen(nullptr);
    const Rect& origin = covered.rect;
    ::BitBlt(*m_pCaptureDC, 0, 0, width, height, screen, origin.left, origin.top, SRCCOPY);
    // Between monitors of different sizes lies screen that no monitor shows.
    for (const Rect& gap : covered.uncovered) {
        ::PatBlt(*m_pCaptureDC, gap.left - origin.left, gap.top - origin.top, gap.width(),
                 gap.height(), BLACKNESS);
    }
    // GDI may still hold the copies back: the pixels are read directly from now on.
    ::GdiFlush();
    m_edges = PictureEdges(PixelView{static_cast<const uint32_t*>(bits), width, height, width},
                           m_edgeTolerance, m_snapRadius);
    return true;
}

void CScreenCapture::Paint(HDC dc, const RECT& area) const
{
    if (m_pCaptureDC) {
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 *m_pCaptureDC, area.left, area.top, SRCCOPY);
    }
}
