// Shapes pinned to the frozen picture: Shift held at the click (or the Enter) that
// finishes a shape keeps it on the picture, drawn solid in the pen, with a numbered badge
// beside its first point and its label beyond. Ctrl+Z and Delete take the shapes off
// again, Ctrl+Shift+C copies all of them, Ctrl+S saves the picture as a PNG file and
// their values in a CSV file beside it. A poly-line's label gives the angle at its corner.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/clipboard.h"
#include "harness/ini_text.h"
#include "harness/measure_mode.h"
#include "harness/png_file.h"
#include "harness/text.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

// The air inside a mark's box around its text, its frame included.
constexpr LONG kMarkPaddingX = 4;
constexpr LONG kMarkPaddingY = 2;
// Between a badge and its label.
constexpr LONG kTagSpacing = 2;

// The three shapes pinned, and one finished without Shift, apart from each other's marks
// and from the main dialog.
constexpr POINT kLineFrom{200, 120}, kLineTo{400, 180};
constexpr POINT kRectFrom{150, 300}, kRectTo{400, 420};
constexpr POINT kCentre{620, 260}, kRim{740, 260};
constexpr POINT kOtherFrom{100, 520}, kOtherTo{500, 480};

Colour WindowColour()
{
    return GetSysColor(COLOR_WINDOW);
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The test picture with the figures of pinned shapes on it, drawn solid in the default
// pen by GDI as the program draws them.
class ExpectedPicture {
public:
    ExpectedPicture()
        : m_area(ScreenRect()),
          m_canvas(m_area.right - m_area.left, m_area.bottom - m_area.top)
    {
        for (LONG y = 0; y < m_canvas.Height(); ++y) {
            for (LONG x = 0; x < m_canvas.Width(); ++x)
                m_canvas.Set(x, y, PatternAt(x, y));
        }
        m_pen = CreatePen(PS_SOLID, kDefaultPenSize, kDefaultPenColour);
        m_oldPen = SelectObject(m_canvas.Dc(), m_pen);
        m_oldBrush = SelectObject(m_canvas.Dc(), GetStockObject(NULL_BRUSH));
    }
    ~ExpectedPicture()
    {
        SelectObject(m_canvas.Dc(), m_oldBrush);
        SelectObject(m_canvas.Dc(), m_oldPen);
        DeleteObject(m_pen);
    }
    ExpectedPicture(const ExpectedPicture&) = delete;
    ExpectedPicture& operator=(const ExpectedPicture&) = delete;

    void Line(std::vector<POINT> points)
    {
        Polyline(m_canvas.Dc(), points.data(), static_cast<int>(points.size()));
        GdiFlush();
    }
    void Rectangle(POINT a, POINT b)
    {
        ::Rectangle(m_canvas.Dc(), std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                    std::max(a.y, b.y));
        GdiFlush();
    }
    // A circle about `centre` through `rim`, of the radius cut to whole pixels.
    void Circle(POINT centre, POINT rim)
    {
        const LONG r = static_cast<LONG>(std::hypot(rim.x - centre.x, rim.y - centre.y));
        Arc(m_canvas.Dc(), centre.x - r, centre.y - r, centre.x + r, centre.y + r, rim.x, rim.y,
            rim.x, rim.y);
        GdiFlush();
    }

    Colour At(LONG x, LONG y) const { return m_canvas.At(x - m_area.left, y - m_area.top); }

private:
    RECT m_area;
    Canvas m_canvas;
    HPEN m_pen = nullptr;
    HGDIOBJ m_oldPen = nullptr;
    HGDIOBJ m_oldBrush = nullptr;
};

// The pixels of the test picture's area in `shot` that differ from `expected`, outside
// the rectangles of `except`.
Mismatches Differences(const ScreenShot& shot, const ExpectedPicture& expected,
                       const std::vector<RECT>& except)
{
    Mismatches found;
    const RECT area = PictureRect();
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            bool skipped = false;
            for (const RECT& rect : except)
                skipped = skipped || Inside(rect, x, y);
            if (skipped || shot.At(x, y) == expected.At(x, y))
                continue;
            if (found.count++ == 0) {
                found.first = {x, y};
                found.seen = shot.At(x, y);
                found.expected = expected.At(x, y);
            }
        }
    }
    return found;
}

