#pragma once

#include <cstdint>

// The figure the user draws; kept in the "Shape" setting. Spacing draws no
// figure of its own: it measures the free space around the pointer.
enum class ShapeKind : int32_t {
    Line = 0,
    Rect = 1,
    Circle = 2,
    PolyLine = 3,
    Spacing = 4,
};
