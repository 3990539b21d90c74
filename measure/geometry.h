#pragma once
// Points and rectangles of the platform-free core: 32-bit signed pixels.
// A rectangle holds its edges; it contains the pixels with
// left <= x < right and top <= y < bottom, and is empty when right <= left
// or bottom <= top. Conversions to POINT and RECT live in ui/win_geometry.h.

#include <cstdint>

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(Point, Point) = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr int32_t width() const { return right - left; }
    constexpr int32_t height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;

    friend constexpr bool operator==(Size, Size) = default;
};

// 0x00BBGGRR, red in the low byte.
using Color = uint32_t;
