// What the user sees is whole: every toolbar button shows on the screen inside the main
// dialog and works when clicked there, and every text of the main dialog, Setup, the
// About box and the zoom window fits its control in the control's own font. In English
// and Japanese, at the display's own scale and after WM_DPICHANGED to 96, 144 and 192 DPI
// and back (sent from inside the program, as Windows sends it when a window moves to a
// monitor of another scale), with each font set the tests have: the system's stand-ins
// of the ordinary displays (WholeLayout, at 96 DPI; HighDpiWholeLayout, at 144) and Wine's
// own fonts, whose Tahoma and MS Sans Serif have Windows' metrics (WineFontsWholeLayout).
#include <algorithm>
#include <string>
#include <vector>

#include "harness/layout.h"
#include "harness/measure_mode.h"
#include "harness/pxtape_test.h"
#include "harness/screen.h"
#include "ui_texts.h"

namespace e2e {
namespace {

// The scales the layout is checked at.
constexpr UINT kScales[] = {96, 144, 192};

// The toolbar's images are enlarged by whole factors only: twice from 200 %.
int ImageFactor(UINT dpi)
{
    return dpi >= 192 ? 2 : 1;
}

UINT DisplayDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

// The display's scale, each other one, and the display's again: there and back.
std::vector<UINT> ScalesThereAndBack()
{
    const UINT first = DisplayDpi();
    std::vector<UINT> scales{first};
    for (const UINT dpi : kScales) {
        if (dpi != first)
            scales.push_back(dpi);
    }
    scales.push_back(first);
    return scales;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// A toolbar button found on the screen by its image.
struct ShownButton {
    int command;
    RECT image;  // on the screen
};

// Room for the dialogs to grow to 200 % on the screen.
const std::string kTopLeftIni = "[MainDlg]\r\nDlgX=20\r\nDlgY=20\r\nZoomDlg=1\r\n";

template <WORD Language>
class WholeLayoutTest : public MeasureModeTest {
protected:
    WORD ExpectedLanguage() const override { return Language; }

    // Sends the window WM_DPICHANGED for `to` with the rectangle Windows suggests, its
    // own scaled from `from` about its top-left corner, and waits until it has taken it.
    void ChangeDpi(HWND window, UINT from, UINT to)
    {
        const RECT now = WindowRect(window);
        const RECT suggested{
            now.left, now.top,
            now.left + MulDiv(Width(now), static_cast<int>(to), static_cast<int>(from)),
            now.top + MulDiv(Height(now), static_cast<int>(to), static_cast<int>(from))};
        ASSERT_TRUE(SendDpiChanged(window, to, suggested)) << "the probe could not send it";
        EXPECT_TRUE(WaitFor([&] {
            const RECT place = WindowRect(window);
            return place.left == suggested.left && place.top == suggested.top &&
                   Width(place) >= Width(suggested) && Height(place) >= Height(suggested);
        })) << "at "
            << Corners(WindowRect(window)) << ", not at " << Corners(suggested);
    }

    // Calls `look` with each scale of ScalesThereAndBack, the window laid out for it.
    // Returns the number of scales.
    template <typename Look>
    size_t AtEveryScale(HWND window, Look look)
    {
        const std::vector<UINT> scales = ScalesThereAndBack();
        for (size_t i = 0; i < scales.size(); ++i) {
            if (i > 0) {
                ChangeDpi(window, scales[i - 1], scales[i]);
                if (HasFatalFailure())
                    break;
            }
            look(scales[i]);
        }
        return scales.size();
    }

    // ---- The toolbar on the screen ---------------------------------------------

    // Every button's image, found once in the main dialog's client area on the screen:
    // whole, and in one place only. Waits until all show (a toolbar made anew paints
    // when its turn comes).
    std::vector<ShownButton> FindButtonsOnScreen(UINT dpi)
    {
        const std::vector<ToolbarImage> images =
            ReadToolbarImages(PxtapeApp::SourceExecutable(), ImageFactor(dpi));
        if (images.empty())
            throw HarnessError("the toolbar's images cannot be read from the executable");
        // Nothing hot or hovered where the buttons are.
        if (!MoveMouseTo({5, 5}))
            throw HarnessError("the mouse does not move");
        std::vector<ShownButton> shown;
        std::string missing;
        const bool found = WaitFor([&] {
            const ScreenShot shot = ScreenShot::TakeClient(Dialog());
            shown.clear();
            missing.clear();
            for (const ToolbarImage& image : images) {
                const std::vector<POINT> places = FindImage(shot, image);
                if (places.size() != 1) {
                    missing += std::to_string(image.command) + " (" +
                               std::to_string(places.size()) + " places) ";
                    continue;
                }
                const POINT at = places.front();
                shown.push_back(
                    {image.command, RECT{at.x, at.y, at.x + image.width, at.y + image.height}});
            }
            return missing.empty();
        });
        if (!found) {
            ADD_FAILURE() << "at " << dpi << " DPI these buttons' images do not show whole"
                          << " inside the main dialog's client area "
                          << Corners(ScreenShot::TakeClient(Dialog()).Area()) << ": " << missing;
        }
        return shown;
    }

    // Clicks every button where its image shows and sees it work: each shape button
    // checks its shape, the top-most button turns the dialog's top-most state over and
    // the zoom button its check. The line comes last, so the shape is the line again.
    void ClickEveryButton(const std::vector<ShownButton>& shown, UINT dpi)
    {
        const auto at = [&](int command) -> std::optional<POINT> {
            for (const ShownButton& button : shown) {
                if (button.command == command)
                    return Center(button.image);
            }
            return std::nullopt;
        };
        if (!BringToForeground(Dialog()))
            throw HarnessError("the main dialog cannot be activated");
        const HWND toolbar = FindToolbar(Dialog());
        ToolbarReader bar(toolbar);
        const auto click = [&](int command) {
            const std::optional<POINT> point = at(command);
            if (point)
                ClickOrThrow(toolbar, *point);
            return point.has_value();
        };
        for (const int shape :
             {ID_DRAW_RECT, ID_DRAW_CIRCLE, ID_DRAW_POLYLINE, ID_MEASURE_SPACING, ID_DRAW_LINE}) {
            if (click(shape)) {
                EXPECT_TRUE(WaitFor([&] { return bar.IsChecked(shape); }))
                    << "at " << dpi << " DPI a click on the image of " << shape
                    << " does not choose its shape";
            }
        }
        const bool topMost = IsTopMost(Dialog());
        if (click(ID_TOPMOST)) {
            EXPECT_TRUE(WaitFor([&] { return IsTopMost(Dialog()) != topMost; }))
                << "at " << dpi << " DPI a click on the top-most image does not change it";
        }
        const bool zoom = bar.IsChecked(ID_USE_ZOOM);
        if (click(ID_USE_ZOOM)) {
            EXPECT_TRUE(WaitFor([&] { return bar.IsChecked(ID_USE_ZOOM) != zoom; }))
                << "at " << dpi << " DPI a click on the zoom image does not turn it over";
        }
    }

    void ExpectEveryButtonShownAndWorking()
    {
        Launch({.ini = kTopLeftIni});
        const size_t rounds = AtEveryScale(
            Dialog(), [&](UINT dpi) { ClickEveryButton(FindButtonsOnScreen(dpi), dpi); });
        ASSERT_FALSE(HasFatalFailure());
        // What the clicks changed is what the program saves: each round turned the
        // top-most flag (off at the start) and the zoom flag (on) over once, and the line
        // came last.
        const bool odd = rounds % 2 == 1;
        ClickControl(IDOK);
        ASSERT_TRUE(App().WaitForExit());
        const std::string ini = IniText();
        EXPECT_EQ("0", IniValue(ini, "MainDlg", "Shape").value_or("<none>"));
        EXPECT_EQ(odd ? "1" : "0", IniValue(ini, "MainDlg", "TopMost").value_or("<none>"));
        EXPECT_EQ(odd ? "0" : "1", IniValue(ini, "MainDlg", "ZoomDlg").value_or("<none>"));
    }

    // ---- The texts ------------------------------------------------------------

    void ExpectTextsFit(HWND window, const char* name, UINT dpi)
    {
        const std::optional<DialogLayout> layout = ReadLayout(window);
        ASSERT_TRUE(layout) << "the probe could not read the " << name;
        const std::vector<std::string> clipped = ClippedTexts(*layout, dpi);
        EXPECT_TRUE(clipped.empty())
            << "cut in the " << name << " at " << dpi << " DPI:" << Lines(clipped);
    }

    // Tabs on in Setup until the focus is in `control`.
    void TabTo(int control)
    {
        const HWND target = GetDlgItem(m_setup, control);
        for (int i = 0; i < 20 && FocusedWindow(m_setup) != target; ++i) {
            const HWND before = FocusedWindow(m_setup);
            PressKeyIn(VK_TAB, m_setup);
            WaitFor([&] { return FocusedWindow(m_setup) != before; });
        }
        if (!WaitFor([&] { return FocusedWindow(m_setup) == target; }))
            throw HarnessError("the focus does not reach Setup's control " +
                               std::to_string(control));
    }

    // Setup's help text at the right, after it has changed from `before`.
    std::string WaitForNewHelp(const std::string& before)
    {
        std::string help;
        WaitFor([&] {
            help = ControlText(m_setup, IDC_HELP_TEXT);
            return !help.empty() && help != before;
        });
        return help;
    }

    // Every help text Setup shows, each in turn, and the dialog's texts with it: the
    // fields show theirs with the focus, the guide's check box and the pen's colour
    // button with a click (the colour dialog it opens is cancelled).
    void ExpectSetupTextsFitWithEveryHelp(UINT dpi)
    {
        std::vector<std::string> shown;
        const auto look = [&] {
            shown.push_back(WaitForNewHelp(shown.empty() ? "" : shown.back()));
            ExpectTextsFit(m_setup, "Setup dialog", dpi);
        };
        TabTo(IDC_ZOOM_WIDTH);
        look();
        ClickButtonIn(m_setup, IDC_GUIDE_XOR);
        look();
        TabTo(IDC_PEN_SIZE);
        look();
        ClickButtonIn(m_setup, IDC_PEN_COLOR);
        const HWND colors = WaitForValue([&]() -> HWND {
            for (HWND popup : App().Popups()) {
                if (popup != m_setup)
                    return popup;
            }
            return nullptr;
        });
        ASSERT_NE(nullptr, colors) << "no colour dialog";
        PressKeyIn(VK_ESCAPE, colors);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(colors); })) << "the colour dialog stays";
        look();
        TabTo(IDC_WAIT_TIME);
        look();
        TabTo(IDC_EDGE_TOLERANCE);
        look();
        std::vector<std::string> distinct = shown;
        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(6u, std::unique(distinct.begin(), distinct.end()) - distinct.begin())
            << "help texts seen at " << dpi << " DPI:" << Lines(shown);
    }

