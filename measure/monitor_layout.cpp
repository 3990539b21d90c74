/*
 * Turns the list of monitors into the rectangle the overlay covers and the gaps in it. OverlayArea
 * first drops monitors of no size, then returns either one monitor's area, which has no gaps, or
 * the bounding rectangle of them all. For the latter, Uncovered cuts the bounds along the areas'
 * edges and keeps the cells outside them.
 */
#include "measure/monitor_layout.h"

#include <algorithm>

// The result points into the caller's span, so it must not outlive that storage.
const Monitor* PrimaryMonitor(std::span<const Monitor> monitors)
{
    const auto primary =
        std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    if (primary != monitors.end())
        return &*primary;
    return monitors.empty() ? nullptr : &monitors.front();
}

namespace {

Rect Bounds(std::span<const Rect> areas)
{
    // Starting from the default rectangle would pull (0, 0) into the bounds: a lone area at x =
    // 100..200 would become 0..200.
    Rect bounds;
    bool first = true;
    for (const Rect& area : areas) {
        if (first) {
            bounds = area;
            first = false;
            continue;
        }
        bounds.left = std::min(bounds.left, area.left);
        bounds.top = std::min(bounds.top, area.top);
        bounds.right = std::max(bounds.right, area.right);
        bounds.bottom = std::max(bounds.bottom, area.bottom);
    }
    return bounds;
}

// Testing whole cells is enough for Uncovered: no area's edge runs through the inside of a cell,
// so an area holds all of it or none.
bool Contains(const Rect& outer, const Rect& inner)
{
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

// The parts of `rect` outside every area: the grid that the areas' edges cut
// it into, its cells on no area, each row's neighbouring cells joined.
std::vector<Rect> Uncovered(const Rect& rect, std::span<const Rect> areas)
{
    std::vector<int32_t> columns{rect.left, rect.right};
    std::vector<int32_t> rows{rect.top, rect.bottom};
    for (const Rect& area : areas) {
        for (const int32_t x : {area.left, area.right}) {
            if (x > rect.left && x < rect.right)
                columns.push_back(x);
        }
        for (const int32_t y : {area.top, area.bottom}) {
            if (y > rect.top && y < rect.bottom)
                rows.push_back(y);
        }
    }
    // Monitors side by side give the same coordinate twice, which would make cells of no width.
    // unique drops adjacent repeats, hence the sort before it.
    for (std::vector<int32_t>* edges : {&columns, &rows}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }

    std::vector<Rect> uncovered;
    // Areas {0, 0, 100, 100} and {100, 0, 200, 50} give columns 0, 100, 200 and rows 0, 50, 100;
    // the one cell left is {100, 50, 200, 100}.
    for (size_t row = 0; row + 1 < rows.size(); ++row) {
        bool open = false;
        for (size_t column = 0; column + 1 < columns.size(); ++column) {
            const Rect cell{columns[column], rows[row], columns[column + 1], rows[row + 1]};
            const bool onArea = std::any_of(areas.begin(), areas.end(),
                                            [&](const Rect& area) { return Contains(area, cell); });
            if (onArea) {
                open = false;
            } else if (open) {
                // `open` means the previous cell of this row was kept, so back() exists and ends
                // where this cell begins.
                uncovered.back().right = cell.right;
            } else {
                uncovered.push_back(cell);
                open = true;
            }
        }
    }
    return uncovered;
}

}  // namespace

CoveredArea OverlayArea(std::span<const Monitor> monitors, bool allMonitors)
{
    std::vector<Rect> areas;
    for (const Monitor& monitor : monitors) {
        if (!monitor.area.empty())
            areas.push_back(monitor.area);
    }
    if (areas.empty())
        return {};
    if (!allMonitors) {
        const Monitor* primary = PrimaryMonitor(monitors);
        if (primary && !primary->area.empty())
            return {primary->area, {}};
        // The primary monitor has no size here, so the first monitor that has one stands in.
        return {areas.front(), {}};
    }
    const Rect bounds = Bounds(areas);
    return {bounds, Uncovered(bounds, areas)};
}
