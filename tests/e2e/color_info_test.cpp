// The colour under the pointer, read from the frozen picture: the zoom window's strip
// with a swatch of the pixel its guide frames and that pixel's "#RRGGBB" and
// "rgb(r, g, b)" ([ZoomDlg] ColorInfo, Setup's check box); K copying the colour; 1 and 2
// taking the text's and the background's colour, whose contrast ratio and pass marks the
// strip then shows and Ctrl+Shift+C adds to the copied text as a line of its own.
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/clipboard.h"
#include "harness/ini_text.h"
#include "harness/layout.h"
#include "harness/measure_mode.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

constexpr Colour kGrey = RGB(0x76, 0x76, 0x76);
constexpr Colour kLighterGrey = RGB(0x77, 0x77, 0x77);
constexpr Colour kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr Colour kBlack = RGB(0, 0, 0);
// The checkerboard's two colours, apart in every channel.
constexpr Colour kCheckerEven = RGB(0x12, 0x34, 0x56);
constexpr Colour kCheckerOdd = RGB(0xFE, 0xDC, 0xBA);

// Boxes of known colours on a white field, right of the zoom window's default place and
// above the main dialog; a checkerboard of single pixels below them; the test picture
// around it all.
constexpr RECT kField{380, 80, 740, 200};
constexpr RECT kGreyBox{400, 100, 480, 180};
constexpr RECT kLighterGreyBox{480, 100, 560, 180};
constexpr RECT kBlackBox{640, 100, 720, 180};
constexpr RECT kChecker{400, 260, 464, 324};

Colour KnownColours(LONG x, LONG y)
{
    if (Inside(kChecker, x, y))
        return (x + y) % 2 == 0 ? kCheckerEven : kCheckerOdd;
    if (Inside(kGreyBox, x, y))
        return kGrey;
    if (Inside(kLighterGreyBox, x, y))
        return kLighterGrey;
    if (Inside(kBlackBox, x, y))
        return kBlack;
    if (Inside(kField, x, y))
        return kWhite;
    return PatternAt(x, y);
}

constexpr POINT kOnGrey{440, 140};
constexpr POINT kOnLighterGrey{520, 140};
constexpr POINT kOnWhite{600, 140};
constexpr POINT kOnBlack{680, 140};

