#pragma once
// Whether a window put back at a stored place can still be reached. The user
// moves a window by its title bar, so a stored place is worth keeping only
// when a grip of that bar lies on a monitor's work area; a place left by a
// monitor that is gone, or a number that was never a place, is not. Pure
// geometry over plain rectangles, in 64 bits: a stored coordinate can be
// anything a 32-bit integer holds.

#include <cstdint>
#include <span>

#include "measure/geometry.h"
#include "measure/monitor_layout.h"

// The least of a title bar that must lie on one work area: this many pixels
// across (all of them when the window is narrower) and this many down (all of
// them when the bar is lower).
inline constexpr int32_t kTitleGripWidth = 64;
inline constexpr int32_t kTitleGripHeight = 8;

// The size of a rectangle; a rectangle turned inside out has size 0, and one
// wider than 32 bits can say is cut to the largest width.
Size SizeOf(const Rect& rect);

// True when a window of `size`, its top-left corner at `topLeft`, shows a
// grip of its title bar (its top `captionHeight` rows, across its width) on
// one of `workAreas`. Nothing is reachable without a work area.
bool TitleBarReachable(Point topLeft, Size size, int32_t captionHeight,
                       std::span<const Rect> workAreas);

// `stored` when a window placed there is reachable, otherwise `fallback`.
Point ReachablePlace(Point stored, Point fallback, Size size, int32_t captionHeight,
                     std::span<const Rect> workAreas);

// Where a window of `size` opens when nothing places it: centred on
// `workArea`, and then moved onto it whole, its top-left corner first.
Point CentredPlace(Size size, const Rect& workArea);

// Where a window at `topLeft` belongs once the monitors have changed: where it
// is while its title bar is still reachable on one of `monitors`' work areas,
// otherwise centred on the primary monitor's. A window with no monitor to go
// to stays.
Point PlaceOnMonitors(Point topLeft, Size size, int32_t captionHeight,
                      std::span<const Monitor> monitors);
