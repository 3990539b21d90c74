#pragma once
// The board of measurement mode: the shapes the user pins to the frozen
// picture (Shift held at the click that finishes them), in the order pinned,
// with what the overlay draws for each (its figure in the pen, a numbered
// badge beside its first point with its label beyond, a poly-line's angle at
// each inner point), where those marks go, and what the shapes are handed on
// as: the lines of a copy and the rows of a CSV file. Pure rules over plain
// values; the overlay measures the texts, draws what the board places and
// writes what it returns.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/geometry.h"
#include "measure/measurement.h"
#include "measure/readout.h"
#include "measure/shape_kind.h"
#include "measure/shape_tracker.h"

// At most this many shapes are pinned at once.
inline constexpr size_t kMaxPinned = 100;

// A finished shape as it is pinned.
struct PinnedShape {
    ShapeKind kind = ShapeKind::Line;
    // In the picture's coordinates (the overlay's client area): a line's two
    // ends, a rectangle's corners as clicked, a circle's centre and a point of
    // its rim, a poly-line's vertices (no two in a row the same); for the
    // spacing cross, the pixel its arms cross at.
    std::vector<Point> points;
    // The spacing cross's free space, which its arms span.
    Rect cross;
    // What the main dialog showed for it when it was finished.
    CopyValues values;
};

// The shape the tracker's last event finished, with the values the
// measurement holds for it; none when that event finished nothing.
std::optional<PinnedShape> FinishedShape(const ShapeTracker& tracker,
                                         const Measurement& measurement);

// The arms of a spacing cross through `pointer`: the horizontal one, then the
// vertical one, each from its first pixel to the one after its last.
std::array<std::array<Point, 2>, 2> CrossArms(const Rect& cross, Point pointer);

// How the overlay draws a mark: the size of the box it draws `text` in.
class MarkBoxes {
public:
    virtual Size boxFor(std::u16string_view text) = 0;

protected:
    ~MarkBoxes() = default;
};

// A text in its box on the picture.
struct Mark {
    std::u16string text;
    Rect box;

    friend bool operator==(const Mark&, const Mark&) = default;
};

// A pinned shape with its marks.
struct Pinned {
    PinnedShape shape;
    // Its number, next to its first point.
    Mark badge;
    // What its label said: its length and angle, width x height, radius; a
    // poly-line's whole length.
    Mark label;
    // A poly-line's angle at each inner point, in order.
    std::vector<Mark> corners;
};

// The files a board is saved to for a name chosen in the Save As dialog: the
// picture, whose name ends in ".png" (added unless the name ends so, in any
// case), and beside it the CSV file, of the same name with ".csv" instead.
struct BoardFileNames {
    std::wstring picture;
    std::wstring table;

    friend bool operator==(const BoardFileNames&, const BoardFileNames&) = default;
};
BoardFileNames BoardFileNamesFor(const std::wstring& chosen);

class Board {
public:
    // Marks are kept on `picture` and `clearance` pixels away from the points
    // they belong to; their numbers are written with `decimalPoint`.
    Board(const Rect& picture, int32_t clearance, std::u16string decimalPoint);

    // Pins `shape` as the next number with its marks, in the boxes `boxes`
    // gives, placed clear of the marks pinned before; false, and nothing
    // pinned, when kMaxPinned shapes are.
    bool pin(PinnedShape shape, MarkBoxes& boxes);
    // Removes the shape pinned last; false when none is.
    bool undo();
    // Removes every shape; false when none is.
    bool clear();

    const std::vector<Pinned>& pinned() const { return m_pinned; }
    bool empty() const { return m_pinned.empty(); }

    // The part of the picture a copy of the board shows: every shape (drawn
    // with a pen of `penSize`) and its marks, with the margin of a copied
    // picture; empty with nothing pinned.
    Rect copyArea(int32_t penSize) const;
    // The text of a copy: a line per shape, its number, a tab and `format`
    // expanded for it as ExpandCopyTemplate does, with `decimalPoint`.
    std::u16string copyText(std::u16string_view format, std::u16string_view decimalPoint) const;
    // The CSV file of the board, UTF-8 with a byte-order mark and CR LF line
    // ends: a header row, then a row per shape: number, kind, x1, y1, x2, y2
    // (on the picture: the first and last points; the spacing cross's corners),
    // dx, dy, dist, udx, udy, udist, unit and angle (a line's direction, a
    // poly-line's last segment's, empty for the others), the numbers as the
    // main dialog shows them with "." for the decimal point.
    std::string csvFile() const;

private:
    Rect m_picture;
    int32_t m_clearance;
    std::u16string m_decimalPoint;
    std::vector<Pinned> m_pinned;
};