// The boxes in `shot` framed in the pen and filled with the window colour, from their
// very corners: the labels of pinned shapes and the angles at a poly-line's corners.
std::vector<RECT> FindMarkBoxes(const ScreenShot& shot)
{
    const Colour frame = kDefaultPenColour;
    const auto is = [&](LONG x, LONG y) { return shot.Contains(x, y) && shot.At(x, y) == frame; };
    return FindFramedBoxes(
        shot, frame, WindowColour(),
        [&](LONG x, LONG y, const std::vector<RECT>&) { return is(x - 1, y) || is(x, y - 1); });
}

// The width of `text`'s box as the program draws a mark at `where`, and whether `box` in
// `shot` shows it so: filled with `fill`, framed in the pen when `framed`, the text
// centred in `ink`, in the message font at the monitor's scale.
LONG MarkWidth(const std::wstring& text, POINT where)
{
    return TextExtent(text, MessageFontAt(MonitorDpiAt(where))).cx + 2 * kMarkPaddingX;
}

bool MarkSays(const ScreenShot& shot, const RECT& box, const std::wstring& text, Colour fill,
              bool framed, Colour ink)
{
    const LONG width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0 || width != MarkWidth(text, Center(box)))
        return false;
    const LOGFONTW font = MessageFontAt(MonitorDpiAt(Center(box)));
    if (TextExtent(text, font).cy + 2 * kMarkPaddingY != height)
        return false;
    Canvas expected(width, height);
    const RECT all{0, 0, width, height};
    expected.Fill(all, fill);
    if (framed)
        expected.Frame(all, kDefaultPenColour);
    expected.CentredText(text, all, font, ink);
    return expected.ShownAt(shot, {box.left, box.top});
}

bool LabelMarkSays(const ScreenShot& shot, const RECT& box, const std::string& text)
{
    return MarkSays(shot, box, FromUtf8(text), WindowColour(), true, GetSysColor(COLOR_WINDOWTEXT));
}

// A pinned shape's marks on the screen: its badge and its label.
struct Tag {
    RECT badge;
    RECT label;
};

// The tag whose label says `label` and whose badge, beside it on either side, says
// `number`: the default pen is light, so the number is black.
std::optional<Tag> FindTag(const ScreenShot& shot, const std::vector<RECT>& boxes,
                           const std::string& label, int number)
{
    const std::wstring digits = std::to_wstring(number);
    for (const RECT& box : boxes) {
        if (!LabelMarkSays(shot, box, label))
            continue;
        const LONG width = MarkWidth(digits, Center(box));
        for (const RECT badge :
             {RECT{box.right + kTagSpacing, box.top, box.right + kTagSpacing + width, box.bottom},
              RECT{box.left - kTagSpacing - width, box.top, box.left - kTagSpacing, box.bottom}}) {
            if (MarkSays(shot, badge, digits, kDefaultPenColour, false, RGB(0, 0, 0)))
                return Tag{badge, box};
        }
    }
    return std::nullopt;
}

// What a pinned shape shows: its label's text, its number and where it begins.
struct PinnedMarks {
    std::string label;
    int number;
    POINT first;
};

class PinnedShapes : public MeasureModeTest {
protected:
    void SelectShape(int command)
    {
        ToolbarReader bar = Toolbar();
        const auto button = bar.ButtonRect(command);
        ASSERT_TRUE(button) << "no button " << command;
        ASSERT_TRUE(Click(Center(*button)));
        ASSERT_TRUE(WaitFor([&] { return bar.IsChecked(command); }));
    }

    // A line, rectangle or circle from `from` to `to`; the finishing click with Shift
    // held when `pin`.
    void Draw(POINT from, POINT to, bool pin)
    {
        ASSERT_NO_FATAL_FAILURE(StartShape(from, to));
        if (pin)
            ShiftClick(to);
        else
            ASSERT_TRUE(Click(to));
    }

    void ShiftClick(POINT at, const wchar_t* button = L"click 1")
    {
        ASSERT_TRUE(WaitForXFocus());
        const HeldKey shift(L"shift", VK_SHIFT);
        ASSERT_TRUE(XClickAt(at, button));
    }