    void ExpectEveryTextFits()
    {
        Launch({.ini = kTopLeftIni});
        AtEveryScale(Dialog(), [&](UINT dpi) { ExpectTextsFit(Dialog(), "main dialog", dpi); });

        m_setup = OpenSetup();
        AtEveryScale(m_setup, [&](UINT dpi) { ExpectSetupTextsFitWithEveryHelp(dpi); });
        ASSERT_TRUE(CloseSetup(m_setup, IDCANCEL));

        if (!OpenSystemMenu(Dialog()))
            throw HarnessError("the system menu does not open");
        // About: the last item of the system menu.
        PressKey(VK_END);
        PressKey(VK_RETURN);
        const HWND about =
            App().WaitForPopup((Language == LANG_JAPANESE ? kJapanese : kEnglish).aboutCaption);
        ASSERT_NE(nullptr, about) << "no About box";
        AtEveryScale(about, [&](UINT dpi) { ExpectTextsFit(about, "About box", dpi); });
        ClickButtonIn(about, IDOK);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(about); }));

        // The zoom window: it comes with measurement mode.
        ASSERT_NE(nullptr, EnterMeasureMode());
        HWND zoom = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (zoom = ZoomWindow()) != nullptr; })) << "no zoom window";
        ExpectTextsFit(zoom, "zoom window", DisplayDpi());
    }

