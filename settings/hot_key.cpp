/*
 * Turns the text of a hot key, such as "Ctrl+Shift+A", into modifier bits plus one key code, and
 * back again. Reading drops white space, splits the text at the plus signs, takes the last part as
 * the key and the parts before it as modifiers, and gives nothing if one part fails. Writing walks
 * the same name tables, so what it writes can be read back. Both directions apply one test of
 * which key codes are allowed.
 */
#include "settings/hot_key.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>

namespace {

// One row of a name table. The text must hold no plus sign and no space, since ParseHotKey splits
// at the one and drops the other.
struct Name {
    const char* text;
    uint32_t value;
};

// In the order the text writes them.
constexpr Name kModifiers[] = {
    {"Win", kHotKeyWin},
    {"Ctrl", kHotKeyCtrl},
    {"Alt", kHotKeyAlt},
    {"Shift", kHotKeyShift},
};
// Read as well, never written.
constexpr Name kModifierAliases[] = {
    {"Control", kHotKeyCtrl},
};

// Keys with a name besides the letters, digits and function keys. The first
// name of a key is the one written; the later ones are read as well. The
// punctuation keys whose character depends on the keyboard layout have none.
constexpr Name kKeyNames[] = {
    {"Backspace", 0x08},   {"Tab", 0x09},      {"Enter", 0x0D},       {"Return", 0x0D},
    {"Pause", 0x13},       {"CapsLock", 0x14}, {"Escape", 0x1B},      {"Esc", 0x1B},
    {"Space", 0x20},       {"PageUp", 0x21},   {"PgUp", 0x21},        {"PageDown", 0x22},
    {"PgDn", 0x22},        {"End", 0x23},      {"Home", 0x24},        {"Left", 0x25},
    {"Up", 0x26},          {"Right", 0x27},    {"Down", 0x28},        {"PrintScreen", 0x2C},
    {"PrtSc", 0x2C},       {"Insert", 0x2D},   {"Ins", 0x2D},         {"Delete", 0x2E},
    {"Del", 0x2E},         {"Apps", 0x5D},     {"Num0", 0x60},        {"Num1", 0x61},
    {"Num2", 0x62},        {"Num3", 0x63},     {"Num4", 0x64},        {"Num5", 0x65},
    {"Num6", 0x66},        {"Num7", 0x67},     {"Num8", 0x68},        {"Num9", 0x69},
    {"NumMultiply", 0x6A}, {"NumAdd", 0x6B},   {"NumSubtract", 0x6D}, {"NumDecimal", 0x6E},
    {"NumDivide", 0x6F},   {"NumLock", 0x90},  {"ScrollLock", 0x91},  {"Plus", 0xBB},
    {"Comma", 0xBC},       {"Minus", 0xBD},    {"Period", 0xBE},
};

constexpr uint32_t kFirstFunctionKey = 0x70;  // F1
constexpr uint32_t kFunctionKeyCount = 24;

// The text form of a key without a name.
constexpr std::string_view kCodePrefix = "VK_";
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// ASCII only, so the match does not depend on the C locale.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

// A key the registration can take: no mouse button, no modifier key (left,
// right or either), a code of one byte but its two ends.
bool IsUsableKey(uint32_t key)
{
    if (key < 0x07 || key > 0xFE)
        return false;
    if (key == kKeyShift || key == kKeyControl || key == kKeyMenu || key == kKeyLeftWin ||
        key == kKeyRightWin)
        return false;
    // The left and right Shift, Ctrl and Alt keys.
    return key < 0xA0 || key > 0xA5;
}

std::optional<uint32_t> HexDigit(char c)
{
    const char upper = Upper(c);
    // The end is moved back by one to leave out the array's terminating NUL; otherwise a NUL in
    // the text would count as a digit of value 16.
    const char* found = std::find(std::begin(kHexDigits), std::end(kHexDigits) - 1, upper);
    if (found == std::end(kHexDigits) - 1)
        return std::nullopt;
    return static_cast<uint32_t>(found - kHexDigits);
}

// The name must not be empty, as its first character is read unchecked; ParseHotKey turns empty
// parts away first. The code found may still be one that IsUsableKey refuses.
std::optional<uint32_t> KeyFromName(std::string_view name)
{
    if (name.size() == 1) {
        const char c = Upper(name[0]);
        // The key codes of letters and digits equal their upper-case ASCII characters, so "a"
        // gives 0x41.
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return static_cast<uint32_t>(c);
        return std::nullopt;
    }
    // A name of two or three characters starting with F is settled here and never reaches the
    // table below. "F5" gives 0x70 + 5 - 1 = 0x74; "F25" is refused.
    if (Upper(name[0]) == 'F' && name.size() <= 3) {
        uint32_t number = 0;
        for (const char c : name.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            number = number * 10 + static_cast<uint32_t>(c - '0');
        }
        // "F01" is not the way anyone writes F1.
        if (name[1] == '0' || number < 1 || number > kFunctionKeyCount)
            return std::nullopt;
        return kFirstFunctionKey + number - 1;
    }
    for (const Name& key : kKeyNames) {
        if (SameName(name, key.text))
            return key.value;
    }
    // Exactly two hex digits must follow the prefix, which also keeps both index reads in range:
    // "vk_ba" gives 11 * 16 + 10 = 0xBA.
    if (name.size() == kCodePrefix.size() + 2 &&
        SameName(name.substr(0, kCodePrefix.size()), kCodePrefix)) {
        const std::optional<uint32_t> high = HexDigit(name[kCodePrefix.size()]);
        const std::optional<uint32_t> low = HexDigit(name[kCodePrefix.size() + 1]);
        if (high && low)
            return *high * 16 + *low;
    }
    return std::nullopt;
}

std::optional<uint32_t> ModifierFromName(std::string_view name)
{
    for (const auto& names :
         {std::span<const Name>(kModifiers), std::span<const Name>(kModifierAliases)}) {
        for (const Name& modifier : names) {
            if (SameName(name, modifier.text))
                return modifier.value;
        }
    }
    return std::nullopt;
}

// Expects a code that has passed IsUsableKey: the fallback writes just the low byte.
std::string KeyName(uint32_t key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    if (key >= kFirstFunctionKey && key < kFirstFunctionKey + kFunctionKeyCount) {
        std::string name(1, 'F');
        name += std::to_string(key - kFirstFunctionKey + 1);
        return name;
    }
    // The first match wins, so 0x0D is written as "Enter" and not "Return".
    for (const Name& name : kKeyNames) {
        if (name.value == key)
            return name.text;
    }
    return std::string(kCodePrefix) + kHexDigits[(key >> 4) & 0xF] + kHexDigits[key & 0xF];
}

}  // namespace

