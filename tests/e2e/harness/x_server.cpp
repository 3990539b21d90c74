#include "harness/x_server.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "harness/ini_text.h"
#include "harness/input.h"
#include "harness/pxtape_app.h"
#include "harness/screen.h"
#include "harness/text.h"
#include "harness/wait.h"
#include "harness/window_readers.h"

namespace e2e {

namespace {

constexpr Millis kUnixTimeout{10000};

// What a Unix command printed, and the status it ended with.
struct UnixResult {
    std::string output;
    int status = -1;
};

// Writes `text` to `file` whole: under another name first, then renamed into place,
// so that a reader never sees half of it.
bool WriteWhole(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::path part = file;
    part += L".part";
    {
        std::ofstream out(part, std::ios::binary);
        if (!(out << text))
            return false;
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    return !error;
}

// A Unix shell that runs the driver's commands, started once: a process started through
// Wine for every command would be hundreds of starts a suite, and under load Wine's
// CreateProcess now and then fails one (error 1359). It lives in a folder of this run's
// in the Unix /tmp (shared with every other Wine prefix, where a driver may run under the
// same small process id: the name carries a random token), takes each request file
// (NNNNNN.cmd) in turn, leaves the output and then the exit status beside it, and ends
// when the driver removes its `alive` file, or ten minutes after the driver last touched
// it should the driver have died.
class UnixRunner {
public:
    UnixRunner()
    {
        std::random_device random;
        const uint64_t token = (uint64_t{random()} << 32) | random();
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(token));
        m_unixFolder = std::string("/tmp/pxtape-e2e-runner-") + text;
        // Wine maps the root of the Unix file system to drive Z:.
        m_folder = L"Z:" + std::filesystem::path(m_unixFolder).make_preferred().wstring();
        std::filesystem::create_directories(m_folder);
        WriteWhole(m_folder / L"alive", "");
        // The script goes in a file of its own: a command line through Wine would have to
        // quote it twice over.
        const std::string script = "cd " + m_unixFolder +
                                   " || exit 1\n"
                                   R"sh(while [ -e alive ] && [ -n "$(find alive -mmin -10)" ]; do
  for r in *.cmd; do
    [ -e "$r" ] || break
    b=${r%.cmd}
    sh "$r" >"$b.out" 2>/dev/null
    echo $? >"$b.part" && mv "$b.part" "$b.status"
    rm -f "$r"
  done
  sleep 0.01
done
cd / && rm -rf )sh" + m_unixFolder +
                                   "\n";
        if (!WriteWhole(m_folder / L"runner.sh", script)) {
            throw HarnessError("cannot write the Unix runner's script");
        }
        if (!RunUnixShell("/bin/sh " + m_unixFolder + "/runner.sh")) {
            throw HarnessError("cannot start the Unix runner: error " +
                               std::to_string(GetLastError()));
        }
    }

    ~UnixRunner()
    {
        std::error_code ignored;
        std::filesystem::remove(m_folder / L"alive", ignored);
    }

    UnixRunner(const UnixRunner&) = delete;
    UnixRunner& operator=(const UnixRunner&) = delete;

    // Runs `command` and waits until it has ended; nothing if it does not end in time.
    std::optional<UnixResult> Run(const std::wstring& command)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        char name[16];
        std::snprintf(name, sizeof name, "%06u", ++m_sequence);
        const std::filesystem::path base = m_folder / name;
        std::filesystem::path request = base, status = base, output = base;
        request += L".cmd";
        status += L".status";
        output += L".out";
        WriteWhole(m_folder / L"alive", "");
        if (!WriteWhole(request, ToUtf8(command) + "\n")) {
            throw HarnessError("cannot write a request for the Unix runner");
        }
        std::optional<std::string> statusText;
        WaitFor([&] { return (statusText = ReadFileText(status)).has_value(); }, kUnixTimeout);
        std::optional<UnixResult> result;
        if (statusText) {
            result = UnixResult{ReadFileText(output).value_or(""), std::atoi(statusText->c_str())};
        }
        std::error_code ignored;
        std::filesystem::remove(status, ignored);
        std::filesystem::remove(output, ignored);
        return result;
    }

private:
    std::string m_unixFolder;
    std::filesystem::path m_folder;
    std::mutex m_lock;
    unsigned m_sequence = 0;
};

// Runs `command` through /bin/sh and waits until it has ended; nothing if it does not
// end in time.
std::optional<UnixResult> RunUnix(const std::wstring& command)
{
    static UnixRunner runner;
    return runner.Run(command);
}

// The X window Wine made for a top-level window (a property of Wine's own).
uintptr_t XWindowOf(HWND window)
{
    const auto id = reinterpret_cast<uintptr_t>(GetPropW(window, L"__wine_x11_whole_window"));
    if (!id)
        throw HarnessError("no X window for " + DescribeWindow(window));
    return id;
}

std::optional<std::string> XWindowInfo(HWND window)
{
    const auto result = RunUnix(L"/usr/bin/xwininfo -id " + std::to_wstring(XWindowOf(window)));
    if (!result || result->status != 0)
        return std::nullopt;
    return result->output;
}

