#include "harness/input.h"

#include <vector>

#include "harness/wait.h"
#include "harness/window_readers.h"
#include "harness/x_server.h"

namespace e2e {

namespace {

INPUT KeyInput(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT MouseInput(DWORD flags, LONG dx = 0, LONG dy = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    return input;
}

void Send(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Absolute mouse coordinates run from 0 to 65535 over the virtual screen.
LONG Normalised(LONG value, LONG origin, LONG extent)
{
    return static_cast<LONG>(((static_cast<LONGLONG>(value - origin) * 65535) + extent / 2) /
                             (extent - 1));
}

// A pointer event at a screen point: a move there, with the button `action` if any.
INPUT PointerAt(POINT screen, DWORD action)
{
    const LONG left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const LONG top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const LONG width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const LONG height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | action,
                      Normalised(screen.x, left, width), Normalised(screen.y, top, height));
}

bool CursorAt(POINT screen)
{
    POINT now{};
    return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
}

}  // namespace

bool IsForeground(HWND window)
{
    // The system names the new foreground window at once, but the window's thread
    // takes the activation (and puts its focus) only when it next reads its messages.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetForegroundWindow() == window &&
           GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
           info.hwndActive == window;
}

bool BringToForeground(HWND window)
{
    // A window just shown is active at once, but the window manager frames it, puts it
    // on the screen and focuses it only later: input before then is taken from it. The
    // activation is asked for and checked last, as the X server may have moved it since.
    const HWND root = GetAncestor(window, GA_ROOT);
    if (!WaitFor([&] { return IsOnXScreen(root); }))
        return false;
    if (!IsForeground(window)) {
        // Windows lets a background process take the foreground only right after input;
        // a lone Alt press is input that changes nothing.
        Send({KeyInput(VK_MENU, false), KeyInput(VK_MENU, true)});
        SetForegroundWindow(window);
    }
    // The window manager has the last word on the focus: a focus change of X's still on
    // its way would take the activation back, so X's focus must be on the window too.
    if (window == root)
        return XActivate(window);
    return WaitFor([&] { return IsForeground(window); });
}

bool MoveMouseTo(POINT screen)
{
    Send({PointerAt(screen, 0)});
    return WaitFor([&] { return CursorAt(screen); });
}

bool ClickAt(POINT screen)
{
    if (!MoveMouseTo(screen))
        return false;
    // The press and the release carry the point themselves: the program may still be
    // reading pointer events of the X server from before the move, which put the
    // cursor back where it was, and a bare press would land there.
    Send({PointerAt(screen, MOUSEEVENTF_LEFTDOWN), PointerAt(screen, MOUSEEVENTF_LEFTUP)});
    return true;
}

bool WaitUntilHit(HWND window, POINT screen)
{
    // The window is where the system would send the click only once X has it there too:
    // until then, X still puts the pointer in the window below, and the click follows.
    const HWND topLevel = GetAncestor(window, GA_ROOT);
    return WaitFor([&] { return WindowFromPoint(screen) == window && IsOnXScreen(topLevel); });
}

void PressKeys(std::initializer_list<WORD> virtualKeys)
{
    std::vector<INPUT> inputs;
    for (WORD key : virtualKeys)
        inputs.push_back(KeyInput(key, false));
    for (auto key = std::rbegin(virtualKeys); key != std::rend(virtualKeys); ++key) {
        inputs.push_back(KeyInput(*key, true));
    }
    Send(std::move(inputs));
}

void TypeText(std::wstring_view text)
{
    std::vector<INPUT> inputs;
    for (wchar_t character : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = character;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    Send(std::move(inputs));
}

void ClearField(HWND field)
{
    std::vector<INPUT> inputs{KeyInput(VK_END, false), KeyInput(VK_END, true)};
    for (int i = TextLength(field); i > 0; --i) {
        inputs.push_back(KeyInput(VK_BACK, false));
        inputs.push_back(KeyInput(VK_BACK, true));
    }
    Send(std::move(inputs));
}

}  // namespace e2e
