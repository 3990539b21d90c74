// Display scales. The HighDpi suites run in a Wine prefix at 144 DPI (150 %), where the
// program starts at that scale: its dialogs are laid out larger without clipping a text,
// the toolbar shows whole images, and a measurement is in screen pixels all the same.
//
// Wine never sends WM_DPICHANGED itself (every window has the system's DPI), so on the
// ordinary display the probe sends it from inside the program, as Windows does when the
// user moves a window to a monitor of another scale, with the rectangle Windows would
// suggest: the old one grown with the scale about its top-left corner.
#include <algorithm>
#include <string>
#include <vector>

#include "harness/layout.h"
#include "harness/measure_mode.h"
#include "harness/pxtape_test.h"
#include "harness/screen.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

constexpr UINT kNormalDpi = 96;
constexpr UINT kLargeDpi = 144;

// At 96 DPI, as the DpiChange tests read them on the ordinary display: the dialog
// manager's base units of the templates' font (the pixels of 4 x 8 dialog units), and
// the main dialog's client area (the template's 303 pixels and one more, which the
// toolbar's buttons need beyond the template's frame).
constexpr SIZE kBaseUnitsAt96{7, 14};
constexpr SIZE kMainClientAt96{304, 196};

// The toolbar's images at 96 DPI.
constexpr SIZE kToolbarImage{16, 15};

