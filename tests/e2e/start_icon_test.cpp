// The start button shows the idle icon while the program waits and the measuring icon
// during measurement mode, pixel for pixel as the program's own icon resources draw; the
// main dialog's own icon comes in both of the system's sizes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "harness/measure_mode.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

// The pixels an icon covers, as DrawIconEx puts them: those that come out the same
// over black and over white, with their colours.
struct IconPixels {
    LONG width = 0;
    LONG height = 0;
    std::vector<POINT> points;
    std::vector<Colour> colours;
};

std::vector<uint32_t> Render(HICON icon, LONG size, uint32_t background)
{
    const BITMAPINFO info = TopDownInfo(size, size);
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, dib);
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, background);
    std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
    DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    std::copy_n(static_cast<const uint32_t*>(bits), pixels.size(), pixels.begin());
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(dib);
    ReleaseDC(nullptr, screen);
    return pixels;
}

IconPixels ProgramIcon(const std::filesystem::path& exe, int iconId,
                       LONG size = GetSystemMetrics(SM_CXICON))
{
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        throw HarnessError("cannot read the program's resources");
    HICON icon =
        static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, 0));
    IconPixels found{size, size, {}, {}};
    if (icon) {
        const std::vector<uint32_t> overBlack = Render(icon, size, 0x000000);
        const std::vector<uint32_t> overWhite = Render(icon, size, 0xFFFFFF);
        for (LONG y = 0; y < size; ++y) {
            for (LONG x = 0; x < size; ++x) {
                const uint32_t pixel = overBlack[static_cast<size_t>(y) * size + x];
                if (pixel != overWhite[static_cast<size_t>(y) * size + x])
                    continue;
                found.points.push_back({x, y});
                found.colours.push_back(
                    RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
            }
        }
        DestroyIcon(icon);
    }
    FreeLibrary(module);
    if (found.points.empty())
        throw HarnessError("the icon " + std::to_string(iconId) + " has no pixels");
    return found;
}

// True when the icon lies somewhere on the shot, every one of its pixels in place.
bool Shows(const ScreenShot& shot, const IconPixels& icon)
{
    const RECT area = shot.Area();
    for (LONG top = area.top; top + icon.height <= area.bottom; ++top) {
        for (LONG left = area.left; left + icon.width <= area.right; ++left) {
            size_t i = 0;
            while (i < icon.points.size() &&
                   shot.At(left + icon.points[i].x, top + icon.points[i].y) == icon.colours[i]) {
                ++i;
            }
            if (i == icon.points.size())
                return true;
        }
    }
    return false;
}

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
    const IconPixels idle = ProgramIcon(App().ExePath(), IDI_IDLE);
    const IconPixels measuring = ProgramIcon(App().ExePath(), IDI_MEASURING);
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
