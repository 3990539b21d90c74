// The start button shows the idle icon while the program waits and the measuring icon
// during measurement mode, pixel for pixel as the program's own icon resources draw.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/measure_mode.h"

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

IconPixels ProgramIcon(const std::filesystem::path& exe, int iconId)
{
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        throw HarnessError("cannot read the program's resources");
    const LONG size = GetSystemMetrics(SM_CXICON);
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

}  // namespace
}  // namespace e2e
