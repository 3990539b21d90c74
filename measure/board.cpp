#include "measure/board.h"

#include <algorithm>
#include <cmath>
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
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// The numbers of the core's texts are ASCII.
std::string Ascii(std::u16string_view text)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (const char16_t c : text)
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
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
    const double unit = shape.values.userUnit;
    switch (shape.kind) {
    case ShapeKind::Spacing:
        return LabelText(ShapeKind::Rect, {shape.cross.left, shape.cross.top},
                         {shape.cross.right, shape.cross.bottom}, unit, decimalPoint);
    case ShapeKind::PolyLine:
        return LengthText(shape.values.dist, unit, decimalPoint);
    default:
        if (shape.points.size() < 2)
            return {};
        return LabelText(shape.kind, shape.points.front(), shape.points.back(), unit, decimalPoint);
    }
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
Tag PlaceTag(Point anchor, Point next, Size badge, Size label, int32_t clearance,
             const Rect& picture, const std::vector<Rect>& taken)
{
    const bool right = next.x <= anchor.x;
    const bool below = next.y < anchor.y;
    const Tag candidates[] = {
        TagBeside(anchor, right, below, badge, label, clearance),
        TagBeside(anchor, !right, below, badge, label, clearance),
        TagBeside(anchor, right, !below, badge, label, clearance),
        TagBeside(anchor, !right, !below, badge, label, clearance),
    };
    const auto free = [&](const Rect& box) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const Rect& mark) { return Overlap(box, mark); });
    };
    for (const Tag& tag : candidates) {
        if (Inside(Bounds(tag), picture) && free(Bounds(tag)))
            return tag;
    }
    for (const Tag& tag : candidates) {
        const Rect kept = KeptOn(Bounds(tag), picture);
        if (free(kept))
            return Moved(tag, kept);
    }
    return Moved(candidates[0], KeptOn(Bounds(candidates[0]), picture));
}

// The box of `size` for the angle at `vertex` between the segments to
// `before` and `after`: outside the angle, on the line that halves it,
// `clearance` beyond the vertex; both segments lie on the other side.
Rect CornerBox(Point before, Point vertex, Point after, Size size, int32_t clearance)
{
    const auto unit = [&](Point to) {
        const double dx = static_cast<double>(int64_t{to.x} - vertex.x);
        const double dy = static_cast<double>(int64_t{to.y} - vertex.y);
        const double length = std::hypot(dx, dy);
        return std::pair{dx / length, dy / length};
    };
    const auto [ux, uy] = unit(before);
    const auto [vx, vy] = unit(after);
    double outX = -(ux + vx);
    double outY = -(uy + vy);
    double length = std::hypot(outX, outY);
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
    const Measurement& m = measurement;
    shape.values = CopyValues{.dx = m.pixelDx,
                              .dy = m.pixelDy,
                              .dist = m.pixelDist,
                              .userDx = m.userDx,
                              .userDy = m.userDy,
                              .userDist = m.userDist,
                              .userUnit = m.userUnit,
                              .angle = AngleDegrees({0, 0}, {m.pixelDx, m.pixelDy})};
    return shape;
}

std::array<std::array<Point, 2>, 2> CrossArms(const Rect& cross, Point pointer)
{
    return {{{Point{cross.left, pointer.y}, Point{cross.right, pointer.y}},
             {Point{pointer.x, cross.top}, Point{pointer.x, cross.bottom}}}};
}

BoardFileNames BoardFileNamesFor(const std::wstring& chosen)
{
    constexpr std::wstring_view kPng = L".png";
    std::wstring picture = chosen;
    const bool png =
        picture.size() >= kPng.size() &&
        std::equal(kPng.begin(), kPng.end(), picture.end() - kPng.size(), [](wchar_t a, wchar_t b) {
            return a == (b >= L'A' && b <= L'Z' ? b - L'A' + L'a' : b);
        });
    if (!png)
        picture += kPng;
    return {picture, picture.substr(0, picture.size() - kPng.size()) + L".csv"};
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
    std::vector<Rect> taken;
    for (const Pinned& earlier : m_pinned) {
        taken.push_back(earlier.badge.box);
        taken.push_back(earlier.label.box);
        for (const Mark& corner : earlier.corners)
            taken.push_back(corner.box);
    }

    Pinned pinned;
    const std::vector<Point>& points = shape.points;
    if (shape.kind == ShapeKind::PolyLine) {
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            const std::optional<double> degrees =
                CornerDegrees(points[i - 1], points[i], points[i + 1]);
            if (!degrees)
                continue;
            Mark corner{CornerText(*degrees, m_decimalPoint), {}};
            corner.box = KeptOn(CornerBox(points[i - 1], points[i], points[i + 1],
                                          boxes.boxFor(corner.text), m_clearance),
                                m_picture);
            taken.push_back(corner.box);
            pinned.corners.push_back(std::move(corner));
        }
    }

    pinned.badge.text = Number(m_pinned.size() + 1);
    pinned.label.text = LabelOf(shape, m_decimalPoint);
    const Point anchor = points.front();
    const Point next = shape.kind == ShapeKind::Spacing || points.size() < 2 ? anchor : points[1];
    const Tag tag = PlaceTag(anchor, next, boxes.boxFor(pinned.badge.text),
                             boxes.boxFor(pinned.label.text), m_clearance, m_picture, taken);
    pinned.badge.box = tag.badge;
    pinned.label.box = tag.label;
    pinned.shape = std::move(shape);
    m_pinned.push_back(std::move(pinned));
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
        text = WithAddedLine(std::move(text),
                             pinned.badge.text + u"\t" +
                                 ExpandCopyTemplate(format, pinned.shape.values, decimalPoint));
    }
    return text;
}

std::string Board::csvFile() const
{
    // The mark tells spreadsheet programs the file's encoding.
    std::string csv = "\xEF\xBB\xBFnumber,kind,x1,y1,x2,y2,dx,dy,dist,udx,udy,udist,unit,angle\r\n";
    for (const Pinned& pinned : m_pinned) {
        const PinnedShape& shape = pinned.shape;
        const CopyValues& v = shape.values;
        const auto [first, last] = Ends(shape);
        const std::string fields[] = {
            Ascii(pinned.badge.text),
            KindName(shape.kind),
            std::to_string(first.x),
            std::to_string(first.y),
            std::to_string(last.x),
            std::to_string(last.y),
            std::to_string(v.dx),
            std::to_string(v.dy),
            Ascii(FormatShown(v.dist, u".")),
            Ascii(FormatShown(v.userDx, u".")),
            Ascii(FormatShown(v.userDy, u".")),
            Ascii(FormatShown(v.userDist, u".")),
            Ascii(FormatShown(v.userUnit, u".")),
            HasAngle(shape.kind) ? Ascii(FormatAngle(v.angle, u".")) : std::string(),
        };
        const char* separator = "";
        for (const std::string& field : fields) {
            csv += separator;
            csv += field;
            separator = ",";
        }
        csv += "\r\n";
    }
    return csv;
}
