/*
 * Finds a program's notification icon by its picture instead of asking the shell for it. The small
 * main icon is read from the executable and searched for in a screenshot of each visible area
 * window, and the match becomes a click point. The waits load the icon once and repeat only the
 * screenshot and the search.
 */
#include "harness/notification_area.h"

#include <shellapi.h>

#include <string>

#include "harness/icon_pixels.h"
#include "harness/screen.h"
#include "harness/wait.h"
#include "harness/window_readers.h"
#include "resource.h"

namespace e2e {

std::vector<HWND> NotificationAreaWindows()
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            const std::string name = ClassName(window);
            if (IsWindowVisible(window) &&
                (name == "Shell_TrayWnd" || name == "__winex11_standalone_tray"))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

namespace {

IconPixels SmallMainIcon(const std::filesystem::path& exe)
{
    return ProgramIcon(exe, IDR_MAINFRAME, GetSystemMetrics(SM_CXSMICON));
}

std::optional<POINT> IconPlace(const IconPixels& icon)
{
    std::optional<POINT> last;
    for (HWND area : NotificationAreaWindows()) {
        for (const POINT corner : FindIcon(ScreenShot::Take(WindowRect(area)), icon)) {
            // The rightmost match over the windows wins; the strict comparison keeps the first one
            // found when two share the same x.
            if (!last || corner.x > last->x)
                last = corner;
        }
    }
    if (!last)
        return std::nullopt;
    // From the match's corner to its middle: a 16 by 16 icon at (100, 40) gives (108, 48).
    return POINT{last->x + icon.width / 2, last->y + icon.height / 2};
}

}  // namespace

std::optional<POINT> NotifyIconPlace(const std::filesystem::path& exe)
{
    return IconPlace(SmallMainIcon(exe));
}

std::optional<POINT> WaitForNotifyIcon(const std::filesystem::path& exe)
{
    const IconPixels icon = SmallMainIcon(exe);
    return WaitForValue([&] { return IconPlace(icon); });
}

bool WaitForNoNotifyIcon(const std::filesystem::path& exe)
{
    const IconPixels icon = SmallMainIcon(exe);
    return WaitFor([&] { return !IconPlace(icon); });
}

bool RemoveNotifyIcon(HWND window, UINT id)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

void BroadcastTaskbarCreated()
{
    // Posted, not sent, so the call does not wait for the windows to handle it.
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
}

}  // namespace e2e
