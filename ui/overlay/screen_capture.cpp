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
    if (!m_pCapture->CreateCompatibleBitmap(client, width, height))
        return false;
    SelectCapture();
    if (!m_pCaptureDC)
        return false;
    // The device context of the whole screen, in screen coordinates.
    const CClientDC screen(nullptr);
    const Rect& origin = covered.rect;
    ::BitBlt(*m_pCaptureDC, 0, 0, width, height, screen, origin.left, origin.top, SRCCOPY);
    // Between monitors of different sizes lies screen that no monitor shows.
    for (const Rect& gap : covered.uncovered) {
        ::PatBlt(*m_pCaptureDC, gap.left - origin.left, gap.top - origin.top, gap.width(),
                 gap.height(), BLACKNESS);
    }
    return true;
}

void CScreenCapture::SelectCapture()
{
    m_pCaptureDC.reset();
    auto dc = std::make_unique<CBitmapDC>(nullptr, *m_pCapture);
    if (dc->GetSafeHdc() && ::GetCurrentObject(*dc, OBJ_BITMAP) == *m_pCapture)
        m_pCaptureDC = std::move(dc);
}

void CScreenCapture::Paint(HDC dc, const RECT& area) const
{
    if (m_pCaptureDC) {
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 *m_pCaptureDC, area.left, area.top, SRCCOPY);
    }
}

void CScreenCapture::ReadPixels()
{
    if (std::exchange(m_pixelsRead, true))
        return;
    BITMAP size{};
    if (!::GetObjectA(*m_pCapture, sizeof size, &size))
        return;
    const int width = size.bmWidth;
    const int height = size.bmHeight;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative: rows top down, as the core's pixel view runs.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // GetDIBits wants the bitmap selected into no device context.
    m_pCaptureDC.reset();
    const int rows = ::GetDIBits(CClientDC(nullptr), *m_pCapture, 0, static_cast<UINT>(height),
                                 m_pixels.data(), &info, DIB_RGB_COLORS);
    SelectCapture();
    if (rows != height) {
        // Without its pixels the capture has no edges: nothing snaps.
        m_pixels.clear();
        return;
    }
    m_edges = PictureEdges(PixelView{m_pixels.data(), width, height, width}, m_edgeTolerance,
                           m_snapRadius);
}

Point CScreenCapture::Snap(Point point)
{
    ReadPixels();
    return m_edges.snap(point);
}

void CScreenCapture::PrepareForSpacing()
{
    ReadPixels();
    if (m_pixels.empty() || !m_columns.empty())
        return;
    // The spacing tool searches the columns in a copy of their own.
    m_columns.resize(m_pixels.size());
    const PixelView picture = m_edges.picture();
    m_edges =
        PictureEdges(picture, m_edgeTolerance, m_snapRadius, Transpose(picture, m_columns.data()));
}
