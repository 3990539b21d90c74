#pragma once
// The arithmetic of display scales: lengths, edges and font heights taken
// from the layout a window had at one DPI to another DPI. A layout is always
// scaled from the one it had at creation, never from the last scaled one, so
// a window that goes to another scale and back has its first layout again
// to the pixel. Free of window code, so it is tested natively.

#include <cstdint>

// The DPI of a display at 100 %.
inline constexpr int kDefaultDpi = 96;

// `value` * `to` / `from`, rounded to the nearest pixel, halves away from
// zero (as MulDiv rounds). The value itself when the two are the same or
// either is not positive.
int32_t ScaleLength(int32_t value, int32_t from, int32_t to);

// `value`, a length or coordinate at `fromDpi`, at `toDpi`.
inline int32_t ScaleForDpi(int32_t value, int fromDpi, int toDpi)
{
    return ScaleLength(value, fromDpi, toDpi);
}

// A rectangle by its edges, as a window's place in its parent's client area.
struct DpiRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const DpiRect&, const DpiRect&) = default;
};

// How a layout scales: horizontally by toX / fromX, vertically by toY / fromY.
// A dialog's layout is in units of its font (dialog units), so it scales as
// the font does: by the width of a text and the height of a line in the font
// before and after, which need not grow exactly as the DPI does.
struct LayoutScale {
    int32_t fromX = 1;
    int32_t toX = 1;
    int32_t fromY = 1;
    int32_t toY = 1;
};

// Each edge scaled on its own: controls whose edges met before still meet.
DpiRect ScaleRect(const DpiRect& rect, const LayoutScale& scale);
inline DpiRect ScaleRectForDpi(const DpiRect& rect, int fromDpi, int toDpi)
{
    return ScaleRect(rect, LayoutScale{fromDpi, toDpi, fromDpi, toDpi});
}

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
