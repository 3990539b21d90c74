/*
 * Checks the color arithmetic step by step: a packed pixel becomes channels and texts, channels
 * become a luminance, two luminances become a contrast ratio, and the ratio becomes a text, a set
 * of pass flags and a level. Most tests are tables, each with a row struct, a fixture and a
 * PrintTo that names the row in a failure. The contrast tests feed one computed ratio to all the
 * judging functions, so shown text and verdict are tested against the same unrounded number. The
 * last tests put colors, ratio and level together in the copied line. No state passes from one
 * test to another.
 */
#include "measure/color_info.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup,
// which would not look in there for a type declared elsewhere. The row structs live inside, so
// their printers do too. HexText gives UTF-16, hence the conversion for the narrow stream.
void PrintTo(Rgb rgb, std::ostream* os)
{
    *os << Utf8(HexText(rgb));
}

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Equal channels make the luminance that of a single linearized channel, as the three weights add
// up to 1.
constexpr Rgb Grey(uint8_t level)
{
    return Rgb{level, level, level};
}

// ---------------------------------------------------------------------------
// The colour of a pixel and its texts

struct TextCase {
    const char* name;
    uint32_t dibPixel;  // as the frozen picture holds it: 0x00RRGGBB
    Rgb rgb;
    Color color;  // as GDI gives it: 0x00BBGGRR
    const char* hex;
    const char* css;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColorTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ColorTexts, ReadThePixelsChannelsInOrder)
{
    const TextCase& c = GetParam();
    // The texts and the Color below are made from this result, not from the row's rgb, so a wrong
    // unpacking shows in all of them.
    const Rgb rgb = RgbOfDibPixel(c.dibPixel);
    EXPECT_EQ(c.rgb, rgb);
    EXPECT_EQ(c.color, ToColor(rgb));
    EXPECT_EQ(Utf16(c.hex), HexText(rgb));
    EXPECT_EQ(Utf16(c.css), RgbText(rgb));
}

// Black, white and grey read the same in either byte order; only rows with three different
// channels catch a swap. 0x0123EF must give 1, 35, 239 and, turned round for GDI, 0xEF2301. It
// also holds the hex text to its leading zero and its capitals.
INSTANTIATE_TEST_SUITE_P(Pixels, ColorTexts,
                         ::testing::Values(TextCase{"Black", 0x000000, kBlack, 0x000000, "#000000",
                                                    "rgb(0, 0, 0)"},
                                           TextCase{"White", 0xFFFFFF, kWhite, 0xFFFFFF, "#FFFFFF",
                                                    "rgb(255, 255, 255)"},
                                           TextCase{"Grey", 0x767676, Grey(0x76), 0x767676,
                                                    "#767676", "rgb(118, 118, 118)"},
                                           TextCase{"ChannelsApartWithCapitals",
                                                    0x0123EF,
                                                    {0x01, 0x23, 0xEF},
                                                    0xEF2301,
                                                    "#0123EF",
                                                    "rgb(1, 35, 239)"},
                                           // The fourth byte of a DIB's pixel is no channel.
                                           TextCase{"HighByteIgnored",
                                                    0xFF102030,
                                                    {0x10, 0x20, 0x30},
                                                    0x302010,
                                                    "#102030",
                                                    "rgb(16, 32, 48)"}),
                         CaseName());

// ---------------------------------------------------------------------------
// Relative luminance

struct LuminanceCase {
    const char* name;
    Rgb rgb;
    double luminance;
};

void PrintTo(const LuminanceCase& c, std::ostream* os)
{
    *os << c.name;
}

class Luminance : public ::testing::TestWithParam<LuminanceCase> {};

TEST_P(Luminance, WeighsTheLinearChannels)
{
    // The margin only absorbs floating-point noise; exact equality would depend on the order of
    // the sums.
    EXPECT_NEAR(GetParam().luminance, RelativeLuminance(GetParam().rgb), 1e-12);
}