std::string HexOf(Colour colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

std::string RgbOf(Colour colour)
{
    return "rgb(" + std::to_string(GetRValue(colour)) + ", " + std::to_string(GetGValue(colour)) +
           ", " + std::to_string(GetBValue(colour)) + ")";
}

std::string ColorIni(bool zoom, const std::string& more = {}, const std::string& zoomMore = {})
{
    return MeasureIni((zoom ? "ZoomDlg=1\r\n" : "") + more) + "[ZoomDlg]\r\nColorInfo=1\r\n" +
           zoomMore;
}

// The strip's controls, each with a text when both colours are taken.
constexpr int kStripControls[] = {IDC_STRIP_SWATCH,
                                  IDC_STRIP_HEX,
                                  IDC_STRIP_RGB,
                                  IDC_STRIP_TEXT_SWATCH,
                                  IDC_STRIP_BACKGROUND_SWATCH,
                                  IDC_STRIP_RATIO,
                                  IDC_STRIP_TEXT_CHECK,
                                  IDC_STRIP_LARGE_TEXT_CHECK,
                                  IDC_STRIP_NON_TEXT_CHECK};

class ColorTest : public MeasureModeTest {
protected:
    // The program over the known colours with `ini`, in measurement mode, the picture
    // given the keyboard by a click that is taken back with Escape.
    void StartOverKnownColours(const std::string& ini)
    {
        LaunchOverPattern(ini, KnownColours);
        EnterMeasureMode();
        ASSERT_TRUE(Click({300, 400}));
        XKey(L"Escape");
        ToolbarReader bar = Toolbar();
        ASSERT_TRUE(WaitFor([&] { return bar.IsEnabled(ID_DRAW_LINE); }))
            << "Escape took back no line";
    }

    HWND Zoom()
    {
        const HWND zoom = WaitForValue([&] { return ZoomWindow(); });
        if (!zoom)
            throw HarnessError("no zoom window in measurement mode with zoom on");
        return zoom;
    }

    std::string Strip(int id) { return ControlText(Zoom(), id); }

    bool WaitForStrip(int id, const std::string& expected)
    {
        return WaitFor([&] { return Strip(id) == expected; });
    }

    // The pixels inside a swatch's frame that are not `colour`; the count, and the first
    // for the message.
    std::string SwatchProblems(int id, Colour colour)
    {
        const HWND swatch = GetDlgItem(Zoom(), id);
        if (!swatch || !IsWindowVisible(swatch))
            return "no swatch " + std::to_string(id);
        RECT inside{};
        GetClientRect(swatch, &inside);
        MapWindowPoints(swatch, nullptr, reinterpret_cast<POINT*>(&inside), 2);
        if (inside.right - inside.left < 4 || inside.bottom - inside.top < 4)
            return "a swatch of " + Corners(inside);
        std::string problems;
        WaitFor([&] {
            const ScreenShot shot = ScreenShot::Take(inside);
            long wrong = 0;
            std::ostringstream text;
            for (LONG y = inside.top; y < inside.bottom; ++y) {
                for (LONG x = inside.left; x < inside.right; ++x) {
                    if (shot.At(x, y) != colour && wrong++ == 0) {
                        text << "(" << x << ", " << y << ") is " << HexOf(shot.At(x, y))
                             << " instead of " << HexOf(colour) << "; ";
                    }
                }
            }
            if (wrong)
                text << wrong << " pixels wrong";
            problems = text.str();
            return wrong == 0;
        });
        return problems;
    }

    // The colour of the zoom image's block that the guide cross frames, inside its lines.
    Colour FramedBlock()
    {
        POINT inside{kDefaultZoomRatio * ((kDefaultZoomWidth - 1) / 2) + kDefaultZoomRatio / 2,
                     kDefaultZoomRatio * ((kDefaultZoomHeight - 1) / 2) + kDefaultZoomRatio / 2};
        ClientToScreen(Zoom(), &inside);
        return ScreenShot::Take({inside.x, inside.y, inside.x + 1, inside.y + 1})
            .At(inside.x, inside.y);
    }

    // Waits until the framed block shows `colour`: the strip's text is set before the
    // zoom image is painted. Empty when it does, else the colour it shows.
    std::string FramedBlockProblem(Colour colour)
    {
        Colour shown{};
        if (WaitFor([&] { return (shown = FramedBlock()) == colour; }))
            return "";
        return "the framed block is " + HexOf(shown) + ", not " + HexOf(colour);
    }

    // Moves to `point` and waits until the strip tells its colour.
    void ExpectStripFollows(POINT point)
    {
        const Colour colour = KnownColours(point.x, point.y);
        ASSERT_TRUE(MoveTo(point));
        EXPECT_TRUE(WaitForStrip(IDC_STRIP_HEX, HexOf(colour)))
            << "at (" << point.x << ", " << point.y << "): " << Strip(IDC_STRIP_HEX);
        EXPECT_EQ(RgbOf(colour), Strip(IDC_STRIP_RGB));
    }

    void TakeColours(POINT text, POINT background)
    {
        ASSERT_TRUE(MoveTo(text));
        XKey(L"1");
        ASSERT_TRUE(MoveTo(background));
        XKey(L"2");
    }

    bool WaitForClipboardText(const std::string& expected)
    {
        return WaitFor([&] { return ClipboardText() == expected; });
    }
    std::string ClipboardTextSeen() { return ClipboardText().value_or("<no text>"); }

    // Moves to `point`, presses K and waits until the clipboard holds the colour there.
    void ExpectKCopies(POINT point)
    {
        EmptyTheClipboard();
        ASSERT_TRUE(MoveTo(point));
        XKey(L"k");
        EXPECT_TRUE(WaitForClipboardText(HexOf(KnownColours(point.x, point.y))))
            << "at (" << point.x << ", " << point.y << "): " << ClipboardTextSeen();
    }
};

// ---------------------------------------------------------------------------
// The strip

class ColorStrip : public ColorTest {};

TEST_F(ColorStrip, ShowsThePixelUnderThePointerAndFollowsEveryMove)
{
    StartOverKnownColours(ColorIni(true));
    ExpectStripFollows(kOnGrey);
    EXPECT_EQ("rgb(118, 118, 118)", Strip(IDC_STRIP_RGB));
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_SWATCH, kGrey));
    EXPECT_EQ("", FramedBlockProblem(kGrey));
    ExpectStripFollows(kOnWhite);
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_SWATCH, kWhite));

    // Pixel by pixel across the checkerboard, where every neighbour differs.
    for (const POINT point : {POINT{430, 290}, POINT{431, 290}, POINT{431, 291}, POINT{432, 291},
                              POINT{432, 290}, POINT{kChecker.right - 1, kChecker.bottom - 1}}) {
        ExpectStripFollows(point);
        EXPECT_EQ("", FramedBlockProblem(KnownColours(point.x, point.y)))
            << "at (" << point.x << ", " << point.y << ")";
    }
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_SWATCH, kCheckerEven));
    // On the test picture, whose every pixel is known too.
    ExpectStripFollows({250, 450});
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_SWATCH, PatternAt(250, 450)));
    EXPECT_TRUE(OnOverlay());
}

