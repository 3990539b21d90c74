// The edges of what a real browser draws: Debian's chromium shows a page of boxes of
// known CSS sizes at a scale factor of 1, and the program measures them with Ctrl from
// sloppy clicks, reads the gap between two with the spacing tool, and snaps to a light
// rounded box at a low tolerance only. The page's place on the screen is found from its
// pixels, in the frozen picture the program measures on.
#include <memory>
#include <optional>
#include <string>

#include "harness/browser.h"
#include "harness/input.h"
#include "harness/measure_mode.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

// Chromium's first start on a busy machine takes a while.
constexpr Millis kBrowserTimeout{60000};

// The page, in CSS pixels from its top left: a magenta mark to find it by, box A
// 200 x 100 and box B 120 x 80 with a gap of 100 between them, bars above and below
// that gap, and a rounded light-grey box 160 x 80 (17 below white) under them.
constexpr char kPage[] = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
html, body { margin: 0; padding: 0; background: #ffffff; overflow: hidden; }
div { position: absolute; box-sizing: border-box; }
#mark { left: 8px; top: 8px; width: 16px; height: 16px; background: #ff00ff; }
#top { left: 40px; top: 20px; width: 420px; height: 10px; background: #000000; }
#a { left: 40px; top: 40px; width: 200px; height: 100px; background: #000000; }
#b { left: 340px; top: 40px; width: 120px; height: 80px; background: #000000; }
#bottom { left: 40px; top: 160px; width: 420px; height: 10px; background: #000000; }
#light { left: 40px; top: 200px; width: 160px; height: 80px; background: #eeeeee;
         border-radius: 12px; }
</style></head><body><div id="mark"></div><div id="top"></div><div id="a"></div>
<div id="b"></div><div id="bottom"></div><div id="light"></div></body></html>
)html";

constexpr POINT kMark{8, 8};
constexpr RECT kBoxA{40, 40, 240, 140};
constexpr RECT kBoxB{340, 40, 460, 120};
constexpr RECT kLightBox{40, 200, 200, 280};

constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kBlack = RGB(0, 0, 0);
constexpr Colour kMagenta = RGB(255, 0, 255);
constexpr Colour kLightGrey = RGB(238, 238, 238);

// Pixels of the page, in page coordinates, that show it is drawn whole.
struct Probe {
    POINT at;
    Colour colour;
};
constexpr Probe kProbes[] = {
    {{40, 40}, kBlack},      {{239, 139}, kBlack},     {{39, 40}, kWhite},
    {{240, 139}, kWhite},    {{239, 140}, kWhite},     {{340, 40}, kBlack},
    {{459, 119}, kBlack},    {{339, 40}, kWhite},      {{460, 119}, kWhite},
    {{459, 120}, kWhite},    {{40, 20}, kBlack},       {{459, 29}, kBlack},
    {{290, 30}, kWhite},     {{290, 159}, kWhite},     {{40, 160}, kBlack},
    {{459, 169}, kBlack},    {{100, 200}, kLightGrey}, {{100, 279}, kLightGrey},
    {{40, 240}, kLightGrey}, {{199, 240}, kLightGrey}, {{100, 199}, kWhite},
    {{100, 280}, kWhite},    {{39, 240}, kWhite},      {{200, 240}, kWhite},
};

// The screen point of the page's top left, when the shot shows the whole page there.
std::optional<POINT> FindPage(const ScreenShot& shot)
{
    const RECT area = shot.Area();
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            if (shot.At(x, y) != kMagenta)
                continue;
            const POINT origin{x - kMark.x, y - kMark.y};
            for (const Probe& probe : kProbes) {
                const LONG px = origin.x + probe.at.x, py = origin.y + probe.at.y;
                if (!shot.Contains(px, py) || shot.At(px, py) != probe.colour)
                    return std::nullopt;
            }
            return origin;
        }
    }
    return std::nullopt;
}

class BrowserPage : public MeasureModeTest {
protected:
    void SetUp() override
    {
        MeasureModeTest::SetUp();
        if (!BrowserWindow::Installed())
            GTEST_SKIP() << "no chromium on the Unix side (scripts/setup.sh installs it)";
    }

    void TearDown() override
    {
        MeasureModeTest::TearDown();
        m_browser.reset();
    }

