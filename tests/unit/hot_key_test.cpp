/*
 * Checks that a hot key and its text turn into each other without loss. Two tables drive the
 * parameterised tests: one sends texts through ParseHotKey and, where a hot key comes out, sends
 * that on through HotKeyText to compare its standard spelling; the other gives HotKeyText keys
 * directly, including ones it must refuse with an empty text. A last test needs no table: it walks
 * every one-byte key code with every set of modifiers and reads each text back. The tests share no
 * state, so they can run in any order.
 */
#include "settings/hot_key.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which searches the namespace of HotKey itself. The stream is set back to decimal at the
// end, or later numbers in the same failure message would come out in hexadecimal.
void PrintTo(const HotKey& h, std::ostream* os)
{
    *os << "{modifiers 0x" << std::hex << h.modifiers << ", key 0x" << h.key << std::dec << "}";
}

namespace {

constexpr uint32_t kCtrlShift = kHotKeyCtrl | kHotKeyShift;
// Also the upper bound of the round-trip loop, which therefore needs the four flags to fill the
// lowest four bits.
constexpr uint32_t kAll = kHotKeyWin | kHotKeyCtrl | kHotKeyAlt | kHotKeyShift;

// ---------------------------------------------------------------------------
// Reading a text

struct ParseCase {
    const char* name;
    const char* text;
    std::optional<HotKey> hotKey;  // nullopt: not a hot key
    // Left empty where hotKey is nullopt, since the test does not look at it then.
    const char* written;           // what the text of the hot key read is
};

// Gives GoogleTest a readable value for the case; without it the bytes of the struct would be
// printed.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class HotKeyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HotKeyParse, ReadsTheCombinationAndWritesItsOwnForm)
{
    const ParseCase& c = GetParam();
    const std::optional<HotKey> read = ParseHotKey(Utf16(c.text));
    // ASSERT rather than EXPECT: after a wrong reading, comparing the written form would only add
    // a second, misleading failure.
    ASSERT_EQ(read, c.hotKey) << '"' << c.text << '"';
    // Skipped for the texts that are expected to name no hot key.
    if (read) {
        EXPECT_EQ(Utf16(c.written), HotKeyText(*read));
    }
}

// Function keys count up from 0x70 for F1, so F9 is 0x70 + 8 = 0x78 and F24 is 0x70 + 23 = 0x87,
// which is why F0 and F25 are tried as the nearest misses. Number pad digits count from 0x60, so
// Num5 is 0x65. "Ctrl+Control+M" fails because both words set the same modifier, and "M+Ctrl"
// because the key has to come last. A code given as VK_ and two hexadecimal digits is written back
// by name when the key has one: vk_4d becomes M, while VK_E2 stays a code.
INSTANTIATE_TEST_SUITE_P(
    Texts, HotKeyParse,
    ::testing::Values(
        // The forms the settings file is written in.
        ParseCase{"CtrlShiftLetter", "Ctrl+Shift+M", HotKey{kCtrlShift, 'M'}, "Ctrl+Shift+M"},
        ParseCase{"WinAltFunctionKey", "Win+Alt+F9", HotKey{kHotKeyWin | kHotKeyAlt, 0x78},
                  "Win+Alt+F9"},
        ParseCase{"CtrlPrintScreen", "Ctrl+PrintScreen", HotKey{kHotKeyCtrl, 0x2C},
                  "Ctrl+PrintScreen"},
        ParseCase{"EveryModifier", "Win+Ctrl+Alt+Shift+Z", HotKey{kAll, 'Z'},
                  "Win+Ctrl+Alt+Shift+Z"},
        ParseCase{"Digit", "Alt+7", HotKey{kHotKeyAlt, '7'}, "Alt+7"},
        ParseCase{"F1", "Ctrl+F1", HotKey{kHotKeyCtrl, 0x70}, "Ctrl+F1"},
        ParseCase{"F24", "Ctrl+F24", HotKey{kHotKeyCtrl, 0x87}, "Ctrl+F24"},
        ParseCase{"Pause", "Ctrl+Pause", HotKey{kHotKeyCtrl, 0x13}, "Ctrl+Pause"},
        ParseCase{"Insert", "Shift+Insert", HotKey{kHotKeyShift, 0x2D}, "Shift+Insert"},
        ParseCase{"Delete", "Ctrl+Alt+Delete", HotKey{kHotKeyCtrl | kHotKeyAlt, 0x2E},
                  "Ctrl+Alt+Delete"},
        ParseCase{"Home", "Ctrl+Home", HotKey{kHotKeyCtrl, 0x24}, "Ctrl+Home"},
        ParseCase{"End", "Ctrl+End", HotKey{kHotKeyCtrl, 0x23}, "Ctrl+End"},
        ParseCase{"PageUp", "Alt+PageUp", HotKey{kHotKeyAlt, 0x21}, "Alt+PageUp"},
        ParseCase{"PageDown", "Alt+PageDown", HotKey{kHotKeyAlt, 0x22}, "Alt+PageDown"},
        ParseCase{"Space", "Ctrl+Space", HotKey{kHotKeyCtrl, 0x20}, "Ctrl+Space"},
        ParseCase{"Arrows", "Ctrl+Left", HotKey{kHotKeyCtrl, 0x25}, "Ctrl+Left"},
        ParseCase{"ArrowDown", "Win+Shift+Down", HotKey{kHotKeyWin | kHotKeyShift, 0x28},
                  "Win+Shift+Down"},
        ParseCase{"NumberPad", "Ctrl+Num5", HotKey{kHotKeyCtrl, 0x65}, "Ctrl+Num5"},
        ParseCase{"NumberPadDivide", "Ctrl+NumDivide", HotKey{kHotKeyCtrl, 0x6F}, "Ctrl+NumDivide"},
        ParseCase{"KeyAlone", "F9", HotKey{0, 0x78}, "F9"},
        // What a hand may write: any case, white space, other orders, other names.
        ParseCase{"LowerCase", "ctrl+shift+m", HotKey{kCtrlShift, 'M'}, "Ctrl+Shift+M"},
        ParseCase{"UpperCase", "CTRL+SHIFT+PRINTSCREEN", HotKey{kCtrlShift, 0x2C},
                  "Ctrl+Shift+PrintScreen"},
        ParseCase{"SpacesAround", "  Ctrl + Shift + M  ", HotKey{kCtrlShift, 'M'}, "Ctrl+Shift+M"},
        ParseCase{"TabsInside", "Ctrl\t+\tF5", HotKey{kHotKeyCtrl, 0x74}, "Ctrl+F5"},
        ParseCase{"SpaceInsideAName", "Ctrl+Page Up", HotKey{kHotKeyCtrl, 0x21}, "Ctrl+PageUp"},
        ParseCase{"ModifiersInAnotherOrder", "Shift+Alt+Win+Ctrl+A", HotKey{kAll, 'A'},
                  "Win+Ctrl+Alt+Shift+A"},
        ParseCase{"ControlSpelledOut", "Control+M", HotKey{kHotKeyCtrl, 'M'}, "Ctrl+M"},
        ParseCase{"ShortNames", "Ctrl+PgDn", HotKey{kHotKeyCtrl, 0x22}, "Ctrl+PageDown"},
        ParseCase{"Escape", "Shift+Esc", HotKey{kHotKeyShift, 0x1B}, "Shift+Escape"},
        ParseCase{"CodeOfANamedKey", "Ctrl+vk_4d", HotKey{kHotKeyCtrl, 'M'}, "Ctrl+M"},
        ParseCase{"CodeWithoutAName", "Ctrl+VK_E2", HotKey{kHotKeyCtrl, 0xE2}, "Ctrl+VK_E2"},
        ParseCase{"LayoutPunctuationHasNoName", "Ctrl+VK_BA", HotKey{kHotKeyCtrl, 0xBA},
                  "Ctrl+VK_BA"},
        // Texts that name no hot key.
        ParseCase{"Empty", "", std::nullopt, ""}, ParseCase{"SpacesOnly", "   ", std::nullopt, ""},
        ParseCase{"ModifiersOnly", "Ctrl+Shift", std::nullopt, ""},
        ParseCase{"TrailingPlus", "Ctrl+Shift+", std::nullopt, ""},
        ParseCase{"LeadingPlus", "+M", std::nullopt, ""},
        ParseCase{"EmptyPart", "Ctrl++M", std::nullopt, ""},
        ParseCase{"TwoKeys", "Ctrl+M+N", std::nullopt, ""},
        ParseCase{"KeyBeforeModifier", "M+Ctrl", std::nullopt, ""},
        ParseCase{"SameModifierTwice", "Ctrl+Control+M", std::nullopt, ""},
        ParseCase{"UnknownKey", "Ctrl+Banana", std::nullopt, ""},
        ParseCase{"UnknownModifier", "Hyper+M", std::nullopt, ""},
        ParseCase{"F0", "Ctrl+F0", std::nullopt, ""},
        ParseCase{"F25", "Ctrl+F25", std::nullopt, ""},
        ParseCase{"LeadingZero", "Ctrl+F01", std::nullopt, ""},
        ParseCase{"Punctuation", "Ctrl+;", std::nullopt, ""},
        ParseCase{"NotAscii", "Ctrl+\xC3\x84", std::nullopt, ""},
        // A full-width letter or space is no name, though it looks like one.
        ParseCase{"FullWidthLetter", "Ctrl+\xEF\xBC\xAD", std::nullopt, ""},
        ParseCase{"IdeographicSpace", "Ctrl+\xE3\x80\x80M", std::nullopt, ""},
        ParseCase{"ModifierKeyAsKey", "Ctrl+VK_10", std::nullopt, ""},
        ParseCase{"LeftShiftAsKey", "Ctrl+VK_A0", std::nullopt, ""},
        ParseCase{"WinKeyAsKey", "Ctrl+VK_5B", std::nullopt, ""},
        ParseCase{"MouseButton", "Ctrl+VK_01", std::nullopt, ""},
        ParseCase{"CodeOfOneDigit", "Ctrl+VK_4", std::nullopt, ""},
        ParseCase{"CodeNotHex", "Ctrl+VK_4G", std::nullopt, ""}),
    CaseName());

// ---------------------------------------------------------------------------
// Writing a hot key

struct TextCase {
    const char* name;
    HotKey hotKey;
    // Empty when the hot key must have no text.
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class HotKeyWrite : public ::testing::TestWithParam<TextCase> {};

TEST_P(HotKeyWrite, GivesTheTextOrNoneForNoKey)
{
    EXPECT_EQ(Utf16(GetParam().text), HotKeyText(GetParam().hotKey));
}

// 0x141 has 0x41, the letter A, in its low byte, so a code cut down to one byte would wrongly give
// "Ctrl+A". A modifier key is refused as the key even beside another modifier. A modifier bit
// outside the four known ones, such as 0x4000, does not make the text empty; it is just left out,
// so such a hot key would not come back equal from its text.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyWrite,
    ::testing::Values(TextCase{"NoKey", HotKey{kCtrlShift, 0}, ""},
                      TextCase{"ControlKey", HotKey{kHotKeyAlt, 0x11}, ""},
                      TextCase{"RightAlt", HotKey{kHotKeyCtrl, 0xA5}, ""},
                      TextCase{"BeyondOneByte", HotKey{kHotKeyCtrl, 0x141}, ""},
                      TextCase{"Last", HotKey{kHotKeyCtrl, 0xFE}, "Ctrl+VK_FE"},
                      TextCase{"Plus", HotKey{kHotKeyCtrl, 0xBB}, "Ctrl+Plus"},
                      TextCase{"OtherBitsLeftOut", HotKey{kHotKeyAlt | 0x4000, 'Q'}, "Alt+Q"}),
    CaseName());

// Every key the registration can take, with every set of modifiers, comes back
// from its own text: what Setup writes is read again.
TEST(HotKeyRoundTrip, EveryTextIsReadAsTheKeyItCameFrom)
{
    // Counts the texts checked. Without it a HotKeyText that returned nothing for every key would
    // pass, since empty texts are skipped.
    int written = 0;
    for (uint32_t key = 0; key <= 0xFF; ++key) {
        // Counting from 0 to kAll passes through all 16 combinations of the four flags, no
        // modifier at all included.
        for (uint32_t modifiers = 0; modifiers <= kAll; ++modifiers) {
            const HotKey hotKey{modifiers, key};
            const std::u16string text = HotKeyText(hotKey);
            if (text.empty())
                continue;
            ++written;
            EXPECT_EQ(ParseHotKey(text), hotKey) << Utf8(text);
        }
    }
    // None for the codes 0 to 6 (no key, mouse buttons), 255 and the eleven modifier keys.
    EXPECT_EQ(written, (256 - 7 - 1 - 11) * 16);
}

}  // namespace