    // The line from kLineFrom to kLineTo, pinned.
    void PinTheLine()
    {
        Draw(kLineFrom, kLineTo, true);
        ASSERT_TRUE(WaitForValues("200", "60", "208.806130178211")) << Values();
    }

    // The three pinned shapes with their figures in `expected`: a line, a rectangle, and
    // a circle finished with Shift+Enter; then a line finished without Shift.
    void PinThreeAndDrawOne(ExpectedPicture& expected)
    {
        ASSERT_NO_FATAL_FAILURE(PinTheLine());
        expected.Line({kLineFrom, kLineTo});
        m_shown.push_back(ShownAsCopied());
        SelectShape(ID_DRAW_RECT);
        Draw(kRectFrom, kRectTo, true);
        ASSERT_TRUE(WaitForSize(250, 120)) << Values();
        expected.Rectangle(kRectFrom, kRectTo);
        m_shown.push_back(ShownAsCopied());
        SelectShape(ID_DRAW_CIRCLE);
        ASSERT_TRUE(Click(kCentre));
        ASSERT_TRUE(MoveTo(kRim));
        XKey(L"shift+Return");
        ASSERT_TRUE(WaitForValues("120", "0", "120")) << Values();
        expected.Circle(kCentre, kRim);
        m_shown.push_back(ShownAsCopied());
        SelectShape(ID_DRAW_LINE);
        Draw(kOtherFrom, kOtherTo, false);
        ASSERT_TRUE(WaitForSize(400, -40)) << Values();
    }

    // The fields as the copy template of the copy test names them.
    std::string ShownAsCopied()
    {
        return Field(IDC_PIXEL_X) + " x " + Field(IDC_PIXEL_Y) + ": " + Field(IDC_USER_DIST);
    }
    // What ShownAsCopied said as each shape was pinned.
    std::vector<std::string> m_shown;

    static std::vector<PinnedMarks> ThreeMarks()
    {
        return {{"208.8 px  -16.7\u00B0", 1, kLineFrom},
                {"250 \u00D7 120 px", 2, kRectFrom},
                {"r 120.0 px", 3, kCentre}};
    }

    // What the screen shows against `expected` with the tags of `marks` on it (and
    // nothing else, outside the main dialog and `except`); empty when it shows just that.
    // The tags found go to `tags`.
    std::string BoardProblems(const ScreenShot& shot, const ExpectedPicture& expected,
                              const std::vector<PinnedMarks>& marks,
                              const std::vector<RECT>& except = {},
                              std::vector<Tag>* tags = nullptr)
    {
        const std::vector<RECT> boxes = FindMarkBoxes(shot);
        std::vector<RECT> skipped = except;
        skipped.push_back(DialogRect());
        std::ostringstream problems;
        for (const PinnedMarks& mark : marks) {
            const std::optional<Tag> tag = FindTag(shot, boxes, mark.label, mark.number);
            if (!tag) {
                problems << "no tag " << mark.number << " \"" << mark.label << "\"; ";
                continue;
            }
            // Beside the first point, clear of it.
            const RECT around{mark.first.x - 12, mark.first.y - 12, mark.first.x + 12,
                              mark.first.y + 12};
            const RECT point{mark.first.x - 2, mark.first.y - 2, mark.first.x + 3,
                             mark.first.y + 3};
            if (!Overlap(tag->badge, around) || Overlap(tag->badge, point))
                problems << "badge " << mark.number << " not beside its first point; ";
            skipped.push_back(tag->badge);
            skipped.push_back(tag->label);
            if (tags)
                tags->push_back(*tag);
        }
        const auto excepted = [&](const RECT& box) {
            return std::any_of(except.begin(), except.end(),
                               [&](const RECT& r) { return Overlap(box, r); });
        };
        const auto labels = std::count_if(boxes.begin(), boxes.end(),
                                          [&](const RECT& box) { return !excepted(box); });
        if (static_cast<size_t>(labels) != marks.size())
            problems << labels << " labels for " << marks.size() << " pinned shapes; ";
        const Mismatches mismatches = Differences(shot, expected, skipped);
        if (mismatches.count)
            problems << Describe(mismatches);
        return problems.str();
    }