RECT GrownAboutTopLeft(const RECT& window, UINT dpi)
{
    const int scale = static_cast<int>(dpi);
    return RECT{window.left, window.top, window.left + MulDiv(Width(window), scale, kNormalDpi),
                window.top + MulDiv(Height(window), scale, kNormalDpi)};
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

const ControlLayout* FindClass(const DialogLayout& layout, const std::string& className)
{
    for (const ControlLayout& control : layout.controls) {
        if (control.className == className)
            return &control;
    }
    return nullptr;
}

constexpr int kToolbarCommands[] = {ID_DRAW_LINE,     ID_DRAW_RECT,       ID_DRAW_CIRCLE,
                                    ID_DRAW_POLYLINE, ID_MEASURE_SPACING, ID_TOPMOST,
                                    ID_USE_ZOOM};

// Problems with the toolbar: each button's image (centred in it, `imageFactor` times
// its size at 96) must show whole inside the toolbar, the toolbar lie inside the
// dialog's client area, and each button be at least `minimum` large.
std::string ToolbarProblems(HWND dialog, SIZE minimum, int imageFactor = 1)
{
    const HWND toolbar = FindToolbar(dialog);
    if (!toolbar)
        return "no toolbar";
    std::string problems;
    RECT client{};
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT bar = WindowRect(toolbar);
    if (!Inside(bar, client))
        problems += " toolbar " + Corners(bar) + " outside the client area " + Corners(client);
    const ToolbarReader reader(toolbar);
    const LONG imageWidth = kToolbarImage.cx * imageFactor;
    const LONG imageHeight = kToolbarImage.cy * imageFactor;
    for (int command : kToolbarCommands) {
        const std::optional<RECT> button = reader.ButtonRect(command);
        if (!button) {
            problems += " no button " + std::to_string(command);
            continue;
        }
        const LONG left = button->left + (Width(*button) - imageWidth) / 2;
        const LONG top = button->top + (Height(*button) - imageHeight) / 2;
        const RECT image{left, top, left + imageWidth, top + imageHeight};
        if (!Inside(image, bar) || Width(*button) < minimum.cx || Height(*button) < minimum.cy) {
            problems += " button " + std::to_string(command) + " at " + Corners(*button) +
                        " in the toolbar at " + Corners(bar);
        }
    }
    return problems;
}

// A shot of the dialog's toolbar once it has painted: every button shows an image (a
// pixel unlike the button's face) and two shots in a row agree. A toolbar made again
// paints when its turn comes; until then it shows its face alone, and just as still.
std::optional<ScreenShot> PaintedToolbarShot(HWND dialog)
{
    std::optional<ScreenShot> last;
    std::optional<ScreenShot> painted;
    WaitFor([&] {
        const HWND toolbar = FindToolbar(dialog);
        if (!toolbar)
            return false;
        ScreenShot shot = ScreenShot::Take(WindowRect(toolbar));
        const bool still = last && SamePixels(*last, shot);
        last = shot;
        if (!still)
            return false;
        const ToolbarReader reader(toolbar);
        for (int command : kToolbarCommands) {
            const std::optional<RECT> button = reader.ButtonRect(command);
            if (!button)
                return false;
            bool image = false;
            for (LONG y = button->top; y < button->bottom && !image; ++y) {
                for (LONG x = button->left; x < button->right && !image; ++x) {
                    image =
                        shot.Contains(x, y) && shot.At(x, y) != shot.At(button->left, button->top);
                }
            }
            if (!image)
                return false;
        }
        painted = std::move(shot);
        return true;
    });
    return painted;
}

// ---------------------------------------------------------------------------
// WM_DPICHANGED on the ordinary display

class DpiChange : public PxtapeTest {
protected:
    // The window takes the suggested place, and at least the suggested size.
    void ChangeDpi(HWND dialog, UINT dpi, const RECT& suggested)
    {
        ASSERT_TRUE(SendDpiChanged(dialog, dpi, suggested)) << "the probe could not send it";
        const auto taken = [&] {
            const RECT window = WindowRect(dialog);
            return window.left == suggested.left && window.top == suggested.top &&
                   Width(window) >= Width(suggested) && Height(window) >= Height(suggested);
        };
        EXPECT_TRUE(WaitFor(taken)) << "the dialog is at " << Corners(WindowRect(dialog))
                                    << ", not at the suggested " << Corners(suggested);
    }

    // Back at 96 DPI, where the window is to take `window`, its rectangle before. The
    // larger window of before also lies at the suggested place: under Wine its size may
    // come back from X after the change, and the layout is read once the window has
    // `window` and X has it there too (or the wait's time is up).
    void ChangeDpiBack(HWND dialog, const RECT& window)
    {
        ChangeDpi(dialog, kNormalDpi, window);
        WaitFor([&] {
            return Corners(WindowRect(dialog)) == Corners(window) && IsPlacedAsXHasIt(dialog);
        });
    }

    // At 144 every control has grown about 1.5 times (as its font has) about the client
    // area's origin, its font with it, and the client area holds them.
    void ExpectGrown(const DialogLayout& small, const DialogLayout& large)
    {
        ASSERT_EQ(small.controls.size(), large.controls.size());
        const auto about = [](LONG before, LONG after) {
            return after * 10 >= before * 14 - 10 && after * 10 <= before * 17 + 10;
        };
        for (size_t i = 0; i < small.controls.size(); ++i) {
            const ControlLayout& before = small.controls[i];
            const ControlLayout& after = large.controls[i];
            SCOPED_TRACE(before.className + " " + std::to_string(before.id) + " \"" + before.text +
                         "\" from " + Corners(before.rect) + " to " + Corners(after.rect));
            EXPECT_EQ(before.id, after.id);
            EXPECT_TRUE(about(before.rect.left, after.rect.left));
            EXPECT_TRUE(about(before.rect.top, after.rect.top));
            EXPECT_TRUE(about(Width(before.rect), Width(after.rect)));
            EXPECT_TRUE(about(Height(before.rect), Height(after.rect)));
            EXPECT_TRUE(Inside(after.rect, large.client)) << "outside " << Corners(large.client);
            // The toolbar made again has the control's own font.
            if (before.fontHeight != 0 && before.className != "toolbarwindow32") {
                EXPECT_GT(std::abs(after.fontHeight), std::abs(before.fontHeight));
            }
        }
    }

    void ExpectSameLayout(const DialogLayout& expected, const DialogLayout& actual)
    {
        EXPECT_EQ(Corners(expected.window), Corners(actual.window));
        EXPECT_EQ(Corners(expected.client), Corners(actual.client));
        ASSERT_EQ(expected.controls.size(), actual.controls.size());
        for (size_t i = 0; i < expected.controls.size(); ++i) {
            const ControlLayout& before = expected.controls[i];
            const ControlLayout& after = actual.controls[i];
            SCOPED_TRACE(before.className + " " + std::to_string(before.id) + " \"" + before.text +
                         "\"");
            EXPECT_EQ(before.className, after.className);
            EXPECT_EQ(Corners(before.rect), Corners(after.rect));
            EXPECT_EQ(before.fontHeight, after.fontHeight);
            EXPECT_EQ(before.textSize.cx, after.textSize.cx);
            EXPECT_EQ(before.textSize.cy, after.textSize.cy);
        }
    }
};

TEST_F(DpiChange, MainDialogGrowsAt144AndGetsItsLayoutBackAt96)
{
    // No button is hot under the pointer: it is far from where the dialog opens and grows.
    ASSERT_TRUE(MoveMouseTo({5, 5}));
    Launch();
    ASSERT_TRUE(WaitFor([&] { return Toolbar().IsChecked(ID_DRAW_LINE); }));
    const std::optional<DialogLayout> small = ReadLayout(Dialog());
    ASSERT_TRUE(small) << "the probe could not read the layout";
    EXPECT_EQ(kMainClientAt96.cx, Width(small->client));
    EXPECT_EQ(kMainClientAt96.cy, Height(small->client));
    EXPECT_EQ(kBaseUnitsAt96.cx, small->baseUnits.cx);
    EXPECT_EQ(kBaseUnitsAt96.cy, small->baseUnits.cy);
    EXPECT_EQ("", ToolbarProblems(Dialog(), {23, 22}));
    const std::optional<ScreenShot> toolbarBefore = PaintedToolbarShot(Dialog());
    ASSERT_TRUE(toolbarBefore);

    ChangeDpi(Dialog(), kLargeDpi, GrownAboutTopLeft(small->window, kLargeDpi));
    const std::optional<DialogLayout> large = ReadLayout(Dialog());
    ASSERT_TRUE(large);
    ExpectGrown(*small, *large);
    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*large, kLargeDpi))
        << Joined(ClippedTexts(*large, kLargeDpi));
    // The buttons as large as the scale makes them, the images whole inside.
    EXPECT_EQ("", ToolbarProblems(Dialog(), {34, 33}));
    // Made again for the new scale, with the states it had.
    EXPECT_TRUE(WaitFor([&] { return Toolbar().IsChecked(ID_DRAW_LINE); }))
        << "the toolbar made again lost the shape's check";

    ChangeDpiBack(Dialog(), small->window);
    const std::optional<DialogLayout> back = ReadLayout(Dialog());
    ASSERT_TRUE(back);
    ExpectSameLayout(*small, *back);
    std::optional<ScreenShot> toolbarAfter;
    EXPECT_TRUE(WaitFor([&] {
        toolbarAfter = ScreenShot::Take(WindowRect(FindToolbar(Dialog())));
        return SamePixels(*toolbarBefore, *toolbarAfter);
    })) << "the toolbar does not look as before: "
        << DifferentPixels(*toolbarBefore, *toolbarAfter) << " pixels differ";
    // And it works as before.
    ClickToolbarButton(ID_DRAW_RECT);
    EXPECT_TRUE(WaitFor([&] { return Toolbar().IsChecked(ID_DRAW_RECT); }));
    EXPECT_FALSE(Toolbar().IsChecked(ID_DRAW_LINE));
}

