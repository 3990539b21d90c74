#pragma once
// The arithmetic of display scales: lengths, edges and font heights taken
// from the layout a window had at one DPI to another DPI. A layout is always
// scaled from the one it had at creation, never from the last scaled one, so
// a window that goes to another scale and back has its first layout again
// to the pixel. Free of window code, so it is tested natively.

#include <cstdint>

// The DPI of a display at 100 %.
inline constexpr int kDefaultDpi = 96;

// `value`, a length or coordinate at `fromDpi`, at `toDpi`: rounded to the
// nearest pixel, halves away from zero (as MulDiv rounds). The value itself
// when the two are the same.
int32_t ScaleForDpi(int32_t value, int fromDpi, int toDpi);

// A rectangle by its edges, as a window's place in its parent's client area.
struct DpiRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const DpiRect&, const DpiRect&) = default;
};

// Each edge scaled on its own: controls whose edges met at `fromDpi` still
// meet at `toDpi`.
DpiRect ScaleRectForDpi(const DpiRect& rect, int fromDpi, int toDpi);

// A font's height as LOGFONT gives it, at `toDpi`. A negative height is the
// character height of a point size; when it is that of a whole point size
// at `fromDpi`, the height is that of the same point size at `toDpi`, as
// the dialog manager makes it from a template (9 pt: -12 at 96, -18 at 144).
// Any other height scales as a length. 0 (the default height) stays 0.
int32_t ScaleFontHeightForDpi(int32_t height, int fromDpi, int toDpi);

// The whole factor a toolbar's images are enlarged by at `dpi`: the largest
// one that fits the button's scale (1 up to 191 DPI, 2 from 192), so an
// image is never blurred nor larger than the layout has room for.
int ToolBarImageFactor(int dpi);