    // Waits until the screen shows the board; the problems of the last shot if it does not.
    std::string WaitForBoard(const ExpectedPicture& expected, const std::vector<PinnedMarks>& marks,
                             const std::vector<RECT>& except = {}, std::vector<Tag>* tags = nullptr)
    {
        std::string problems;
        WaitForScreen([&](const ScreenShot& shot) {
            problems = BoardProblems(shot, expected, marks, except);
            return problems.empty();
        });
        if (problems.empty() && tags)
            BoardProblems(ScreenShot::TakeAll(), expected, marks, except, tags);
        return problems;
    }
};

// ---------------------------------------------------------------------------
// On the screen

TEST_F(PinnedShapes, StayInThePenWithTheirBadgesAndLabelsAndABandPassesOverThem)
{
    LaunchOverPattern();
    EnterMeasureMode();
    ExpectedPicture expected;
    ASSERT_NO_FATAL_FAILURE(PinThreeAndDrawOne(expected));
    // The line finished without Shift is gone; the pinned ones are there, pixel for
    // pixel in the pen, not XOR.
    const std::string problems = WaitForBoard(expected, ThreeMarks());
    ASSERT_EQ("", problems);
    const ScreenShot before = ScreenShot::TakeAll();

    // A band drawn across the rectangle and moved away again gives it back as it was.
    ASSERT_TRUE(Click({100, 360}));
    ASSERT_TRUE(MoveTo({300, 370}));
    ASSERT_TRUE(MoveTo({450, 380}));
    ASSERT_TRUE(MoveTo({300, 500}));
    ASSERT_TRUE(MoveTo({100, 600}));
    // The band now runs down at x = 100 from y = 360, its label beside the pointer.
    ASSERT_TRUE(WaitForLabel("240.0 px  -90.0\u00B0")) << "the band is not where it was moved";
    const RECT pinnedArea{110, 100, 760, 440};
    const ScreenShot during = ScreenShot::Take(pinnedArea);
    long changed = 0;
    for (LONG y = pinnedArea.top; y < pinnedArea.bottom; ++y) {
        for (LONG x = pinnedArea.left; x < pinnedArea.right; ++x)
            changed += during.At(x, y) != before.At(x, y) ? 1 : 0;
    }
    EXPECT_EQ(0, changed) << "pixels of the pinned shapes changed under the band";

    // Finished without Shift, the band goes and leaves the board as it was.
    ASSERT_TRUE(Click({100, 600}));
    ASSERT_TRUE(WaitForValues("0", "240", "240")) << Values();
    EXPECT_EQ("", WaitForBoard(expected, ThreeMarks()));
}

TEST_F(PinnedShapes, CtrlZAndDeleteGiveTheCaptureBack)
{
    LaunchOverPattern();
    EnterMeasureMode();
    ExpectedPicture withLine;
    withLine.Line({kLineFrom, kLineTo});
    ExpectedPicture withBoth;
    withBoth.Line({kLineFrom, kLineTo});
    withBoth.Rectangle(kRectFrom, kRectTo);
    ASSERT_NO_FATAL_FAILURE(PinTheLine());
    SelectShape(ID_DRAW_RECT);
    Draw(kRectFrom, kRectTo, true);
    const std::vector<PinnedMarks> both{ThreeMarks()[0], ThreeMarks()[1]};
    ASSERT_EQ("", WaitForBoard(withBoth, both));

    XKey(L"ctrl+z");
    EXPECT_EQ("", WaitForBoard(withLine, {ThreeMarks()[0]})) << "after Ctrl+Z";
    XKey(L"Delete");
    EXPECT_EQ("", WaitForBoard(ExpectedPicture(), {})) << "after Delete";
    EXPECT_TRUE(OnOverlay());
    // The fields keep the last shape.
    EXPECT_EQ("250", Field(IDC_PIXEL_X));

    // Pinned again, the numbers start at 1.
    Draw(kRectFrom, kRectTo, true);
    ExpectedPicture again;
    again.Rectangle(kRectFrom, kRectTo);
    EXPECT_EQ("", WaitForBoard(again, {{"250 \u00D7 120 px", 1, kRectFrom}}));
}

