// The edges of the frozen picture: with Ctrl held every point snaps to the nearest
// edges, and the spacing tool reads the free space around the pointer. The program
// measures over a picture of boxes of known sizes that the driver draws itself.
#include <sstream>
#include <string>

#include "harness/measure_mode.h"
#include "harness/toolbar.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kBlack = RGB(0, 0, 0);
// 17 below white in every channel: an edge at a tolerance of 10, none at 30.
constexpr Colour kLightGrey = RGB(238, 238, 238);

// Box A is 200 x 100 at (100, 100), box B 120 x 80 at (400, 100), 100 pixels right
// of A; a bar across the screen below them; the light box 160 x 80 at (100, 300).
constexpr RECT kBoxA{100, 100, 300, 200};
constexpr RECT kBoxB{400, 100, 520, 180};
constexpr RECT kBar{0, 250, 700, 260};
constexpr RECT kLightBox{100, 300, 260, 380};

Colour Boxes(LONG x, LONG y)
{
    if (Inside(kBoxA, x, y) || Inside(kBoxB, x, y) || Inside(kBar, x, y))
        return kBlack;
    if (Inside(kLightBox, x, y))
        return kLightGrey;
    return kWhite;
}

class EdgeSnap : public MeasureModeTest {};

TEST_F(EdgeSnap, ARectangleWithCtrlMeasuresTheBoxFromSloppyClicks)
{
    LaunchOverPattern(MeasureIni("Shape=1\r\n"), Boxes);
    EnterMeasureMode();
    {
        ASSERT_TRUE(WaitForXFocus());
        const HeldKey ctrl(L"ctrl", VK_CONTROL);
        // A few pixels inside the top-left corner, a few beyond the bottom right.
        DrawRectangle({kBoxA.left + 4, kBoxA.top + 3}, {kBoxA.right + 3, kBoxA.bottom + 4});
        EXPECT_TRUE(WaitForSize(200, 100)) << Values();
        DrawRectangle({kBoxB.left - 5, kBoxB.top - 2}, {kBoxB.right - 6, kBoxB.bottom - 1});
        EXPECT_TRUE(WaitForSize(120, 80)) << Values();
    }
}

TEST_F(EdgeSnap, WithoutCtrlThePointsAreThePointersOwn)
{
    LaunchOverPattern(MeasureIni("Shape=1\r\n"), Boxes);
    EnterMeasureMode();
    DrawRectangle({kBoxA.left + 4, kBoxA.top + 3}, {kBoxA.right + 3, kBoxA.bottom + 4});
    EXPECT_TRUE(WaitForSize(199, 101)) << Values();
}

TEST_F(EdgeSnap, ALowContrastBoxSnapsAtToleranceTenOnly)
{
    const POINT from{kLightBox.left + 4, kLightBox.top + 4};
    const POINT to{kLightBox.right + 3, kLightBox.bottom + 3};
    LaunchOverPattern(MeasureIni("Shape=1\r\n[PseudoDesktop]\r\nEdgeTolerance=10\r\n"), Boxes);
    EnterMeasureMode();
    {
        ASSERT_TRUE(WaitForXFocus());
        const HeldKey ctrl(L"ctrl", VK_CONTROL);
        DrawRectangle(from, to);
        EXPECT_TRUE(WaitForSize(160, 80)) << "at tolerance 10: " << Values();
    }
}

TEST_F(EdgeSnap, ALowContrastBoxIsNoEdgeAtTheDefaultTolerance)
{
    const POINT from{kLightBox.left + 4, kLightBox.top + 4};
    const POINT to{kLightBox.right + 3, kLightBox.bottom + 3};
    LaunchOverPattern(MeasureIni("Shape=1\r\n"), Boxes);
    EnterMeasureMode();
    {
        ASSERT_TRUE(WaitForXFocus());
        const HeldKey ctrl(L"ctrl", VK_CONTROL);
        DrawRectangle(from, to);
        EXPECT_TRUE(WaitForSize(159, 79)) << "at tolerance 30: " << Values();
    }
}

TEST_F(EdgeSnap, TheZoomWindowShowsTheSnappedPoint)
{
    // The zoom window away from the boxes.
    LaunchOverPattern(MeasureIni("ZoomDlg=1\r\n") + "[ZoomDlg]\r\nDlgX=700\r\nDlgY=60\r\n", Boxes);
    EnterMeasureMode();
    HWND zoom = WaitForValue([&] { return ZoomWindow(); });
    ASSERT_TRUE(zoom);
    // The screen shows it where Wine has it once the window manager has placed it.
    ASSERT_TRUE(WaitFor([&] { return IsOnXScreen(zoom) && IsPlacedAsXHasIt(zoom); }));
    // Inside a block of the zoom image, clear of the guide cross around the middle one.
    const auto block = [&](const ScreenShot& shot, LONG dx, LONG dy) {
        const LONG x = kDefaultZoomRatio * ((kDefaultZoomWidth - 1) / 2 + dx) + 2;
        const LONG y = kDefaultZoomRatio * ((kDefaultZoomHeight - 1) / 2 + dy) + 2;
        return shot.At(shot.Area().left + x, shot.Area().top + y);
    };
    // The middle block is the box's corner pixel, the ones left of and above it white.
    const auto showsTheCorner = [&] {
        const ScreenShot shot = ScreenShot::TakeClient(zoom);
        return block(shot, 0, 0) == kBlack && block(shot, -1, 0) == kWhite &&
               block(shot, 0, -1) == kWhite && block(shot, 1, 1) == kBlack;
    };
    {
        ASSERT_TRUE(WaitForXFocus());
        const HeldKey ctrl(L"ctrl", VK_CONTROL);
        ASSERT_TRUE(MoveTo({kBoxA.left + 4, kBoxA.top + 3}));
        EXPECT_TRUE(WaitFor(showsTheCorner)) << "with Ctrl";
    }
    // Without Ctrl the middle is the pointer's own pixel, inside the box.
    ASSERT_TRUE(MoveTo({kBoxA.left + 5, kBoxA.top + 4}));
    EXPECT_TRUE(WaitFor([&] {
        const ScreenShot shot = ScreenShot::TakeClient(zoom);
        return block(shot, 0, 0) == kBlack && block(shot, -1, 0) == kBlack &&
               block(shot, 0, -1) == kBlack;
    })) << "without Ctrl";
}

