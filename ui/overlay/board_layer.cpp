/*
 * Keeps a second bitmap, a copy of the capture with the pinned shapes drawn in, and picks between
 * it and the capture for painting and reading pixels. m_pDC decides: while it is set the copy is
 * used, otherwise the capture. Pin draws one more shape onto the copy, Undo rebuilds it from the
 * capture because drawn pixels cannot be taken back, and Clear drops it. m_markDpis runs parallel
 * to the board's shapes, so the two must grow and shrink together.
 */
#include "ui/overlay/board_layer.h"

#include <utility>

#include "framework/dpi.h"
#include "measure/color_info.h"
#include "ui/overlay/shape_figure.h"
#include "ui/core_text.h"
#include "ui/overlay/shape_picture.h"
#include "ui/win_geometry.h"

namespace {

// The air between a mark's text and its frame.
constexpr int kPaddingX = 3;
constexpr int kPaddingY = 1;

// The boxes of the marks as DrawMark draws them, in the mark font.
class GdiMarkBoxes final : public MarkBoxes {
public:
    // The font stays selected for as long as this object lives, so every box is measured in it.
    GdiMarkBoxes(HDC dc, HFONT font) : m_dc(dc), m_font(dc, font) {}

    Size boxFor(std::u16string_view text) override
    {
        const std::wstring wide = ToWide(text);
        SIZE extent{};
        ::GetTextExtentPoint32W(m_dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
        // The extra 1 is the frame's pixel on each side: a text of 20 by 13 gets a box of 28 by
        // 17.
        return Size{extent.cx + 2 * (kPaddingX + 1), extent.cy + 2 * (kPaddingY + 1)};
    }

private:
    const HDC m_dc;
    const SelectionGuard m_font;
};

// A mark filled with `fill`, framed with `frame` unless that is null, its text
// centred in `textColor`; the mark font and a transparent background are
// selected.
void DrawMark(HDC dc, const Mark& mark, HBRUSH fill, HBRUSH frame, COLORREF textColor)
{
    RECT box = ToRECT(mark.box);
    ::FillRect(dc, &box, fill);
    if (frame)
        ::FrameRect(dc, &box, frame);
    const std::wstring text = ToWide(mark.text);
    ::SetTextColor(dc, textColor);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Black or white, whichever reads better on `background`.
COLORREF TextColorOn(COLORREF background)
{
    const Rgb rgb{GetRValue(background), GetGValue(background), GetBValue(background)};
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    // Black wins when both ratios are equal.
    return ContrastRatio(rgb, black) >= ContrastRatio(rgb, white) ? RGB(0, 0, 0)
                                                                  : RGB(255, 255, 255);
}

}  // namespace

CBoardLayer::CBoardLayer(const CScreenCapture& capture, HPEN pen, int32_t penSize,
                         COLORREF penColor, std::u16string decimalPoint)
    : m_capture(capture),
      m_pen(pen),
      m_penSize(penSize),
      m_penColor(penColor),
      m_decimalPoint(std::move(decimalPoint))
{
}

bool CBoardLayer::Pin(PinnedShape shape, UINT dpi)
{
    const PixelView capture = m_capture.Edges().picture();
    if (!capture.pixels)
        return false;
    // The board is made once and stays through Undo and Clear. Its clearance uses integer
    // division: a pen of 5 gives 5 / 2 + 3 = 5.
    if (!m_board) {
        // Marks keep clear of the pen's half width and a little more.
        m_board.emplace(Rect{0, 0, capture.width, capture.height}, m_penSize / 2 + 3,
                        m_decimalPoint);
    }
    // The picture is made before the board takes the shape, so that a failure here leaves nothing
    // pinned. The limit is tested first, which spares a full board the work.
    if (m_board->pinned().size() >= kMaxPinned || (!m_pDC && !Redraw()))
        return false;
    const HFONT font = MarkFont(dpi);
    // The boxes are measured in the device context that the marks are drawn to, so the text fits
    // them.
    GdiMarkBoxes boxes(*m_pDC, font);
    if (!m_board->pin(std::move(shape), boxes))
        return false;
    // Added only once the board has taken the shape: Redraw pairs the two lists by index.
    m_markDpis.push_back(dpi);
    DrawPinned(m_board->pinned().back(), font);
    // The picture's pixels are read directly, for a copy or a file.
    ::GdiFlush();
    return true;
}

bool CBoardLayer::Undo()
{
    if (!m_board || !m_board->undo())
        return false;
    // Has to come before Redraw, which looks up a DPI for each shape still pinned.
    m_markDpis.pop_back();
    if (m_board->empty() || !Redraw()) {
        // The device context goes first, since GDI does not delete a bitmap that is still selected
        // into one.
        m_pDC.reset();
        m_bitmap.DeleteObject();
    }
    return true;
}

bool CBoardLayer::Clear()
{
    if (!m_board || !m_board->clear())
        return false;
    m_markDpis.clear();
    m_pDC.reset();
    m_bitmap.DeleteObject();
    return true;
}

bool CBoardLayer::Redraw()
{
    const PixelView capture = m_capture.Edges().picture();
    // The bitmap is made once and reused until it is dropped. Later calls copy the capture over
    // it, which wipes out every shape drawn before.
    if (!m_pDC) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = capture.width;
        // Rows top down, as the capture's.
        info.bmiHeader.biHeight = -capture.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap.Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!m_bitmap || !bits)
            return false;
        auto dc = std::make_unique<CBitmapDC>(nullptr, m_bitmap);
        // The context is kept only when the bitmap is really selected in it, so that a set m_pDC
        // always means a picture that can be drawn on.
        if (::GetCurrentObject(*dc, OBJ_BITMAP) != m_bitmap)
            return false;
        m_pDC = std::move(dc);
        // The pixels belong to the bitmap and are valid only while it lives. Rows of 32-bit pixels
        // need no padding, so the stride equals the width.
        m_pixels = PixelView{static_cast<const uint32_t*>(bits), capture.width, capture.height,
                             capture.width};
    }
    ::BitBlt(*m_pDC, 0, 0, capture.width, capture.height, m_capture.GetSafeHdc(), 0, 0, SRCCOPY);
    const std::vector<Pinned>& pinned = m_board->pinned();
    // Oldest first, so that later shapes lie over earlier ones just as when they were pinned one
    // by one.
    for (size_t i = 0; i < pinned.size(); ++i)
        DrawPinned(pinned[i], MarkFont(m_markDpis[i]));
    ::GdiFlush();
    return true;
}

