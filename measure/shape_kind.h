#pragma once

#include <cstdint>

// The figure the user draws; kept in the "Shape" setting.
enum class ShapeKind : int32_t {
    Line = 0,
    Rect = 1,
    Circle = 2,
    PolyLine = 3,
};
