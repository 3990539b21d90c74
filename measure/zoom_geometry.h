#pragma once
// The arithmetic of the zoom window: which capture pixels it shows, where
// it sits, and where its guide cross runs. Pure integer functions.

#include <array>
#include <cstdint>

#include "measure/geometry.h"

// The zoom sizes as they are used: w and h in capture pixels, R the
// magnification.
struct ZoomSize {
    int32_t width = 0;
    int32_t height = 0;
    int32_t ratio = 0;

    friend constexpr bool operator==(const ZoomSize&, const ZoomSize&) = default;
};

// The part of the capture that goes into the zoom image, and where its
// top-left pixel lands there.
struct ZoomCopy {
    Rect src;  // overlay client coordinates, clipped to the client area; may be empty
    int32_t dstX = 0;
    int32_t dstY = 0;

    friend constexpr bool operator==(const ZoomCopy&, const ZoomCopy&) = default;
};

// A one-pixel vertical or horizontal line in zoom-window client coordinates;
// as with MoveTo/LineTo the end point is not painted.
struct GuideLine {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;

    friend constexpr bool operator==(const GuideLine&, const GuideLine&) = default;
};

namespace ZoomGeometry {

using ::GuideLine;
using ::ZoomCopy;
using ::ZoomSize;

// The settings file can hold any w, h and R. Every function below first
// brings them into these limits, and the windows size the zoom bitmap and the
// window from the same limits (the settings give them as clampedZoom()).
inline constexpr int32_t kMaxImageSide = 1023;
inline constexpr int32_t kMaxRatio = 255;

// w and h clamped to 1..kMaxImageSide, R to 1..kMaxRatio. Every value the
// Setup dialog admits passes unchanged; R*w and R*h stay <= 260865, and the
// zoom image is at most 1023 x 1023 pixels.
ZoomSize limits(int32_t w, int32_t h, int32_t ratio);

// The capture pixels around `cursor` for a w x h zoom image, clipped to
// `client` (the overlay's client rectangle). The cursor pixel lands at
// (w / 2, h / 2) of the image; an empty copy is ((0, 0, 0, 0), 0, 0).
ZoomCopy captureCopy(Point cursor, int32_t w, int32_t h, const Rect& client);

// The zoom window's client area: (R*w, R*h).
Size clientSize(int32_t w, int32_t h, int32_t ratio);

// The zoom window's outer rectangle in screen coordinates, its top-left
// corner at (zoomX, zoomY). The frame sizes are the window's outer size minus
// its client size. Edges beyond the 32-bit range are clamped into it.
Rect windowRect(int32_t zoomX, int32_t zoomY, int32_t w, int32_t h, int32_t ratio,
                int32_t frameWidth, int32_t frameHeight);

// The four lines of the guide cross, in drawing order: left and right column
// of the marked block, then its top and bottom row.
std::array<GuideLine, 4> guideLines(int32_t w, int32_t h, int32_t ratio);

}  // namespace ZoomGeometry
