#pragma once
// The edges of a frozen picture of the screen, and what the overlay makes of
// them: a pointer snapped to the nearest edges, and the free space around a
// pixel. Two neighbouring pixels form an edge between them when one of their
// colour channels differs by more than a tolerance; the edge lies at the
// coordinate of the second pixel, so a box filling x = 100..199 has its
// vertical edges at 100 and 200.

#include <cstddef>
#include <cstdint>

#include "measure/geometry.h"

// 32-bit pixels, rows top down; only the three low bytes count, in whatever
// order the picture keeps its channels. The view owns nothing.
struct PixelView {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // Pixels from the start of one row to the start of the next.
    int32_t stride = 0;

    uint32_t at(int32_t x, int32_t y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(stride) +
                      static_cast<size_t>(x)];
    }
    bool contains(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
};

inline constexpr int32_t kDefaultEdgeTolerance = 30;
inline constexpr int32_t kMaxEdgeTolerance = 255;
inline constexpr int32_t kDefaultSnapRadius = 8;
inline constexpr int32_t kMaxSnapRadius = 64;

// True when one of the three channels of `a` and `b` differs by more than
// `tolerance`: 0 makes every difference an edge, 255 none.
constexpr bool IsEdge(uint32_t a, uint32_t b, int32_t tolerance)
{
    // Most neighbours on a screen are equal.
    if (((a ^ b) & 0xFFFFFF) == 0)
        return false;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t difference =
            static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
        if (difference > tolerance || -difference > tolerance)
            return true;
    }
    return false;
}

// `pointer` moved on each axis on its own to the nearest edge within the
// square of `radius` around it: x to the nearest column with a vertical edge
// in any row of the square, y to the nearest row with a horizontal edge in
// any column of it. On a tie the smaller coordinate wins; an axis without an
// edge in the square keeps the pointer's coordinate, and so does every axis
// at radius 0. The picture's own borders are no edges: no pixel lies beyond.
Point SnapToEdges(const PixelView& picture, Point pointer, int32_t tolerance, int32_t radius);

// The cross of free space around the pixel `pointer`: from it, left, right,
// up and down to the last pixel before an edge or the picture's end. The
// result holds the cross's horizontal arm from left to right (exclusive) and
// its vertical arm from top to bottom (exclusive), so its width and height are
// the lengths of the arms with the pointer's pixel. A pointer off the picture
// gives the empty rectangle at the pointer. The vertical arm is searched down
// the picture's own column, a row's stride apart: no copy of the picture.
Rect SpacingAround(const PixelView& picture, Point pointer, int32_t tolerance);

// The picture the overlay holds with the edge settings it opened with.
class PictureEdges {
public:
    PictureEdges() = default;
    // `tolerance` and `snapRadius` are taken into 0..kMaxEdgeTolerance and
    // 0..kMaxSnapRadius.
    PictureEdges(PixelView picture, int32_t tolerance, int32_t snapRadius);

    Point snap(Point pointer) const;
    Rect spacingAround(Point pointer) const;
    const PixelView& picture() const { return m_picture; }

private:
    PixelView m_picture;
    int32_t m_tolerance = kDefaultEdgeTolerance;
    int32_t m_snapRadius = kDefaultSnapRadius;
};
