#pragma once
// The rubber-band state machine of the overlay: mouse events in, XOR
// figures and measurement updates out.

#include <cstdint>

#include "measure/geometry.h"
#include "measure/measurement.h"
#include "measure/shape_kind.h"

// The overlay as the tracker draws on it. Every figure is drawn in XOR with
// the shape pen, so drawing it again with the same arguments erases it.
class XorCanvas {
public:
    virtual void xorLine(Point from, Point to) = 0;
    // `rect` is normalised; only its outline changes.
    virtual void xorRectangle(const Rect& rect) = 0;
    // The full circle in the square centre +/- radius, drawn from and back to
    // `rim`.
    virtual void xorCircle(Point centre, int32_t radius, Point rim) = 0;
    // Schedules a repaint of the whole overlay from its capture, which
    // removes every XOR mark.
    virtual void invalidate() = 0;
    virtual Point clientToScreen(Point client) = 0;

protected:
    ~XorCanvas() = default;
};

// The rectangle with a and b as opposite corners, left <= right and
// top <= bottom.
Rect normalise(Point a, Point b);

// The circle radius from centre c through q: the length truncated toward
// zero (the shown distance is the untruncated one, see Measurement).
int32_t radius(Point c, Point q);

class ShapeTracker {
public:
    // Neither is owned; both outlive the tracker.
    ShapeTracker(XorCanvas& canvas, Measurement& measurement);

    ShapeTracker(const ShapeTracker&) = delete;
    ShapeTracker& operator=(const ShapeTracker&) = delete;

    // Every event takes the points in overlay client coordinates and the
    // value the shape setting has at that moment.
    void leftDown(Point p, ShapeKind shape);
    void mouseMove(Point p, ShapeKind shape);
    // True when no shape was in progress: the caller then ends measurement
    // mode.
    bool rightDown(Point p, ShapeKind shape);
    // The second press of a double click; its first press came as leftDown.
    void leftDoubleClick(Point p, ShapeKind shape);

    bool isDragging() const { return m_dragging; }

private:
    // Draws (or, drawn again, erases) the band of `shape` from m_start
    // through `through`.
    void xorBand(Point through, ShapeKind shape);
    void finishPolyLine(Point p);

    XorCanvas& m_canvas;
    Measurement& m_measurement;
    bool m_dragging = false;
    Point m_start;
    // The point the band now on the canvas runs through.
    Point m_current;
};
