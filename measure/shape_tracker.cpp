#include "measure/shape_tracker.h"

#include <cmath>
#include <limits>
#include <utility>

Rect normalise(Point a, Point b)
{
    Rect rect{a.x, a.y, b.x, b.y};
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

int32_t radius(Point c, Point q)
{
    // The differences in 64 bit: two 32-bit points may lie further apart
    // than int32 holds.
    const double dx = static_cast<double>(int64_t{c.x} - q.x);
    const double dy = static_cast<double>(int64_t{c.y} - q.y);
    const double length = std::trunc(std::sqrt(std::pow(dx, 2.0) + std::pow(dy, 2.0)));
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(length < kMax ? length : kMax);
}

namespace {

// A picture of no pixels: every cross is the pointer's pixel alone.
const PictureEdges kNoPicture;

}  // namespace

ShapeTracker::ShapeTracker(XorCanvas& canvas, Measurement& measurement)
    : ShapeTracker(canvas, measurement, kNoPicture)
{
}

ShapeTracker::ShapeTracker(XorCanvas& canvas, Measurement& measurement, const PictureEdges& edges)
    : m_canvas(canvas),
      m_measurement(measurement),
      m_edges(edges)
{
}

void ShapeTracker::leftDown(Point p, ShapeKind shape)
{
    m_finished.reset();
    if (shape == ShapeKind::Spacing && !m_dragging) {
        toggleSpacingFreeze(p);
        return;
    }
    dropCross();
    if (!m_dragging) {
        // Anchoring draws nothing: the first move erases the degenerate
        // band through m_current == m_start.
        m_before = Kept{m_kind, m_points, m_start, m_current};
        m_kind = shape;
        m_points.assign(1, p);
        m_start = p;
        m_current = p;
        m_measurement.start(m_canvas.clientToScreen(p));
        m_dragging = true;
        return;
    }

    if (shape == ShapeKind::PolyLine) {
        m_canvas.xorLine(m_start, m_current);
        // The committed segment stays on the overlay until the poly-line ends.
        m_canvas.xorLine(m_start, p);
        m_points.push_back(p);
        m_start = p;
        m_current = p;
        m_measurement.update(m_canvas.clientToScreen(p), true);
        return;
    }

    // The band erased is the one last drawn, through m_current; the
    // measurement gets the press point.
    xorBand(m_current, shape);
    m_current = p;
    m_dragging = false;
    m_canvas.invalidate();
    m_measurement.update(m_canvas.clientToScreen(p), false);
    m_finished = m_kind;
}

void ShapeTracker::mouseMove(Point p, ShapeKind shape)
{
    m_finished.reset();
    if (shape == ShapeKind::Spacing && !m_dragging) {
        if (!m_crossFrozen)
            followWithCross(p);
        return;
    }
    dropCross();
    if (!m_dragging)
        return;
    xorBand(m_current, shape);
    xorBand(p, shape);
    m_current = p;
    m_measurement.update(m_canvas.clientToScreen(p), false);
}

bool ShapeTracker::rightDown(Point p, ShapeKind shape)
{
    m_finished.reset();
    if (shape != ShapeKind::Spacing)
        dropCross();
    if (!m_dragging)
        return true;
    if (shape == ShapeKind::PolyLine)
        finishPolyLine(p);
    return false;
}

void ShapeTracker::leftDoubleClick(Point p, ShapeKind shape)
{
    m_finished.reset();
    // The spacing tool takes the second press as a click of its own, so that
    // two quick clicks freeze and release the cross as two slow ones do.
    if (shape == ShapeKind::Spacing && !m_dragging) {
        toggleSpacingFreeze(p);
        return;
    }
    dropCross();
    // A line, rectangle or circle has already been anchored or finished by
    // the first press of the double click.
    if (m_dragging && shape == ShapeKind::PolyLine)
        finishPolyLine(p);
}

bool ShapeTracker::cancel()
{
    m_finished.reset();
    if (!m_dragging)
        return false;
    m_dragging = false;
    m_kind = m_before.kind;
    m_points = std::move(m_before.points);
    m_start = m_before.start;
    m_current = m_before.current;
    m_canvas.invalidate();
    m_measurement.cancel();
    return true;
}

void ShapeTracker::redraw(ShapeKind shape)
{
    if (m_crossShown)
        xorCross(m_cross, m_crossPointer);
    if (!m_dragging)
        return;
    if (shape == ShapeKind::PolyLine) {
        for (size_t i = 1; i < m_points.size(); ++i)
            m_canvas.xorLine(m_points[i - 1], m_points[i]);
    }
    xorBand(m_current, shape);
}

std::optional<Point> ShapeTracker::vertexBefore() const
{
    if (!m_dragging || m_kind != ShapeKind::PolyLine || m_points.size() < 2)
        return std::nullopt;
    return m_points[m_points.size() - 2];
}

std::vector<Point> ShapeTracker::shapePoints() const
{
    std::vector<Point> points = m_points;
    if (!points.empty())
        points.push_back(m_current);
    return points;
}

void ShapeTracker::xorBand(Point through, ShapeKind shape)
{
    switch (shape) {
    case ShapeKind::Rect:
        m_canvas.xorRectangle(normalise(m_start, through));
        break;
    case ShapeKind::Circle:
        m_canvas.xorCircle(m_start, radius(m_start, through), through);
        break;
    case ShapeKind::Line:
    case ShapeKind::PolyLine:
    default:
        m_canvas.xorLine(m_start, through);
        break;
    }
}

void ShapeTracker::finishPolyLine(Point p)
{
    m_canvas.xorLine(m_start, m_current);
    m_current = p;
    // The shown length includes this last, never committed segment.
    m_measurement.update(m_canvas.clientToScreen(p), false);
    m_dragging = false;
    m_canvas.invalidate();
    m_finished = ShapeKind::PolyLine;
}

void ShapeTracker::toggleSpacingFreeze(Point p)
{
    if (m_crossFrozen) {
        m_crossFrozen = false;
        followWithCross(p);
        return;
    }
    // Frozen where the press is, should no move have come there first.
    followWithCross(p);
    m_crossFrozen = true;
    m_finished = ShapeKind::Spacing;
}

void ShapeTracker::followWithCross(Point p)
{
    const Rect cross = m_edges.spacingAround(p);
    if (m_crossShown && cross == m_cross && p == m_crossPointer)
        return;
    if (m_crossShown)
        xorCross(m_cross, m_crossPointer);
    xorCross(cross, p);
    m_crossShown = true;
    m_cross = cross;
    m_crossPointer = p;
    // As a rectangle of the cross's size would show it.
    m_measurement.start(m_canvas.clientToScreen({cross.left, cross.top}));
    m_measurement.update(m_canvas.clientToScreen({cross.right, cross.bottom}), false);
}

void ShapeTracker::xorCross(const Rect& cross, Point pointer)
{
    // The pointer's pixel is on the horizontal arm only: XORed twice it would
    // not show.
    if (cross.right > cross.left)
        m_canvas.xorLine({cross.left, pointer.y}, {cross.right, pointer.y});
    if (pointer.y > cross.top)
        m_canvas.xorLine({pointer.x, cross.top}, {pointer.x, pointer.y});
    if (cross.bottom > pointer.y + 1)
        m_canvas.xorLine({pointer.x, pointer.y + 1}, {pointer.x, cross.bottom});
}

void ShapeTracker::dropCross()
{
    if (!m_crossShown)
        return;
    xorCross(m_cross, m_crossPointer);
    m_crossShown = false;
    m_crossFrozen = false;
}
