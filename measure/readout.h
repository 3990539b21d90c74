#pragma once
// What a measurement reads as beyond the main dialog's fields: the angle of a
// line, the label beside the pointer and its place, the pointer nudged by the
// keyboard, the text a copy puts on the clipboard from the user's template,
// and the part of the screen its picture shows. Pure rules over plain values;
// the windows feed them points and show what they return. Texts are UTF-16, as
// the platform shows them and as its profile functions read the template.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "measure/geometry.h"
#include "measure/measurement.h"
#include "measure/shape_kind.h"

// ---- Numbers as text ---------------------------------------------------------

// The direction from `from` to `to` in degrees as on a protractor: 0 pointing
// right, counter-clockwise positive (screen y grows downwards), in
// (-180, 180]. 0 when the two points are the same.
double AngleDegrees(Point from, Point to);

// An angle of AngleDegrees with one decimal; one that rounds to -180 is 180.
std::u16string FormatAngle(double degrees, std::u16string_view decimalPoint);

// `value` rounded to `decimals` places, with `decimalPoint` between the whole
// and the fraction; never "-0".
std::u16string FormatFixed(double value, int decimals, std::u16string_view decimalPoint);

// As the main dialog's fields show a number (at most 15 significant digits, no
// trailing zeros), with `decimalPoint` for the point.
std::u16string FormatShown(double value, std::u16string_view decimalPoint);

// ---- The label beside the pointer ---------------------------------------------

// The text of the label while a shape is in progress from `from` (the anchor,
// or the last vertex of a poly-line) to `to`: for a line or a poly-line
// segment its length and angle, for a rectangle width x height, for a circle
// its radius. In pixels, and in the user unit too when that is not 1.
std::u16string LabelText(ShapeKind shape, Point from, Point to, double userUnit,
                         std::u16string_view decimalPoint);

// A length as the label says it: in pixels with one decimal, and in the user
// unit too when that is not 1 ("141.4 px (1.47)").
std::u16string LengthText(double pixels, double userUnit, std::u16string_view decimalPoint);

// The angle between the segments from `vertex` to `before` and from `vertex`
// to `after`, from 0 to 180 degrees; none when either has no length.
std::optional<double> CornerDegrees(Point before, Point vertex, Point after);

// A corner's angle as the label says it: "∠ 37.5°", one decimal.
std::u16string CornerText(double degrees, std::u16string_view decimalPoint);

// The label of a poly-line's segment from `from` to `to` that follows the
// segment from `before` to `from`: LabelText's, and the angle between the two
// at `from` while both have a length.
std::u16string PolyLineLabelText(Point before, Point from, Point to, double userUnit,
                                 std::u16string_view decimalPoint);

// How far the label keeps from the pointer: the gap between the pointer's hot
// spot and the label, and the height of the arrow below the hot spot that a
// label below it keeps clear of. The defaults are those of 96 DPI, with the
// standard cursor of 32 pixels.
struct PointerClearance {
    int32_t gap = 12;
    int32_t pointerHeight = 32;

    friend bool operator==(const PointerClearance&, const PointerClearance&) = default;
};

// The clearance at `dpi` for a cursor `cursorHeight` pixels tall there (0 when
// the system does not say): the gap grows with the scale, rounded to the
// nearest pixel, and so does the standard cursor.
PointerClearance ClearanceAt(int32_t dpi, int32_t cursorHeight);

// Where a label of `size` goes for the pointer at `pointer` on `monitor`:
// above and to the right of the pointer; to its left near the right edge and
// below it near the top edge, so it never covers the pointer or its pixel.
// Kept on the monitor when the monitor is large enough for that.
Rect LabelPlace(Point pointer, Size size, const Rect& monitor, PointerClearance clearance = {});

// ---- The keyboard on the overlay -------------------------------------------------

// The pointer moved by (dx, dy), kept on a pixel of `covered`.
Point NudgedPointer(Point pointer, int32_t dx, int32_t dy, const Rect& covered);

// ---- Copying a measurement ----------------------------------------------------

// The values a copy template can name.
struct CopyValues {
    int32_t dx = 0;
    int32_t dy = 0;
    double dist = 0.0;
    double userDx = 0.0;
    double userDy = 0.0;
    double userDist = 0.0;
    double userUnit = 1.0;
    // The direction of (dx, dy), as AngleDegrees.
    double angle = 0.0;
};

// The values of a copy of `m`.
CopyValues CopyValuesOf(const Measurement& m);

// The template used when the settings hold none.
inline constexpr char16_t kDefaultCopyFormat[] = u"{dx}\\t{dy}\\t{dist}";

// `format` with {dx}, {dy}, {dist} (pixels), {udx}, {udy}, {udist} (user
// unit), {unit} (pixels per user unit) and {angle} (one decimal) replaced by
// the values as the main dialog shows them, with `decimalPoint`; \t, \n and
// \\ become a tab, a line end (CR LF) and a backslash. Anything else, an
// unknown {name} included, stays as it is.
std::u16string ExpandCopyTemplate(std::u16string_view format, const CopyValues& values,
                                  std::u16string_view decimalPoint);

// The text of a copy from the template with `line` added below it: on a line
// of its own (after a CR LF, unless the text is empty or already ends with
// one). The text unchanged when `line` is empty.
std::u16string WithAddedLine(std::u16string text, std::u16string_view line);

// The pixels a figure covers, without its pen: a line or a poly-line through
// `points`, a rectangle with points[0] and points[1] as corners, a circle
// about points[0] through points[1]. Empty without points.
Rect ShapeBounds(ShapeKind shape, std::span<const Point> points);

// The margin a copied picture keeps around its shape, beyond the pen.
inline constexpr int32_t kCopyMargin = 16;

// The part of `screen` a copied picture shows: `bounds` grown by `margin` on
// every side and clipped to the screen.
Rect CopyArea(const Rect& bounds, int32_t margin, const Rect& screen);