TEST_F(ColorStrip, ShowsTheSnappedPixelWhileCtrlIsHeld)
{
    StartOverKnownColours(ColorIni(true));
    // On the white field, four pixels left of the grey box: Ctrl snaps onto its edge.
    const POINT nearTheBox{kGreyBox.left - 4, 140};
    ExpectStripFollows(nearTheBox);
    EXPECT_EQ("#FFFFFF", Strip(IDC_STRIP_HEX));
    {
        ASSERT_TRUE(WaitForXFocus());
        const HeldKey ctrl(L"ctrl", VK_CONTROL);
        ASSERT_TRUE(MoveTo({nearTheBox.x, nearTheBox.y + 1}));
        EXPECT_TRUE(WaitForStrip(IDC_STRIP_HEX, "#767676")) << Strip(IDC_STRIP_HEX);
        EXPECT_EQ("", SwatchProblems(IDC_STRIP_SWATCH, kGrey));
        EXPECT_EQ("", FramedBlockProblem(kGrey))
            << "the guide frames another pixel than the strip shows";
    }
    ASSERT_TRUE(MoveTo(nearTheBox));
    EXPECT_TRUE(WaitForStrip(IDC_STRIP_HEX, "#FFFFFF")) << Strip(IDC_STRIP_HEX);
}

TEST_F(ColorStrip, ShowsTheContrastOfTheTwoColoursTaken)
{
    EmptyTheClipboard();
    StartOverKnownColours(ColorIni(true));
    ExpectStripFollows(kOnGrey);
    EXPECT_EQ("", Strip(IDC_STRIP_RATIO)) << "a ratio before any colour is taken";

    TakeColours(kOnGrey, kOnWhite);
    EXPECT_TRUE(WaitForStrip(IDC_STRIP_RATIO, "4.54:1")) << Strip(IDC_STRIP_RATIO);
    EXPECT_EQ("Normal text: AA pass, AAA fail", Strip(IDC_STRIP_TEXT_CHECK));
    EXPECT_EQ("Large text: AA pass, AAA pass", Strip(IDC_STRIP_LARGE_TEXT_CHECK));
    EXPECT_EQ("Non-text: pass", Strip(IDC_STRIP_NON_TEXT_CHECK));
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_TEXT_SWATCH, kGrey));
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_BACKGROUND_SWATCH, kWhite));

    // One shade lighter falls short of AA for normal text.
    ASSERT_TRUE(MoveTo(kOnLighterGrey));
    XKey(L"1");
    EXPECT_TRUE(WaitForStrip(IDC_STRIP_RATIO, "4.48:1")) << Strip(IDC_STRIP_RATIO);
    EXPECT_EQ("Normal text: AA fail, AAA fail", Strip(IDC_STRIP_TEXT_CHECK));
    EXPECT_EQ("Large text: AA pass, AAA fail", Strip(IDC_STRIP_LARGE_TEXT_CHECK));
    EXPECT_EQ("Non-text: pass", Strip(IDC_STRIP_NON_TEXT_CHECK));
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_TEXT_SWATCH, kLighterGrey));

    // Black on white, either way round.
    TakeColours(kOnWhite, kOnBlack);
    EXPECT_TRUE(WaitForStrip(IDC_STRIP_RATIO, "21.00:1")) << Strip(IDC_STRIP_RATIO);
    EXPECT_EQ("Normal text: AA pass, AAA pass", Strip(IDC_STRIP_TEXT_CHECK));
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_TEXT_SWATCH, kWhite));
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_BACKGROUND_SWATCH, kBlack));
    // The keys copy nothing; the pointer's own colour goes on showing.
    EXPECT_EQ(std::nullopt, ClipboardText());
    EXPECT_EQ("#000000", Strip(IDC_STRIP_HEX));
}

