#include "measure/edges.h"

#include <algorithm>
#include <array>

namespace {

// Room for every column (or row) of the largest square.
constexpr size_t kMaxSide = 2 * kMaxSnapRadius + 1;

// The nearest marked offset to `centre` in `marks[0..count)`, whose first entry
// stands for the coordinate `first`; the smaller one on a tie, `centre` when
// none is marked.
int32_t Nearest(const std::array<bool, kMaxSide>& marks, int32_t first, int32_t count,
                int32_t centre)
{
    const int32_t reach = std::max(centre - first, first + count - 1 - centre);
    for (int32_t distance = 0; distance <= reach; ++distance) {
        const int32_t below = centre - distance - first;
        if (below >= 0 && below < count && marks[static_cast<size_t>(below)])
            return centre - distance;
        const int32_t above = centre + distance - first;
        if (above >= 0 && above < count && marks[static_cast<size_t>(above)])
            return centre + distance;
    }
    return centre;
}

}  // namespace

Point SnapToEdges(const PixelView& picture, Point pointer, int32_t tolerance, int32_t radius)
{
    radius = std::clamp(radius, int32_t{0}, kMaxSnapRadius);
    if (radius == 0 || picture.width <= 0 || picture.height <= 0)
        return pointer;

    // The square, in 64 bits against a pointer far off the picture, then
    // clipped to it. An edge at column c lies between the pixels c - 1 and c.
    const auto clip = [](int64_t value, int64_t low, int64_t high) {
        return static_cast<int32_t>(std::clamp(value, low, high));
    };
    const int32_t left = clip(int64_t{pointer.x} - radius, 0, picture.width);
    const int32_t right = clip(int64_t{pointer.x} + radius + 1, 0, picture.width);
    const int32_t top = clip(int64_t{pointer.y} - radius, 0, picture.height);
    const int32_t bottom = clip(int64_t{pointer.y} + radius + 1, 0, picture.height);
    if (left >= right || top >= bottom)
        return pointer;

    std::array<bool, kMaxSide> columns{};
    std::array<bool, kMaxSide> rows{};
    for (int32_t y = top; y < bottom; ++y) {
        const uint32_t* row = picture.pixels + static_cast<size_t>(y) * picture.stride;
        const uint32_t* above = y > 0 ? row - picture.stride : nullptr;
        for (int32_t x = left; x < right; ++x) {
            if (x > 0 && IsEdge(row[x - 1], row[x], tolerance))
                columns[static_cast<size_t>(x - left)] = true;
            if (above && IsEdge(above[x], row[x], tolerance))
                rows[static_cast<size_t>(y - top)] = true;
        }
    }
    return {Nearest(columns, left, right - left, pointer.x),
            Nearest(rows, top, bottom - top, pointer.y)};
}

namespace {

// The arm of free space through `at` in one row of `length` pixels: from the
// first to one past the last pixel that no edge parts from `at`.
struct Arm {
    int32_t first;
    int32_t end;
};

template <class PixelAt>
Arm ArmThrough(PixelAt pixel, int32_t length, int32_t at, int32_t tolerance)
{
    int32_t first = at;
    while (first > 0 && !IsEdge(pixel(first - 1), pixel(first), tolerance))
        --first;
    int32_t end = at + 1;
    while (end < length && !IsEdge(pixel(end - 1), pixel(end), tolerance))
        ++end;
    return {first, end};
}

}  // namespace

Rect SpacingAround(const PixelView& picture, Point pointer, int32_t tolerance)
{
    if (!picture.contains(pointer))
        return {pointer.x, pointer.y, pointer.x, pointer.y};

    const uint32_t* row = picture.pixels + static_cast<size_t>(pointer.y) * picture.stride;
    const Arm across =
        ArmThrough([row](int32_t x) { return row[x]; }, picture.width, pointer.x, tolerance);

    const uint32_t* column = picture.pixels + pointer.x;
    const size_t stride = static_cast<size_t>(picture.stride);
    const Arm down = ArmThrough([column, stride](int32_t y) { return column[y * stride]; },
                                picture.height, pointer.y, tolerance);
    return {across.first, down.first, across.end, down.end};
}

PictureEdges::PictureEdges(PixelView picture, int32_t tolerance, int32_t snapRadius)
    : m_picture(picture),
      m_tolerance(std::clamp(tolerance, int32_t{0}, kMaxEdgeTolerance)),
      m_snapRadius(std::clamp(snapRadius, int32_t{0}, kMaxSnapRadius))
{
}

Point PictureEdges::snap(Point pointer) const
{
    return SnapToEdges(m_picture, pointer, m_tolerance, m_snapRadius);
}

Rect PictureEdges::spacingAround(Point pointer) const
{
    return SpacingAround(m_picture, pointer, m_tolerance);
}
