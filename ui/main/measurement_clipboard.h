#pragma once
// Putting a copied measurement on the clipboard: its text, and its picture
// when there is one.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Replaces what the clipboard holds with `text` (as CF_UNICODETEXT) and,
// unless it is empty, `packedDib` (a BITMAPINFOHEADER and its pixels, as
// CF_DIB). False when the clipboard could not be opened or took nothing.
bool PutOnClipboard(HWND owner, const std::wstring& text, const std::vector<uint8_t>& packedDib);
