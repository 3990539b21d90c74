// The label beside the pointer: while a shape is in progress a framed box painted on the
// picture says what is measured (length and angle, width x height, radius; in the user unit too
// when that is not 1), keeps clear of the pointer and of the band under it, and goes
// when the shape ends; meanwhile its text is the overlay's name, which assistive tools
// read. The Label setting and Setup's check box turn it off.
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/measure_mode.h"
#include "harness/text.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

class MeasureLabel : public MeasureModeTest {
protected:
    // What the screen shows instead of the label saying `text`.
    std::string SeenInstead(const std::string& text)
    {
        const ScreenShot shot = ScreenShot::TakeAll();
        const std::vector<RECT> labels = FindLabels(shot);
        if (labels.size() != 1)
            return std::to_string(labels.size()) + " labels";
        const RECT* label = &labels.front();
        std::ostringstream seen;
        seen << "a label at (" << label->left << ", " << label->top << ")-(" << label->right << ", "
             << label->bottom << ") "
             << (LabelSays(shot, *label, text) ? "saying it" : "saying something else");
        return seen.str();
    }

    // Empty when the screen outside the dialog and the label shows the picture with
    // exactly the line from `a` to `b` XORed on it in the default pen.
    std::string LineProblems(POINT a, POINT b, const RECT& label)
    {
        std::string problems;
        const RECT dialog = DialogRect();
        WaitForScreen([&](const ScreenShot& shot) {
            const double reach = kDefaultPenSize / 2.0 + 1.5;
            long wrong = 0, stray = 0;
            std::ostringstream text;
            const RECT area = shot.Area();
            for (LONG y = area.top; y < area.bottom; ++y) {
                for (LONG x = area.left; x < area.right; ++x) {
                    if (Inside(dialog, x, y) || Inside(label, x, y))
                        continue;
                    const Colour seen = shot.At(x, y), picture = PatternAt(x, y);
                    if (seen == picture)
                        continue;
                    if (seen != (picture ^ kDefaultPenColour)) {
                        if (wrong++ == 0)
                            text << "(" << x << ", " << y << ") is neither picture nor XOR; ";
                    } else if (SegmentDistance(x, y, a, b) > reach && stray++ == 0) {
                        text << "XOR at (" << x << ", " << y << ") off the line; ";
                    }
                }
            }
            if (wrong + stray)
                text << wrong << " wrong, " << stray << " stray";
            problems = text.str();
            return problems.empty();
        });
        return problems;
    }
};

// ---------------------------------------------------------------------------
// Text and place