private:
    HWND m_setup = nullptr;
};

class WholeLayout : public WholeLayoutTest<LANG_ENGLISH> {};
class JapaneseWholeLayout : public WholeLayoutTest<LANG_JAPANESE> {};
class HighDpiWholeLayout : public WholeLayoutTest<LANG_ENGLISH> {};
class HighDpiJapaneseWholeLayout : public WholeLayoutTest<LANG_JAPANESE> {};
class WineFontsWholeLayout : public WholeLayoutTest<LANG_ENGLISH> {};
class WineFontsJapaneseWholeLayout : public WholeLayoutTest<LANG_JAPANESE> {};

TEST_F(WholeLayout, EveryToolbarButtonShowsAndWorks)
{
    ExpectEveryButtonShownAndWorking();
}
TEST_F(WholeLayout, EveryTextFits)
{
    ExpectEveryTextFits();
}
TEST_F(JapaneseWholeLayout, EveryToolbarButtonShowsAndWorks)
{
    ExpectEveryButtonShownAndWorking();
}
TEST_F(JapaneseWholeLayout, EveryTextFits)
{
    ExpectEveryTextFits();
}
TEST_F(HighDpiWholeLayout, EveryToolbarButtonShowsAndWorks)
{
    ExpectEveryButtonShownAndWorking();
}
TEST_F(HighDpiWholeLayout, EveryTextFits)
{
    ExpectEveryTextFits();
}
TEST_F(HighDpiJapaneseWholeLayout, EveryToolbarButtonShowsAndWorks)
{
    ExpectEveryButtonShownAndWorking();
}
TEST_F(HighDpiJapaneseWholeLayout, EveryTextFits)
{
    ExpectEveryTextFits();
}
TEST_F(WineFontsWholeLayout, EveryToolbarButtonShowsAndWorks)
{
    ExpectEveryButtonShownAndWorking();
}
TEST_F(WineFontsWholeLayout, EveryTextFits)
{
    ExpectEveryTextFits();
}
TEST_F(WineFontsJapaneseWholeLayout, EveryToolbarButtonShowsAndWorks)
{
    ExpectEveryButtonShownAndWorking();
}
TEST_F(WineFontsJapaneseWholeLayout, EveryTextFits)
{
    ExpectEveryTextFits();
}

}  // namespace
}  // namespace e2e
