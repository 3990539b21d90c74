#include "ui/overlay/board_layer.h"

#include <utility>

#include "framework/win_app.h"
#include "measure/color_info.h"
#include "ui/overlay/shape_figure.h"
#include "ui/overlay/shape_picture.h"
#include "ui/win_geometry.h"

namespace {

// The air between a mark's text and its frame.
constexpr int kPaddingX = 3;
constexpr int kPaddingY = 1;

HGDIOBJ MarkFont()
{
    return ::GetStockObject(DEFAULT_GUI_FONT);
}

// The board's texts are the core's, UTF-8.
std::wstring Wide(std::string_view text)
{
    return FromUtf8(text);
}

// The boxes of the marks as DrawMark draws them, in the mark font.
class GdiMarkBoxes final : public MarkBoxes {
public:
    explicit GdiMarkBoxes(HDC dc) : m_dc(dc), m_font(dc, MarkFont()) {}

    Size boxFor(std::string_view text) override
    {
        const std::wstring wide = Wide(text);
        SIZE extent{};
        ::GetTextExtentPoint32W(m_dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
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
    const std::wstring text = Wide(mark.text);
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
    return ContrastRatio(rgb, black) >= ContrastRatio(rgb, white) ? RGB(0, 0, 0)
                                                                  : RGB(255, 255, 255);
}

}  // namespace

CBoardLayer::CBoardLayer(const CScreenCapture& capture, HPEN pen, int32_t penSize,
                         COLORREF penColor, std::string decimalPoint)
    : m_capture(capture),
      m_pen(pen),
      m_penSize(penSize),
      m_penColor(penColor),
      m_decimalPoint(std::move(decimalPoint))
{
}

bool CBoardLayer::Pin(PinnedShape shape)
{
    const PixelView capture = m_capture.Edges().picture();
    if (!capture.pixels)
        return false;
    if (!m_board) {
        // Marks keep clear of the pen's half width and a little more.
        m_board.emplace(Rect{0, 0, capture.width, capture.height}, m_penSize / 2 + 3,
                        m_decimalPoint);
    }
    if (m_board->pinned().size() >= kMaxPinned || (!m_pDC && !Redraw()))
        return false;
    GdiMarkBoxes boxes(*m_pDC);
    if (!m_board->pin(std::move(shape), boxes))
        return false;
    DrawPinned(m_board->pinned().back());
    // The picture's pixels are read directly, for a copy or a file.
    ::GdiFlush();
    return true;
}

bool CBoardLayer::Undo()
{
    if (!m_board || !m_board->undo())
        return false;
    if (m_board->empty() || !Redraw()) {
        m_pDC.reset();
        m_bitmap.DeleteObject();
    }
    return true;
}

bool CBoardLayer::Clear()
{
    if (!m_board || !m_board->clear())
        return false;
    m_pDC.reset();
    m_bitmap.DeleteObject();
    return true;
}

bool CBoardLayer::Redraw()
{
    const PixelView capture = m_capture.Edges().picture();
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
        if (::GetCurrentObject(*dc, OBJ_BITMAP) != m_bitmap)
            return false;
        m_pDC = std::move(dc);
        m_pixels = PixelView{static_cast<const uint32_t*>(bits), capture.width, capture.height,
                             capture.width};
    }
    ::BitBlt(*m_pDC, 0, 0, capture.width, capture.height, m_capture.GetSafeHdc(), 0, 0, SRCCOPY);
    for (const Pinned& pinned : m_board->pinned())
        DrawPinned(pinned);
    ::GdiFlush();
    return true;
}

void CBoardLayer::DrawPinned(const Pinned& pinned) const
{
    const HDC dc = *m_pDC;
    const SavedDCState state(dc);
    ::SelectObject(dc, m_pen);
    const PinnedShape& shape = pinned.shape;
    if (shape.kind == ShapeKind::Spacing) {
        for (const auto& arm : CrossArms(shape.cross, shape.points.front()))
            DrawShape(dc, ShapeKind::Line, arm);
    } else {
        DrawShape(dc, shape.kind, shape.points);
    }
    ::SelectObject(dc, MarkFont());
    ::SetBkMode(dc, TRANSPARENT);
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
    return m_pDC ? m_pixels : m_capture.Edges().picture();
}

std::string CBoardLayer::CopyText(std::string_view format, std::string_view decimalPoint) const
{
    return m_board ? m_board->copyText(format, decimalPoint) : std::string();
}

std::vector<uint8_t> CBoardLayer::CopyPicture() const
{
    if (Empty())
        return {};
    return PackedDib(Picture(), m_board->copyArea(m_penSize));
}

std::string CBoardLayer::CsvFile() const
{
    return m_board ? m_board->csvFile() : Board(Rect{}, 0, m_decimalPoint).csvFile();
}
