#include "ui/setup/hot_key_field.h"

#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "framework/data_exchange.h"
#include "settings/hot_key.h"

namespace {

// The keys the control names by the scan code of the extended key; without
// the flag, Insert would show as the number pad's 0.
bool IsExtendedKey(UINT key)
{
    switch (key) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_SNAPSHOT:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_APPS:
        return true;
    default:
        return false;
    }
}

// The control's value: the key in the low byte, HOTKEYF_* in the high one.
// It has no flag for Win.
WORD ControlValue(const HotKey& hotKey)
{
    BYTE flags = 0;
    if (hotKey.modifiers & kHotKeyShift)
        flags |= HOTKEYF_SHIFT;
    if (hotKey.modifiers & kHotKeyCtrl)
        flags |= HOTKEYF_CONTROL;
    if (hotKey.modifiers & kHotKeyAlt)
        flags |= HOTKEYF_ALT;
    if (IsExtendedKey(hotKey.key))
        flags |= HOTKEYF_EXT;
    return MAKEWORD(static_cast<BYTE>(hotKey.key), flags);
}

// Nothing for none.
std::optional<HotKey> FromControlValue(WORD value)
{
    const UINT key = LOBYTE(value);
    if (key == 0)
        return std::nullopt;
    const BYTE flags = HIBYTE(value);
    HotKey hotKey{0, key};
    if (flags & HOTKEYF_SHIFT)
        hotKey.modifiers |= kHotKeyShift;
    if (flags & HOTKEYF_CONTROL)
        hotKey.modifiers |= kHotKeyCtrl;
    if (flags & HOTKEYF_ALT)
        hotKey.modifiers |= kHotKeyAlt;
    return hotKey;
}

}  // namespace

void DDX_HotKey(CDataExchange& dx, int id, std::u16string& text)
{
    const HWND control = dx.PrepareControl(id);
    if (!control)
        return;
    std::optional<HotKey> shown = ParseHotKey(text);
    if (shown)
        shown->modifiers &= ~kHotKeyWin;
    if (!dx.Saving()) {
        ::SendMessageW(control, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S,
                       MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
        ::SendMessageW(control, HKM_SETHOTKEY, shown ? ControlValue(*shown) : 0, 0);
        return;
    }
    const auto value = static_cast<WORD>(::SendMessageW(control, HKM_GETHOTKEY, 0, 0));
    const std::optional<HotKey> typed = FromControlValue(value);
    if (typed == shown)
        return;
    text = typed ? HotKeyText(*typed) : std::u16string();
}
