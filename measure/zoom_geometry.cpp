#include "measure/zoom_geometry.h"

#include <algorithm>
#include <limits>

namespace ZoomGeometry {

namespace {

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

ZoomSize limits(int32_t w, int32_t h, int32_t ratio)
{
    // Clamped, not rejected: a huge value from the file still gives the
    // largest zoom rather than a surprising default.
    return {std::clamp(w, 1, kMaxImageSide), std::clamp(h, 1, kMaxImageSide),
            std::clamp(ratio, 1, kMaxRatio)};
}

ZoomCopy captureCopy(Point cursor, int32_t w, int32_t h, const Rect& client)
{
    const ZoomSize size = limits(w, h, 1);
    const int64_t halfW = size.width / 2;
    const int64_t halfH = size.height / 2;

    // In 64 bit: the cursor plus half the size may leave the int32 range.
    // The intersection lies inside `client`, so it fits again.
    const int64_t left = std::max<int64_t>(int64_t{cursor.x} - halfW, client.left);
    const int64_t top = std::max<int64_t>(int64_t{cursor.y} - halfH, client.top);
    const int64_t right = std::min<int64_t>(int64_t{cursor.x} + (size.width - halfW), client.right);
    const int64_t bottom =
        std::min<int64_t>(int64_t{cursor.y} + (size.height - halfH), client.bottom);
    if (right <= left || bottom <= top)
        return {};

    ZoomCopy copy;
    copy.src = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                static_cast<int32_t>(bottom)};
    // A source cut off at the left or top is shifted by the cut, so that the
    // cursor pixel stays at (halfW, halfH); always within 0..w-1.
    copy.dstX = static_cast<int32_t>(halfW + (left - cursor.x));
    copy.dstY = static_cast<int32_t>(halfH + (top - cursor.y));
    return copy;
}

Size clientSize(int32_t w, int32_t h, int32_t ratio)
{
    const ZoomSize size = limits(w, h, ratio);
    return {size.ratio * size.width, size.ratio * size.height};
}

Rect windowRect(int32_t zoomX, int32_t zoomY, int32_t w, int32_t h, int32_t ratio,
                int32_t frameWidth, int32_t frameHeight)
{
    const Size client = clientSize(w, h, ratio);
    // A measured frame cannot be negative; taking it as 0 keeps the
    // rectangle from turning inside out.
    const int64_t outerWidth = int64_t{client.width} + std::max(frameWidth, 0);
    const int64_t outerHeight = int64_t{client.height} + std::max(frameHeight, 0);
    return {zoomX, zoomY, ClampToInt32(zoomX + outerWidth), ClampToInt32(zoomY + outerHeight)};
}

std::array<GuideLine, 4> guideLines(int32_t w, int32_t h, int32_t ratio)
{
    const ZoomSize size = limits(w, h, ratio);
    const int32_t r = size.ratio;
    const Size client = clientSize(w, h, ratio);
    // With an even size the marked column (row) is the one left of (above)
    // the cursor pixel.
    const int32_t gx = r * ((size.width - 1) / 2);
    const int32_t gy = r * ((size.height - 1) / 2);
    return {{
        {gx, 0, gx, client.height},
        {gx + r - 1, 0, gx + r - 1, client.height},
        {0, gy, client.width, gy},
        {0, gy + r - 1, client.width, gy + r - 1},
    }};
}

}  // namespace ZoomGeometry