TEST_F(ColorStrip, FitsItsTextsBelowTheImageWhichKeepsItsSizeAndPlace)
{
    StartOverKnownColours(ColorIni(true));
    ExpectStripFollows(kOnGrey);
    TakeColours(kOnGrey, kOnWhite);
    ASSERT_TRUE(WaitForStrip(IDC_STRIP_RATIO, "4.54:1"));
    const HWND zoom = Zoom();

    EXPECT_EQ(10, WindowRect(zoom).left);
    EXPECT_EQ(10, WindowRect(zoom).top);
    RECT client{};
    GetClientRect(zoom, &client);
    EXPECT_GE(client.right, kDefaultZoomRatio * kDefaultZoomWidth);
    EXPECT_GT(client.bottom, kDefaultZoomRatio * kDefaultZoomHeight);
    const std::optional<DialogLayout> layout = ReadLayout(zoom);
    ASSERT_TRUE(layout) << "the probe read no layout";
    for (const int id : kStripControls) {
        const ControlLayout* control = layout->Find(id);
        ASSERT_TRUE(control) << "no control " << id;
        EXPECT_TRUE(control->style & WS_VISIBLE) << id;
        EXPECT_GE(control->rect.top, kDefaultZoomRatio * kDefaultZoomHeight)
            << id << " lies on the image";
        EXPECT_GE(control->rect.left, 0) << id;
        EXPECT_LE(control->rect.right, client.right) << id << " is cut at the right";
        EXPECT_LE(control->rect.bottom, client.bottom) << id << " is cut at the bottom";
    }
    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*layout, 96));
}

TEST_F(ColorStrip, IsNotThereWithTheSettingOff)
{
    LaunchOverPattern(MeasureIni("ZoomDlg=1\r\n"), KnownColours);
    EnterMeasureMode();
    const HWND zoom = Zoom();
    RECT client{};
    GetClientRect(zoom, &client);
    EXPECT_EQ(kDefaultZoomRatio * kDefaultZoomWidth, client.right);
    EXPECT_EQ(kDefaultZoomRatio * kDefaultZoomHeight, client.bottom);
    for (const int id : kStripControls)
        EXPECT_EQ(nullptr, GetDlgItem(zoom, id)) << id;
}

// After a change of scale the texts have grown with their font, and the window with them.
TEST_F(ColorStrip, GrowsWithItsFontOnAChangeOfScaleAndComesBack)
{
    StartOverKnownColours(ColorIni(true));
    TakeColours(kOnGrey, kOnWhite);
    ASSERT_TRUE(WaitForStrip(IDC_STRIP_RATIO, "4.54:1"));
    const HWND zoom = Zoom();
    const std::optional<DialogLayout> small = ReadLayout(zoom);
    ASSERT_TRUE(small);

    const RECT window = small->window;
    const RECT grown{window.left, window.top, window.left + MulDiv(Width(window), 144, 96),
                     window.top + MulDiv(Height(window), 144, 96)};
    ASSERT_TRUE(SendDpiChanged(zoom, 144, grown));
    const std::optional<DialogLayout> large = ReadLayout(zoom);
    ASSERT_TRUE(large);
    // The fonts' heights are those of their LOGFONT: negative, in pixels.
    EXPECT_LT(large->Find(IDC_STRIP_HEX)->fontHeight, small->Find(IDC_STRIP_HEX)->fontHeight);
    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*large, 144));
    for (const int id : kStripControls) {
        const ControlLayout* control = large->Find(id);
        ASSERT_TRUE(control) << id;
        EXPECT_GE(control->rect.top, kDefaultZoomRatio * kDefaultZoomHeight)
            << id << " lies on the image";
        EXPECT_LE(control->rect.right, Width(large->client)) << id;
        EXPECT_LE(control->rect.bottom, Height(large->client)) << id;
    }

    ASSERT_TRUE(SendDpiChanged(zoom, 96, window));
    const std::optional<DialogLayout> back = ReadLayout(zoom);
    ASSERT_TRUE(back);
    EXPECT_EQ(Corners(small->client), Corners(back->client));
    for (const int id : kStripControls)
        EXPECT_EQ(Corners(small->Find(id)->rect), Corners(back->Find(id)->rect)) << id;
}