// A full channel linearizes to 1, so each primary yields its bare weight, and the weights sum to
// white's 1.0. For the greys, 10/255 is about 0.0392 and 11/255 about 0.0431: the switch between
// the two formulas lies in that gap.
INSTANTIATE_TEST_SUITE_P(
    Colors, Luminance,
    ::testing::Values(LuminanceCase{"Black", kBlack, 0.0}, LuminanceCase{"White", kWhite, 1.0},
                      LuminanceCase{"Red", {255, 0, 0}, 0.2126},
                      LuminanceCase{"Green", {0, 255, 0}, 0.7152},
                      LuminanceCase{"Blue", {0, 0, 255}, 0.0722},
                      // The last value on the straight part of the curve, and the first
                      // on the power part.
                      LuminanceCase{"TenIsLinear", Grey(10), 10.0 / 255.0 / 12.92},
                      LuminanceCase{"ElevenIsOnTheCurve", Grey(11),
                                    std::pow((11.0 / 255.0 + 0.055) / 1.055, 2.4)}),
    CaseName());

// ---------------------------------------------------------------------------
// The contrast of two colours, at the marks and around them

struct ContrastCase {
    const char* name;
    Rgb text;
    Rgb background;
    // Given to four decimals, which is why the test allows half a unit of the fourth.
    double ratio;
    // Not always the ratio rounded: 4.4964 is shown as 4.49, since 4.50 would claim a pass.
    const char* shown;
    ContrastChecks checks;
    const char* level;
};

void PrintTo(const ContrastCase& c, std::ostream* os)
{
    *os << c.name;
}

// Below 3:1, where the level is "fail".
constexpr ContrastChecks kNone{};
// From 7:1 on. The flags are set by position here and in kAllButAaaText, so reordering the members
// of ContrastChecks would change what these constants mean without a compile error.
constexpr ContrastChecks kAll{true, true, true, true, true};
// 3:1 up to 4.5:1: large text at AA, and non-text parts.
constexpr ContrastChecks kLargeOnly{.aaLargeText = true, .nonText = true};
// 4.5:1 up to 7:1: all but text at AAA.
constexpr ContrastChecks kAllButAaaText{true, true, false, true, true};

class Contrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(Contrast, IsTheRatioOfTheLuminancesJudgedUnrounded)
{
    const ContrastCase& c = GetParam();
    const double ratio = ContrastRatio(c.text, c.background);
    EXPECT_NEAR(c.ratio, ratio, 5e-5);
    // Compared exactly: both calls must divide the lighter by the darker in the same way, not
    // merely come close.
    EXPECT_EQ(ratio, ContrastRatio(c.background, c.text)) << "the order counts";
    EXPECT_EQ(Utf16(c.shown), RatioText(ratio));
    // Takes the ratio itself, never its shown text, so 6.9997 does not pass as 7.
    EXPECT_EQ(c.checks, CheckContrast(ratio));
    EXPECT_EQ(Utf16(c.level), TextLevel(ratio));
}

// Black and white give (1 + 0.05) / (0 + 0.05) = 21, the largest ratio there is. The greys 0x76
// and 0x77 are neighbouring levels on either side of 4.5. 4.4781 rounds to 4.48 in the ordinary
// way, while 4.4964 has to be held down to 4.49.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Contrast,
    ::testing::Values(
        ContrastCase{"GreyOnWhitePassesAa", Grey(0x76), kWhite, 4.5422, "4.54:1", kAllButAaaText,
                     "AA"},
        ContrastCase{"LighterGreyOnWhiteFailsAa", Grey(0x77), kWhite, 4.4781, "4.48:1", kLargeOnly,
                     "AA large"},
        ContrastCase{"BlackOnWhite", kBlack, kWhite, 21.0, "21.00:1", kAll, "AAA"},
        ContrastCase{"WhiteOnBlack", kWhite, kBlack, 21.0, "21.00:1", kAll, "AAA"},
        ContrastCase{"AColorWithItself", Grey(0x76), Grey(0x76), 1.0, "1.00:1", kNone, "fail"},
        // Just short of a mark, where rounding would reach it: shown below it, and failed.
        ContrastCase{"JustShortOfFourAndAHalf",
                     {0x00, 0x73, 0xDD},
                     kBlack,
                     4.4964,
                     "4.49:1",
                     kLargeOnly,
                     "AA large"},
        ContrastCase{
            "JustShortOfThree", {0x03, 0x5F, 0x88}, kBlack, 2.9963, "2.99:1", kNone, "fail"},
        ContrastCase{"GreyJustShortOfThree", Grey(0x95), kWhite, 2.9953, "2.99:1", kNone, "fail"},
        ContrastCase{
            "JustShortOfSeven", {0x06, 0x5F, 0x88}, kWhite, 6.9997, "6.99:1", kAllButAaaText, "AA"},
        // Just at or past a mark: passed, and shown at it.
        ContrastCase{"JustPastFourAndAHalf",
                     {0x01, 0x72, 0xF0},
                     kWhite,
                     4.5002,
                     "4.50:1",
                     kAllButAaaText,
                     "AA"},
        ContrastCase{
            "JustPastThree", {0x09, 0x63, 0x69}, kBlack, 3.0003, "3.00:1", kLargeOnly, "AA large"},
        ContrastCase{"JustPastSeven", {0x00, 0x99, 0xFF}, kBlack, 7.0005, "7.00:1", kAll, "AAA"},
        ContrastCase{"GreyPastSeven", Grey(0x59), kWhite, 7.0047, "7.00:1", kAll, "AAA"}),
    CaseName());