std::optional<HotKey> ParseHotKey(std::u16string_view text)
{
    std::string compact;
    for (const char16_t c : text) {
        // Tested before the narrowing below, which would cut a character such as 0x0141 down to
        // 0x41 and read it as "A".
        if (c >= 0x80)
            return std::nullopt;
        // Dropped inside names too, so "Page Up" reads as "PageUp".
        if (!IsSpace(static_cast<char>(c)))
            compact += static_cast<char>(c);
    }
    if (compact.empty())
        return std::nullopt;

    HotKey hotKey;
    std::string_view rest = compact;
    for (;;) {
        const size_t plus = rest.find('+');
        const std::string_view part = rest.substr(0, plus);
        // Catches a leading, doubled or trailing plus sign; the plus key itself is spelled "Plus".
        if (part.empty())
            return std::nullopt;
        // No plus sign is left, so this part must be the key. A key alone, as in "F5", is
        // accepted; a modifier alone is not.
        if (plus == std::string_view::npos) {
            const std::optional<uint32_t> key = KeyFromName(part);
            if (!key || !IsUsableKey(*key))
                return std::nullopt;
            hotKey.key = *key;
            return hotKey;
        }
        const std::optional<uint32_t> modifier = ModifierFromName(part);
        // A modifier given twice is refused, also under its other name, as in "Ctrl+Control+A".
        if (!modifier || (hotKey.modifiers & *modifier))
            return std::nullopt;
        hotKey.modifiers |= *modifier;
        rest.remove_prefix(plus + 1);
    }
}

// Gives an empty string for a key that ParseHotKey would refuse. Modifiers come out in table
// order, however they were typed: "shift+ctrl+a" returns as "Ctrl+Shift+A".
std::u16string HotKeyText(const HotKey& hotKey)
{
    if (!IsUsableKey(hotKey.key))
        return {};
    std::string text;
    for (const Name& modifier : kModifiers) {
        if (hotKey.modifiers & modifier.value) {
            text += modifier.text;
            text += '+';
        }
    }
    text += KeyName(hotKey.key);
    // Each char widens to one UTF-16 unit, which is correct because every name is plain ASCII.
    return std::u16string(text.begin(), text.end());
}
