#pragma once
// PNG files from the platform's own encoder, the Windows Imaging Component,
// reached through COM: ole32 is loaded from the system folder when first
// needed, and COM finds the encoder where the system registered it.

#include <cstdint>
#include <vector>

// The PNG file of a picture of 32-bit pixels as a device-independent bitmap
// holds them (blue, green, red and a byte that is not read), rows top down,
// `stride` pixels from one row to the next. Empty when it could not be made.
std::vector<uint8_t> EncodePng(const uint32_t* pixels, int width, int height, int stride);
