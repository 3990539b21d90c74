/*
 * Turns points and the values of a Measurement into text for labels and copies, and into
 * rectangles for placing and cropping. Fractional numbers pass through FormatFixed or FormatShown,
 * which print into a local buffer and hand the text to WithDecimalPoint; the label functions and
 * ExpandCopyTemplate join such pieces. Coordinate arithmetic is done in 64 bits or in double and
 * returns to 32 bits through ToInt32, so that extreme points saturate instead of wrapping. Nothing
 * is kept between calls, so the functions depend on no order of use.
 */
#include "measure/readout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "measure/shape_tracker.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// printf's text, which is ASCII, with its decimal point replaced by the user's. printf
// rather than to_chars, whose floating-point part would link over 170 KB of tables into
// the program; its decimal point is the C runtime's locale's, which a DLL in the process
// could set to ','.
std::u16string WithDecimalPoint(std::string_view text, std::u16string_view decimalPoint)
{
    std::u16string out;
    out.reserve(text.size() + decimalPoint.size());
    for (const char c : text) {
        // The formats used here ask for no digit grouping, so a comma can only be the locale's
        // decimal point.
        if (c == '.' || c == ',')
            out += decimalPoint;
        else
            out += static_cast<char16_t>(c);
    }
    return out;
}

// A whole number's decimal text.
std::u16string Decimal(int64_t value)
{
    // The longest value, INT64_MIN, takes 20 characters, so to_chars always has room; it writes no
    // terminator, and result.ptr marks the end.
    char buffer[24];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

double Length(Point from, Point to)
{
    // Widened before subtracting, since the distance between two 32-bit coordinates can need 33
    // bits.
    const double dx = static_cast<double>(int64_t{to.x} - from.x);
    const double dy = static_cast<double>(int64_t{to.y} - from.y);
    return std::sqrt(dx * dx + dy * dy);
}

int64_t Clamp64(int64_t value, int64_t low, int64_t high)
{
    return value < low ? low : (value > high ? high : value);
}

int32_t ToInt32(int64_t value)
{
    return static_cast<int32_t>(Clamp64(value, INT32_MIN, INT32_MAX));
}

}  // namespace

double AngleDegrees(Point from, Point to)
{
    const double dx = static_cast<double>(int64_t{to.x} - from.x);
    // Screen y grows downwards; + 0.0 turns a -0 into 0, so that a line to the
    // left is 180 and not -180.
    const double up = -static_cast<double>(int64_t{to.y} - from.y) + 0.0;
    if (dx == 0.0 && up == 0.0)
        return 0.0;
    // From (0, 0) to (10, -10) dx is 10 and up is 10, which gives 45 degrees: up and to the right
    // on the screen.
    const double degrees = std::atan2(up, dx) * 180.0 / kPi;
    return degrees <= -180.0 ? 180.0 : degrees;
}

std::u16string FormatFixed(double value, int decimals, std::u16string_view decimalPoint)
{
    if (!std::isfinite(value))
        return u"0";
    // Rounds halves away from zero before printing, because printf alone would round the exact
    // binary value: 0.25 at one decimal becomes round(2.5) / 10 = 0.3, where printf would
    // typically give 0.2. A value such as -0.04 becomes a negative zero here, which the next test
    // catches because -0.0 == 0.0.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0;  // no "-0.0"
    // The largest finite double has 309 digits before the point, so 400 characters leave room for
    // the sign, the point and dozens of decimals.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer)
        return u"0";
    return WithDecimalPoint({buffer, static_cast<size_t>(length)}, decimalPoint);
}

std::u16string FormatAngle(double degrees, std::u16string_view decimalPoint)
{
    // Rounded before the test, as AngleDegrees can return values just above -180: -179.96 becomes
    // -180.0 here and is shown as 180.0. Testing the unrounded angle would let "-180.0" through.
    const double rounded = std::round(degrees * 10.0) / 10.0;
    return FormatFixed(rounded <= -180.0 ? 180.0 : rounded, 1, decimalPoint);
}