// The pixels of a button's image: the bounding box of what differs from the button's
// face (its top-left pixel), in a shot of the button.
struct ButtonImage {
    RECT box{};
    ScreenShot shot;
};

std::optional<ButtonImage> ImageOfButton(HWND toolbar, int command)
{
    const std::optional<RECT> button = ToolbarReader(toolbar).ButtonRect(command);
    if (!button)
        return std::nullopt;
    ScreenShot shot = ScreenShot::Take(*button);
    const Colour face = shot.At(button->left, button->top);
    RECT box{button->right, button->bottom, button->left, button->top};
    for (LONG y = button->top; y < button->bottom; ++y) {
        for (LONG x = button->left; x < button->right; ++x) {
            if (shot.At(x, y) != face) {
                box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
        }
    }
    if (box.left >= box.right)
        return std::nullopt;
    return ButtonImage{box, std::move(shot)};
}

// Pixels of `large` that are not the pixel of `small` they enlarge `factor` times.
long NotEnlarged(const ButtonImage& small, const ButtonImage& large, int factor)
{
    long different = 0;
    for (LONG y = large.box.top; y < large.box.bottom; ++y) {
        for (LONG x = large.box.left; x < large.box.right; ++x) {
            const Colour expected = small.shot.At(small.box.left + (x - large.box.left) / factor,
                                                  small.box.top + (y - large.box.top) / factor);
            different += large.shot.At(x, y) != expected;
        }
    }
    return different;
}

// At 200 % the images are their 96 DPI selves, each pixel a square of 2 x 2.
TEST_F(DpiChange, ToolbarImagesAt192AreThoseAt96PixelByPixelDoubled)
{
    // No button is hot under the pointer: it is far from where the dialog opens.
    ASSERT_TRUE(MoveMouseTo({5, 5}));
    Launch();
    ASSERT_TRUE(WaitFor([&] { return Toolbar().IsChecked(ID_DRAW_LINE); }));
    const RECT window = WindowRect(Dialog());
    ASSERT_TRUE(PaintedToolbarShot(Dialog()));
    // The buttons that are not checked: a checked one's face is a dither of two colours.
    const std::vector<int> commands = {ID_DRAW_RECT,       ID_DRAW_CIRCLE, ID_DRAW_POLYLINE,
                                       ID_MEASURE_SPACING, ID_TOPMOST,     ID_USE_ZOOM};
    std::vector<ButtonImage> small;
    for (int command : commands) {
        std::optional<ButtonImage> image = ImageOfButton(FindToolbar(Dialog()), command);
        ASSERT_TRUE(image) << "no image on button " << command;
        small.push_back(std::move(*image));
    }

    ChangeDpi(Dialog(), 2 * kNormalDpi, GrownAboutTopLeft(window, 2 * kNormalDpi));
    ASSERT_TRUE(WaitFor([&] { return Toolbar().IsChecked(ID_DRAW_LINE); }));
    ASSERT_TRUE(PaintedToolbarShot(Dialog()));
    for (size_t i = 0; i < small.size(); ++i) {
        const std::optional<ButtonImage> large = ImageOfButton(FindToolbar(Dialog()), commands[i]);
        ASSERT_TRUE(large) << "no image on button " << commands[i];
        EXPECT_EQ(2 * Width(small[i].box), Width(large->box)) << commands[i];
        EXPECT_EQ(2 * Height(small[i].box), Height(large->box)) << commands[i];
        EXPECT_EQ(0, NotEnlarged(small[i], *large, 2)) << commands[i];
    }
    EXPECT_EQ("", ToolbarProblems(Dialog(), {46, 44}, 2));
}

TEST_F(DpiChange, SetupDialogGrowsAt144WithNoTextCutAndGetsItsLayoutBackAt96)
{
    Launch();
    const HWND setup = OpenSetup();
    const std::optional<DialogLayout> small = ReadLayout(setup);
    ASSERT_TRUE(small);
    EXPECT_EQ(kBaseUnitsAt96.cx, small->baseUnits.cx);
    EXPECT_EQ(kBaseUnitsAt96.cy, small->baseUnits.cy);
    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*small, kNormalDpi))
        << Joined(ClippedTexts(*small, kNormalDpi));

    ChangeDpi(setup, kLargeDpi, GrownAboutTopLeft(small->window, kLargeDpi));
    const std::optional<DialogLayout> large = ReadLayout(setup);
    ASSERT_TRUE(large);
    ExpectGrown(*small, *large);
    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*large, kLargeDpi))
        << Joined(ClippedTexts(*large, kLargeDpi));

    ChangeDpiBack(setup, small->window);
    const std::optional<DialogLayout> back = ReadLayout(setup);
    ASSERT_TRUE(back);
    ExpectSameLayout(*small, *back);
}