TEST_F(PinnedShapes, APolyLineGivesTheAngleAtItsCorner)
{
    constexpr POINT kStart{300, 200}, kCorner{500, 200}, kEnd{500, 400};
    LaunchOverPattern(MeasureIni("Shape=3\r\n"));
    EnterMeasureMode();
    ASSERT_TRUE(Click(kStart));
    ASSERT_TRUE(MoveTo(kCorner));
    ASSERT_TRUE(Click(kCorner));
    ASSERT_TRUE(MoveTo({500, 300}));
    ASSERT_TRUE(MoveTo(kEnd));
    EXPECT_TRUE(WaitForLabel("200.0 px  -90.0\u00B0  \u2220 90.0\u00B0"))
        << "no right angle in the label";

    // Pinned with Shift at its last point: the whole length, and the angle at the corner
    // outside it, clear of both segments.
    ShiftClick(kEnd, L"click 3");
    ExpectedPicture expected;
    expected.Line({kStart, kCorner, kEnd});
    const ScreenShot shot = WaitForScreen([&](const ScreenShot& s) {
        return FindMarkBoxes(s).size() == 2 && FindTag(s, FindMarkBoxes(s), "400.0 px", 1);
    });
    const std::vector<RECT> boxes = FindMarkBoxes(shot);
    std::optional<RECT> corner;
    for (const RECT& box : boxes) {
        if (LabelMarkSays(shot, box, "\u2220 90.0\u00B0"))
            corner = box;
    }
    ASSERT_TRUE(corner) << "no angle at the corner";
    EXPECT_LE(corner->bottom, kCorner.y - 2);
    EXPECT_GE(corner->left, kCorner.x - MarkWidth(L"\u2220 90.0\u00B0", kCorner) / 2);
    EXPECT_LE(corner->left, kCorner.x + 40);
    EXPECT_EQ("", BoardProblems(shot, expected, {{"400.0 px", 1, kStart}}, {*corner}));
}

// ---------------------------------------------------------------------------
// Handed on

TEST_F(PinnedShapes, ACopyTakesALineForEachAndThePictureAroundThem)
{
    EmptyTheClipboard();
    LaunchOverPattern(MeasureIni("CopyFormat={dx} x {dy}: {udist}\r\nUserUnit=2\r\n"));
    EnterMeasureMode();
    ExpectedPicture expected;
    ASSERT_NO_FATAL_FAILURE(PinThreeAndDrawOne(expected));
    std::vector<Tag> tags;
    const std::vector<PinnedMarks> marks{{"208.8 px (104.40)  -16.7\u00B0", 1, kLineFrom},
                                         {"250 \u00D7 120 px (125.00 \u00D7 60.00)", 2, kRectFrom},
                                         {"r 120.0 px (60.00)", 3, kCentre}};
    ASSERT_EQ("", WaitForBoard(expected, marks, {}, &tags));

    XKey(L"ctrl+shift+c");
    ASSERT_EQ(3u, m_shown.size());
    const std::string text = "1\t" + m_shown[0] + "\r\n2\t" + m_shown[1] + "\r\n3\t" + m_shown[2];
    EXPECT_TRUE(WaitFor([&] { return ClipboardText() == text; }))
        << ClipboardText().value_or("<no text>");
    const std::optional<ClipboardPicture> picture = WaitForValue([] { return ClipboardDib(); });
    ASSERT_TRUE(picture) << "no picture on the clipboard";

    // The screen around every figure (grown by the pen) and mark, with the copy's margin.
    RECT area{kLineFrom.x, kLineFrom.y, kLineTo.x + 1, kLineTo.y + 1};
    const auto add = [&](const RECT& r) {
        area = {std::min(area.left, r.left), std::min(area.top, r.top),
                std::max(area.right, r.right), std::max(area.bottom, r.bottom)};
    };
    add({kRectFrom.x, kRectFrom.y, kRectTo.x + 1, kRectTo.y + 1});
    add({kCentre.x - 120, kCentre.y - 120, kCentre.x + 121, kCentre.y + 121});
    area = {area.left - kDefaultPenSize, area.top - kDefaultPenSize, area.right + kDefaultPenSize,
            area.bottom + kDefaultPenSize};
    for (const Tag& tag : tags) {
        add(tag.badge);
        add(tag.label);
    }
    constexpr LONG kMargin = 16;
    area = {std::max(area.left - kMargin, 0L), std::max(area.top - kMargin, 0L),
            area.right + kMargin, area.bottom + kMargin};
    ASSERT_EQ(area.right - area.left, picture->width);
    ASSERT_EQ(area.bottom - area.top, picture->height);
    const ScreenShot shot = ScreenShot::Take(area);
    long different = 0;
    for (LONG y = 0; y < picture->height; ++y) {
        for (LONG x = 0; x < picture->width; ++x)
            different += picture->At(x, y) != shot.At(area.left + x, area.top + y) ? 1 : 0;
    }
    EXPECT_EQ(0, different) << "pixels of the copied picture differ from the screen";
}

