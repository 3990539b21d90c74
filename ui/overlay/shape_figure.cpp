/*
 * Works from the points alone: a rectangle or circle needs just the first and last, while a line
 * runs through all of them in order.
 */
#include "ui/overlay/shape_figure.h"

#include <vector>

#include "framework/gdi.h"
#include "measure/shape_tracker.h"
#include "ui/win_geometry.h"

void DrawShape(HDC dc, ShapeKind shape, std::span<const Point> points)
{
    if (points.size() < 2)
        return;
    switch (shape) {
    case ShapeKind::Rect: {
        const Rect edges = normalise(points.front(), points.back());
        // Rectangle also fills with the selected brush; a hollow one leaves the inside untouched.
        const SelectionGuard hollow(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, edges.left, edges.top, edges.right, edges.bottom);
        break;
    }
    case ShapeKind::Circle: {
        const Point centre = points.front();
        const Point rim = points.back();
        // With the rim as both start and end, Arc goes all the way round, and it fills nothing.
        const int32_t r = radius(centre, rim);
        ::Arc(dc, centre.x - r, centre.y - r, centre.x + r, centre.y + r, rim.x, rim.y, rim.x,
              rim.y);
        break;
    }
    case ShapeKind::Line:
    case ShapeKind::PolyLine:
    default: {
        std::vector<POINT> line;
        line.reserve(points.size());
        for (const Point p : points)
            line.push_back(ToPOINT(p));
        ::Polyline(dc, line.data(), static_cast<int>(line.size()));
        break;
    }
    }
}