// The number after `label` in xwininfo's report.
std::optional<long> InfoNumber(const std::string& info, const std::string& label)
{
    const size_t at = info.find(label);
    if (at == std::string::npos)
        return std::nullopt;
    return std::strtol(info.c_str() + at + label.size(), nullptr, 10);
}

bool Viewable(const std::string& info)
{
    return info.find("Map State: IsViewable") != std::string::npos;
}

// The X server's root window starts at the virtual screen's top left corner, which lies
// left of or above (0, 0) when a monitor lies left of or above the primary one.
POINT RootPoint(POINT screen)
{
    return {screen.x - GetSystemMetrics(SM_XVIRTUALSCREEN),
            screen.y - GetSystemMetrics(SM_YVIRTUALSCREEN)};
}

POINT ScreenPoint(POINT root)
{
    return {root.x + GetSystemMetrics(SM_XVIRTUALSCREEN),
            root.y + GetSystemMetrics(SM_YVIRTUALSCREEN)};
}

}  // namespace

bool UnderWine()
{
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version");
    }();
    return wine;
}

bool RunUnixShell(const std::string& script)
{
    std::wstring commandLine = L"start.exe /unix /bin/sh -c \"" + FromUtf8(script) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process)) {
        return false;
    }
    WaitForSingleObject(process.hProcess, static_cast<DWORD>(kUnixTimeout.count()));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void RunXdotool(const std::wstring& arguments)
{
    const auto result = RunUnix(L"/usr/bin/xdotool " + arguments);
    if (!result)
        throw HarnessError("xdotool " + ToUtf8(arguments) + " did not end");
    if (result->status != 0) {
        throw HarnessError("xdotool " + ToUtf8(arguments) + " failed with status " +
                           std::to_string(result->status));
    }
}

std::string RunUnixCommand(const std::string& command)
{
    const auto result = RunUnix(FromUtf8(command));
    if (!result)
        throw HarnessError("the Unix command \"" + command + "\" did not end");
    if (result->status != 0) {
        throw HarnessError("the Unix command \"" + command + "\" failed with status " +
                           std::to_string(result->status));
    }
    return result->output;
}