// ---------------------------------------------------------------------------
// K copies the colour

struct CopyCase {
    const char* name;
    bool zoom;
    std::vector<POINT> points;

    friend void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }
};

class ColorCopy : public ColorTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(ColorCopy, KPutsTheHexTextOfThePixelOnTheClipboard)
{
    StartOverKnownColours(GetParam().zoom ? ColorIni(true) : MeasureIni());
    for (const POINT point : GetParam().points)
        ExpectKCopies(point);
    EXPECT_TRUE(OnOverlay()) << "K ended measurement mode";
}

INSTANTIATE_TEST_SUITE_P(
    Points, ColorCopy,
    testing::Values(
        CopyCase{"WithoutZoom", false, {kOnGrey, {430, 290}, {431, 290}, {431, 291}, {250, 450}}},
        CopyCase{"WithTheStrip", true, {kOnLighterGrey, {432, 290}, {433, 290}, {0, 450}}}),
    CaseName());

// ---------------------------------------------------------------------------
// Ctrl+Shift+C adds the contrast

struct CopiedLineCase {
    const char* name;
    bool zoom;

    friend void PrintTo(const CopiedLineCase& c, std::ostream* out) { *out << c.name; }
};

class ContrastCopyChecks : public ColorTest {
protected:
    // A line of 3 right and 4 down, finished.
    void MeasureALine()
    {
        ASSERT_TRUE(Click({100, 450}));
        ASSERT_TRUE(MoveTo({103, 454}));
        ASSERT_TRUE(Click({103, 454}));
        ASSERT_TRUE(WaitForValues("3", "4", "5")) << Values();
    }
    void CopyMeasurement()
    {
        EmptyTheClipboard();
        XKey(L"ctrl+shift+c");
    }
};

class ColorContrastCopy : public ContrastCopyChecks,
                          public testing::WithParamInterface<CopiedLineCase> {};

