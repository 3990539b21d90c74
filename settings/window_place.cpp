#include "settings/window_place.h"

#include <algorithm>
#include <limits>

Size SizeOf(const Rect& rect)
{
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
