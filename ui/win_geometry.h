#pragma once
// Conversions between the core's points and rectangles and the Win32 ones.
// Both rectangles hold edges (left, top, right, bottom).

#include <windows.h>

#include "measure/geometry.h"

inline POINT ToPOINT(Point p)
{
    return POINT{p.x, p.y};
}

inline Point ToPoint(const POINT& p)
{
    return Point{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

inline RECT ToRECT(const Rect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

inline Rect ToRect(const RECT& r)
{
    return Rect{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
                static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom)};
}