TEST_P(ColorContrastCopy, AddsALineOnceBothColoursAreTakenUntilTheModeEnds)
{
    const std::string ini = GetParam().zoom ? ColorIni(true) : MeasureIni();
    LaunchOverPattern(ini, KnownColours);
    EnterMeasureMode();
    MeasureALine();

    ASSERT_TRUE(MoveTo(kOnGrey));
    XKey(L"1");
    CopyMeasurement();
    EXPECT_TRUE(WaitForClipboardText("3\t4\t5")) << "one colour taken: " << ClipboardTextSeen();

    ASSERT_TRUE(MoveTo(kOnWhite));
    XKey(L"2");
    CopyMeasurement();
    EXPECT_TRUE(WaitForClipboardText("3\t4\t5\r\n#767676 on #FFFFFF: 4.54:1 AA"))
        << ClipboardTextSeen();

    ASSERT_TRUE(MoveTo(kOnLighterGrey));
    XKey(L"1");
    CopyMeasurement();
    EXPECT_TRUE(WaitForClipboardText("3\t4\t5\r\n#777777 on #FFFFFF: 4.48:1 AA large"))
        << ClipboardTextSeen();

    // A new measurement mode starts with no colours taken.
    ASSERT_TRUE(RightClick({300, 400}));
    ASSERT_TRUE(WaitForIdle());
    EnterMeasureMode();
    ASSERT_TRUE(Click({100, 450}));
    ASSERT_TRUE(Click({103, 454}));
    ASSERT_TRUE(WaitForValues("3", "4", "5")) << Values();
    CopyMeasurement();
    EXPECT_TRUE(WaitForClipboardText("3\t4\t5")) << ClipboardTextSeen();
    if (GetParam().zoom) {
        ExpectStripFollows(kOnGrey);
        EXPECT_EQ("", Strip(IDC_STRIP_RATIO));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ColorContrastCopy,
                         testing::Values(CopiedLineCase{"WithoutZoom", false},
                                         CopiedLineCase{"WithTheStrip", true}),
                         CaseName());

// A Japanese UI over a Western code page for programs that are not Unicode, and a
// template in Japanese, which no such code page holds, from a settings file in UTF-16
// (which the profile functions read as Unicode): the contrast line goes below the
// template's text, and both reach the clipboard whole.
class SplitLocaleColorContrastCopy : public ContrastCopyChecks {
protected:
    WORD ExpectedLanguage() const override { return LANG_JAPANESE; }
    UINT ExpectedCodePage() const override { return kWesternCodePage; }
};

TEST_F(SplitLocaleColorContrastCopy, TheLineGoesBelowAJapaneseTemplateWhole)
{
    LaunchOverPattern(Utf16File(MeasureIni("CopyFormat=幅 {dx} × 高さ {dy}\r\n")), KnownColours);
    EnterMeasureMode();
    MeasureALine();
    TakeColours(kOnGrey, kOnWhite);
    CopyMeasurement();
    EXPECT_TRUE(WaitForClipboardText("幅 3 × 高さ 4\r\n#767676 on #FFFFFF: 4.54:1 AA"))
        << ClipboardTextSeen();
}

// ---------------------------------------------------------------------------
// Setup's check box

class ColorInfoSetting : public PxtapeTest {};

TEST_F(ColorInfoSetting, SetupsCheckBoxIsOffAtFirstAndItsTickIsStored)
{
    Launch();
    const HWND setup = OpenSetup();
    const HWND box = GetDlgItem(setup, IDC_COLOR_INFO);
    ASSERT_TRUE(box);
    EXPECT_EQ("Show the colour under the pointer", WindowText(box));
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
    // Below every control the dialog had before it (the children come in the
    // template's order), and inside the dialog.
    RECT client{};
    GetClientRect(setup, &client);
    MapWindowPoints(setup, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT boxRect = WindowRect(box);
    EXPECT_LE(boxRect.bottom, client.bottom);
    for (const HWND other : ChildWindows(setup)) {
        if (other == box)
            break;
        if (IsWindowVisible(other)) {
            EXPECT_LE(WindowRect(other).bottom, boxRect.top) << DescribeWindow(other);
        }
    }
    ClickOrThrow(box);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(CloseSetup(setup, IDOK));
    ClickControl(IDOK);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ("1", IniValue(IniText(), "ZoomDlg", "ColorInfo").value_or("<none>"));
}

class JapaneseColorInfoSetting : public JapanesePxtapeTest {};

TEST_F(JapaneseColorInfoSetting, SetupsCheckBoxIsInJapaneseAndShowsTheSetting)
{
    Launch({.ini = "[ZoomDlg]\r\nColorInfo=1\r\n"});
    const HWND setup = OpenSetup();
    const HWND box = GetDlgItem(setup, IDC_COLOR_INFO);
    ASSERT_TRUE(box);
    EXPECT_EQ("ポインタ下の色を表示", WindowText(box));
    EXPECT_EQ(BST_CHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
    ASSERT_TRUE(CloseSetup(setup, IDCANCEL));
}

// ---------------------------------------------------------------------------
// Japanese and a larger scale

class JapaneseColorStrip : public ColorTest {
protected:
    WORD ExpectedLanguage() const override { return LANG_JAPANESE; }

    void ExpectJapanesePassMarksThatFit()
    {
        StartOverKnownColours(ColorIni(true));
        TakeColours(kOnGrey, kOnWhite);
        EXPECT_TRUE(WaitForStrip(IDC_STRIP_RATIO, "4.54:1")) << Strip(IDC_STRIP_RATIO);
        EXPECT_EQ("通常の文字: AA 適合、AAA 不適合", Strip(IDC_STRIP_TEXT_CHECK));
        EXPECT_EQ("大きな文字: AA 適合、AAA 適合", Strip(IDC_STRIP_LARGE_TEXT_CHECK));
        EXPECT_EQ("テキスト以外: 適合", Strip(IDC_STRIP_NON_TEXT_CHECK));
        EXPECT_EQ("#FFFFFF", Strip(IDC_STRIP_HEX));
        const std::optional<DialogLayout> layout = ReadLayout(Zoom());
        ASSERT_TRUE(layout);
        EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*layout, 96));
    }
};

// The same texts over a Western code page for programs that are not Unicode.
class SplitLocaleColorStrip : public JapaneseColorStrip {
protected:
    UINT ExpectedCodePage() const override { return kWesternCodePage; }
};

TEST_F(JapaneseColorStrip, SaysThePassMarksInJapaneseAndFitsThem)
{
    ExpectJapanesePassMarksThatFit();
}

TEST_F(SplitLocaleColorStrip, SaysThePassMarksInJapaneseAndFitsThem)
{
    ExpectJapanesePassMarksThatFit();
}

class HighDpiColorStrip : public ColorTest {};

TEST_F(HighDpiColorStrip, FitsItsTextsAtTheLargerScale)
{
    StartOverKnownColours(ColorIni(true));
    TakeColours(kOnGrey, kOnWhite);
    ASSERT_TRUE(WaitForStrip(IDC_STRIP_RATIO, "4.54:1")) << Strip(IDC_STRIP_RATIO);
    const HWND zoom = Zoom();
    RECT client{};
    GetClientRect(zoom, &client);
    // The image is of screen pixels at any scale.
    EXPECT_GE(client.right, kDefaultZoomRatio * kDefaultZoomWidth);
    const std::optional<DialogLayout> layout = ReadLayout(zoom);
    ASSERT_TRUE(layout);
    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*layout, 144));
    for (const int id : kStripControls) {
        const ControlLayout* control = layout->Find(id);
        ASSERT_TRUE(control) << id;
        EXPECT_GE(control->rect.top, kDefaultZoomRatio * kDefaultZoomHeight)
            << id << " lies on the image";
        EXPECT_LE(control->rect.right, client.right) << id;
        EXPECT_LE(control->rect.bottom, client.bottom) << id;
    }
    EXPECT_EQ("", SwatchProblems(IDC_STRIP_TEXT_SWATCH, kGrey));
}

