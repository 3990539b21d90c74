/*
 * Finds an icon in a screen shot by its solid pixels alone, whatever lies behind the others.
 * ProgramIcon loads the icon from the executable, has Render draw it over black and over white,
 * and keeps the points that come out the same both times. FindIcon then tries those points at each
 * position in the shot and reports the corners where all of them match.
 */
#include "harness/icon_pixels.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "harness/pxtape_app.h"

namespace e2e {

namespace {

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
    // GDI may batch its drawing, so it is flushed before the bits are read straight from memory.
    GdiFlush();
    std::copy_n(static_cast<const uint32_t*>(bits), pixels.size(), pixels.begin());
    // A bitmap should not be deleted while selected into a device context, so the previous object
    // goes back first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(dib);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

IconPixels ProgramIcon(const std::filesystem::path& exe, int iconId, LONG size)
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
                // A fully transparent pixel reads 0x000000 and then 0xFFFFFF and is skipped; so is
                // a half-transparent one, which takes up part of each background.
                if (pixel != overWhite[static_cast<size_t>(y) * size + x])
                    continue;
                found.points.push_back({x, y});
                found.colours.push_back(FromDib(pixel));
            }
        }
        DestroyIcon(icon);
    }
    FreeLibrary(module);
    // An icon that failed to load also leaves the list empty, so both cases throw here, after the
    // module is freed.
    if (found.points.empty())
        throw HarnessError("the icon " + std::to_string(iconId) + " has no pixels");
    return found;
}

std::vector<POINT> FindIcon(const ScreenShot& shot, const IconPixels& icon)
{
    std::vector<POINT> places;
    const RECT area = shot.Area();
    // The last position still holds the whole icon: an area from 0 to 100 and a height of 16 give
    // tops 0 to 84.
    for (LONG top = area.top; top + icon.height <= area.bottom; ++top) {
        for (LONG left = area.left; left + icon.width <= area.right; ++left) {
            size_t i = 0;
            while (i < icon.points.size() &&
                   shot.At(left + icon.points[i].x, top + icon.points[i].y) == icon.colours[i]) {
                ++i;
            }
            if (i == icon.points.size())
                places.push_back({left, top});
        }
    }
    return places;
}

}  // namespace e2e
