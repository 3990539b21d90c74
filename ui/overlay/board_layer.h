#pragma once
// The board as the overlay shows it: the shapes pinned to the frozen picture,
// drawn solid in the shape pen with their marks into a picture of their own, a
// copy of the capture. The overlay paints from it while anything is pinned and
// from the capture itself while nothing is: the rubber band and the label draw
// over the pinned shapes as over the screen, an XOR band erased gives them back
// as it found them, and a mouse move costs what it cost before anything was
// pinned. The picture is drawn anew only when a shape comes or goes.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/gdi.h"
#include "measure/board.h"
#include "measure/edges.h"
#include "ui/overlay/screen_capture.h"

class CBoardLayer {
public:
    // `capture` and `pen` (of `penSize`, `penColor`) outlive the layer; the
    // marks write numbers with `decimalPoint`.
    CBoardLayer(const CScreenCapture& capture, HPEN pen, int32_t penSize, COLORREF penColor,
                std::u16string decimalPoint);

    // Pins `shape` and draws it with its marks, written at `dpi` (that of the
    // monitor it is on); false, and nothing pinned, when the board is full or
    // there is no picture to draw on.
    bool Pin(PinnedShape shape, UINT dpi);
    // Removes the shape pinned last, or every one; false when none is. The
    // picture is the capture again where they were.
    bool Undo();
    bool Clear();
    bool Empty() const { return !m_board || m_board->empty(); }

    // Copies `area` of the picture with the pinned shapes to the same place in `dc`.
    void Paint(HDC dc, const RECT& area) const;
    // The pixels of that picture; no pixels without a capture.
    PixelView Picture() const;

    // What a copy of the board takes: a line per shape after the copy
    // template `format`, and the picture around all of them (a packed DIB).
    std::u16string CopyText(std::u16string_view format, std::u16string_view decimalPoint) const;
    std::vector<uint8_t> CopyPicture() const;
    // The CSV file of the board (Board::csvFile).
    std::string CsvFile() const;

private:
    // The board's own picture as the capture with every pinned shape on it;
    // false when it cannot be made.
    bool Redraw();
    void DrawPinned(const Pinned& pinned, HFONT font) const;
    // The marks' font at `dpi`, made anew when the DPI is another.
    HFONT MarkFont(UINT dpi);

    const CScreenCapture& m_capture;
    const HPEN m_pen;
    const int32_t m_penSize;
    const COLORREF m_penColor;
    const std::u16string m_decimalPoint;
    // Made with the first shape pinned, on the capture's rectangle.
    std::optional<Board> m_board;
    // The DPI of each pinned shape's marks, and the font made last.
    std::vector<UINT> m_markDpis;
    CFont m_font;
    UINT m_fontDpi = 0;
    // The picture with the pinned shapes, while any is pinned.
    CBitmap m_bitmap;
    std::unique_ptr<CBitmapDC> m_pDC;
    PixelView m_pixels;
};