// ---------------------------------------------------------------------------
// Two monitors: the last pixel of each, where the known colours are the test picture's

constexpr RECT kPrimary{0, 0, 1280, 1024};
constexpr RECT kSecond{1280, 0, 2304, 768};

class TwoMonitorsColorCopy : public ColorTest {
protected:
    void TearDown() override
    {
        ColorTest::TearDown();
        m_pictures.clear();
    }

    // The test picture on the second monitor too, and on the corner of each monitor
    // with its bottom row, which the pictures over whole monitors leave out.
    void ShowMorePictures()
    {
        const std::vector<RECT> monitors = MonitorRects();
        if (monitors.size() != 2 || !EqualRect(&monitors[0], &kPrimary) ||
            !EqualRect(&monitors[1], &kSecond)) {
            throw HarnessError("not the two monitors of the TwoMonitors display");
        }
        for (const RECT& area : {PictureRect(kSecond), Corner(kPrimary), Corner(kSecond)}) {
            auto picture = std::make_unique<PatternWindow>(PatternAt, area);
            if (!picture->Window() || !picture->WaitUntilShown(RECT{}))
                throw HarnessError("a test picture does not show at " + Corners(area));
            m_pictures.push_back(std::move(picture));
        }
    }

    static RECT Corner(const RECT& monitor)
    {
        return {monitor.right - 16, monitor.bottom - 16, monitor.right, monitor.bottom};
    }

private:
    std::vector<std::unique_ptr<PatternWindow>> m_pictures;
};

TEST_F(TwoMonitorsColorCopy, KReadsTheLastPixelOfEachMonitor)
{
    ShowMorePictures();
    StartOverKnownColours(MeasureIni());
    for (const RECT& monitor : {kPrimary, kSecond}) {
        for (const POINT point : {POINT{monitor.right - 1, monitor.bottom - 1},
                                  POINT{monitor.right - 2, monitor.bottom - 1},
                                  POINT{monitor.right - 1, monitor.bottom - 2}}) {
            ExpectKCopies(point);
        }
    }
}

}  // namespace
}  // namespace e2e
