// The notification area as the user sees it, and the program's icon in it. Under Wine
// on an X display without a system tray (no XEmbed tray manager, as with openbox alone),
// Wine's X11 driver shows the icons in a small captioned window of its own, "Wine System
// Tray" (class __winex11_standalone_tray, of the prefix's explorer.exe), which the
// window manager places like any other window; it shows with the first icon and hides
// with the last. On Windows the taskbar (Shell_TrayWnd) holds them.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace e2e {

// The visible windows that hold notification icons.
std::vector<HWND> NotificationAreaWindows();

// Where a user clicks the icon that the executable `exe` shows there: the middle of the
// last place, left to right, where a visible notification area shows the image of its
// main icon (IDR_MAINFRAME) in the small icon size, every pixel in place. An icon whose
// program has gone may still show in Wine's window until the pointer passes over it;
// a new icon comes after the icons before it. Nothing if none shows.
std::optional<POINT> NotifyIconPlace(const std::filesystem::path& exe);

// Waits until the icon shows, or until it does not.
std::optional<POINT> WaitForNotifyIcon(const std::filesystem::path& exe);
bool WaitForNoNotifyIcon(const std::filesystem::path& exe);

// What a new start of Explorer does to a program's icon: the shell forgets it (the
// program's `window`, icon `id`), then tells every top-level window "TaskbarCreated".
bool RemoveNotifyIcon(HWND window, UINT id);
void BroadcastTaskbarCreated();

}  // namespace e2e
