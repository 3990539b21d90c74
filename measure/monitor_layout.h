#pragma once
// The monitors as measurement mode sees them: the rectangle the overlay
// covers (every monitor's bounding rectangle, the virtual screen, or the
// primary monitor alone) and the parts of it that lie on no monitor, which
// the frozen picture shows black. Screen coordinates, which left of or above
// the primary monitor are negative.

#include <span>
#include <vector>

#include "measure/geometry.h"

// One monitor as the system lists it.
struct Monitor {
    Rect area;
    // The area less the task bars and docked tool windows.
    Rect workArea;
    bool primary = false;

    friend constexpr bool operator==(const Monitor&, const Monitor&) = default;
};

// What the overlay covers.
struct CoveredArea {
    // Its place and size on the screen; empty without a monitor.
    Rect rect;
    // The parts of `rect` on no monitor, disjoint, top to bottom and left to
    // right; none when the monitors fill it.
    std::vector<Rect> uncovered;

    friend bool operator==(const CoveredArea&, const CoveredArea&) = default;
};

// The monitor that is primary; the first one listed when none says it is,
// null without a monitor.
const Monitor* PrimaryMonitor(std::span<const Monitor> monitors);

// The area covered with `allMonitors` (the bounding rectangle of every
// monitor) or without it (the primary monitor). Monitors of no size count
// for nothing.
CoveredArea OverlayArea(std::span<const Monitor> monitors, bool allMonitors);
