#include "measure/board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The air between a badge and its label.
constexpr int32_t kTagSpacing = 2;

int32_t ToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

Rect BoxAt(int64_t left, int64_t top, Size size)
{
    return Rect{ToInt32(left), ToInt32(top), ToInt32(left + size.width),
                ToInt32(top + size.height)};
}

bool Inside(const Rect& box, const Rect& area)
{
    return box.left >= area.left && box.top >= area.top && box.right <= area.right &&
           box.bottom <= area.bottom;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect Union(const Rect& a, const Rect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// `box` moved onto `picture`; one larger than the picture keeps its left or
// top edge on it.
Rect KeptOn(const Rect& box, const Rect& picture)
{
    const Size size{box.width(), box.height()};
    const int64_t left = std::max<int64_t>(
        std::min<int64_t>(box.left, int64_t{picture.right} - size.width), picture.left);
    const int64_t top = std::max<int64_t>(
        std::min<int64_t>(box.top, int64_t{picture.bottom} - size.height), picture.top);
    return BoxAt(left, top, size);
}

std::u16string Number(size_t number)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    } while (number);
    return digits;
}

const char* KindName(ShapeKind kind)
{
    switch (kind) {
    case ShapeKind::Rect:
        return "rectangle";
    case ShapeKind::Circle:
        return "circle";
    case ShapeKind::PolyLine:
        return "polyline";
    case ShapeKind::Spacing:
        return "spacing";
    case ShapeKind::Line:
    default:
        return "line";
    }
}

bool HasAngle(ShapeKind kind)
{
    return kind == ShapeKind::Line || kind == ShapeKind::PolyLine;
}

// The first and the last point a row of the CSV file gives.
std::pair<Point, Point> Ends(const PinnedShape& shape)
{
    if (shape.kind == ShapeKind::Spacing)
        return {{shape.cross.left, shape.cross.top}, {shape.cross.right, shape.cross.bottom}};
    if (shape.points.empty())
        return {};
    return {shape.points.front(), shape.points.back()};
}

std::u16string LabelOf(const PinnedShape& shape, std::u16string_view decimalPoint)
{
    if (shape.kind == ShapeKind::PolyLine)
        return LengthText(shape.values.dist, shape.values.userUnit, decimalPoint);
    // The spacing cross says its width and height, as a rectangle of its size.
    const auto [first, last] = Ends(shape);
    return LabelText(shape.kind == ShapeKind::Spacing ? ShapeKind::Rect : shape.kind, first, last,
                     shape.values.userUnit, decimalPoint);
}

// The pixels the figure covers with its pen.
Rect FigureBounds(const PinnedShape& shape, int32_t penSize)
{
    const Rect bounds =
        shape.kind == ShapeKind::Spacing ? shape.cross : ShapeBounds(shape.kind, shape.points);
    if (bounds.empty())
        return bounds;
    return Rect{ToInt32(int64_t{bounds.left} - penSize), ToInt32(int64_t{bounds.top} - penSize),
                ToInt32(int64_t{bounds.right} + penSize),
                ToInt32(int64_t{bounds.bottom} + penSize)};
}

// A badge and its label side by side in a row next to `anchor`, on its right
// or left and above or below it, the badge nearest to it.
struct Tag {
    Rect badge;
    Rect label;
};

Tag TagBeside(Point anchor, bool right, bool below, Size badge, Size label, int32_t clearance)
{
    const Size row{badge.width + kTagSpacing + label.width, std::max(badge.height, label.height)};
    const int64_t left =
        right ? int64_t{anchor.x} + clearance : int64_t{anchor.x} - clearance - row.width;
    const int64_t top =
        below ? int64_t{anchor.y} + clearance : int64_t{anchor.y} - clearance - row.height;
    const int64_t badgeTop = top + (row.height - badge.height) / 2;
    const int64_t labelTop = top + (row.height - label.height) / 2;
    if (right)
        return {BoxAt(left, badgeTop, badge),
                BoxAt(left + badge.width + kTagSpacing, labelTop, label)};
    return {BoxAt(left + label.width + kTagSpacing, badgeTop, badge), BoxAt(left, labelTop, label)};
}

Rect Bounds(const Tag& tag)
{
    return Union(tag.badge, tag.label);
}

Tag Moved(const Tag& tag, const Rect& to)
{
    const Rect from = Bounds(tag);
    const int32_t dx = to.left - from.left;
    const int32_t dy = to.top - from.top;
    const auto move = [&](const Rect& r) {
        return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    };
    return {move(tag.badge), move(tag.label)};
}

