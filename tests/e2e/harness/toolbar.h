// The comctl32 toolbar of another process: button states by command id, and where
// each button is on the screen.
#pragma once

#include <windows.h>

#include <optional>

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

}  // namespace e2e