std::u16string FormatShown(double value, std::u16string_view decimalPoint)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads 0.3. Large and tiny values
    // switch to an exponent, which keeps the text far below 64 characters.
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer)
        return u"0";
    return WithDecimalPoint({buffer, static_cast<size_t>(length)}, decimalPoint);
}

std::u16string LabelText(ShapeKind shape, Point from, Point to, double userUnit,
                         std::u16string_view decimalPoint)
{
    switch (shape) {
    case ShapeKind::Rect: {
        // The distance between the corners, not a count of pixels covered: x from 10 to 110 reads
        // 100, while ShapeBounds makes the same span 101 wide.
        const int64_t width = std::llabs(int64_t{to.x} - from.x);
        const int64_t height = std::llabs(int64_t{to.y} - from.y);
        std::u16string text = Decimal(width);
        text += u" \u00D7 ";
        text += Decimal(height);
        text += u" px";
        // A NaN unit fails the first comparison, so zero, negative and NaN units all leave the
        // label in pixels only and are never divided by.
        if (userUnit > 0.0 && userUnit != 1.0) {
            text += u" (";
            text += FormatFixed(static_cast<double>(width) / userUnit, 2, decimalPoint);
            text += u" \u00D7 ";
            text += FormatFixed(static_cast<double>(height) / userUnit, 2, decimalPoint);
            text += u')';
        }
        return text;
    }
    case ShapeKind::Circle: {
        std::u16string text = u"r ";
        text += LengthText(Length(from, to), userUnit, decimalPoint);
        return text;
    }
    case ShapeKind::Line:
    case ShapeKind::PolyLine:
    // Any other shape value is labelled like a line. From (0, 0) to (100, -100) with a unit of 1
    // the text is "141.4 px  45.0°".
    default: {
        std::u16string text = LengthText(Length(from, to), userUnit, decimalPoint);
        text += u"  ";
        text += FormatAngle(AngleDegrees(from, to), decimalPoint);
        text += u'\u00B0';
        return text;
    }
    }
}

std::u16string LengthText(double pixels, double userUnit, std::u16string_view decimalPoint)
{
    std::u16string text = FormatFixed(pixels, 1, decimalPoint);
    text += u" px";
    if (userUnit > 0.0 && userUnit != 1.0) {
        text += u" (";
        // Divides the unrounded length, not the one printed above: 141.42 pixels at 96 per unit
        // give 1.47.
        text += FormatFixed(pixels / userUnit, 2, decimalPoint);
        text += u')';
    }
    return text;
}

std::optional<double> CornerDegrees(Point before, Point vertex, Point after)
{
    // Both vectors start at the vertex, so a line that runs straight on measures 180 degrees and
    // one that doubles back measures 0.
    const double ux = static_cast<double>(int64_t{before.x} - vertex.x);
    const double uy = static_cast<double>(int64_t{before.y} - vertex.y);
    const double vx = static_cast<double>(int64_t{after.x} - vertex.x);
    const double vy = static_cast<double>(int64_t{after.y} - vertex.y);
    // A segment without length has no direction; atan2(0, 0) would report 0 degrees, as if the
    // line doubled back.
    if ((ux == 0.0 && uy == 0.0) || (vx == 0.0 && vy == 0.0))
        return std::nullopt;
    // From the cross and the dot product: exact at 0, 90 and 180 degrees,
    // where an arc cosine loses digits.
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180.0 / kPi;
}

std::u16string CornerText(double degrees, std::u16string_view decimalPoint)
{
    std::u16string text = u"\u2220 ";
    text += FormatFixed(degrees, 1, decimalPoint);
    text += u'\u00B0';
    return text;
}

std::u16string PolyLineLabelText(Point before, Point from, Point to, double userUnit,
                                 std::u16string_view decimalPoint)
{
    std::u16string text = LabelText(ShapeKind::PolyLine, from, to, userUnit, decimalPoint);
    // The shared point `from` is the vertex. While the pointer still rests on it the new segment
    // has no length, and the label ends after the angle.
    if (const std::optional<double> corner = CornerDegrees(before, from, to)) {
        text += u"  ";
        text += CornerText(*corner, decimalPoint);
    }
    return text;
}

