#include "framework/dpi_scale.h"

namespace {

// a * b / c rounded to the nearest, halves away from zero; c > 0.
int64_t MulDivRounded(int64_t a, int64_t b, int64_t c)
{
    const int64_t product = a * b;
    return product >= 0 ? (product + c / 2) / c : -((-product + c / 2) / c);
}

constexpr int kPointsPerInch = 72;

}  // namespace

int32_t ScaleForDpi(int32_t value, int fromDpi, int toDpi)
{
    if (fromDpi == toDpi || fromDpi <= 0 || toDpi <= 0)
        return value;
    return static_cast<int32_t>(MulDivRounded(value, toDpi, fromDpi));
}

DpiRect ScaleRectForDpi(const DpiRect& rect, int fromDpi, int toDpi)
{
    return DpiRect{ScaleForDpi(rect.left, fromDpi, toDpi), ScaleForDpi(rect.top, fromDpi, toDpi),
                   ScaleForDpi(rect.right, fromDpi, toDpi),
                   ScaleForDpi(rect.bottom, fromDpi, toDpi)};
}

int32_t ScaleFontHeightForDpi(int32_t height, int fromDpi, int toDpi)
{
    if (fromDpi == toDpi || fromDpi <= 0 || toDpi <= 0)
        return height;
    if (height < 0) {
        const int64_t points = MulDivRounded(-height, kPointsPerInch, fromDpi);
        if (points > 0 && MulDivRounded(points, fromDpi, kPointsPerInch) == -height)
            return static_cast<int32_t>(-MulDivRounded(points, toDpi, kPointsPerInch));
    }
    return ScaleForDpi(height, fromDpi, toDpi);
}

int ToolBarImageFactor(int dpi)
{
    const int factor = dpi / kDefaultDpi;
    return factor < 1 ? 1 : factor;
}
