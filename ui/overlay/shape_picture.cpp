/*
 * Builds packed DIBs: a BITMAPINFOHEADER followed directly by 32-bit rows, made opaque at the end.
 * PictureOfShape composes in a memory bitmap, the capture first, the shape over it and the label
 * in a strip below, then reads the pixels back with GetDIBits. PackedDib copies rows straight from
 * a pixel view, without GDI. Both return an empty vector when the area clipped to the window or
 * picture is empty.
 */
#include "ui/overlay/shape_picture.h"

#include <algorithm>
#include <cstring>

#include "framework/dpi.h"
#include "framework/gdi.h"
#include "measure/readout.h"
#include "ui/overlay/shape_figure.h"
#include "ui/win_geometry.h"

namespace {

// The padding around the label's text.
constexpr int kPicturePadding = 3;

}  // namespace

std::vector<uint8_t> PictureOfShape(HWND window, HDC capture, const PictureShape& shape)
{
    RECT client{};
    ::GetClientRect(window, &client);
    // The margin grows with the pen, so that a thick stroke is not cut off.
    const Rect area = CopyArea(ShapeBounds(shape.kind, shape.points), kCopyMargin + shape.penSize,
                               ToRect(client));
    if (area.empty())
        return {};
    const std::wstring& label = shape.label;

    const CClientDC screen(window);
    const CMemoryDC picture(screen);
    // The label's font, at the DPI of the monitor the shape is on.
    RECT onScreen = ToRECT(area);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
    const CFont font(
        MessageFontForDpi(GetMonitorDpi(::MonitorFromRect(&onScreen, MONITOR_DEFAULTTONEAREST))));
    SIZE text{};
    {
        const SelectionGuard textFont(picture, font);
        ::GetTextExtentPoint32W(picture, label.c_str(), static_cast<int>(label.size()), &text);
    }
    // The label may be wider than the shape's area. An area of 40 by 30 with text of 100 by 15
    // gives 106 by 51, the text starting at (3, 33).
    const int width = std::max<int>(area.width(), text.cx + 2 * kPicturePadding);
    const int height = area.height() + text.cy + 2 * kPicturePadding;
    // Made to match the window's device context: a new memory one holds a monochrome bitmap, and a
    // match for that would lose the colours.
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(screen, width, height))
        return {};
    {
        // Selected for this block only, since GetDIBits needs a bitmap that is in no device
        // context.
        const SelectionGuard target(picture, bitmap);
        const RECT all{0, 0, width, height};
        const CBrush paper(RGB(255, 255, 255));
        ::FillRect(picture, &all, paper);
        if (capture)
            ::BitBlt(picture, 0, 0, area.width(), area.height(), capture, area.left, area.top,
                     SRCCOPY);
        {
            // The shape where it lies on the screen, drawn in its pen's own colour.
            const SavedDCState state(picture);
            // Keeps the stroke out of the label's strip. A clip region is in device units, so the
            // origin set below does not shift it; that origin brings client point (area.left,
            // area.top) to pixel (0, 0).
            const HRGN clip = ::CreateRectRgn(0, 0, area.width(), area.height());
            ::SelectClipRgn(picture, clip);
            ::DeleteObject(clip);
            ::SetViewportOrgEx(picture, -area.left, -area.top, nullptr);
            const SelectionGuard pen(picture, shape.pen);
            DrawShape(picture, shape.kind, shape.points);
        }
        const SelectionGuard textFont(picture, font);
        const SavedDCState state(picture);
        ::SetBkMode(picture, TRANSPARENT);
        ::SetTextColor(picture, RGB(0, 0, 0));
        ::TextOutW(picture, kPicturePadding, area.height() + kPicturePadding, label.c_str(),
                   static_cast<int>(label.size()));
    }

    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;  // bottom-up, as CF_DIB is read most widely
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> dib(sizeof header + pixelBytes);
    BITMAPINFO info{};
    info.bmiHeader = header;
    if (::GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), dib.data() + sizeof header, &info,
                    DIB_RGB_COLORS) != height)
        return {};
    // GetDIBits leaves the fourth byte of each pixel as the device had it, mostly 0: a
    // program that reads it as alpha would paste the picture transparent.
    for (size_t alpha = sizeof header + 3; alpha < dib.size(); alpha += 4)
        dib[alpha] = 0xFF;
    header.biSizeImage = static_cast<DWORD>(pixelBytes);
    std::memcpy(dib.data(), &header, sizeof header);
    return dib;
}

std::vector<uint8_t> PackedDib(const PixelView& picture, const Rect& area)
{
    // An area reaching past the picture shrinks to the part on it: left -5 and right 20 give
    // columns 0 to 19.
    const Rect clipped{std::max(area.left, 0), std::max(area.top, 0),
                       std::min(area.right, picture.width), std::min(area.bottom, picture.height)};
    if (clipped.empty() || !picture.pixels)
        return {};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = clipped.width();
    header.biHeight = clipped.height();  // bottom-up, as CF_DIB is read most widely
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const size_t rowBytes = static_cast<size_t>(clipped.width()) * 4;
    header.biSizeImage = static_cast<DWORD>(rowBytes * static_cast<size_t>(clipped.height()));
    std::vector<uint8_t> dib(sizeof header + header.biSizeImage);
    std::memcpy(dib.data(), &header, sizeof header);
    uint8_t* row = dib.data() + sizeof header;
    // The bottom row goes first: top 10 and bottom 13 give rows 12, 11, 10. The stride counts
    // pixels, not bytes.
    for (int32_t y = clipped.bottom - 1; y >= clipped.top; --y, row += rowBytes)
        std::memcpy(row,
                    &picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.stride) +
                                    static_cast<size_t>(clipped.left)],
                    rowBytes);
    // Opaque, as PictureOfShape's: the capture's fourth byte is the device's, mostly 0.
    for (size_t alpha = sizeof header + 3; alpha < dib.size(); alpha += 4)
        dib[alpha] = 0xFF;
    return dib;
}