class SavedBoard : public PinnedShapes {
protected:
    // The Save As dialog of the program, once it shows.
    HWND WaitForSaveDialog()
    {
        return WaitForValue([&]() -> HWND {
            for (HWND popup : App().Popups()) {
                if (GetDlgItem(popup, kFileTypes) && IsOnXScreen(popup))
                    return popup;
            }
            return nullptr;
        });
    }
    // The program's question with its text, once it shows.
    HWND WaitForQuestion()
    {
        return WaitForValue([&]() -> HWND {
            for (HWND popup : App().Popups()) {
                if (GetDlgItem(popup, IDNO) && IsOnXScreen(popup))
                    return popup;
            }
            return nullptr;
        });
    }

    // Ctrl+S, and the name typed into the Save As dialog as the user types it.
    HWND SaveAs(const std::filesystem::path& file)
    {
        XKey(L"ctrl+s");
        const HWND dialog = WaitForSaveDialog();
        if (!dialog)
            throw HarnessError("no Save As dialog");
        if (!XActivate(dialog))
            throw HarnessError("the Save As dialog cannot be activated");
        TypeText(file.wstring());
        PressKey(VK_RETURN);
        return dialog;
    }

    // Where the tests save: the picture, and the table the program writes beside it.
    std::filesystem::path Png() { return App().ExeFolder() / L"board.png"; }
    std::filesystem::path Csv() { return App().ExeFolder() / L"board.csv"; }

    // The combo box of the file types in the common Save As dialog (<dlgs.h>: cmb1).
    static constexpr int kFileTypes = 0x470;
};

// The fields as the CSV file writes them: dx, dy, dist, the user's three and the unit.
std::string FieldsRow(const std::function<std::string(int)>& field)
{
    return field(IDC_PIXEL_X) + "," + field(IDC_PIXEL_Y) + "," + field(IDC_PIXEL_DIST) + "," +
           field(IDC_USER_X) + "," + field(IDC_USER_Y) + "," + field(IDC_USER_DIST) + "," +
           field(IDC_USER_UNIT);
}

