#pragma once
// A shape drawn for good, not in XOR: its figure in the pen selected into the
// device context.

#include <windows.h>

#include <span>

#include "measure/geometry.h"
#include "measure/shape_kind.h"

// A line or a poly-line through the points, a rectangle's outline, a circle
// about the first point through the last; nothing for fewer than two points.
void DrawShape(HDC dc, ShapeKind shape, std::span<const Point> points);
