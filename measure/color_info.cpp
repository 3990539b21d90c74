#include "measure/color_info.h"

#include <algorithm>
#include <cmath>

namespace {

// One channel of sRGB, 0..255, as linear light.
double Linear(uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

std::string HexText(Rgb rgb)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const uint8_t channel : {rgb.red, rgb.green, rgb.blue}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

std::string RgbText(Rgb rgb)
{
    return "rgb(" + std::to_string(rgb.red) + ", " + std::to_string(rgb.green) + ", " +
           std::to_string(rgb.blue) + ")";
}

double RelativeLuminance(Rgb rgb)
{
    return 0.2126 * Linear(rgb.red) + 0.7152 * Linear(rgb.green) + 0.0722 * Linear(rgb.blue);
}

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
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

std::string RatioText(double ratio)
{
    if (!std::isfinite(ratio))
        ratio = 1.0;
    ratio = std::clamp(ratio, 1.0, 21.0);
    long long hundredths = std::llround(ratio * 100.0);
    for (const double mark : {kAaLargeTextMark, kAaTextMark, kAaaTextMark}) {
        const long long markHundredths = std::llround(mark * 100.0);
        if (ratio < mark && hundredths >= markHundredths)
            hundredths = markHundredths - 1;
    }
    const long long fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction) + ":1";
}

const char* TextLevel(double ratio)
{
    const ContrastChecks checks = CheckContrast(ratio);
    if (checks.aaaText)
        return "AAA";
    if (checks.aaText)
        return "AA";
    if (checks.aaLargeText)
        return "AA large";
    return "fail";
}

std::string ContrastLine(const TakenColors& taken)
{
    if (!taken.complete())
        return {};
    const double ratio = ContrastRatio(*taken.text, *taken.background);
    return HexText(*taken.text) + " on " + HexText(*taken.background) + ": " + RatioText(ratio) +
           " " + TextLevel(ratio);
}
