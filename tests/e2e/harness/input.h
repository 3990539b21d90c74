// Real input through SendInput, as the user gives it: the system decides which window
// gets it, so the target is brought to the foreground first.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string_view>

namespace e2e {

// True when `window` is the foreground window and its own thread has taken the
// activation (it is that thread's active window).
bool IsForeground(HWND window);
// Activates `window` and waits until IsForeground holds.
bool BringToForeground(HWND window);

// Moves the pointer to a screen point and waits until the system reports it there.
bool MoveMouseTo(POINT screen);
// A left click at a screen point.
bool ClickAt(POINT screen);

// Waits until a click at the screen point would reach `window`: it is shown there and
// nothing lies above it.
bool WaitUntilHit(HWND window, POINT screen);

// Presses the keys in order and releases them in reverse order, e.g. {VK_MENU, VK_SPACE}.
void PressKeys(std::initializer_list<WORD> virtualKeys);
inline void PressKey(WORD virtualKey)
{
    PressKeys({virtualKey});
}

// Types the text as characters (independent of the keyboard layout).
void TypeText(std::wstring_view text);

// Empties the edit control `field`, which has the keyboard focus, as a user would:
// End, then Backspace once for each character. No modifier: under Wine a window's
// activation sets Shift, Ctrl and Alt as X's keyboard has them, and X never saw a
// Shift sent through SendInput, so a Shift+Home after a new window's activation may
// arrive as a plain Home.
void ClearField(HWND field);

}  // namespace e2e
