#pragma once
// The picture a copy of the measurement takes: the frozen screen around a shape,
// with a margin, the shape drawn in its pen's colour, and the label's text in a
// strip below, in the label's font for the monitor the shape is on.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "measure/edges.h"
#include "measure/geometry.h"
#include "measure/shape_kind.h"

// A shape as it lies on the frozen picture, with what draws and names it.
struct PictureShape {
    ShapeKind kind = ShapeKind::Line;
    std::vector<Point> points;
    HPEN pen = nullptr;
    int32_t penSize = 1;
    std::wstring label;
};

// The picture of `shape` on the frozen picture `capture` (a memory device context
// with it selected) that covers the client area of `window`: a packed DIB
// (BITMAPINFOHEADER, then 32-bit opaque pixels, bottom-up); empty when there is none.
std::vector<uint8_t> PictureOfShape(HWND window, HDC capture, const PictureShape& shape);

// `area` of `picture` (clipped to it) as a packed DIB of 32-bit pixels,
// bottom-up; empty when nothing of it lies on the picture.
std::vector<uint8_t> PackedDib(const PixelView& picture, const Rect& area);