PointerClearance ClearanceAt(int32_t dpi, int32_t cursorHeight)
{
    constexpr int64_t kDefaultDpi = 96;
    const PointerClearance standard;
    const int64_t scale = dpi > 0 ? dpi : kDefaultDpi;
    const auto scaled = [&](int32_t length) {
        // Adding half the divisor rounds to nearest: at 100 DPI the gap of 12 is 12.5, computed as
        // (1200 + 48) / 96 = 13.
        return ToInt32((int64_t{length} * scale + kDefaultDpi / 2) / kDefaultDpi);
    };
    // A reported cursor height already belongs to this DPI and is used unscaled; only the fallback
    // of 32 is scaled.
    return PointerClearance{scaled(standard.gap),
                            cursorHeight > 0 ? cursorHeight : scaled(standard.pointerHeight)};
}

Rect LabelPlace(Point pointer, Size size, const Rect& monitor, PointerClearance clearance)
{
    // Above and to the right is clear of the arrow, which points up-left from
    // below and right of its hot spot.
    int64_t left = int64_t{pointer.x} + clearance.gap;
    int64_t top = int64_t{pointer.y} - clearance.gap - size.height;
    // Each axis flips on its own. With the default clearance on a 1920 x 1080 monitor at the
    // origin, a 100 x 20 label for the pointer (1900, 5) would end at x = 2012 and start at y =
    // -27, so it moves to left = 1900 - 12 - 100 = 1788 and top = 5 + 32 = 37.
    if (left + size.width > monitor.right)
        left = int64_t{pointer.x} - clearance.gap - size.width;
    if (top < monitor.top)
        top = int64_t{pointer.y} + clearance.pointerHeight;
    // On the monitor where it fits; a monitor smaller than the label keeps
    // the label's near edge on it.
    left = std::max<int64_t>(std::min<int64_t>(left, int64_t{monitor.right} - size.width),
                             monitor.left);
    top = std::max<int64_t>(std::min<int64_t>(top, int64_t{monitor.bottom} - size.height),
                            monitor.top);
    return Rect{ToInt32(left), ToInt32(top), ToInt32(left + size.width),
                ToInt32(top + size.height)};
}

Point NudgedPointer(Point pointer, int32_t dx, int32_t dy, const Rect& covered)
{
    // An empty area has no pixel to stay on, and its upper limit below would fall under its lower
    // one.
    if (covered.empty())
        return pointer;
    // The right and bottom edges are exclusive, hence the - 1: on an area 0..1920 wide, a step
    // right from x = 1919 stays there. A pointer outside the area is brought onto it, even by a
    // step of 0.
    return Point{
        ToInt32(Clamp64(int64_t{pointer.x} + dx, covered.left, int64_t{covered.right} - 1)),
        ToInt32(Clamp64(int64_t{pointer.y} + dy, covered.top, int64_t{covered.bottom} - 1))};
}

CopyValues CopyValuesOf(const Measurement& m)
{
    // For a poly-line Measurement::update adds the committed segments to pixelDist only, so dist
    // is the whole length while dx, dy and the angle describe the last segment.
    return CopyValues{.dx = m.pixelDx,
                      .dy = m.pixelDy,
                      .dist = m.pixelDist,
                      .userDx = m.userDx,
                      .userDy = m.userDy,
                      .userDist = m.userDist,
                      .userUnit = m.userUnit,
                      .angle = AngleDegrees({0, 0}, {m.pixelDx, m.pixelDy})};
}

