#include "ui/main/hot_key.h"

#include "framework/text_rules.h"
#include "framework/win_app.h"
#include "res/resource.h"
#include "ui/core_text.h"

static_assert(kHotKeyAlt == MOD_ALT && kHotKeyCtrl == MOD_CONTROL && kHotKeyShift == MOD_SHIFT &&
              kHotKeyWin == MOD_WIN);
static_assert(kKeyShift == VK_SHIFT && kKeyControl == VK_CONTROL && kKeyMenu == VK_MENU &&
              kKeyLeftWin == VK_LWIN && kKeyRightWin == VK_RWIN);

namespace {

// How often a held key is looked at until it comes up.
constexpr UINT kReleasePollMs = 30;

bool KeyDown(UINT virtualKey)
{
    return (::GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0;
}

// "Ctrl+Shift+M is already used by another program. ..."
void ReportTaken(HWND owner, std::u16string_view keyText)
{
    const std::wstring text =
        ReplacePlaceholders(LoadResourceString(IDS_HOTKEY_TAKEN), ToWide(keyText), L"");
    ::MessageBoxW(owner, text.c_str(), GetAppName(), MB_OK | MB_ICONWARNING);
}

}  // namespace

void GlobalHotKey::Register(HWND window, std::u16string_view text)
{
    const std::optional<HotKey> wanted = ParseHotKey(text);
    // Registering a combination again that the window holds already would fail.
    if (m_registered && wanted == m_registered && window == m_window)
        return;
    Unregister();
    m_window = window;
    if (!wanted) {
        m_reported.clear();
        return;
    }
    if (::RegisterHotKey(window, kId, wanted->modifiers | MOD_NOREPEAT, wanted->key)) {
        m_registered = wanted;
        m_reported.clear();
        return;
    }
    const std::u16string name = HotKeyText(*wanted);
    if (name == m_reported)
        return;
    m_reported = name;
    ReportTaken(window, name);
}

void GlobalHotKey::Unregister()
{
    if (m_registered)
        ::UnregisterHotKey(m_window, kId);
    if (m_held)
        ::KillTimer(m_window, kReleaseTimer);
    m_registered.reset();
    m_held = false;
}

bool GlobalHotKey::TakePress(int id)
{
    if (id != kId || !m_registered)
        return false;
    // Wine repeats a hot key while it is held, MOD_NOREPEAT or not, and every
    // repeat would end or start measurement mode once more. A key that has
    // come up since is pressed anew, though the watch may not have seen it yet.
    const bool down = KeyDown(m_registered->key);
    if (m_held && down)
        return false;
    if (down)
        ::SetTimer(m_window, kReleaseTimer, kReleasePollMs, nullptr);
    else if (m_held)
        ::KillTimer(m_window, kReleaseTimer);
    m_held = down;
    return true;
}

void GlobalHotKey::OnTimer(UINT_PTR id)
{
    if (id != kReleaseTimer || !m_held)
        return;
    if (m_registered && KeyDown(m_registered->key))
        return;
    m_held = false;
    ::KillTimer(m_window, kReleaseTimer);
}