TEST_F(DpiChange, AboutBoxGrowsAt144WithNoTextCutAndGetsItsLayoutBackAt96)
{
    Launch();
    if (!OpenSystemMenu(Dialog()))
        throw HarnessError("the system menu does not open");
    // About: the last item of the system menu.
    PressKey(VK_END);
    PressKey(VK_RETURN);
    const HWND about = App().WaitForPopup("Pixtape Version Info");
    ASSERT_NE(nullptr, about);
    const std::optional<DialogLayout> small = ReadLayout(about);
    ASSERT_TRUE(small);

    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*small, kNormalDpi))
        << Joined(ClippedTexts(*small, kNormalDpi));

    ChangeDpi(about, kLargeDpi, GrownAboutTopLeft(small->window, kLargeDpi));
    const std::optional<DialogLayout> large = ReadLayout(about);
    ASSERT_TRUE(large);
    ExpectGrown(*small, *large);
    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*large, kLargeDpi))
        << Joined(ClippedTexts(*large, kLargeDpi));

    ChangeDpiBack(about, small->window);
    const std::optional<DialogLayout> back = ReadLayout(about);
    ASSERT_TRUE(back);
    ExpectSameLayout(*small, *back);
}

// ---------------------------------------------------------------------------
// At 144 DPI from the start

class HighDpiLayout : public PxtapeTest {
protected:
    // About 1.5 times (the fonts of the template's point size do not grow exactly by the
    // scale, and with them the dialog units).
    static bool About150Percent(LONG at96, LONG now)
    {
        return now * 10 >= at96 * 14 && now * 10 <= at96 * 16;
    }

