#pragma once
// The global hot key of measurement mode: registered for the main dialog from
// its text in the settings (settings/hot_key.h), and a press told apart from
// the repeats of a key held down.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "settings/hot_key.h"

class GlobalHotKey {
public:
    // The id of the registration, and of the timer that waits for a held key
    // to come up, both for the window the key is registered for.
    static constexpr int kId = 1;
    static constexpr UINT_PTR kReleaseTimer = 0x484B;

    GlobalHotKey() = default;
    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;

    // Registers the hot key that `text` names for `window`, in place of the
    // one registered before; an empty or unreadable text registers none. A
    // combination that another program holds is told in a message owned by
    // `window`, once until another one is asked for, and none is registered.
    void Register(HWND window, std::u16string_view text);
    // Gives the registration up; the window must still be there.
    void Unregister();

    // WM_HOTKEY: true when `id` is this hot key and its key has come up since
    // the last press; a held key's repeats are not presses.
    bool TakePress(int id);
    // WM_TIMER: the watch of a held key.
    void OnTimer(UINT_PTR id);

private:
    HWND m_window = nullptr;
    std::optional<HotKey> m_registered;
    // The text of the last combination reported taken.
    std::u16string m_reported;
    bool m_held = false;
};
