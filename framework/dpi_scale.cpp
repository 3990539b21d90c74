/*
 * Pure integer arithmetic that takes lengths, rectangles and font heights from one scale to
 * another; all but the toolbar factor rounds through one shared 64-bit helper.
 */
#include "framework/dpi_scale.h"

namespace {

// a * b / c rounded to the nearest, halves away from zero; c > 0.
int64_t MulDivRounded(int64_t a, int64_t b, int64_t c)
{
    const int64_t product = a * b;
    // Division truncates toward zero, so a negative product is negated first to round
    // symmetrically: -3 / 2 gives -2, as 3 / 2 gives 2.
    return product >= 0 ? (product + c / 2) / c : -((-product + c / 2) / c);
}

constexpr int kPointsPerInch = 72;

}  // namespace

int32_t ScaleLength(int32_t value, int32_t from, int32_t to)
{
    if (from == to || from <= 0 || to <= 0)
        return value;
    return static_cast<int32_t>(MulDivRounded(value, to, from));
}

DpiRect ScaleRect(const DpiRect& rect, const LayoutScale& scale)
{
    return DpiRect{ScaleLength(rect.left, scale.fromX, scale.toX),
                   ScaleLength(rect.top, scale.fromY, scale.toY),
                   ScaleLength(rect.right, scale.fromX, scale.toX),
                   ScaleLength(rect.bottom, scale.fromY, scale.toY)};
}

int32_t ScaleFontHeightForDpi(int32_t height, int fromDpi, int toDpi)
{
    if (fromDpi == toDpi || fromDpi <= 0 || toDpi <= 0)
        return height;
    if (height < 0) {
        const int64_t points = MulDivRounded(-height, kPointsPerInch, fromDpi);
        // Only a height that survives the round trip counts as a whole point size: -13 at 96 is 10
        // points, so -17 at 120, where plain scaling gives -16; -14 comes back as 15 and scales as
        // a length.
        if (points > 0 && MulDivRounded(points, fromDpi, kPointsPerInch) == -height)
            return static_cast<int32_t>(-MulDivRounded(points, toDpi, kPointsPerInch));
    }
    return ScaleForDpi(height, fromDpi, toDpi);
}

int ToolBarImageFactor(int dpi)
{
    const int factor = dpi / kDefaultDpi;
    // Below 96 DPI the division yields 0.
    return factor < 1 ? 1 : factor;
}