// The tag of a shape whose first point is `anchor` and second `next`: on the
// side away from the second point, so clear of the figure's first stretch,
// else on another side; where it fits on the picture and covers no mark
// placed before, else moved onto the picture where it covers none, else where
// the first choice is moved onto the picture.
template <class Free>
Tag PlaceTag(Point anchor, Point next, Size badge, Size label, int32_t clearance,
             const Rect& picture, const Free& free)
{
    const bool right = next.x <= anchor.x;
    const bool below = next.y < anchor.y;
    // The sides in turn: first as they are, then moved onto the picture.
    for (int pass = 0; pass < 2; ++pass) {
        for (int side = 0; side < 4; ++side) {
            const Tag tag = TagBeside(anchor, (side & 1) ? !right : right,
                                      (side & 2) ? !below : below, badge, label, clearance);
            const Rect bounds = Bounds(tag);
            const Rect place = pass == 0 ? bounds : KeptOn(bounds, picture);
            if ((pass == 1 || Inside(bounds, picture)) && free(place))
                return Moved(tag, place);
        }
    }
    const Tag first = TagBeside(anchor, right, below, badge, label, clearance);
    return Moved(first, KeptOn(Bounds(first), picture));
}

// The box of `size` for the angle at `vertex` between the segments to
// `before` and `after`: outside the angle, on the line that halves it,
// `clearance` beyond the vertex; both segments lie on the other side.
Rect CornerBox(Point before, Point vertex, Point after, Size size, int32_t clearance)
{
    const auto unit = [&](Point to) {
        const double dx = static_cast<double>(int64_t{to.x} - vertex.x);
        const double dy = static_cast<double>(int64_t{to.y} - vertex.y);
        const double length = std::sqrt(dx * dx + dy * dy);
        return std::pair{dx / length, dy / length};
    };
    const auto [ux, uy] = unit(before);
    const auto [vx, vy] = unit(after);
    double outX = -(ux + vx);
    double outY = -(uy + vy);
    double length = std::sqrt(outX * outX + outY * outY);
    if (length < 1e-9) {
        // A straight corner: either side of the line.
        outX = -uy;
        outY = ux;
        length = 1.0;
    }
    outX /= length;
    outY /= length;
    const double reach =
        clearance + std::fabs(outX) * size.width / 2.0 + std::fabs(outY) * size.height / 2.0;
    const double centreX = vertex.x + outX * reach;
    const double centreY = vertex.y + outY * reach;
    return BoxAt(std::llround(centreX - size.width / 2.0),
                 std::llround(centreY - size.height / 2.0), size);
}

}  // namespace

std::optional<PinnedShape> FinishedShape(const ShapeTracker& tracker,
                                         const Measurement& measurement)
{
    const std::optional<ShapeKind> kind = tracker.finishedNow();
    if (!kind)
        return std::nullopt;
    PinnedShape shape;
    shape.kind = *kind;
    if (*kind == ShapeKind::Spacing) {
        shape.points = {tracker.crossPointer()};
        shape.cross = tracker.crossRect();
    } else {
        shape.points = tracker.shapePoints();
        // A double click ends a poly-line at the vertex its first press made.
        if (*kind == ShapeKind::PolyLine) {
            shape.points.erase(std::unique(shape.points.begin(), shape.points.end()),
                               shape.points.end());
            if (shape.points.size() == 1)
                shape.points.push_back(shape.points.front());
        }
    }
    shape.values = CopyValuesOf(measurement);
    return shape;
}

std::array<std::array<Point, 2>, 2> CrossArms(const Rect& cross, Point pointer)
{
    return {{{Point{cross.left, pointer.y}, Point{cross.right, pointer.y}},
             {Point{pointer.x, cross.top}, Point{pointer.x, cross.bottom}}}};
}

BoardFileNames BoardFileNamesFor(const std::wstring& chosen)
{
    constexpr wchar_t kPng[] = L".png";
    const size_t size = chosen.size();
    bool png = size >= 4;
    for (size_t i = 0; png && i < 4; ++i) {
        const wchar_t c = chosen[size - 4 + i];
        png = (c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c) == kPng[i];
    }
    std::wstring stem = chosen;
    if (png)
        stem.resize(size - 4);
    return {png ? chosen : stem + kPng, stem + L".csv"};
}

