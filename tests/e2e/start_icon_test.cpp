// The start button shows the idle icon while the program waits and the measuring icon
// during measurement mode, pixel for pixel as the program's own icon resources draw; the
// main dialog's own icon comes in both of the system's sizes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "harness/icon_pixels.h"
#include "harness/measure_mode.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

class StartIcon : public MeasureModeTest {
protected:
    bool ButtonShows(const IconPixels& icon)
    {
        return WaitFor(
            [&] { return Shows(ScreenShot::Take(WindowRect(Control(IDC_START))), icon); });
    }
};

TEST_F(StartIcon, IsTheIdleIconThenTheMeasuringIconThenTheIdleIconAgain)
{
    LaunchOverPattern();
    const LONG size = GetSystemMetrics(SM_CXICON);
    const IconPixels idle = ProgramIcon(App().ExePath(), IDI_IDLE, size);
    const IconPixels measuring = ProgramIcon(App().ExePath(), IDI_MEASURING, size);
    EXPECT_TRUE(ButtonShows(idle)) << "before measurement mode";
    EnterMeasureMode();
    EXPECT_TRUE(ButtonShows(measuring)) << "during measurement mode";
    EXPECT_FALSE(Shows(ScreenShot::Take(WindowRect(Control(IDC_START))), idle));
    ClickStartToLeave();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_TRUE(ButtonShows(idle)) << "after measurement mode";
    // A second round: the image shown last is overwritten, not added to.
    EnterMeasureMode();
    EXPECT_TRUE(ButtonShows(measuring)) << "during the second measurement mode";
}

// ---------------------------------------------------------------------------
// The main dialog's own icon, in its caption, its taskbar button and Alt+Tab: both of the
// system's sizes, each from the icon's own image of that size, not one shrunk from the
// other. Under Wine the window manager has them from X, as ARGB images one after the
// other in _NET_WM_ICON.

struct XIcon {
    LONG width = 0;
    LONG height = 0;
    std::vector<uint32_t> argb;
};

std::vector<XIcon> ParseXIcons(const std::string& values)
{
    std::vector<unsigned long> numbers;
    const char* at = values.c_str();
    for (char* end = nullptr;; at = end) {
        const unsigned long number = std::strtoul(at, &end, 10);
        if (end == at)
            break;
        numbers.push_back(number);
        while (*end == ',' || *end == ' ')
            ++end;
    }
    std::vector<XIcon> icons;
    for (size_t i = 0; i + 2 <= numbers.size();) {
        XIcon icon{static_cast<LONG>(numbers[i]), static_cast<LONG>(numbers[i + 1]), {}};
        const size_t count = static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height);
        i += 2;
        if (count == 0 || i + count > numbers.size())
            break;
        icon.argb.assign(numbers.begin() + static_cast<ptrdiff_t>(i),
                         numbers.begin() + static_cast<ptrdiff_t>(i + count));
        i += count;
        icons.push_back(std::move(icon));
    }
    return icons;
}

// The pixels of `image` where `expected` covers them, opaque and in its colours; the
// first that is not, for the message.
std::string Mismatch(const XIcon& image, const IconPixels& expected)
{
    if (image.width != expected.width || image.height != expected.height)
        return "the sizes differ";
    for (size_t i = 0; i < expected.points.size(); ++i) {
        const POINT p = expected.points[i];
        const uint32_t pixel = image.argb[static_cast<size_t>(p.y * image.width + p.x)];
        const Colour colour = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        if ((pixel >> 24) != 0xFF || colour != expected.colours[i]) {
            std::ostringstream text;
            text << "(" << p.x << ", " << p.y << ") is 0x" << std::hex << pixel << ", not 0x"
                 << expected.colours[i];
            return text.str();
        }
    }
    return {};
}

class WindowIcon : public PxtapeTest {};

TEST_F(WindowIcon, ComesInBothSizesEachFromItsOwnImage)
{
    Launch();
    if (!UnderWine()) {
        // Windows answers another program's question for a window's icons; under Wine
        // the answer does not come across, and the window manager's copy in X is read.
        DWORD_PTR big = 0, small = 0;
        SendMessageTimeoutW(Dialog(), WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, 5000, &big);
        SendMessageTimeoutW(Dialog(), WM_GETICON, ICON_SMALL, 0, SMTO_ABORTIFHUNG, 5000, &small);
        EXPECT_NE(0u, big) << "no large icon";
        EXPECT_NE(0u, small) << "no small icon";
        return;
    }

    const LONG bigSize = GetSystemMetrics(SM_CXICON), smallSize = GetSystemMetrics(SM_CXSMICON);
    std::vector<XIcon> icons;
    const auto sized = [&](LONG size) {
        return std::find_if(icons.begin(), icons.end(),
                            [&](const XIcon& icon) { return icon.width == size; });
    };
    WaitFor([&] {
        icons = ParseXIcons(XWindowProperty(Dialog(), "_NET_WM_ICON", "32c").value_or(""));
        return sized(bigSize) != icons.end() && sized(smallSize) != icons.end();
    });
    std::ostringstream sizes;
    for (const XIcon& icon : icons)
        sizes << icon.width << "x" << icon.height << " ";
    ASSERT_NE(icons.end(), sized(bigSize)) << "the window manager has " << sizes.str();
    ASSERT_NE(icons.end(), sized(smallSize)) << "the window manager has " << sizes.str();
    EXPECT_EQ("", Mismatch(*sized(bigSize), ProgramIcon(App().ExePath(), IDR_MAINFRAME, bigSize)));
    EXPECT_EQ("",
              Mismatch(*sized(smallSize), ProgramIcon(App().ExePath(), IDR_MAINFRAME, smallSize)));
}

}  // namespace
}  // namespace e2e
