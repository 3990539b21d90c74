#pragma once
// The program's icon in the notification area, for the main dialog: added
// while the setting is on, added again when the shell's taskbar is created
// anew, what the user does with it, and its menu.

#include <windows.h>

// The shell's broadcast after it has created its taskbar anew (Explorer has
// started again), with every icon gone.
inline constexpr wchar_t kTaskbarCreatedMessage[] = L"TaskbarCreated";

class NotifyIcon {
public:
    // What the shell sends the window about the icon.
    static constexpr UINT kCallbackMessage = WM_APP + 17;

    NotifyIcon() = default;
    ~NotifyIcon();
    NotifyIcon(const NotifyIcon&) = delete;
    NotifyIcon& operator=(const NotifyIcon&) = delete;

    // Puts the icon into the notification area for `window`, which the
    // shell's messages go to; again after OnTaskbarCreated.
    void Show(HWND window);
    // Takes the icon out; the window must still be there.
    void Remove();
    // True while the notification area holds the icon: only then is there a
    // way back to a window hidden there.
    bool IsShown() const { return m_shown; }

    // The taskbar has been created anew, without the icon.
    void OnTaskbarCreated();

    enum class Action {
        None,
        Select,       // a click on the icon, or Enter or Space on it
        ContextMenu,  // a right click, or the menu key
    };
    struct Event {
        Action action = Action::None;
        POINT screen{};  // where the menu opens
    };
    // What kCallbackMessage's parameters say the user did.
    Event Decode(WPARAM wParam, LPARAM lParam) const;

    // The icon's menu at `screen`; the command chosen comes to the window as
    // WM_COMMAND. While `measuring`, Measure and Setup are grayed.
    void ShowMenu(POINT screen, bool measuring) const;

private:
    bool Add();

    HWND m_window = nullptr;
    HICON m_icon = nullptr;
    bool m_shown = false;
    // The shell speaks the callback protocol of version 4.
    bool m_version4 = false;
};