Board::Board(const Rect& picture, int32_t clearance, std::u16string decimalPoint)
    : m_picture(picture),
      m_clearance(clearance),
      m_decimalPoint(std::move(decimalPoint))
{
}

bool Board::pin(PinnedShape shape, MarkBoxes& boxes)
{
    if (m_pinned.size() >= kMaxPinned || shape.points.empty())
        return false;
    const std::vector<Point>& points = shape.points;
    std::vector<Mark> corners;
    if (shape.kind == ShapeKind::PolyLine) {
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            const std::optional<double> degrees =
                CornerDegrees(points[i - 1], points[i], points[i + 1]);
            if (!degrees)
                continue;
            Mark& corner = corners.emplace_back();
            corner.text = CornerText(*degrees, m_decimalPoint);
            corner.box = KeptOn(CornerBox(points[i - 1], points[i], points[i + 1],
                                          boxes.boxFor(corner.text), m_clearance),
                                m_picture);
        }
    }
    const auto free = [&](const Rect& box) {
        const auto clear = [&](const Mark& mark) { return !Overlap(box, mark.box); };
        for (const Pinned& earlier : m_pinned) {
            if (!clear(earlier.badge) || !clear(earlier.label) ||
                !std::all_of(earlier.corners.begin(), earlier.corners.end(), clear))
                return false;
        }
        return std::all_of(corners.begin(), corners.end(), clear);
    };

    std::u16string number = Number(m_pinned.size() + 1);
    std::u16string label = LabelOf(shape, m_decimalPoint);
    const Point anchor = points.front();
    const Point next = shape.kind == ShapeKind::Spacing || points.size() < 2 ? anchor : points[1];
    const Tag tag = PlaceTag(anchor, next, boxes.boxFor(number), boxes.boxFor(label), m_clearance,
                             m_picture, free);
    m_pinned.push_back(Pinned{std::move(shape),
                              {std::move(number), tag.badge},
                              {std::move(label), tag.label},
                              std::move(corners)});
    return true;
}

bool Board::undo()
{
    if (m_pinned.empty())
        return false;
    m_pinned.pop_back();
    return true;
}

bool Board::clear()
{
    if (m_pinned.empty())
        return false;
    m_pinned.clear();
    return true;
}

Rect Board::copyArea(int32_t penSize) const
{
    Rect covered;
    for (const Pinned& pinned : m_pinned) {
        covered = Union(covered, FigureBounds(pinned.shape, penSize));
        covered = Union(covered, pinned.badge.box);
        covered = Union(covered, pinned.label.box);
        for (const Mark& corner : pinned.corners)
            covered = Union(covered, corner.box);
    }
    return CopyArea(covered, kCopyMargin, m_picture);
}

std::u16string Board::copyText(std::u16string_view format, std::u16string_view decimalPoint) const
{
    std::u16string text;
    for (const Pinned& pinned : m_pinned) {
        std::u16string line = pinned.badge.text;
        line += u'\t';
        line += ExpandCopyTemplate(format, pinned.shape.values, decimalPoint);
        text = WithAddedLine(std::move(text), line);
    }
    return text;
}

std::string Board::csvFile() const
{
    // The mark tells spreadsheet programs the file's encoding.
    std::string csv = "\xEF\xBB\xBFnumber,kind,x1,y1,x2,y2,dx,dy,dist,udx,udy,udist,unit,angle\r\n";
    for (size_t i = 0; i < m_pinned.size(); ++i) {
        const PinnedShape& shape = m_pinned[i].shape;
        const auto [first, last] = Ends(shape);
        char row[160];
        const int length = std::snprintf(row, sizeof row, "%u,%s,%ld,%ld,%ld,%ld,",
                                         static_cast<unsigned>(i + 1), KindName(shape.kind),
                                         long{first.x}, long{first.y}, long{last.x}, long{last.y});
        csv.append(row, length > 0 ? static_cast<size_t>(length) : 0);
        // The values as the copy template names them, as the main dialog shows them.
        const std::u16string values = ExpandCopyTemplate(
            HasAngle(shape.kind) ? u"{dx},{dy},{dist},{udx},{udy},{udist},{unit},{angle}\\n"
                                 : u"{dx},{dy},{dist},{udx},{udy},{udist},{unit},\\n",
            shape.values, u".");
        // The core writes its numbers in ASCII.
        for (const char16_t c : values)
            csv += static_cast<char>(c);
    }
    return csv;
}
