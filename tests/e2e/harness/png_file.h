// PNG files as a program that opens them sees them, decoded by the platform's Windows
// Imaging Component.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

#include "harness/screen.h"

namespace e2e {

// The PNG file `file`, decoded; nothing when it is none or cannot be read.
std::optional<ReadPicture> DecodePng(const std::filesystem::path& file);

}  // namespace e2e
