#include "measure/measurement.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

int32_t SaturateToInt32(int64_t value)
{
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < kMin ? kMin : (value > kMax ? kMax : value));
}

}  // namespace

Measurement::Measurement(const ShapeKind& shape, MeasurementView& view)
    : m_shape(shape),
      m_view(view)
{
}

void Measurement::start(Point newOrigin)
{
    m_beforeStart = {pixelDx, pixelDy, pixelDist, userDist, userDx, userDy, polylineBase, origin};
    origin = newOrigin;
    polylineBase = 0.0;
}

void Measurement::update(Point end, bool commitVertex)
{
    const int64_t dx = int64_t{end.x} - origin.x;
    const int64_t dy = int64_t{end.y} - origin.y;
    pixelDx = SaturateToInt32(dx);
    pixelDy = SaturateToInt32(dy);
    // A 32-bit sum of squares is exact only up to about 46340 pixels per
    // axis and then wraps negative (a NaN length). In double the sum is the
    // same exact integer wherever the 32-bit one was, and stays sound beyond.
    const double fx = static_cast<double>(dx);
    const double fy = static_cast<double>(dy);
    pixelDist = std::sqrt(fx * fx + fy * fy);

    const bool polyLine = m_shape == ShapeKind::PolyLine;
    if (polyLine)
        pixelDist += polylineBase;

    // A unit loaded as 0, negative or NaN leaves the user values alone
    // rather than dividing by it.
    if (userUnit > 0.0) {
        userDx = pixelDx / userUnit;
        userDy = pixelDy / userUnit;
        userDist = pixelDist / userUnit;
    }

    if (polyLine && commitVertex) {
        origin = end;
        polylineBase = pixelDist;
    }

    m_view.refresh();
}

void Measurement::cancel()
{
    const Shown& before = m_beforeStart;
    pixelDx = before.pixelDx;
    pixelDy = before.pixelDy;
    pixelDist = before.pixelDist;
    userDist = before.userDist;
    userDx = before.userDx;
    userDy = before.userDy;
    polylineBase = before.polylineBase;
    origin = before.origin;
    m_view.refresh();
}

void Measurement::convert()
{
    userDx = pixelDx / userUnit;
    userDy = pixelDy / userUnit;
    userDist = pixelDist / userUnit;
    m_view.refresh();
}

void Measurement::calibrateFromDx()
{
    // In double, so that the magnitude of INT32_MIN is representable.
    calibrate(std::fabs(static_cast<double>(pixelDx)));
}

void Measurement::calibrateFromDy()
{
    calibrate(std::fabs(static_cast<double>(pixelDy)));
}

void Measurement::calibrateFromDist()
{
    calibrate(pixelDist);
}

void Measurement::applyTypedUnit()
{
    calibrate(userUnit);
}

void Measurement::calibrate(double unit)
{
    // Written as "not greater than" so that NaN is rejected too.
    if (!(unit > 0.0)) {
        m_view.reportInvalidUnit();
        unit = 1.0;
    }
    userUnit = unit;
    convert();
}
