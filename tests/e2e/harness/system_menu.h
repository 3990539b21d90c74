// The main dialog's system menu, read from inside its process and worked with keys.
#pragma once

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

struct SystemMenuItem {
    UINT id = 0;
    bool separator = false;
    bool grayed = false;
    std::string text{};  // with its & mnemonic and any tab-separated accelerator

    friend bool operator==(const SystemMenuItem&, const SystemMenuItem&) = default;
    friend std::ostream& operator<<(std::ostream& out, const SystemMenuItem& item);
};

// GetSystemMenu of another process's window gives NULL under Wine, so the probe DLL
// beside the driver is hooked into the window's thread and reads the menu there.
// Nothing if the probe could not be run.
std::optional<std::vector<SystemMenuItem>> ReadSystemMenu(HWND window);
// The items of the popup menu that the menu window `menuWindow` ("#32768") shows, read
// the same way.
std::optional<std::vector<SystemMenuItem>> ReadPopupMenu(HWND menuWindow);
// Where that menu shows its item of command `id` on the screen; nothing if it has none.
std::optional<RECT> PopupMenuItemRect(HWND menuWindow, UINT id);

// Opens the system menu with Alt+Space and waits for its popup window ("#32768").
HWND OpenSystemMenu(HWND window);

}  // namespace e2e
