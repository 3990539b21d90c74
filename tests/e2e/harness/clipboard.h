// The clipboard as another program reads it. Under Wine it is the X display's, shared by
// every program on it: a test empties it before the program under test fills it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "harness/screen.h"

namespace e2e {

// Empties the clipboard; throws HarnessError if it cannot be opened.
void EmptyTheClipboard();

// The clipboard's text (CF_UNICODETEXT) as UTF-8; nothing when it holds none.
std::optional<std::string> ClipboardText();

// A CF_DIB picture, and the alpha of each pixel as a program that honours it reads it
// (255 for 24 bits per pixel).
struct ClipboardPicture : ReadPicture {
    std::vector<BYTE> alphas;
};

// The clipboard's CF_DIB picture, when it holds one of 24 or 32 bits per pixel.
std::optional<ClipboardPicture> ClipboardDib();

// Whether the clipboard holds a CF_DIB picture at all.
bool ClipboardHasPicture();

}  // namespace e2e