TEST_F(MeasureLabel, SaysTheLengthAndAngleAboveRightOfThePointer)
{
    LaunchOverPattern();
    EnterMeasureMode();
    const POINT from{100, 100}, to{400, 500};
    ASSERT_NO_FATAL_FAILURE(StartShape(from, to));
    ASSERT_TRUE(WaitForValues("300", "400", "500")) << Values();
    const std::optional<RECT> label = WaitForLabel("500.0 px  -53.1\xC2\xB0");
    ASSERT_TRUE(label) << SeenInstead("500.0 px  -53.1\xC2\xB0");
    // The picture keeps the keyboard: the label took no focus when it showed.
    ASSERT_TRUE(Click(to));
    ASSERT_TRUE(Click(from));
    ASSERT_TRUE(MoveTo(to));
    ASSERT_TRUE(WaitForLabel("500.0 px  -53.1\xC2\xB0"));
    RunXdotool(L"key Right");
    EXPECT_TRUE(WaitFor([&] { return Field(IDC_PIXEL_X) == "301"; })) << Values();
    ASSERT_TRUE(MoveTo(to));
    ASSERT_TRUE(WaitForLabel("500.0 px  -53.1\xC2\xB0"));

    const RECT place = WaitForLabel("500.0 px  -53.1\xC2\xB0").value_or(RECT{});
    EXPECT_EQ(to.x + 12, place.left);
    EXPECT_EQ(to.y - 12, place.bottom);
    EXPECT_FALSE(Inside(place, to.x, to.y)) << "the label covers the pointer";
    EXPECT_EQ("", LineProblems(from, to, place)) << "the band around the label";
    const ScreenShot shot = ScreenShot::TakeAll();
    EXPECT_NE(PatternAt(Center(place).x, Center(place).y),
              shot.At(Center(place).x, Center(place).y))
        << "the label does not show";

    // It follows the pointer, and what it uncovers gets the band back.
    const POINT next{300, 420};
    ASSERT_TRUE(MoveTo(next));
    const std::optional<RECT> moved = WaitForLabel("377.4 px  -58.0\xC2\xB0");
    ASSERT_TRUE(moved) << SeenInstead("377.4 px  -58.0\xC2\xB0");
    EXPECT_EQ(next.x + 12, moved->left);
    EXPECT_EQ(next.y - 12, moved->bottom);
    EXPECT_EQ("", LineProblems(from, next, *moved)) << "after the label moved";

    // It goes with the shape, and the picture is as captured.
    ASSERT_TRUE(Click(next));
    EXPECT_TRUE(WaitForNoLabel()) << "the label stays";
    const RECT dialog = DialogRect();
    const ScreenShot after =
        WaitForScreen([&](const ScreenShot& s) { return PatternMismatches(s, dialog).count == 0; });
    EXPECT_EQ(0, PatternMismatches(after, dialog).count)
        << Describe(PatternMismatches(after, dialog));
}

TEST_F(MeasureLabel, GoesToTheOtherSideNearTheScreenEdges)
{
    LaunchOverPattern();
    EnterMeasureMode();
    const RECT screen = ScreenRect();

    // Near the right edge: on the left of the pointer.
    const POINT from{screen.right - 200, 300}, right{screen.right - 5, 300};
    ASSERT_TRUE(Click(from));
    ASSERT_TRUE(MoveTo(right));
    std::optional<RECT> label = WaitForLabel("195.0 px  0.0\xC2\xB0");
    ASSERT_TRUE(label) << SeenInstead("195.0 px  0.0\xC2\xB0");
    RECT place = *label;
    EXPECT_EQ(right.x - 12, place.right);
    EXPECT_EQ(right.y - 12, place.bottom);
    EXPECT_EQ("", LineProblems(from, right, place)) << "at the right edge";

    // In the top right corner: on the left, below the pointer's arrow.
    const POINT corner{screen.right - 5, 4};
    ASSERT_TRUE(MoveTo(corner));
    label = WaitForLabel("354.5 px  56.6\xC2\xB0");
    ASSERT_TRUE(label) << SeenInstead("354.5 px  56.6\xC2\xB0");
    place = *label;
    EXPECT_EQ(corner.y + 32, place.top);
    EXPECT_EQ(corner.x - 12, place.right);
    EXPECT_GE(place.left, screen.left);
    EXPECT_FALSE(Inside(place, corner.x, corner.y));
    EXPECT_EQ("", LineProblems(from, corner, place)) << "in the corner";
    ASSERT_TRUE(Click(corner));
    EXPECT_TRUE(WaitForNoLabel());
}