// ---------------------------------------------------------------------------
// The spacing tool

class SpacingTool : public EdgeSnap {
protected:
    // The picture with exactly one cross XORed on it in the default pen, one pixel wide:
    // the horizontal arm through `pointer` and the vertical one without its middle.
    static std::string CrossProblems(const ScreenShot& shot, const RECT& except, POINT pointer,
                                     const RECT& cross)
    {
        long wrong = 0;
        POINT first{-1, -1};
        const RECT area = shot.Area();
        for (LONG y = area.top; y < area.bottom; ++y) {
            for (LONG x = area.left; x < area.right; ++x) {
                if (Inside(except, x, y))
                    continue;
                const bool across = y == pointer.y && x >= cross.left && x < cross.right;
                const bool down =
                    x == pointer.x && y != pointer.y && y >= cross.top && y < cross.bottom;
                const Colour expected =
                    across || down ? Boxes(x, y) ^ kDefaultPenColour : Boxes(x, y);
                if (shot.At(x, y) != expected && wrong++ == 0)
                    first = {x, y};
            }
        }
        if (wrong == 0)
            return {};
        std::ostringstream text;
        text << wrong << " pixels wrong, first at (" << first.x << ", " << first.y << ")";
        return text.str();
    }

    bool WaitForCross(POINT pointer, const RECT& cross)
    {
        const RECT dialog = DialogRect();
        return WaitFor(
            [&] { return CrossProblems(ScreenShot::TakeAll(), dialog, pointer, cross).empty(); });
    }
};

TEST_F(SpacingTool, TheCrossReadsTheGapBetweenTwoBoxesAndMovesWithoutATrace)
{
    LaunchOverPattern(MeasureIni("Shape=4\r\n[PseudoDesktop]\r\nPenSize=1\r\n"), Boxes);
    EnterMeasureMode();

    // Between the boxes: 100 across, and down from the screen's top to the bar.
    const POINT gap{350, 150};
    ASSERT_TRUE(MoveTo(gap));
    EXPECT_TRUE(WaitForSize(100, 250)) << Values();
    EXPECT_TRUE(WaitForCross(gap, {300, 0, 400, 250}))
        << CrossProblems(ScreenShot::TakeAll(), DialogRect(), gap, {300, 0, 400, 250});

    // Right of box B the arm runs to the screen's edge; the first cross is gone.
    const POINT open{600, 150};
    const RECT openCross{kBoxB.right, 0, ScreenRect().right, kBar.top};
    ASSERT_TRUE(MoveTo(open));
    EXPECT_TRUE(WaitForSize(ScreenRect().right - kBoxB.right, 250)) << Values();
    EXPECT_TRUE(WaitForCross(open, openCross))
        << CrossProblems(ScreenShot::TakeAll(), DialogRect(), open, openCross);

    // The shape buttons stay free with the cross on the screen.
    ToolbarReader bar = Toolbar();
    EXPECT_TRUE(bar.IsChecked(ID_MEASURE_SPACING));
    for (int command : {ID_DRAW_LINE, ID_DRAW_RECT, ID_MEASURE_SPACING})
        EXPECT_TRUE(bar.IsEnabled(command)) << command;

    ASSERT_TRUE(RightClick(open));
    ASSERT_TRUE(WaitForIdle());
    EXPECT_TRUE(WaitForSize(ScreenRect().right - kBoxB.right, 250))
        << "after the mode: " << Values();
}

TEST_F(SpacingTool, ALeftClickFreezesTheCrossAndTheNextLetsItFollow)
{
    LaunchOverPattern(MeasureIni("Shape=4\r\n[PseudoDesktop]\r\nPenSize=1\r\n"), Boxes);
    EnterMeasureMode();

    // Inside box A: the box itself.
    const POINT inside{150, 130};
    ASSERT_TRUE(Click(inside));
    EXPECT_TRUE(WaitForSize(200, 100)) << Values();
    const RECT boxCross{kBoxA.left, kBoxA.top, kBoxA.right, kBoxA.bottom};
    EXPECT_TRUE(WaitForCross(inside, boxCross));

    // Frozen: the cross and the values stay while the pointer goes elsewhere.
    ASSERT_TRUE(MoveTo({350, 150}));
    ASSERT_TRUE(MoveTo({450, 140}));
    EXPECT_EQ("200", Field(IDC_PIXEL_X));
    EXPECT_TRUE(WaitForCross(inside, boxCross))
        << CrossProblems(ScreenShot::TakeAll(), DialogRect(), inside, boxCross);

    // Released: the cross follows again, from box B.
    const POINT inB{450, 140};
    ASSERT_TRUE(Click(inB));
    EXPECT_TRUE(WaitForSize(120, 80)) << Values();
    EXPECT_TRUE(WaitForCross(inB, {kBoxB.left, kBoxB.top, kBoxB.right, kBoxB.bottom}));
    ASSERT_TRUE(MoveTo(inside));
    EXPECT_TRUE(WaitForSize(200, 100)) << Values();
}

}  // namespace
}  // namespace e2e
