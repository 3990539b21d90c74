#include "ui/main/notify_icon.h"

#include <shellapi.h>

#include <cwchar>
#include <string>

#include "framework/system_library.h"
#include "framework/win_app.h"
#include "res/resource.h"

namespace {

// The program's one icon.
constexpr UINT kIconId = 1;

// From the system folder when first needed: a program that keeps no icon
// never loads the shell.
BOOL CallShell(DWORD message, NOTIFYICONDATAW& data)
{
    static const auto notify =
        SystemFunction<decltype(::Shell_NotifyIconW)>(L"shell32.dll", "Shell_NotifyIconW");
    return notify && notify(message, &data);
}

POINT PointOf(WPARAM wParam)
{
    // Signed: a monitor left of or above the primary one has negative coordinates.
    return POINT{static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam))};
}

}  // namespace

NotifyIcon::~NotifyIcon()
{
    if (m_icon)
        ::DestroyIcon(m_icon);
}

void NotifyIcon::Show(HWND window)
{
    if (m_window == window && m_shown)
        return;
    if (m_window != window)
        Remove();
    m_window = window;
    if (!m_icon) {
        m_icon = static_cast<HICON>(
            ::LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                         ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    }
    m_shown = Add();
}

bool NotifyIcon::Add()
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = m_window;
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = m_icon;
    const std::wstring tip = LoadResourceString(IDS_NOTIFY_TIP);
    std::wcsncpy(data.szTip, tip.c_str(), std::size(data.szTip) - 1);
    if (!CallShell(NIM_ADD, data))
        return false;
    // Asked again for every icon the shell adds: a new taskbar forgets it.
    data.uVersion = NOTIFYICON_VERSION_4;
    m_version4 = CallShell(NIM_SETVERSION, data) != FALSE;
    return true;
}

void NotifyIcon::Remove()
{
    if (m_window && m_shown) {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof data;
        data.hWnd = m_window;
        data.uID = kIconId;
        CallShell(NIM_DELETE, data);
    }
    m_shown = false;
    m_window = nullptr;
}

void NotifyIcon::OnTaskbarCreated()
{
    if (m_window)
        m_shown = Add();
}

NotifyIcon::Event NotifyIcon::Decode(WPARAM wParam, LPARAM lParam) const
{
    Event event;
    if (m_version4) {
        // The message in the low word of lParam, the place in wParam.
        switch (LOWORD(lParam)) {
        case NIN_SELECT:
        case NIN_KEYSELECT:
            event.action = Action::Select;
            break;
        case WM_CONTEXTMENU:
            event.action = Action::ContextMenu;
            break;
        default:
            break;
        }
        event.screen = PointOf(wParam);
        return event;
    }
    // The shell of version 0 sends the mouse messages alone, and no place.
    switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONUP:
        event.action = Action::Select;
        break;
    case WM_RBUTTONUP:
        event.action = Action::ContextMenu;
        break;
    default:
        break;
    }
    ::GetCursorPos(&event.screen);
    return event;
}

void NotifyIcon::ShowMenu(POINT screen, bool measuring) const
{
    const HMENU bar = ::LoadMenuW(GetResourceHandle(), MAKEINTRESOURCEW(IDR_NOTIFY_MENU));
    if (!bar)
        return;
    const HMENU menu = ::GetSubMenu(bar, 0);
    ::SetMenuDefaultItem(menu, ID_NOTIFY_MEASURE, FALSE);
    const UINT state = MF_BYCOMMAND | (measuring ? MF_GRAYED : MF_ENABLED);
    ::EnableMenuItem(menu, ID_NOTIFY_MEASURE, state);
    ::EnableMenuItem(menu, ID_NOTIFY_SETUP, state);
    // A menu whose window is not in the foreground stays open when the user
    // clicks elsewhere; the message after it lets the menu's window go.
    const HWND top = ::GetAncestor(m_window, GA_ROOT);
    ::SetForegroundWindow(top);
    const UINT align = ::GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    ::TrackPopupMenuEx(menu, align | TPM_RIGHTBUTTON, screen.x, screen.y, m_window, nullptr);
    ::PostMessageW(m_window, WM_NULL, 0, 0);
    ::DestroyMenu(bar);
}