    // The dialog laid out in units 1.5 times as large, its client area with them.
    static void ExpectLarger(const DialogLayout& layout, std::optional<SIZE> clientAt96)
    {
        EXPECT_TRUE(About150Percent(kBaseUnitsAt96.cx, layout.baseUnits.cx)) << layout.baseUnits.cx;
        EXPECT_TRUE(About150Percent(kBaseUnitsAt96.cy, layout.baseUnits.cy)) << layout.baseUnits.cy;
        if (clientAt96) {
            EXPECT_TRUE(About150Percent(clientAt96->cx, Width(layout.client)))
                << Corners(layout.client);
            EXPECT_TRUE(About150Percent(clientAt96->cy, Height(layout.client)))
                << Corners(layout.client);
        }
    }
};

TEST_F(HighDpiLayout, MainDialogIsLargerWithNoClippedTextAndWholeToolbarImages)
{
    Launch();
    const std::optional<DialogLayout> layout = ReadLayout(Dialog());
    ASSERT_TRUE(layout) << "the probe could not read the layout";
    ExpectLarger(*layout, kMainClientAt96);
    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*layout, kLargeDpi))
        << Joined(ClippedTexts(*layout, kLargeDpi));
    const ControlLayout* toolbar = FindClass(*layout, "toolbarwindow32");
    ASSERT_NE(nullptr, toolbar);
    EXPECT_EQ("", ToolbarProblems(Dialog(), {34, 33}));
}

TEST_F(HighDpiLayout, SetupDialogIsLargerWithNoClippedText)
{
    Launch();
    const HWND setup = OpenSetup();
    const std::optional<DialogLayout> layout = ReadLayout(setup);
    ASSERT_TRUE(layout);
    ExpectLarger(*layout, std::nullopt);
    EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(*layout, kLargeDpi))
        << Joined(ClippedTexts(*layout, kLargeDpi));
}

// Created at 144, to 96 and back: by repeated ratios the layout would drift (144 to 96
// rounds 1 pixel to 1, and 96 to 144 makes it 2); from its first layout it does not.
class HighDpiChange : public DpiChange {};

TEST_F(HighDpiChange, MainDialogAt96AndBackGetsItsLayoutAt144Exactly)
{
    ASSERT_TRUE(MoveMouseTo({5, 5}));
    Launch();
    ASSERT_TRUE(WaitFor([&] { return Toolbar().IsChecked(ID_DRAW_LINE); }));
    const std::optional<DialogLayout> large = ReadLayout(Dialog());
    ASSERT_TRUE(large);
    const std::optional<ScreenShot> toolbarBefore = PaintedToolbarShot(Dialog());
    ASSERT_TRUE(toolbarBefore);

    const RECT window = large->window;
    ChangeDpi(Dialog(), kNormalDpi,
              RECT{window.left, window.top,
                   window.left + MulDiv(Width(window), kNormalDpi, kLargeDpi),
                   window.top + MulDiv(Height(window), kNormalDpi, kLargeDpi)});
    const std::optional<DialogLayout> small = ReadLayout(Dialog());
    ASSERT_TRUE(small);
    EXPECT_LT(Width(small->client), Width(large->client));
    EXPECT_EQ("", ToolbarProblems(Dialog(), {23, 22}));

    ChangeDpi(Dialog(), kLargeDpi, window);
    const std::optional<DialogLayout> back = ReadLayout(Dialog());
    ASSERT_TRUE(back);
    ExpectSameLayout(*large, *back);
    std::optional<ScreenShot> toolbarAfter;
    EXPECT_TRUE(WaitFor([&] {
        toolbarAfter = ScreenShot::Take(WindowRect(FindToolbar(Dialog())));
        return SamePixels(*toolbarBefore, *toolbarAfter);
    })) << DifferentPixels(*toolbarBefore, *toolbarAfter)
        << " pixels differ";
}

class HighDpiMeasure : public MeasureModeTest {};

// The pointer moves in screen pixels, and the fields show them: nothing is scaled.
TEST_F(HighDpiMeasure, ALineShowsItsDeltasInScreenPixels)
{
    LaunchOverPattern();
    ASSERT_NE(nullptr, EnterMeasureMode());
    ASSERT_TRUE(Click({120, 150}));
    ASSERT_TRUE(MoveTo({270, 350}));
    ASSERT_TRUE(MoveTo({420, 550}));
    ASSERT_TRUE(Click({420, 550}));
    EXPECT_TRUE(WaitForValues("300", "400", "500")) << "values: " << Values();
}

}  // namespace
}  // namespace e2e
