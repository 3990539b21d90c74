#pragma once
// What the placement rule (settings/window_place.h) and the overlay
// (measure/monitor_layout.h) need of the screen and of a window: the monitors
// attached now and the height of the title bar.

#include <windows.h>

#include <vector>

#include "measure/geometry.h"
#include "measure/monitor_layout.h"
#include "ui/win_geometry.h"

inline BOOL CALLBACK CollectWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<Rect>*>(areas)->push_back(ToRect(info.rcWork));
    return TRUE;
}

// The work area of every monitor attached now, in the order the system lists
// them; empty if none can be read.
inline std::vector<Rect> MonitorWorkAreas()
{
    std::vector<Rect> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, CollectWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

inline BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM monitors)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<Monitor>*>(monitors)->push_back(
            {ToRect(info.rcMonitor), ToRect(info.rcWork),
             (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

// Every monitor attached now, in the order the system lists them; empty if
// none can be read.
inline std::vector<Monitor> AttachedMonitors()
{
    std::vector<Monitor> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

// The rows from the window's top edge down to its client area: the frame and
// the title bar above the client.
inline int32_t CaptionHeight(HWND window)
{
    RECT outer{};
    POINT client{0, 0};
    if (!::GetWindowRect(window, &outer) || !::ClientToScreen(window, &client))
        return 0;
    return static_cast<int32_t>(client.y - outer.top);
}
