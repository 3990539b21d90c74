// An icon of the program as DrawIconEx puts it on the screen, and where a shot of the
// screen shows it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "harness/screen.h"

namespace e2e {

// The pixels an icon covers: those that come out the same over black and over white,
// with their colours.
struct IconPixels {
    LONG width = 0;
    LONG height = 0;
    std::vector<POINT> points;
    std::vector<Colour> colours;
};

// The image of `size` pixels of the icon resource `iconId` of the executable `exe`, read
// from the file as the program's own LoadImage reads it; throws HarnessError if it has
// none.
IconPixels ProgramIcon(const std::filesystem::path& exe, int iconId, LONG size);

// The top left corners of every place where the shot shows the icon, every one of its
// pixels in place, from left to right and top to bottom.
std::vector<POINT> FindIcon(const ScreenShot& shot, const IconPixels& icon);

inline bool Shows(const ScreenShot& shot, const IconPixels& icon)
{
    return !FindIcon(shot, icon).empty();
}

}  // namespace e2e
