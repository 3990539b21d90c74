/*
 * Builds and updates a strip of static controls below the zoom image. The constructor loads the
 * pass-mark texts, makes the controls and runs Layout, which measures text in the controls' font,
 * places them and records the client size the window then needs. Show turns the pointer's colour
 * and the two taken colours into swatch brushes and texts, touching just the controls whose
 * content differs from what was last set. The swatches take their colour when they are painted,
 * through SwatchBrush.
 */
#include "ui/zoom/color_strip.h"

#include <algorithm>
#include <initializer_list>

#include "framework/text_rules.h"
#include "framework/win_app.h"
#include "res/resource.h"
#include "ui/core_text.h"

namespace {

// A text too long for its control is cut off rather than wrapped, and an ampersand in it is drawn
// as such instead of underlining the next letter.
constexpr DWORD kTextStyle = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
// An empty static with a frame: its background is the colour.
constexpr DWORD kSwatchStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_LEFT;

// The size starts at zero, so a failed measurement counts as width 0.
int TextWidth(HDC dc, const std::wstring& text)
{
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The width of `form` with every '0' in it as the widest of `digits`: the
// widest text of that form the font can show.
int WidestWidth(HDC dc, std::wstring form, std::wstring_view digits)
{
    // Digits may differ in width in a proportional font. If none measures wider than 0, the form
    // keeps its zeros; on a tie the earlier digit stays.
    wchar_t widest = L'0';
    int widestWidth = 0;
    for (const wchar_t digit : digits) {
        const int width = TextWidth(dc, std::wstring(1, digit));
        if (width > widestWidth) {
            widestWidth = width;
            widest = digit;
        }
    }
    // If D is the widest hexadecimal digit, "#000000" is measured as "#DDDDDD".
    std::replace(form.begin(), form.end(), L'0', widest);
    return TextWidth(dc, form);
}

void Place(HWND control, int x, int y, int width, int height)
{
    ::SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CColorStrip::CColorStrip(HWND zoom, Size imageSize)
    : m_zoom(zoom),
      m_image(imageSize),
      m_client(imageSize),
      m_textPattern(LoadResourceString(IDS_CONTRAST_TEXT)),
      m_largeTextPattern(LoadResourceString(IDS_CONTRAST_LARGE_TEXT)),
      m_nonTextPattern(LoadResourceString(IDS_CONTRAST_NON_TEXT)),
      m_pass(LoadResourceString(IDS_CONTRAST_PASS)),
      m_fail(LoadResourceString(IDS_CONTRAST_FAIL))
{
    // Layout places every one of these controls and reads the font from m_hex, so all must exist
    // before it runs.
    m_pointer.control = MakeControl(IDC_STRIP_SWATCH, kSwatchStyle);
    m_hex.control = MakeControl(IDC_STRIP_HEX, kTextStyle);
    m_rgb.control = MakeControl(IDC_STRIP_RGB, kTextStyle);
    m_text.control = MakeControl(IDC_STRIP_TEXT_SWATCH, kSwatchStyle);
    m_background.control = MakeControl(IDC_STRIP_BACKGROUND_SWATCH, kSwatchStyle);
    m_ratio.control = MakeControl(IDC_STRIP_RATIO, kTextStyle);
    m_textChecks.control = MakeControl(IDC_STRIP_TEXT_CHECK, kTextStyle);
    m_largeTextChecks.control = MakeControl(IDC_STRIP_LARGE_TEXT_CHECK, kTextStyle);
    m_nonTextChecks.control = MakeControl(IDC_STRIP_NON_TEXT_CHECK, kTextStyle);
    Layout();
}

// The control starts with no size and gets its place from Layout. As a child of the zoom window it
// is destroyed along with it, so nothing here has to free it.
HWND CColorStrip::MakeControl(int id, DWORD style) const
{
    const HWND control = ::CreateWindowExW(0, L"STATIC", L"", style, 0, 0, 0, 0, m_zoom,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                           GetResourceHandle(), nullptr);
    const LPARAM redraw = FALSE;
    ::SendMessageW(control, WM_SETFONT, ::SendMessageW(m_zoom, WM_GETFONT, 0, 0), redraw);
    return control;
}

void CColorStrip::Layout()
{
    // Asked anew on each call, since a change of DPI may have given the controls another font.
    // Null means none was set, and a stock font stands in for measuring.
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hex.control, WM_GETFONT, 0, 0));
    const CClientDC dc(m_zoom);
    const SelectionGuard selected(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int line = metrics.tmHeight;
    // The air between the parts grows with the font, as a dialog's does.
    const int gap = std::max(2, line / 3);
    // For a line height of 16 the gap is 5, the swatch 20, and a text beside it starts 2 pixels
    // lower.
    const int swatch = line + 4;
    // A text line beside a swatch sits in the middle of its height.
    const int beside = (swatch - line) / 2;
    // A little room beyond the widest text, against rounding in the control's own drawing.
    const int slack = 2;

    constexpr std::wstring_view kDecimal = L"0123456789";
    constexpr std::wstring_view kHexadecimal = L"0123456789ABCDEF";
    const int hexWidth = WidestWidth(dc, L"#000000", kHexadecimal) + slack;
    const int rgbWidth = WidestWidth(dc, L"rgb(000, 000, 000)", kDecimal) + slack;
    const int ratioWidth = WidestWidth(dc, L"00.00:1", kDecimal) + slack;
    // The words for pass and fail can differ in length, so each of the three patterns is measured
    // with all four pairs of them. The column then never needs to move when a result changes.
    int checksWidth = 0;
    for (const bool first : {false, true}) {
        for (const bool second : {false, true}) {
            for (const std::wstring* pattern :
                 {&m_textPattern, &m_largeTextPattern, &m_nonTextPattern}) {
                checksWidth =
                    std::max(checksWidth, TextWidth(dc, ChecksLine(*pattern, first, second)));
            }
        }
    }
    checksWidth += slack;

    const int left = gap;
    int top = m_image.height + gap;
    // The colour under the pointer.
    Place(m_pointer.control, left, top, swatch, swatch);
    const int hexLeft = left + swatch + gap;
    Place(m_hex.control, hexLeft, top + beside, hexWidth, line);
    const int rgbLeft = hexLeft + hexWidth + gap;
    Place(m_rgb.control, rgbLeft, top + beside, rgbWidth, line);
    // The right edge grows to the widest of the three parts: the pointer's row, the ratio's row
    // and the check lines.
    int right = rgbLeft + rgbWidth;
    // The two colours taken and their ratio.
    top += swatch + gap;
    Place(m_text.control, left, top, swatch, swatch);
    const int backgroundLeft = left + swatch + gap / 2;
    Place(m_background.control, backgroundLeft, top, swatch, swatch);
    const int ratioLeft = backgroundLeft + swatch + gap;
    Place(m_ratio.control, ratioLeft, top + beside, ratioWidth, line);
    right = std::max(right, ratioLeft + ratioWidth);
    // The pass marks, a line each.
    top += swatch + gap;
    for (const Text* checks : {&m_textChecks, &m_largeTextChecks, &m_nonTextChecks}) {
        Place(checks->control, left, top, checksWidth, line);
        top += line;
    }
    right = std::max(right, left + checksWidth);
    // With a line height of 16 the strip adds 108 pixels to the image's height: four gaps of 5,
    // two swatches of 20 and three lines of 16.
    m_client = Size{std::max(m_image.width, right + gap), top + gap};
}

void CColorStrip::Show(std::optional<Rgb> pointer, const TakenColors& taken)
{
    SetColor(m_pointer, pointer);
    SetText(m_hex, pointer ? ToWide(HexText(*pointer)) : std::wstring());
    SetText(m_rgb, pointer ? ToWide(RgbText(*pointer)) : std::wstring());
    SetColor(m_text, taken.text);
    SetColor(m_background, taken.background);
    // The ratio needs both colours, which are dereferenced below; until then its text and the
    // check lines are blanked.
    if (!taken.complete()) {
        for (Text* text : {&m_ratio, &m_textChecks, &m_largeTextChecks, &m_nonTextChecks})
            SetText(*text, {});
        return;
    }
    const double ratio = ContrastRatio(*taken.text, *taken.background);
    const ContrastChecks checks = CheckContrast(ratio);
    SetText(m_ratio, ToWide(RatioText(ratio)));
    SetText(m_textChecks, ChecksLine(m_textPattern, checks.aaText, checks.aaaText));
    SetText(m_largeTextChecks,
            ChecksLine(m_largeTextPattern, checks.aaLargeText, checks.aaaLargeText));
    // There is a single non-text check, so the second word is passed as a fixed false.
    SetText(m_nonTextChecks, ChecksLine(m_nonTextPattern, checks.nonText, false));
}

// The swatch keeps ownership of the brush: the handle holds until SetColor gives that swatch
// another colour, and the caller must not delete it.
HBRUSH CColorStrip::SwatchBrush(HWND control) const
{
    for (const Swatch* swatch : {&m_pointer, &m_text, &m_background}) {
        if (swatch->control == control)
            return swatch->brush;
    }
    return nullptr;
}

void CColorStrip::SetColor(Swatch& swatch, std::optional<Rgb> color)
{
    // Two empty optionals compare equal too, so a pointer resting on one colour causes no
    // repainting.
    if (swatch.color == color)
        return;
    // The new brush is in place before the repaint is requested, because painting the control asks
    // SwatchBrush for it.
    swatch.color = color;
    // Without a colour the swatch is an empty frame on the dialog's colour.
    swatch.brush = color ? CBrush(ToColor(*color)) : CBrush();
    ::InvalidateRect(swatch.control, nullptr, TRUE);
}

void CColorStrip::SetText(Text& text, const std::wstring& shown)
{
    // The remembered text starts empty, as the control does, and must change together with it, or
    // a needed update would be skipped here.
    if (text.shown == shown)
        return;
    text.shown = shown;
    ::SetWindowTextW(text.control, shown.c_str());
}

std::wstring CColorStrip::ChecksLine(const std::wstring& pattern, bool first, bool second) const
{
    // The declared return type makes this hand back a reference; without it the lambda would copy
    // the string on each call.
    const auto word = [&](bool passed) -> const std::wstring& { return passed ? m_pass : m_fail; };
    return ReplacePlaceholders(pattern, word(first), word(second));
}