// Only one font is kept: a handle returned here is good until a call with another DPI replaces it.
HFONT CBoardLayer::MarkFont(UINT dpi)
{
    // As the label beside the pointer writes.
    if (!m_font || dpi != m_fontDpi) {
        m_font = CFont(MessageFontForDpi(dpi));
        m_fontDpi = dpi;
    }
    return m_font;
}

void CBoardLayer::DrawPinned(const Pinned& pinned, HFONT font) const
{
    const HDC dc = *m_pDC;
    // Puts the pen, font and text settings back at the end, so that this drawing leaves no font
    // selected when MarkFont replaces it.
    const SavedDCState state(dc);
    ::SelectObject(dc, m_pen);
    const PinnedShape& shape = pinned.shape;
    if (shape.kind == ShapeKind::Spacing) {
        for (const auto& arm : CrossArms(shape.cross, shape.points.front()))
            DrawShape(dc, ShapeKind::Line, arm);
    } else {
        DrawShape(dc, shape.kind, shape.points);
    }
    ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    // One brush serves twice: it fills the badge, which therefore needs no frame, and it frames
    // the label and the corner marks.
    const CBrush pen(m_penColor);
    DrawMark(dc, pinned.badge, pen, nullptr, TextColorOn(m_penColor));
    const HBRUSH paper = ::GetSysColorBrush(COLOR_WINDOW);
    const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT);
    DrawMark(dc, pinned.label, paper, pen, ink);
    for (const Mark& corner : pinned.corners)
        DrawMark(dc, corner, paper, pen, ink);
}

void CBoardLayer::Paint(HDC dc, const RECT& area) const
{
    if (!m_pDC)
        return m_capture.Paint(dc, area);
    ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, *m_pDC,
             area.left, area.top, SRCCOPY);
}

PixelView CBoardLayer::Picture() const
{
    // A view into the layer's own bitmap must not be used after Undo or Clear has dropped that
    // bitmap.
    return m_pDC ? m_pixels : m_capture.Edges().picture();
}

std::u16string CBoardLayer::CopyText(std::u16string_view format,
                                     std::u16string_view decimalPoint) const
{
    return m_board ? m_board->copyText(format, decimalPoint) : std::u16string();
}

std::vector<uint8_t> CBoardLayer::CopyPicture() const
{
    // Also covers the time before the first pin, when there is no board to dereference below.
    if (Empty())
        return {};
    return PackedDib(Picture(), m_board->copyArea(m_penSize));
}

std::string CBoardLayer::CsvFile() const
{
    // Before the first pin a temporary empty board writes the file, so the caller gets the same
    // form as for a board without shapes.
    return m_board ? m_board->csvFile() : Board(Rect{}, 0, m_decimalPoint).csvFile();
}
