/*
 * Turns 8-bit colours into hex and decimal texts and grades the contrast of two of them.
 * ContrastLine runs the whole chain: two luminances give one ratio, which RatioText prints and
 * TextLevel grades independently. Both get the unrounded ratio, so rounding for display cannot
 * change the grade. No state is kept between calls.
 */
#include "measure/color_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// One channel of sRGB, 0..255, as linear light.
double Linear(uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A whole number's decimal text.
std::u16string Decimal(long long value)
{
    // A 64-bit value with its sign takes at most 20 characters, so the conversion cannot run out
    // of room; it writes no terminator, hence the end taken from result.ptr.
    char buffer[24];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

}  // namespace

std::u16string HexText(Rgb rgb)
{
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text = u"#";
    for (const uint8_t channel : {rgb.red, rgb.green, rgb.blue}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

std::u16string RgbText(Rgb rgb)
{
    return u"rgb(" + Decimal(rgb.red) + u", " + Decimal(rgb.green) + u", " + Decimal(rgb.blue) +
           u")";
}

double RelativeLuminance(Rgb rgb)
{
    return 0.2126 * Linear(rgb.red) + 0.7152 * Linear(rgb.green) + 0.0722 * Linear(rgb.blue);
}

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The added 0.05 also keeps the divisor above zero for black: white on black gives 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ContrastChecks CheckContrast(double ratio)
{
    return ContrastChecks{.aaText = ratio >= kAaTextMark,
                          .aaLargeText = ratio >= kAaLargeTextMark,
                          .aaaText = ratio >= kAaaTextMark,
                          .aaaLargeText = ratio >= kAaaLargeTextMark,
                          .nonText = ratio >= kNonTextMark};
}

std::u16string RatioText(double ratio)
{
    // A NaN would pass through the clamp unchanged and has no defined rounding.
    if (!std::isfinite(ratio))
        ratio = 1.0;
    ratio = std::clamp(ratio, 1.0, 21.0);
    long long hundredths = std::llround(ratio * 100.0);
    // 6.996 rounds to 700 hundredths but is short of 7, so it becomes 699 and shows as "6.99:1".
    for (const double mark : {kAaLargeTextMark, kAaTextMark, kAaaTextMark}) {
        const long long markHundredths = std::llround(mark * 100.0);
        if (ratio < mark && hundredths >= markHundredths)
            hundredths = markHundredths - 1;
    }
    // 405 hundredths leave the fraction 5, which needs the extra zero to read "4.05:1".
    const long long fraction = hundredths % 100;
    return Decimal(hundredths / 100) + (fraction < 10 ? u".0" : u".") + Decimal(fraction) + u":1";
}

const char16_t* TextLevel(double ratio)
{
    // Tested from the strictest mark down, since a ratio of 7 reaches the lower ones too.
    const ContrastChecks checks = CheckContrast(ratio);
    if (checks.aaaText)
        return u"AAA";
    if (checks.aaText)
        return u"AA";
    if (checks.aaLargeText)
        return u"AA large";
    return u"fail";
}

std::u16string ContrastLine(const TakenColors& taken)
{
    if (!taken.complete())
        return {};
    const double ratio = ContrastRatio(*taken.text, *taken.background);
    return HexText(*taken.text) + u" on " + HexText(*taken.background) + u": " + RatioText(ratio) +
           u" " + TextLevel(ratio);
}