struct TextCase {
    const char* name;
    const char* ini;  // lines of [MainDlg]
    POINT from;
    POINT to;
    const char* text;  // UTF-8

    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class MeasureLabelText : public MeasureLabel, public testing::WithParamInterface<TextCase> {};

TEST_P(MeasureLabelText, SaysWhatTheShapeMeasures)
{
    const TextCase& c = GetParam();
    LaunchOverPattern(MeasureIni(c.ini));
    const HWND overlay = EnterMeasureMode();
    // What a screen reader reads of the picture: its name, the label's text while a shape
    // is in progress and nothing else.
    EXPECT_EQ("", WindowText(overlay));
    ASSERT_TRUE(Click(c.from));
    ASSERT_TRUE(MoveTo(c.to));
    EXPECT_TRUE(WaitForLabel(c.text)) << SeenInstead(c.text);
    EXPECT_TRUE(WaitFor([&] { return WindowText(overlay) == c.text; }))
        << "the overlay's name: " << WindowText(overlay);
    ASSERT_TRUE(RightClick(c.to));
    ASSERT_TRUE(Click(c.to));
    EXPECT_TRUE(WaitForNoLabel());
    EXPECT_TRUE(WaitFor([&] { return WindowText(overlay).empty(); }))
        << "the overlay's name: " << WindowText(overlay);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeasureLabelText,
    testing::Values(TextCase{"LineInAUnit",
                             "UserUnit=2\r\n",
                             {100, 100},
                             {103, 104},
                             "5.0 px (2.50)  -53.1\xC2\xB0"},
                    TextCase{"Rect", "Shape=1\r\n", {150, 150}, {450, 550}, "300 \xC3\x97 400 px"},
                    TextCase{"RectInAUnit",
                             "Shape=1\r\nUserUnit=4\r\n",
                             {450, 550},
                             {150, 150},
                             "300 \xC3\x97 400 px (75.00 \xC3\x97 100.00)"},
                    TextCase{"Circle", "Shape=2\r\n", {300, 300}, {360, 380}, "r 100.0 px"}),
    CaseName());

TEST_F(MeasureLabel, ShowsThePolyLinesSegmentAndGoesWithEscape)
{
    LaunchOverPattern(MeasureIni("Shape=3\r\n"));
    EnterMeasureMode();
    ASSERT_TRUE(Click({100, 100}));
    ASSERT_TRUE(Click({130, 140}));
    ASSERT_TRUE(MoveTo({130, 200}));
    ASSERT_TRUE(WaitForValues("0", "60", "110")) << Values();
    // The segment and the angle at the corner before it.
    const std::string label = "60.0 px  -90.0\xC2\xB0  \xE2\x88\xA0 143.1\xC2\xB0";
    ASSERT_TRUE(WaitForLabel(label)) << SeenInstead(label);
    RunXdotool(L"key Escape");
    EXPECT_TRUE(WaitForNoLabel()) << "the label stays";
    EXPECT_TRUE(OnOverlay());
}

// ---------------------------------------------------------------------------
// Off

TEST_F(MeasureLabel, IsNotShownWhenTheSettingIsOff)
{
    LaunchOverPattern(MeasureIni("[PseudoDesktop]\r\nLabel=0\r\n"));
    EnterMeasureMode();
    ASSERT_TRUE(Click({100, 100}));
    ASSERT_TRUE(MoveTo({103, 104}));
    ASSERT_TRUE(WaitForValues("3", "4", "5")) << Values();
    // Outside the dialog the screen comes to show the picture with the band on it
    // and nothing else: no label anywhere.
    EXPECT_EQ("", LineProblems({100, 100}, {103, 104}, RECT{})) << "a label shows";
    EXPECT_TRUE(FindLabels(ScreenShot::TakeAll()).empty());
    ASSERT_TRUE(Click({103, 104}));
    EXPECT_TRUE(FindLabels(ScreenShot::TakeAll()).empty());
}

TEST_F(MeasureLabel, SetupsCheckBoxTurnsItOffAndTheSettingIsKept)
{
    Launch();
    const HWND setup = OpenSetup();
    const HWND box = GetDlgItem(setup, IDC_LABEL);
    ASSERT_TRUE(box);
    EXPECT_EQ("Show &label beside the pointer", WindowText(box));
    EXPECT_EQ(BST_CHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
    ClickOrThrow(box);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    ASSERT_TRUE(CloseSetup(setup, IDOK));
    ClickControl(IDOK);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ("0", IniValue(IniText(), "PseudoDesktop", "Label").value_or("<none>"));
}

class JapaneseMeasureLabel : public MeasureLabel {
protected:
    WORD ExpectedLanguage() const override { return LANG_JAPANESE; }
};

TEST_F(JapaneseMeasureLabel, SetupsCheckBoxIsInJapaneseAndShowsTheSetting)
{
    Launch({.ini = "[PseudoDesktop]\r\nLabel=0\r\n"});
    const HWND setup = OpenSetup();
    const HWND box = GetDlgItem(setup, IDC_LABEL);
    ASSERT_TRUE(box);
    EXPECT_EQ("ポインタの横にラベルを表示(&L)", WindowText(box));
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
    ASSERT_TRUE(CloseSetup(setup, IDCANCEL));
}

// ---------------------------------------------------------------------------
// At 150 %: the message font at 144 DPI, half as tall again as at 96, and the clearance
// of that scale: 18 pixels from the hot spot, below the cursor of 48 near the top.

// The height of what is drawn on `face` in `area` of a picture, from the top row with ink
// to the bottom one; 0 for none.
LONG InkHeight(const RECT& area, Colour face, const std::function<Colour(LONG, LONG)>& at)
{
    LONG top = -1, bottom = -1;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            if (at(x, y) != face) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// The same of the dialog colour in `area` of `shot`.
LONG InkHeight(const ScreenShot& shot, const RECT& area)
{
    return InkHeight(area, GetSysColor(COLOR_3DFACE),
                     [&](LONG x, LONG y) { return shot.At(x, y); });
}

// The same of `text` as the driver draws it in `font`, as the label draws it.
LONG InkHeightOf(const std::wstring& text, const LOGFONTW& font)
{
    Canvas drawn(400, 100);
    const RECT box{0, 0, drawn.Width(), drawn.Height()};
    drawn.Fill(box, GetSysColor(COLOR_3DFACE));
    drawn.CentredText(text, box, font, GetSysColor(COLOR_WINDOWTEXT));
    return InkHeight(box, drawn.At(0, 0), [&](LONG x, LONG y) { return drawn.At(x, y); });
}

class HighDpiMeasureLabel : public MeasureLabel {};

TEST_F(HighDpiMeasureLabel, TextIsHalfAsTallAgainAndKeepsTheClearanceOfTheScale)
{
    ASSERT_EQ(144u, MonitorDpiAt({0, 0})) << "this test needs a monitor at 144 DPI";
    LaunchOverPattern();
    EnterMeasureMode();
    const POINT from{100, 100}, to{400, 500};
    ASSERT_NO_FATAL_FAILURE(StartShape(from, to));
    const std::string text = "500.0 px  -53.1\xC2\xB0";
    const std::optional<RECT> label = WaitForLabel(text);
    ASSERT_TRUE(label) << SeenInstead(text);
    EXPECT_EQ(to.x + 18, label->left);
    EXPECT_EQ(to.y - 18, label->bottom);

    RECT inside = *label;
    InflateRect(&inside, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    const LONG seen = InkHeight(ScreenShot::TakeAll(), inside);
    const LONG at96 = InkHeightOf(FromUtf8(text), MessageFontAt(96));
    ASSERT_GT(at96, 0);
    EXPECT_NEAR(1.5 * at96, seen, 1.0)
        << "the text is " << seen << " pixels tall, " << at96 << " at 96 DPI";

    // Near the top edge the label goes below the cursor.
    const POINT top{100, 4};
    ASSERT_TRUE(MoveTo(top));
    const std::string upward = "96.0 px  90.0\xC2\xB0";
    const std::optional<RECT> below = WaitForLabel(upward);
    ASSERT_TRUE(below) << SeenInstead(upward);
    EXPECT_EQ(top.y + 48, below->top);
    EXPECT_EQ(top.x + 18, below->left);
}

}  // namespace
}  // namespace e2e