std::u16string ExpandCopyTemplate(std::u16string_view format, const CopyValues& values,
                                  std::u16string_view decimalPoint)
{
    // Each name includes its closing brace, so none is a prefix of another and the order of the
    // table does not matter.
    const struct {
        std::u16string_view name;
        std::u16string text;
    } placeholders[] = {
        {u"{dx}", Decimal(values.dx)},
        {u"{dy}", Decimal(values.dy)},
        {u"{dist}", FormatShown(values.dist, decimalPoint)},
        {u"{udx}", FormatShown(values.userDx, decimalPoint)},
        {u"{udy}", FormatShown(values.userDy, decimalPoint)},
        {u"{udist}", FormatShown(values.userDist, decimalPoint)},
        {u"{unit}", FormatShown(values.userUnit, decimalPoint)},
        {u"{angle}", FormatAngle(values.angle, decimalPoint)},
    };
    std::u16string out;
    size_t i = 0;
    while (i < format.size()) {
        const std::u16string_view rest = format.substr(i);
        // Both characters of an escape are consumed together, so a doubled backslash followed by t
        // gives a backslash and a t, not a tab. An unknown escape or a lone backslash at the end
        // falls through and is copied as it stands.
        if (rest.size() >= 2 && rest[0] == u'\\') {
            const char16_t escaped = rest[1];
            if (escaped == u't' || escaped == u'n' || escaped == u'\\') {
                out += escaped == u't' ? u"\t" : (escaped == u'n' ? u"\r\n" : u"\\");
                i += 2;
                continue;
            }
        }
        bool replaced = false;
        if (rest[0] == u'{') {
            for (const auto& placeholder : placeholders) {
                if (rest.starts_with(placeholder.name)) {
                    // Inserted text is not scanned again, as i moves past the placeholder in the
                    // template and not in the output.
                    out += placeholder.text;
                    i += placeholder.name.size();
                    replaced = true;
                    break;
                }
            }
        }
        // Copies one character only, so a placeholder right after a stray brace is still found:
        // "{{dx}" gives "{" and the value.
        if (!replaced)
            out += format[i++];
    }
    return out;
}

std::u16string WithAddedLine(std::u16string text, std::u16string_view line)
{
    if (line.empty())
        return text;
    // Only a full CR LF counts as a line end; text ending in a bare LF gets a CR LF as well.
    if (!text.empty() && !text.ends_with(u"\r\n"))
        text += u"\r\n";
    text += line;
    return text;
}

Rect ShapeBounds(ShapeKind shape, std::span<const Point> points)
{
    if (points.empty())
        return Rect{};
    if (shape == ShapeKind::Circle && points.size() >= 2) {
        const int64_t r = radius(points[0], points[1]);
        // The + 1 makes the right and bottom edges exclusive: a centre of (50, 50) and a radius of
        // 10 give 40..61 on both axes, 21 pixels with the centre. A circle with a single point
        // takes the general path below and covers that one pixel.
        return Rect{ToInt32(points[0].x - r), ToInt32(points[0].y - r),
                    ToInt32(points[0].x + r + 1), ToInt32(points[0].y + r + 1)};
    }
    // Starting from the first point rather than from 0 keeps the origin out of the bounds. Points
    // (10, 20) and (4, 25) give left 4, top 20, right 11 and bottom 26.
    int64_t left = points[0].x, top = points[0].y, right = points[0].x, bottom = points[0].y;
    for (const Point p : points) {
        left = std::min<int64_t>(left, p.x);
        top = std::min<int64_t>(top, p.y);
        right = std::max<int64_t>(right, p.x);
        bottom = std::max<int64_t>(bottom, p.y);
    }
    return Rect{ToInt32(left), ToInt32(top), ToInt32(right + 1), ToInt32(bottom + 1)};
}

Rect CopyArea(const Rect& bounds, int32_t margin, const Rect& screen)
{
    // Tested before growing, because a margin of 16 would turn the empty rectangle at the origin
    // into a 32 x 32 area.
    if (bounds.empty())
        return Rect{};
    const Rect grown{ToInt32(int64_t{bounds.left} - margin), ToInt32(int64_t{bounds.top} - margin),
                     ToInt32(int64_t{bounds.right} + margin),
                     ToInt32(int64_t{bounds.bottom} + margin)};
    const Rect clipped{std::max(grown.left, screen.left), std::max(grown.top, screen.top),
                       std::min(grown.right, screen.right), std::min(grown.bottom, screen.bottom)};
    // Bounds wholly off the screen leave an inverted intersection, which is returned as the plain
    // empty rectangle.
    return clipped.empty() ? Rect{} : clipped;
}
