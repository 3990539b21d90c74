/*
 * Decides whether a window's title bar can still be grabbed at a place, and picks another place
 * when it can't. PlaceOnMonitors collects the work areas and a centred fallback, and
 * ReachablePlace chooses between the two by TitleBarReachable's answer. Coordinates are widened to
 * 64 bits before they are added or subtracted.
 */
#include "settings/window_place.h"

#include <algorithm>
#include <limits>
#include <vector>

Size SizeOf(const Rect& rect)
{
    // Two 32-bit edges can lie further apart than 32 bits hold: -2000000000 to 2000000000 is
    // 4000000000, cut to 2147483647. From 10 to 4 gives 0.
    const auto extent = [](int32_t from, int32_t to) {
        const int64_t length = int64_t{to} - from;
        return static_cast<int32_t>(
            std::clamp<int64_t>(length, 0, std::numeric_limits<int32_t>::max()));
    };
    return {extent(rect.left, rect.right), extent(rect.top, rect.bottom)};
}

bool TitleBarReachable(Point topLeft, Size size, int32_t captionHeight,
                       std::span<const Rect> workAreas)
{
    // A window or bar of no size still has its corner pixel to be found by.
    const int64_t barWidth = std::max<int64_t>(size.width, 1);
    const int64_t barHeight = std::max<int64_t>(captionHeight, 1);
    const int64_t left = topLeft.x;
    const int64_t top = topLeft.y;
    const int64_t right = left + barWidth;
    const int64_t bottom = top + barHeight;
    const int64_t gripWidth = std::min<int64_t>(kTitleGripWidth, barWidth);
    const int64_t gripHeight = std::min<int64_t>(kTitleGripHeight, barHeight);

    return std::any_of(workAreas.begin(), workAreas.end(), [&](const Rect& area) {
        // Negative when the bar and the area are apart, and the grip is at least 1, so merely
        // touching fails too. A 300-pixel window at x 1860 shows 60 of the 64 pixels needed on an
        // area ending at 1920. Parts on two areas are not added up.
        const int64_t across =
            std::min<int64_t>(right, area.right) - std::max<int64_t>(left, area.left);
        const int64_t down =
            std::min<int64_t>(bottom, area.bottom) - std::max<int64_t>(top, area.top);
        return across >= gripWidth && down >= gripHeight;
    });
}

Point ReachablePlace(Point stored, Point fallback, Size size, int32_t captionHeight,
                     std::span<const Rect> workAreas)
{
    return TitleBarReachable(stored, size, captionHeight, workAreas) ? stored : fallback;
}

Point CentredPlace(Size size, const Rect& workArea)
{
    const int64_t width = size.width;
    const int64_t height = size.height;
    int64_t x = workArea.left + (int64_t{SizeOf(workArea).width} - width) / 2;
    int64_t y = workArea.top + (int64_t{SizeOf(workArea).height} - height) / 2;
    // The near edge is applied last so that it wins for a window larger than the area: width 1000
    // on 0..800 gives -100, then -200, then 0.
    x = std::max<int64_t>(workArea.left, std::min<int64_t>(x, workArea.right - width));
    y = std::max<int64_t>(workArea.top, std::min<int64_t>(y, workArea.bottom - height));
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

Point PlaceOnMonitors(Point topLeft, Size size, int32_t captionHeight,
                      std::span<const Monitor> monitors)
{
    const Monitor* primary = PrimaryMonitor(monitors);
    if (!primary)
        return topLeft;
    std::vector<Rect> workAreas;
    workAreas.reserve(monitors.size());
    for (const Monitor& monitor : monitors)
        workAreas.push_back(monitor.workArea);
    // The centred place is returned without a reachability test of its own.
    return ReachablePlace(topLeft, CentredPlace(size, primary->workArea), size, captionHeight,
                          workAreas);
}
