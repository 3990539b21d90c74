// PNG files as a program that opens them sees them, decoded by the platform's Windows
// Imaging Component.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "harness/screen.h"

namespace e2e {

// A decoded picture, its colours in GDI's 0x00BBGGRR, rows from the top.
struct DecodedPicture {
    LONG width = 0;
    LONG height = 0;
    std::vector<Colour> pixels;

    Colour At(LONG x, LONG y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The PNG file `file`, decoded; nothing when it is none or cannot be read.
std::optional<DecodedPicture> DecodePng(const std::filesystem::path& file);

}  // namespace e2e
