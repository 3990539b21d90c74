// The X server under Wine, seen from the driver. Wine's own view of the windows runs
// ahead of the X server's: a window Wine shows and activates may not be on the X
// screen yet, and the window manager's focus for it comes later still. Input sent in
// between lands where X still has the pointer, or is taken from the window the focus
// then leaves. The reader below lets the harness wait for the X server to agree.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

// True when the driver runs under Wine, with a Unix side and an X server.
bool UnderWine();

// Runs `script` with /bin/sh through Wine's start /unix and returns once the shell runs
// (start /unix cannot wait for a Unix program to end); false if it cannot be started.
bool RunUnixShell(const std::string& script);

// Runs xdotool with `arguments` (e.g. L"click 1") and waits until it has ended; throws
// HarnessError if it does not end or fails.
void RunXdotool(const std::wstring& arguments);

// Runs `command` with /bin/sh on the driver's Unix side, waits until it has ended (ten
// seconds at most) and returns what it printed; throws HarnessError if it does not end
// or fails. A program it starts in the background must not keep its output open.
std::string RunUnixCommand(const std::string& command);

// Pointer input through the X server (xdotool, that is XTest), as a user's comes: the
// window manager sees it too, so a click that activates another top-level window
// activates it in X and in Wine alike. SendInput's input stays inside Wine, whose
// activation X's focus events may then undo. Each waits until the system reports the
// pointer at the point; XClickAt returns false if it never gets there.
bool XMoveMouseTo(POINT screen);
// `button` is xdotool's: L"click 1" for a left click, L"click 3" for a right one.
bool XClickAt(POINT screen, const wchar_t* button = L"click 1");

// Holds a key down through the X server while it lives (xdotool keydown and keyup of
// `key`, e.g. L"ctrl", which is `virtualKey` to Windows), as the user's hand does. X
// gives the key to the window with its focus; each waits until the system's key state
// (one for every program on the display) has it, so that a key let go is up before the
// next program starts. Throws HarnessError if the key never comes down.
class HeldKey {
public:
    HeldKey(std::wstring key, int virtualKey);
    ~HeldKey();
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    std::wstring m_key;
    int m_virtualKey;
};

// True once the X window of the top-level window `window` is viewable: the window
// manager has put it (in its frame) on the screen. True away from Wine, where there
// is no X server.
bool IsOnXScreen(HWND window);

// True while the X input focus is on the top-level window `window`: the window manager
// has given it the focus, and no focus change of X's for it is still on its way to Wine.
// True away from Wine.
bool HasXFocus(HWND window);

// Asks the window manager to activate the top-level window `window` (xdotool
// windowactivate) unless it has the X focus already, and waits until X's focus and
// Wine's activation are both on it. True away from Wine once it is in the foreground.
bool XActivate(HWND window);

// The property `name` of the X window of the top-level window `window`, as xprop prints
// it in `format` (xprop's -f format: "32a" for atoms, "32c" for cardinals), its values
// joined by ", "; nothing away from Wine, or when the window has no such property.
std::optional<std::string> XWindowProperty(HWND window, const std::string& name,
                                           const std::string& format);

// Asks the window manager to minimize the top-level window `window`, as its minimize
// button does, and waits until the window is minimized. Away from Wine the window gets
// the system command the button sends.
bool XMinimize(HWND window);

// Clicks the close box that the window manager draws on the frame of the top-level
// window `window`, once it is the active window: the rightmost of the light glyphs in
// its title bar. Away from Wine the window gets the system command the box sends.
// Throws HarnessError if no close box shows.
void XClickCloseBox(HWND window);

// For a failure message: the window manager's stacking of its clients, bottom first,
// each with its X window id, name and _NET_WM_STATE, and the X input focus.
std::string DescribeXStacking();

// True once the top-level window `window` is on the X screen and Wine has its place
// from X: the window manager may place a new window elsewhere than asked (openbox pulls
// one partly off the screen onto it), and Wine learns of it only afterwards.
// True away from Wine.
bool IsPlacedAsXHasIt(HWND window);

}  // namespace e2e
