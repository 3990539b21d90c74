#pragma once
// What the colour of a pixel of the frozen picture reads as: its texts in the
// forms of the web ("#RRGGBB", "rgb(r, g, b)"), and the contrast of two
// colours after WCAG 2.x: the relative luminance of sRGB, the ratio
// (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker, and its pass marks.
// Pure rules over plain values; the windows feed them pixels and show what
// they return. Texts are UTF-16, as the platform shows them.

#include <cstdint>
#include <optional>
#include <string>

#include "measure/geometry.h"

// A colour as its three 8-bit sRGB channels.
struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The colour of a 32-bit pixel of a device-independent bitmap, which holds
// 0x00RRGGBB (the frozen picture's pixels as the overlay reads them).
constexpr Rgb RgbOfDibPixel(uint32_t pixel)
{
    return Rgb{static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
               static_cast<uint8_t>(pixel)};
}

// The same colour as GDI gives one: 0x00BBGGRR.
constexpr Color ToColor(Rgb rgb)
{
    return static_cast<Color>(rgb.red) | static_cast<Color>(rgb.green) << 8 |
           static_cast<Color>(rgb.blue) << 16;
}

// "#767676": a hash and two capital hexadecimal digits per channel.
std::u16string HexText(Rgb rgb);
// "rgb(118, 118, 118)".
std::u16string RgbText(Rgb rgb);

// ---- Contrast ----------------------------------------------------------------

// The relative luminance of WCAG 2.x, from 0 (black) to 1 (white): each channel
// c / 255 made linear (c / 12.92 up to 0.04045, else ((c + 0.055) / 1.055)^2.4;
// WCAG's older threshold 0.03928 splits the 8-bit values at the same place),
// weighted 0.2126 red, 0.7152 green, 0.0722 blue.
double RelativeLuminance(Rgb rgb);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two colours' relative
// luminances: from 1 (the same luminance) to 21 (black and white), whichever
// colour is given first.
double ContrastRatio(Rgb a, Rgb b);

// The pass marks of WCAG 2.x: AA asks 4.5:1 for text and 3:1 for large text,
// AAA 7:1 and 4.5:1; user-interface parts and graphics (non-text) ask 3:1.
inline constexpr double kAaTextMark = 4.5;
inline constexpr double kAaLargeTextMark = 3.0;
inline constexpr double kAaaTextMark = 7.0;
inline constexpr double kAaaLargeTextMark = 4.5;
inline constexpr double kNonTextMark = 3.0;

// Which marks a ratio reaches. Decided on the exact ratio, never on its
// rounded text: 4.4964 shows as "4.49:1" and fails AA.
struct ContrastChecks {
    bool aaText = false;
    bool aaLargeText = false;
    bool aaaText = false;
    bool aaaLargeText = false;
    bool nonText = false;

    friend constexpr bool operator==(const ContrastChecks&, const ContrastChecks&) = default;
};
ContrastChecks CheckContrast(double ratio);

// "4.54:1": the ratio with two decimals, rounded half up, except that a ratio
// short of a pass mark never shows as the mark: 2.9953 is "2.99:1", not the
// "3.00:1" that would read as a pass.
std::u16string RatioText(double ratio);

// The best level that text of the first colour on the second reaches: "AAA",
// "AA", "AA large" (large text only, which non-text parts need too), or "fail".
const char16_t* TextLevel(double ratio);

// ---- The two colours taken on the frozen picture --------------------------------

// The colours of a contrast check as the user takes them: the text's and the
// background's, each kept until it is taken again.
struct TakenColors {
    std::optional<Rgb> text;
    std::optional<Rgb> background;

    bool complete() const { return text && background; }
    friend bool operator==(const TakenColors&, const TakenColors&) = default;
};

// "#767676 on #FFFFFF: 4.54:1 AA": the line a copied measurement adds once
// both colours are taken; empty until then.
std::u16string ContrastLine(const TakenColors& taken);
