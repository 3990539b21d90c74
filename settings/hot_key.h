#pragma once
// The global hot key as the settings file holds it: modifiers first, then the
// key, joined by "+", such as "Ctrl+Shift+M", "Win+Alt+F9" or
// "Ctrl+PrintScreen". The numbers are those of the platform (its virtual-key
// codes and its hot-key modifier bits), so the windows pass them on as they
// are; they are named here because the core sees no platform header.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Modifier bits, as the platform's hot-key registration takes them.
inline constexpr uint32_t kHotKeyAlt = 0x1;
inline constexpr uint32_t kHotKeyCtrl = 0x2;
inline constexpr uint32_t kHotKeyShift = 0x4;
inline constexpr uint32_t kHotKeyWin = 0x8;

// The virtual-key codes the windows' code names too.
inline constexpr uint32_t kKeyShift = 0x10;
inline constexpr uint32_t kKeyControl = 0x11;
inline constexpr uint32_t kKeyMenu = 0x12;
inline constexpr uint32_t kKeyLeftWin = 0x5B;
inline constexpr uint32_t kKeyRightWin = 0x5C;

struct HotKey {
    uint32_t modifiers = 0;  // kHotKey* bits
    uint32_t key = 0;        // a virtual-key code, never a modifier key's

    friend bool operator==(const HotKey&, const HotKey&) = default;
};

// The hot key a text names. The names of modifiers and keys are matched
// without regard to case, and white space anywhere is ignored. Every modifier
// comes at most once, in any order, and exactly one key comes last. Empty for
// an empty text and for any text that is no such combination. Every name is
// ASCII: a text with any other character names none.
std::optional<HotKey> ParseHotKey(std::u16string_view text);

// The text of a hot key, in the form the settings file keeps: the modifiers
// in the order Win, Ctrl, Alt, Shift, then the key's name ("VK_" and two hex
// digits for a key without a name). Empty when `hotKey` has no key, or a key
// that is a modifier itself or lies outside the virtual-key codes.
std::u16string HotKeyText(const HotKey& hotKey);