TEST_F(SavedBoard, CtrlSWritesThePictureAndTheRowsWhereTheUserChose)
{
    LaunchOverPattern(MeasureIni("UserUnit=2\r\n"));
    EnterMeasureMode();
    const auto field = [&](int id) { return Field(id); };
    ASSERT_NO_FATAL_FAILURE(PinTheLine());
    const std::string lineRow = "1,line,200,120,400,180," + FieldsRow(field) + ",-16.7";
    // The spacing cross, frozen with Shift where the pointer is.
    SelectShape(ID_MEASURE_SPACING);
    constexpr POINT kCross{600, 300};
    ASSERT_TRUE(MoveTo(kCross));
    ShiftClick(kCross);
    ExpectedPicture expected;
    expected.Line({kLineFrom, kLineTo});
    ASSERT_TRUE(WaitFor([&] { return FindMarkBoxes(ScreenShot::TakeAll()).size() == 2; }))
        << "the cross is not pinned";
    const std::string crossFields = FieldsRow(field);

    const std::filesystem::path png = Png(), csv = Csv();
    const HWND dialog = SaveAs(png);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); })) << "the Save As dialog stays";
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(csv); })) << "no CSV file";
    EXPECT_TRUE(OnOverlay()) << "saving ended measurement mode";

    // The picture is the frozen screen with the pinned shapes: the screen as it shows
    // now (the shot leaves out the bottom row), but where the main dialog lies (the
    // capture has the test picture there) and where the frozen cross is XORed over its
    // pinned self.
    const std::optional<ReadPicture> picture = DecodePng(png);
    ASSERT_TRUE(picture) << "the PNG file does not decode";
    const RECT screen = ScreenRect();
    ASSERT_EQ(screen.right - screen.left, picture->width);
    ASSERT_EQ(screen.bottom - screen.top, picture->height);
    const ScreenShot shot = ScreenShot::TakeAll();
    const RECT dialogRect = DialogRect();
    long different = 0;
    std::ostringstream first;
    for (LONG y = 0; y < picture->height; ++y) {
        for (LONG x = 0; x < picture->width; ++x) {
            if (!shot.Contains(x, y) || std::abs(x - kCross.x) <= 2 || std::abs(y - kCross.y) <= 2)
                continue;
            const Colour wanted = Inside(dialogRect, x, y) ? PatternAt(x, y) : shot.At(x, y);
            if (picture->At(x, y) != wanted && different++ == 0)
                first << " first at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(0, different) << "pixels of the PNG differ" << first.str();
    // The pinned cross is in the picture where the frozen one is on the screen.
    EXPECT_EQ(kDefaultPenColour, picture->At(kCross.x, kCross.y));

    const std::optional<std::string> table = ReadFileText(csv);
    ASSERT_TRUE(table);
    std::istringstream lines(*table);
    std::string header, row1, row2, rest;
    std::getline(lines, header);
    std::getline(lines, row1);
    std::getline(lines, row2);
    EXPECT_FALSE(std::getline(lines, rest)) << "more rows than pinned shapes";
    EXPECT_EQ("\xEF\xBB\xBFnumber,kind,x1,y1,x2,y2,dx,dy,dist,udx,udy,udist,unit,angle\r", header);
    EXPECT_EQ(lineRow + "\r", row1);
    // The cross's rectangle holds the pointer, its size the fields'.
    long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    char fields[200] = {};
    ASSERT_EQ(5, std::sscanf(row2.c_str(), "2,spacing,%ld,%ld,%ld,%ld,%199[^\r]", &x1, &y1, &x2,
                             &y2, fields))
        << row2;
    EXPECT_EQ(crossFields + ",", std::string(fields)) << "no angle for the cross";
    EXPECT_TRUE(x1 <= kCross.x && kCross.x < x2 && y1 <= kCross.y && kCross.y < y2) << row2;
    EXPECT_EQ(std::to_string(x2 - x1), Field(IDC_PIXEL_X));

    // Saved again under the same name, the user is asked first; no gives the dialog back,
    // and cancelling it leaves both files as they were.
    const std::optional<std::string> pngBefore = ReadFileText(png);
    SaveAs(png);
    const HWND question = WaitForQuestion();
    ASSERT_TRUE(question) << "no question before replacing the files";
    EXPECT_EQ("board.png and board.csv already exist.\nDo you want to replace them?",
              ControlText(question, 0xFFFF));
    ASSERT_TRUE(Click(Center(WindowRect(GetDlgItem(question, IDNO)))));
    const HWND again = WaitForSaveDialog();
    ASSERT_TRUE(again) << "no Save As dialog after no";
    ASSERT_TRUE(Click(Center(WindowRect(GetDlgItem(again, IDCANCEL)))));
    ASSERT_TRUE(WaitFor([&] { return App().Popups().empty(); }));
    EXPECT_EQ(pngBefore, ReadFileText(png));
    EXPECT_EQ(table, ReadFileText(csv));
    EXPECT_TRUE(OnOverlay());
}

TEST_F(SavedBoard, MeasurementModeEndingWhileTheDialogIsOpenWritesNothingAndLeavesTheProgramWell)
{
    LaunchOverPattern();
    EnterMeasureMode();
    ASSERT_NO_FATAL_FAILURE(PinTheLine());
    XKey(L"ctrl+s");
    const HWND dialog = WaitForSaveDialog();
    ASSERT_TRUE(dialog) << "no Save As dialog";
    {
        // Another application taken up ends measurement mode, and the dialog with it.
        const OtherApplicationWindow other;
        ASSERT_TRUE(other.WaitUntilActivated());
        ASSERT_TRUE(WaitForIdle()) << "measurement mode goes on";
    }
    EXPECT_FALSE(IsWindow(dialog)) << "the Save As dialog outlives measurement mode";
    ASSERT_TRUE(App().IsRunning());
    for (const auto& entry : std::filesystem::directory_iterator(App().ExeFolder())) {
        const std::wstring extension = entry.path().extension().wstring();
        EXPECT_TRUE(extension != L".png" && extension != L".csv" && extension != L".tmp")
            << ToUtf8(entry.path().wstring());
    }
    // The program goes on as before.
    EnterMeasureMode();
    ClickStartToLeave();
    EXPECT_TRUE(WaitForIdle());
}

TEST_F(SavedBoard, AFileThatCannotBeWrittenIsNamedToTheUser)
{
    LaunchOverPattern();
    EnterMeasureMode();
    ASSERT_NO_FATAL_FAILURE(PinTheLine());
    // A folder holds the table's name: no file can take its place.
    const std::filesystem::path png = Png(), csv = Csv();
    std::filesystem::create_directory(csv);
    SaveAs(png);
    const HWND question = WaitForQuestion();
    ASSERT_TRUE(question) << "no question before replacing the table";
    EXPECT_EQ("board.csv already exists.\nDo you want to replace it?",
              ControlText(question, 0xFFFF));
    ASSERT_TRUE(Click(Center(WindowRect(GetDlgItem(question, IDYES)))));
    const HWND message = WaitForValue([&]() -> HWND {
        for (HWND popup : App().Popups()) {
            if (popup != question && GetDlgItem(popup, IDOK) && !GetDlgItem(popup, IDNO) &&
                IsOnXScreen(popup))
                return popup;
        }
        return nullptr;
    });
    ASSERT_TRUE(message) << "the failure is not told";
    EXPECT_EQ("The measurements could not be saved to this file:\n" + ToUtf8(csv.wstring()),
              ControlText(message, 0xFFFF));
    ASSERT_TRUE(Click(Center(WindowRect(GetDlgItem(message, IDOK)))));
    ASSERT_TRUE(WaitFor([&] { return App().Popups().empty(); }));
    EXPECT_TRUE(std::filesystem::is_directory(csv));
    EXPECT_TRUE(DecodePng(png)) << "the picture, which could be written, is not";
    EXPECT_TRUE(OnOverlay());
}

class JapaneseSavedBoard : public SavedBoard {
protected:
    WORD ExpectedLanguage() const override { return LANG_JAPANESE; }
};

TEST_F(JapaneseSavedBoard, TheDialogAndTheQuestionAreInJapanese)
{
    LaunchOverPattern();
    EnterMeasureMode();
    ASSERT_NO_FATAL_FAILURE(PinTheLine());
    const std::filesystem::path png = Png(), csv = Csv();
    // A file of the table's name is there already.
    ASSERT_TRUE(WriteFileText(csv, "old"));
    XKey(L"ctrl+s");
    const HWND dialog = WaitForSaveDialog();
    ASSERT_TRUE(dialog) << "no Save As dialog";
    EXPECT_EQ("PNG \u753B\u50CF (*.png)", ControlText(dialog, kFileTypes));
    ASSERT_TRUE(XActivate(dialog));
    TypeText(png.wstring());
    PressKey(VK_RETURN);

    const HWND question = WaitForQuestion();
    ASSERT_TRUE(question) << "no question before replacing the table";
    EXPECT_EQ("board.csv \u306F\u65E2\u306B\u3042\u308A\u307E\u3059\u3002\n"
              "\u7F6E\u304D\u63DB\u3048\u307E\u3059\u304B?",
              ControlText(question, 0xFFFF));
    ASSERT_TRUE(Click(Center(WindowRect(GetDlgItem(question, IDYES)))));
    ASSERT_TRUE(WaitFor([&] { return App().Popups().empty(); }));
    EXPECT_TRUE(WaitFor([&] {
        return ReadFileText(csv).value_or("").find("1,line,") != std::string::npos;
    })) << "the table is not replaced";
    EXPECT_TRUE(DecodePng(png)) << "no picture";
}

}  // namespace
}  // namespace e2e