// The text of a ratio on its own: half up, but never up to a mark it does not reach.
struct RatioTextCase {
    const char* name;
    // Passed straight to RatioText, so values can be tried that no pair of colors need produce,
    // such as exactly 4.5 or NaN.
    double ratio;
    const char* shown;
};

void PrintTo(const RatioTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class RatioTexts : public ::testing::TestWithParam<RatioTextCase> {};

TEST_P(RatioTexts, HaveTwoDecimals)
{
    EXPECT_EQ(Utf16(GetParam().shown), RatioText(GetParam().ratio));
}

// 4.545 has no exact binary form, so the rounding rows sit just beside it. Holding down applies at
// 3, 4.5 and 7 alone: 9.996 may become 10.00, but 2.9999 stays 2.99. The marks themselves are
// exact doubles and count as reached.
INSTANTIATE_TEST_SUITE_P(
    Ratios, RatioTexts,
    ::testing::Values(
        RatioTextCase{"RoundsDown", 4.5449, "4.54:1"}, RatioTextCase{"RoundsUp", 4.5451, "4.55:1"},
        RatioTextCase{"RoundsUpToAWholeNumber", 9.996, "10.00:1"},
        RatioTextCase{"BelowThreeStaysBelow", 2.9999, "2.99:1"},
        RatioTextCase{"BelowFourAndAHalfStaysBelow", 4.4951, "4.49:1"},
        RatioTextCase{"BelowSevenStaysBelow", 6.9999, "6.99:1"},
        RatioTextCase{"AtThree", 3.0, "3.00:1"}, RatioTextCase{"AtFourAndAHalf", 4.5, "4.50:1"},
        RatioTextCase{"AtSeven", 7.0, "7.00:1"}, RatioTextCase{"One", 1.0, "1.00:1"},
        RatioTextCase{"TwentyOne", 21.0, "21.00:1"},
        RatioTextCase{"NotANumberIsOne", std::numeric_limits<double>::quiet_NaN(), "1.00:1"}),
    CaseName());

// ---------------------------------------------------------------------------
// The line a copy adds

TEST(ContrastCopyLine, NamesBothColorsTheRatioAndTheLevel)
{
    EXPECT_EQ(u"#767676 on #FFFFFF: 4.54:1 AA", ContrastLine({Grey(0x76), kWhite}));
    EXPECT_EQ(u"#777777 on #FFFFFF: 4.48:1 AA large", ContrastLine({Grey(0x77), kWhite}));
    // The ratio is the same either way round, but the line keeps the order given, text color
    // first.
    EXPECT_EQ(u"#FFFFFF on #000000: 21.00:1 AAA", ContrastLine({kWhite, kBlack}));
    // 2.9953 would round to 3.00, which would contradict the "fail" beside it.
    EXPECT_EQ(u"#959595 on #FFFFFF: 2.99:1 fail", ContrastLine({Grey(0x95), kWhite}));
}

TEST(ContrastCopyLine, IsEmptyUntilBothColorsAreTaken)
{
    EXPECT_EQ(u"", ContrastLine({}));
    // One color alone has no ratio, so the whole line is left out, not just its second half. Black
    // is a taken color here, distinct from none.
    EXPECT_EQ(u"", ContrastLine({.text = kBlack, .background = std::nullopt}));
    EXPECT_EQ(u"", ContrastLine({.text = std::nullopt, .background = kWhite}));
}

}  // namespace
