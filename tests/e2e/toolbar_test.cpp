// The toolbar's buttons follow clicks: the shapes act as one group, top-most applies
// at once, and the zoom flag only changes its check while no measurement runs.
#include <string>

#include "harness/pxtape_test.h"

namespace e2e {
namespace {

// The order follows the values the Shape setting takes in the cases below: 0 line, 1 rectangle, 2
// circle, 3 poly-line, 4 spacing. The test walks this list to find buttons wrongly left checked,
// so a shape command missing here would go untested.
constexpr int kShapeCommands[] = {ID_DRAW_LINE, ID_DRAW_RECT, ID_DRAW_CIRCLE, ID_DRAW_POLYLINE,
                                  ID_MEASURE_SPACING};

struct ShapeClickCase {
    const char* name;
    // The Shape setting as text, written to the settings before the start; savedShape is what the
    // file must hold after the exit.
    const char* storedShape;
    int clicked;
    const char* savedShape;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const ShapeClickCase& c, std::ostream* out) { *out << c.name; }
};

class ShapeButtons : public PxtapeTest, public testing::WithParamInterface<ShapeClickCase> {};

TEST_P(ShapeButtons, ClickChecksTheButtonAndUnchecksTheOthers)
{
    Launch({.ini = std::string("[MainDlg]\r\nShape=") + GetParam().storedShape + "\r\n"});
    ToolbarReader bar = Toolbar();
    ClickToolbarButton(GetParam().clicked);
    // The program handles the click in its own time, so the check is waited for. It comes before
    // the loop because the other buttons say nothing about the click until it has been handled.
    ASSERT_TRUE(WaitFor([&] { return bar.IsChecked(GetParam().clicked); }))
        << "button " << GetParam().clicked << " is not checked after the click";
    for (int command : kShapeCommands) {
        if (command != GetParam().clicked) {
            EXPECT_TRUE(WaitFor([&] { return !bar.IsChecked(command); })) << "button " << command;
        }
    }
    // Escape closes the dialog and still saves the shape. The settings are read after the exit,
    // when the program has finished writing them.
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ(GetParam().savedShape, IniValue(IniText(), "MainDlg", "Shape").value_or("<none>"));
}

// CircleToCircle clicks the button that is already checked: it must stay checked and save 2 again,
// not switch itself off.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ShapeButtons,
    testing::Values(ShapeClickCase{"LineToRect", "0", ID_DRAW_RECT, "1"},
                    ShapeClickCase{"LineToCircle", "0", ID_DRAW_CIRCLE, "2"},
                    ShapeClickCase{"LineToPolyLine", "0", ID_DRAW_POLYLINE, "3"},
                    ShapeClickCase{"LineToSpacing", "0", ID_MEASURE_SPACING, "4"},
                    ShapeClickCase{"SpacingToRect", "4", ID_DRAW_RECT, "1"},
                    ShapeClickCase{"RectToLine", "1", ID_DRAW_LINE, "0"},
                    ShapeClickCase{"CircleToCircle", "2", ID_DRAW_CIRCLE, "2"}),
    CaseName());

class ToolbarToggles : public PxtapeTest {
protected:
    // Wine 8 leaves a window below the top-most band while it owns a top-most popup, such
    // as a tooltip control; name them, so such a failure explains itself.
    std::string OwnedTopMostWindows()
    {
        std::string names;
        // Walks the top-level windows from the top of the z-order down.
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
            if (GetWindow(window, GW_OWNER) == Dialog() && IsTopMost(window)) {
                names += (names.empty() ? "" : ", ") + ClassName(window);
            }
        }
        return names.empty() ? "none" : names;
    }
};

TEST_F(ToolbarToggles, TopMostAppliesAtOnceBothWays)
{
    Launch();
    ToolbarReader bar = Toolbar();
    // Without this known start, the first click could just as well switch top-most off.
    ASSERT_FALSE(IsTopMost(Dialog()));

    ClickToolbarButton(ID_TOPMOST);
    EXPECT_TRUE(WaitFor([&] { return IsTopMost(Dialog()); }))
        << "not top-most after one click; top-most windows it owns: " << OwnedTopMostWindows();
    // The window's style and the button's check are two separate states, so each gets its own
    // wait.
    EXPECT_TRUE(WaitFor([&] { return bar.IsChecked(ID_TOPMOST); }));

    ClickToolbarButton(ID_TOPMOST);
    EXPECT_TRUE(WaitFor([&] { return !IsTopMost(Dialog()); })) << "still top-most after two";
    EXPECT_TRUE(WaitFor([&] { return !bar.IsChecked(ID_TOPMOST); }));
}

TEST_F(ToolbarToggles, ZoomTogglesItsCheckAndOpensNoWindow)
{
    Launch();
    ToolbarReader bar = Toolbar();
    ClickToolbarButton(ID_USE_ZOOM);
    EXPECT_TRUE(WaitFor([&] { return bar.IsChecked(ID_USE_ZOOM); })) << "not checked after a click";
    // Looked at after the check shows; earlier, an empty list could just mean that the click was
    // not handled yet.
    EXPECT_TRUE(App().Popups().empty()) << "a window opened without measurement mode";

    ClickToolbarButton(ID_USE_ZOOM);
    EXPECT_TRUE(WaitFor([&] { return !bar.IsChecked(ID_USE_ZOOM); })) << "checked after two";
}

TEST_F(ToolbarToggles, FlagsAreSavedAtExit)
{
    Launch();
    ToolbarReader bar = Toolbar();
    ClickToolbarButton(ID_USE_ZOOM);
    // Both flags must be seen on before the exit, so that a wrong value in the file points to the
    // saving and not to a lost click.
    ASSERT_TRUE(WaitFor([&] { return bar.IsChecked(ID_USE_ZOOM); }));
    ClickToolbarButton(ID_TOPMOST);
    ASSERT_TRUE(WaitFor([&] { return bar.IsChecked(ID_TOPMOST); }));
    ClickControl(IDOK);
    ASSERT_TRUE(App().WaitForExit());
    const std::string ini = IniText();
    EXPECT_EQ("1", IniValue(ini, "MainDlg", "ZoomDlg").value_or("<none>"));
    EXPECT_EQ("1", IniValue(ini, "MainDlg", "TopMost").value_or("<none>"));
}

}  // namespace
}  // namespace e2e
