// The keyboard on the frozen picture: once a click has given the picture the focus, the
// arrow keys move the pointer by one pixel (ten with Shift) through the mouse's path,
// Enter and Space click where the pointer is, and Escape drops the shape in progress or,
// with none, ends measurement mode.
#include <string>

#include "harness/measure_mode.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

constexpr int kShapeCommands[] = {ID_DRAW_LINE, ID_DRAW_RECT, ID_DRAW_CIRCLE, ID_DRAW_POLYLINE};

class OverlayKeys : public MeasureModeTest {
protected:
    static POINT Pointer()
    {
        POINT point{};
        GetCursorPos(&point);
        return point;
    }
    bool WaitForPointer(POINT expected)
    {
        return WaitFor([&] {
            const POINT seen = Pointer();
            return seen.x == expected.x && seen.y == expected.y;
        });
    }
    bool WaitForShapeButtons(bool enabled)
    {
        ToolbarReader bar = Toolbar();
        for (int command : kShapeCommands) {
            if (!WaitFor([&] { return bar.IsEnabled(command) == enabled; }))
                return false;
        }
        return true;
    }
    // The screen outside the main dialog shows the picture as captured.
    ::testing::AssertionResult PictureIsClean()
    {
        const RECT dialog = DialogRect();
        const ScreenShot shot = WaitForScreen(
            [&](const ScreenShot& s) { return PatternMismatches(s, dialog).count == 0; });
        const Mismatches found = PatternMismatches(shot, dialog);
        if (found.count == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << Describe(found);
    }
};

TEST_F(OverlayKeys, ArrowsMoveThePointerByOneAndShiftArrowsByTen)
{
    LaunchOverPattern();
    EnterMeasureMode();
    ASSERT_TRUE(Click({100, 100}));

    XKey(L"Right");
    ASSERT_TRUE(WaitForPointer({101, 100}));
    EXPECT_TRUE(WaitForValues("1", "0", "1")) << Values();
    XKey(L"shift+Down");
    ASSERT_TRUE(WaitForPointer({101, 110}));
    EXPECT_TRUE(WaitForValues("1", "10", "10.0498756211209")) << Values();
    XKey(L"Left");
    XKey(L"Left");
    XKey(L"shift+Up");
    ASSERT_TRUE(WaitForPointer({99, 100}));
    EXPECT_TRUE(WaitForValues("-1", "0", "1")) << Values();
    XKey(L"shift+Right");
    XKey(L"shift+Right");
    XKey(L"shift+Right");
    XKey(L"Down");
    XKey(L"Down");
    XKey(L"Down");
    XKey(L"Down");
    ASSERT_TRUE(WaitForPointer({129, 104}));
    EXPECT_TRUE(WaitForValues("29", "4", "29.2745623366089")) << Values();

    // The line is still in progress: the keys moved the pointer, they clicked nothing.
    EXPECT_TRUE(WaitForShapeButtons(false));
    ASSERT_TRUE(Click({129, 104}));
    EXPECT_TRUE(WaitForShapeButtons(true));
    EXPECT_TRUE(PictureIsClean());
    EXPECT_EQ("29, 4, 29.2745623366089", Values());
}

TEST_F(OverlayKeys, ArrowsStopAtTheEdgesOfTheScreen)
{
    LaunchOverPattern();
    EnterMeasureMode();
    const RECT screen = ScreenRect();
    ASSERT_TRUE(Click({5, 300}));
    XKey(L"shift+Left");
    ASSERT_TRUE(WaitForPointer({0, 300}));
    EXPECT_TRUE(WaitForValues("-5", "0", "5")) << Values();
    XKey(L"Left");
    XKey(L"Up");
    ASSERT_TRUE(WaitForPointer({0, 299}));
    EXPECT_TRUE(WaitForValues("-5", "-1", "5.09901951359278")) << Values();
    ASSERT_TRUE(Click({0, 299}));

    ASSERT_TRUE(Click({screen.right - 4, screen.bottom - 2}));
    XKey(L"shift+Right");
    XKey(L"shift+Down");
    ASSERT_TRUE(WaitForPointer({screen.right - 1, screen.bottom - 1}));
    EXPECT_TRUE(WaitForValues("3", "1", "3.16227766016838")) << Values();
}

TEST_F(OverlayKeys, EnterAnchorsAndFinishesALineWhereThePointerIs)
{
    LaunchOverPattern();
    EnterMeasureMode();
    // A click gives the picture the focus; the line it anchors is dropped again.
    ASSERT_TRUE(Click({400, 400}));
    XKey(L"Escape");
    ASSERT_TRUE(WaitForShapeButtons(true));

    ASSERT_TRUE(MoveTo({200, 200}));
    XKey(L"Return");
    ASSERT_TRUE(WaitForShapeButtons(false)) << "Enter anchored no line";
    ASSERT_TRUE(MoveTo({230, 240}));
    ASSERT_TRUE(WaitForValues("30", "40", "50")) << Values();
    XKey(L"shift+Right");
    ASSERT_TRUE(WaitForValues("40", "40", "56.5685424949238")) << Values();
    XKey(L"Return");
    ASSERT_TRUE(WaitForShapeButtons(true)) << "Enter finished no line";
    EXPECT_TRUE(PictureIsClean());
    EXPECT_EQ("40, 40, 56.5685424949238", Values());
    EXPECT_TRUE(OnOverlay());

    // Space does the same.
    XKey(L"space");
    ASSERT_TRUE(WaitForShapeButtons(false)) << "Space anchored no line";
    XKey(L"Up");
    ASSERT_TRUE(WaitForValues("0", "-1", "1")) << Values();
    XKey(L"space");
    ASSERT_TRUE(WaitForShapeButtons(true)) << "Space finished no line";
    EXPECT_EQ("0, -1, 1", Values());
}

TEST_F(OverlayKeys, EscapeDropsTheShapeInProgressThenEndsTheMode)
{
    LaunchOverPattern(MeasureIni("Shape=3\r\n"));
    EnterMeasureMode();
    // A finished poly-line first: its values are the ones to come back.
    ASSERT_TRUE(Click({100, 100}));
    ASSERT_TRUE(MoveTo({103, 104}));
    ASSERT_TRUE(RightClick({103, 104}));
    ASSERT_TRUE(WaitForShapeButtons(true));
    ASSERT_TRUE(WaitForValues("3", "4", "5")) << Values();

    ASSERT_TRUE(Click({200, 200}));
    ASSERT_TRUE(Click({260, 280}));
    ASSERT_TRUE(MoveTo({260, 340}));
    ASSERT_TRUE(WaitForValues("0", "60", "160")) << Values();
    ASSERT_TRUE(WaitForShapeButtons(false));

    XKey(L"Escape");
    EXPECT_TRUE(WaitForShapeButtons(true)) << "the poly-line is still in progress";
    EXPECT_TRUE(WaitForValues("3", "4", "5")) << Values();
    EXPECT_TRUE(PictureIsClean()) << "after Escape";
    EXPECT_TRUE(OnOverlay()) << "Escape with a shape in progress ended the mode";
    // The pointer's moves draw no band now.
    ASSERT_TRUE(MoveTo({300, 300}));
    EXPECT_TRUE(PictureIsClean()) << "after a move";
    EXPECT_EQ("3, 4, 5", Values());

    XKey(L"Escape");
    EXPECT_TRUE(WaitForIdle()) << "Escape with no shape in progress left the mode on";
    EXPECT_EQ("3, 4, 5", Values());
}

}  // namespace
}  // namespace e2e
