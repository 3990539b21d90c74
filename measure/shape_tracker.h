#pragma once
// The rubber-band state machine of the overlay: mouse events in, XOR
// figures and measurement updates out. With the spacing tool it keeps the
// cross of free space around the pointer instead.

#include <cstdint>
#include <optional>
#include <vector>

#include "measure/edges.h"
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
    // None is owned; all outlive the tracker. The spacing tool measures
    // `edges`; without them its cross is the pointer's pixel alone.
    ShapeTracker(XorCanvas& canvas, Measurement& measurement);
    ShapeTracker(XorCanvas& canvas, Measurement& measurement, const PictureEdges& edges);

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

    // Escape: the shape in progress is dropped. Its band goes with a repaint
    // from the capture, the measurement and the last shape are back as they
    // were before it began. False when no shape was in progress.
    bool cancel();

    // Draws what is now on the canvas once more: the committed segments of a
    // poly-line and the band through the last point, or the spacing cross. A
    // repaint from the capture calls it to keep what it paints over as the
    // tracker has it.
    void redraw(ShapeKind shape);
    // Whether there is a band or a cross on the canvas for redraw to draw.
    bool bandShown() const { return m_dragging || m_crossShown; }

    // True once a shape has been anchored (and not cancelled back to none).
    bool hasShape() const { return !m_points.empty(); }
    // The shape in progress, or the last one: its kind and its points (the
    // anchor, a poly-line's committed vertices, then the point the band runs
    // through or the shape ended at).
    ShapeKind shapeKind() const { return m_kind; }
    std::vector<Point> shapePoints() const;
    // The part of the shape the pointer is drawing: from the anchor, or from a
    // poly-line's last vertex, to the pointer.
    Point segmentStart() const { return m_start; }
    Point segmentEnd() const { return m_current; }
    // A shape is in progress; never with the spacing tool, which locks
    // nothing.
    bool isDragging() const { return m_dragging; }
    // Whether a move of the pointer changes anything: a shape in progress, a
    // spacing cross to follow the pointer or one to take away.
    bool wantsMoves(ShapeKind shape) const
    {
        return m_dragging || m_crossShown || shape == ShapeKind::Spacing;
    }
    // While a poly-line is in progress with a committed segment: the vertex
    // that segment starts at, before segmentStart.
    std::optional<Point> vertexBefore() const;

    // What the last event finished: the kind of the shape it ended (the one
    // shapeKind and shapePoints then give), ShapeKind::Spacing for a press
    // that froze the spacing cross (crossRect, crossPointer); none when it
    // finished nothing.
    std::optional<ShapeKind> finishedNow() const { return m_finished; }
    // The spacing cross on the canvas: the space its arms span, and the pixel
    // they cross at.
    const Rect& crossRect() const { return m_cross; }
    Point crossPointer() const { return m_crossPointer; }

private:
    // Draws (or, drawn again, erases) the band of `shape` from m_start
    // through `through`.
    void xorBand(Point through, ShapeKind shape);
    void finishPolyLine(Point p);

    // ---- The spacing tool ---------------------------------------------------
    // A left press freezes the cross, the next one lets it follow again.
    void toggleSpacingFreeze(Point p);
    // The cross around p replaces the one shown, and the measurement reads it
    // as a rectangle of its size.
    void followWithCross(Point p);
    // Draws (or, drawn again, erases) the cross `cross` through `pointer`.
    void xorCross(const Rect& cross, Point pointer);
    // Erases a cross left from the spacing tool when another shape takes over.
    void dropCross();

    XorCanvas& m_canvas;
    Measurement& m_measurement;
    bool m_dragging = false;
    Point m_start;
    // The point the band now on the canvas runs through.
    Point m_current;
    ShapeKind m_kind = ShapeKind::Line;
    std::optional<ShapeKind> m_finished;
    // The anchor and a poly-line's committed vertices, in client coordinates.
    std::vector<Point> m_points;
    // The last shape as it was when the one in progress was anchored.
    struct Kept {
        ShapeKind kind = ShapeKind::Line;
        std::vector<Point> points;
        Point start;
        Point current;
    } m_before;

    const PictureEdges& m_edges;
    bool m_crossShown = false;
    bool m_crossFrozen = false;
    // The cross now on the canvas and the pointer it was drawn through.
    Rect m_cross;
    Point m_crossPointer;
};
