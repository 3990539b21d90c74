// The comctl32 toolbar of another process: button states by command id, and where
// each button is on the screen.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "harness/screen.h"

namespace e2e {

class ToolbarReader {
public:
    explicit ToolbarReader(HWND toolbar) : m_toolbar(toolbar) {}

    bool IsChecked(int command) const;
    bool IsEnabled(int command) const;
    // The button's rectangle in screen coordinates; nothing if there is no such button.
    std::optional<RECT> ButtonRect(int command) const;

private:
    HWND m_toolbar;
};

// The toolbar inside the main dialog: the child with the control bar id 0xE800, or
// else the first toolbar control among its children.
HWND FindToolbar(HWND dialog);

// One button's image as a toolbar draws it from the program's art: bitmap 141 of the
// executable with the button colours of the system mapped in (CreateMappedBitmap, as
// the program loads it), each pixel a square of `factor` pixels. The pixels of the
// button face's colour are transparent: the toolbar draws the image through a mask of
// them over the button's face, plain or checked.
struct ToolbarImage {
    int command = 0;  // of the button, from the toolbar resource 241
    LONG width = 0;
    LONG height = 0;
    std::vector<std::optional<Colour>> pixels;  // row by row; nothing where transparent
};

// The images of the executable's toolbar in the order of its buttons; empty if the
// executable or its resources cannot be read.
std::vector<ToolbarImage> ReadToolbarImages(const std::filesystem::path& exe, int factor);

// The top-left corners of the places in `shot` that show `image`: every pixel that is
// not transparent as the image has it.
std::vector<POINT> FindImage(const ScreenShot& shot, const ToolbarImage& image);

}  // namespace e2e