namespace {

bool IsDown(int virtualKey)
{
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

HeldKey::HeldKey(std::wstring key, int virtualKey) : m_key(std::move(key)), m_virtualKey(virtualKey)
{
    RunXdotool(L"keydown " + m_key);
    if (!WaitFor([&] { return IsDown(m_virtualKey); })) {
        RunXdotool(L"keyup " + m_key);
        throw HarnessError("the system does not see " + ToUtf8(m_key) + " held down");
    }
}

HeldKey::~HeldKey()
{
    try {
        RunXdotool(L"keyup " + m_key);
        WaitFor([&] { return !IsDown(m_virtualKey); });
    } catch (const HarnessError&) {
        // The display is going; nothing is held any more.
    }
}

bool XMoveMouseTo(POINT screen)
{
    const POINT root = RootPoint(screen);
    RunXdotool(L"mousemove " + std::to_wstring(root.x) + L" " + std::to_wstring(root.y));
    return WaitFor([&] {
        POINT now{};
        return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
    });
}

bool XClickAt(POINT screen, const wchar_t* button)
{
    if (!XMoveMouseTo(screen))
        return false;
    RunXdotool(button);
    return true;
}

bool IsOnXScreen(HWND window)
{
    if (!UnderWine())
        return true;
    // Once X has shown a window it stays shown until Wine hides it, and a window that
    // becomes top-level again (the main dialog after measurement mode) gets a new X
    // window: what was seen is kept per X window, which spares a Unix process a check.
    static std::mutex lock;
    static std::set<std::pair<HWND, uintptr_t>> shown;
    const std::pair<HWND, uintptr_t> key{window, XWindowOf(window)};
    const std::lock_guard<std::mutex> guard(lock);
    if (!IsWindowVisible(window)) {
        shown.erase(key);
        return false;
    }
    if (shown.contains(key))
        return true;
    const auto info = XWindowInfo(window);
    if (!info || !Viewable(*info))
        return false;
    shown.insert(key);
    return true;
}

bool HasXFocus(HWND window)
{
    if (!UnderWine())
        return true;
    const auto result = RunUnix(L"/usr/bin/xdotool getwindowfocus");
    return result && result->status == 0 &&
           std::strtoull(result->output.c_str(), nullptr, 10) == XWindowOf(window);
}

bool XActivate(HWND window)
{
    const auto activated = [&] { return HasXFocus(window) && IsForeground(window); };
    if (activated())
        return true;
    if (UnderWine())
        RunXdotool(L"windowactivate " + std::to_wstring(XWindowOf(window)));
    return WaitFor(activated);
}

std::optional<std::string> XWindowProperty(HWND window, const std::string& name,
                                           const std::string& format)
{
    if (!UnderWine())
        return std::nullopt;
    const auto result = RunUnix(FromUtf8("/usr/bin/xprop -id " + std::to_string(XWindowOf(window)) +
                                         " -notype -f " + name + " " + format + " '=$0+' " + name));
    if (!result || result->status != 0)
        return std::nullopt;
    // "NAME=value, value" when it is there, "NAME:  not found." when not.
    const std::string& output = result->output;
    const size_t equals = output.find('=');
    if (!output.starts_with(name + "=") || equals == std::string::npos)
        return std::nullopt;
    std::string values = output.substr(equals + 1);
    while (!values.empty() && (values.back() == '\n' || values.back() == '\r'))
        values.pop_back();
    return values;
}

bool XMinimize(HWND window)
{
    if (UnderWine())
        RunXdotool(L"windowminimize " + std::to_wstring(XWindowOf(window)));
    else
        PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return WaitFor([&] { return IsIconic(window) != FALSE; });
}

void XClickCloseBox(HWND window)
{
    if (!XActivate(window))
        throw HarnessError("the window to close does not come to the front");
    if (!UnderWine()) {
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    // The title bar: the part of the frame above the X window of the client.
    const auto info = XWindowInfo(window);
    const auto extents = RunUnix(L"/usr/bin/xprop -id " + std::to_wstring(XWindowOf(window)) +
                                 L" _NET_FRAME_EXTENTS");
    if (!info || !extents || extents->status != 0)
        throw HarnessError("no frame of the window manager's around " + DescribeWindow(window));
    long sides[4] = {};  // left, right, top, bottom
    const char* at = std::strchr(extents->output.c_str(), '=');
    for (long& side : sides) {
        if (!at)
            break;
        char* end = nullptr;
        side = std::strtol(at + 1, &end, 10);
        at = std::strchr(end, ',');
    }
    // The client's corner on the screen that the screen shot and the click count on.
    const POINT client = ScreenPoint({InfoNumber(*info, "Absolute upper-left X:").value_or(0),
                                      InfoNumber(*info, "Absolute upper-left Y:").value_or(0)});
    const long width = InfoNumber(*info, "Width:").value_or(0);
    const RECT title{client.x - sides[0], client.y - sides[2], client.x + width + sides[1],
                     client.y};
    if (title.bottom - title.top < 4)
        throw HarnessError("the window manager draws no title bar over " + DescribeWindow(window));
    // The glyphs of the buttons are drawn light on the active title's dark colour.
    const ScreenShot shot = ScreenShot::Take(title);
    const auto light = [&](LONG x, LONG y) {
        const Colour c = shot.At(x, y);
        return GetRValue(c) >= 0xE0 && GetGValue(c) >= 0xE0 && GetBValue(c) >= 0xE0;
    };
    LONG rightmost = -1;
    for (LONG x = title.right - 1; x >= title.left && rightmost < 0; --x) {
        for (LONG y = title.top; y < title.bottom && rightmost < 0; ++y) {
            if (light(x, y))
                rightmost = x;
        }
    }
    if (rightmost < 0)
        throw HarnessError("no close box shows on the title bar of " + DescribeWindow(window));
    // The glyph is narrower than half the title bar's height, the gap to the next
    // button's glyph wider.
    const LONG glyphWidth = (title.bottom - title.top) / 2;
    RECT glyph{rightmost, title.bottom, rightmost + 1, title.top};
    for (LONG x = rightmost; x > rightmost - glyphWidth && x >= title.left; --x) {
        for (LONG y = title.top; y < title.bottom; ++y) {
            if (light(x, y)) {
                glyph.left = std::min(glyph.left, x);
                glyph.top = std::min(glyph.top, y);
                glyph.bottom = std::max(glyph.bottom, y + 1);
            }
        }
    }
    if (!XClickAt(Center(glyph)))
        throw HarnessError("the mouse does not move");
}

std::string DescribeXStacking()
{
    if (!UnderWine())
        return {};
    const auto result = RunUnix(FromUtf8(R"sh(p=/usr/bin/xprop
for w in $($p -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
  echo "$w $($p -id $w WM_NAME | sed 's/.*= //') $($p -id $w _NET_WM_STATE | sed 's/.*: //')"
done
echo "focus $(/usr/bin/xdotool getwindowfocus)")sh"));
    return result ? "X stacking, bottom first:\n" + result->output : "no X stacking";
}

bool IsPlacedAsXHasIt(HWND window)
{
    if (!UnderWine())
        return true;
    const auto info = XWindowInfo(window);
    if (!info || !Viewable(*info))
        return false;
    // Wine's X window leaves out the caption and the frame that the window manager
    // draws: the window's rectangle less what those styles alone add to it.
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style & (WS_CAPTION | WS_THICKFRAME), FALSE,
                       exStyle & WS_EX_DLGMODALFRAME);
    const RECT outer = WindowRect(window);
    const POINT root = RootPoint({outer.left - frame.left, outer.top - frame.top});
    return InfoNumber(*info, "Absolute upper-left X:") == root.x &&
           InfoNumber(*info, "Absolute upper-left Y:") == root.y;
}

}  // namespace e2e