    // Opens the page, starts the program with `ini` over it and enters measurement
    // mode; the page's place is then read off the frozen picture.
    void MeasureOnThePage(const std::string& ini)
    {
        m_browser = std::make_unique<BrowserWindow>(kPage);
        if (!WaitForSettledPage())
            throw HarnessError("the browser does not show the page");
        Launch({.ini = ini});
        if (!BringToForeground(Dialog()))
            throw HarnessError("the main dialog cannot be activated");
        // Away from the page: the spacing tool's cross follows the pointer as soon as
        // the frozen picture is up, and on the page it would hide what finds it.
        const RECT dialog = DialogRect();
        if (!MoveTo({dialog.right - 8, dialog.bottom - 8}))
            throw HarnessError("the mouse does not move");
        // The picture is what the browser showed at that moment: should it have been
        // between two of its paints, the mode starts again once the page is back.
        for (int attempt = 1;; ++attempt) {
            if (!WaitForSettledPage())
                throw HarnessError("the browser does not show the page any more");
            EnterMeasureMode();
            if (const std::optional<POINT> origin = FindPage(ScreenShot::TakeAll())) {
                m_origin = *origin;
                return;
            }
            if (attempt == 3)
                throw HarnessError("three frozen pictures without the whole page");
            ClickStartToLeave();
            if (!WaitForIdle())
                throw HarnessError("measurement mode does not end");
        }
    }

    // Chromium paints the page, and a moment after its first paint now and then once
    // more, blank first: the page counts as shown once it has stayed a second.
    static bool WaitForSettledPage()
    {
        std::optional<ULONGLONG> shownSince;
        return WaitFor(
            [&] {
                const ULONGLONG now = GetTickCount64();
                if (!FindPage(ScreenShot::TakeAll()))
                    shownSince.reset();
                else if (!shownSince)
                    shownSince = now;
                return shownSince && now - *shownSince >= 1000;
            },
            kBrowserTimeout);
    }

    // A page point on the screen.
    POINT At(LONG x, LONG y) const { return {m_origin.x + x, m_origin.y + y}; }

private:
    std::unique_ptr<BrowserWindow> m_browser;
    POINT m_origin{};
};

TEST_F(BrowserPage, BoxesMeasureExactlyWithCtrlAndAsClickedWithout)
{
    MeasureOnThePage(MeasureIni("Shape=1\r\n"));
    {
        ASSERT_TRUE(WaitForXFocus());
        const HeldKey ctrl(L"ctrl", VK_CONTROL);
        // Inside the top-left corners, beyond the bottom-right ones, and the other way.
        DrawRectangle(At(kBoxA.left + 4, kBoxA.top + 3), At(kBoxA.right + 3, kBoxA.bottom + 4));
        EXPECT_TRUE(WaitForSize(200, 100)) << "box A: " << Values();
        DrawRectangle(At(kBoxB.left - 5, kBoxB.top - 2), At(kBoxB.right - 6, kBoxB.bottom - 1));
        EXPECT_TRUE(WaitForSize(120, 80)) << "box B: " << Values();
        // 17 below white is no edge at the default tolerance: the points stay.
        DrawRectangle(At(kLightBox.left + 5, 236), At(kLightBox.right + 6, 244));
        EXPECT_TRUE(WaitForSize(161, 8)) << "light box at tolerance 30: " << Values();
    }
    DrawRectangle(At(kBoxA.left + 4, kBoxA.top + 3), At(kBoxA.right + 3, kBoxA.bottom + 4));
    EXPECT_TRUE(WaitForSize(199, 101)) << "box A without Ctrl: " << Values();
}

TEST_F(BrowserPage, TheSpacingCrossReadsTheGapBetweenTwoBoxes)
{
    MeasureOnThePage(MeasureIni("Shape=4\r\n"));
    // From box A's right edge to box B's left one, and from bar to bar.
    ASSERT_TRUE(MoveTo(At(290, 80)));
    EXPECT_TRUE(WaitForSize(100, 130)) << Values();
    ASSERT_TRUE(MoveTo(At(310, 60)));
    EXPECT_TRUE(WaitForSize(100, 130)) << Values();
}

TEST_F(BrowserPage, ALightRoundedBoxSnapsAtToleranceTen)
{
    MeasureOnThePage(MeasureIni("Shape=1\r\n[PseudoDesktop]\r\nEdgeTolerance=10\r\n"));
    ASSERT_TRUE(WaitForXFocus());
    const HeldKey ctrl(L"ctrl", VK_CONTROL);
    // Across the middle, where its sides are straight, and down its middle.
    DrawRectangle(At(kLightBox.left + 5, 236), At(kLightBox.right + 6, 244));
    EXPECT_TRUE(WaitForSize(160, 8)) << "across: " << Values();
    DrawRectangle(At(116, kLightBox.top + 4), At(124, kLightBox.bottom + 3));
    EXPECT_TRUE(WaitForSize(8, 80)) << "down: " << Values();
}

}  // namespace
}  // namespace e2e
