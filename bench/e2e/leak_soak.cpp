// A long session in the running program, watched from outside for growth: the GDI
// objects, USER handles and private memory of Pxtape.exe at a few points of each case.
//   - measurement mode entered and left 300 times with the zoom window, 100 without,
//     100 with ten lines pinned (taken off with Delete every other time);
//   - the Setup dialog opened and cancelled 100 times, opened and confirmed 100 times;
//   - a pen colour picked in the colour dialog and confirmed with Setup, 100 times;
//   - the About box opened and closed 100 times.
// Usage: pxtape_soak.exe --pxtape=PATH-TO-Pxtape.exe [--gdi-trace=FILE] [--cycles-percent=N]
//                       [--case=NAME]    (one case only: measure-zoom-on, setup-ok, ...)
//
// On Windows the counts are GetGuiResources'. Under Wine that is a stub: the program
// runs with Wine's GDI trace, whose running count is read back from FILE, where this
// driver's standard error goes (Wine gives a program the standard error of the one
// that started it). Each reading is also named in a named event, which a trace of the
// Wine server (scripts/leak_soak.sh) puts beside its count of the USER handles.
// Private memory is the process's commit charge (PagefileUsage; Wine leaves
// PrivateUsage at 0).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harness/pxtape_app.h"
#include "harness/text.h"
#include "harness/wait.h"
#include "harness/window_readers.h"
#include "resource.h"

namespace {

using e2e::HarnessError;
using e2e::Millis;
using e2e::PxtapeApp;

constexpr char kOverlayClass[] = "PixtapeFrameworkWindow";
constexpr char kDialogClass[] = "#32770";
constexpr char kZoomCaption[] = "ZOOM";
// How long the trace must stay unchanged for the program to count as at rest.
constexpr DWORD kQuietMillis = 300;
constexpr Millis kSettleTimeout{15000};

struct Reading {
    long gdi = -1;
    long user = -1;
    SIZE_T memory = 0;
};

class Soak {
public:
    Soak(std::string name, std::string ini, std::filesystem::path trace)
        : m_name(std::move(name)),
          m_trace(std::move(trace)),
          m_app(Options(ini, m_trace))
    {
        m_app.Start();
        m_dialog = m_app.MainDialog();
        m_process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE,
                                m_app.ProcessId());
        if (!m_process)
            throw HarnessError("cannot open the program's process");
    }
    ~Soak()
    {
        if (m_process)
            CloseHandle(m_process);
    }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    HWND Dialog() const { return m_dialog; }
    const PxtapeApp& App() const { return m_app; }

    // Runs `cycle` `last` times and reports before the first and after each cycle named
    // in `points`.
    void Run(int last, const std::vector<int>& points, const std::function<void()>& cycle)
    {
        Report(0);
        for (int i = 1; i <= last; ++i) {
            cycle();
            if (std::find(points.begin(), points.end(), i) != points.end())
                Report(i);
        }
    }

private:
    static e2e::LaunchOptions Options(const std::string& ini, const std::filesystem::path& trace)
    {
        e2e::LaunchOptions options{.ini = ini};
        if (!trace.empty()) {
            options.environment = {L"WINEDEBUG=-all,+pid,trace+gdi"};
        }
        return options;
    }

    void Report(int cycle)
    {
        const Reading reading = Read();
        char line[160];
        std::snprintf(line, sizeof line, "%-26s cycle %3d  GDI %6ld  USER %6ld  memory %8zu KB",
                      m_name.c_str(), cycle, reading.gdi, reading.user, reading.memory / 1024);
        std::printf("%s\n", line);
        std::fflush(stdout);
        // The server trace of the USER handles finds the reading by this name.
        char marker[200];
        std::snprintf(marker, sizeof marker,
                      "pxtape-soak pid=%04lx case=%s cycle=%d gdi=%ld memory=%zu",
                      m_app.ProcessId(), m_name.c_str(), cycle, reading.gdi, reading.memory);
        HANDLE event = CreateEventA(nullptr, TRUE, FALSE, marker);
        if (event)
            CloseHandle(event);
    }

    Reading Read()
    {
        Reading reading;
        Settle();
        reading.gdi = m_trace.empty() ? static_cast<long>(GetGuiResources(m_process, GR_GDIOBJECTS))
                                      : TracedGdiCount();
        const DWORD user = GetGuiResources(m_process, GR_USEROBJECTS);
        reading.user = user ? static_cast<long>(user) : -1;
        PROCESS_MEMORY_COUNTERS_EX counters{};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(m_process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                 sizeof counters)) {
            reading.memory = std::max(counters.PrivateUsage, counters.PagefileUsage);
        }
        return reading;
    }

    // Waits until the program has handled its input and, under the trace, until the
    // trace has stopped growing: the paints that follow a cycle are over.
    void Settle()
    {
        WaitForInputIdle(m_process, static_cast<DWORD>(kSettleTimeout.count()));
        if (m_trace.empty())
            return;
        uintmax_t size = TraceSize();
        ULONGLONG changed = GetTickCount64();
        const bool quiet = e2e::WaitFor(
            [&] {
                const uintmax_t now = TraceSize();
                if (now != size) {
                    size = now;
                    changed = GetTickCount64();
                }
                return GetTickCount64() - changed >= kQuietMillis;
            },
            kSettleTimeout);
        if (!quiet)
            throw HarnessError("the program does not come to rest");
    }

    uintmax_t TraceSize() const
    {
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(m_trace, error);
        return error ? 0 : size;
    }

    // The live GDI objects after the program's last allocation or release in the trace,
    // whose lines begin with the process id. Wine prints the count after an allocation
    // and before a release.
    long TracedGdiCount() const
    {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%04lx:", m_app.ProcessId());
        std::ifstream file(m_trace, std::ios::binary);
        const uintmax_t size = TraceSize();
        const uintmax_t tail = std::min<uintmax_t>(size, 256 * 1024);
        file.seekg(static_cast<std::streamoff>(size - tail));
        std::string text(tail, '\0');
        file.read(text.data(), static_cast<std::streamsize>(tail));
        text.resize(static_cast<size_t>(file.gcount()));
        for (size_t end = text.size(); end > 0;) {
            const size_t start = text.rfind('\n', end - 1);
            const size_t from = start == std::string::npos ? 0 : start + 1;
            const std::string line = text.substr(from, end - from);
            end = start == std::string::npos ? 0 : start;
            const bool allocated = line.find("alloc_gdi_handle allocated") != std::string::npos;
            const bool freed = line.find("free_gdi_handle freed") != std::string::npos;
            if ((!allocated && !freed) || !line.starts_with(prefix))
                continue;
            const size_t slash = line.rfind('/');
            const size_t space = line.rfind(' ', slash);
            if (slash == std::string::npos || space == std::string::npos)
                continue;
            const long count = std::stol(line.substr(space + 1, slash - space - 1));
            return freed ? count - 1 : count;
        }
        throw HarnessError("no GDI counts in the program's trace");
    }

    std::string m_name;
    std::filesystem::path m_trace;
    PxtapeApp m_app;
    HWND m_dialog = nullptr;
    HANDLE m_process = nullptr;
};

void Check(bool done, const char* what)
{
    if (!done)
        throw HarnessError(what);
}

// The start button by its command, as a click gives it.
void PressStart(HWND dialog)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_START)));
}

HWND Overlay(const PxtapeApp& app)
{
    for (HWND window : e2e::VisibleTopLevelWindows(app.ProcessId(), kOverlayClass))
        return window;
    return nullptr;
}

// Presses the start button and waits until measurement mode shows: the overlay with the
// dialog on it, and with `zoom` the zoom window. Returns the overlay.
HWND EnterMeasureMode(const Soak& soak, bool zoom)
{
    PressStart(soak.Dialog());
    HWND overlay = nullptr;
    Check(e2e::WaitFor([&] {
              overlay = Overlay(soak.App());
              return overlay && GetAncestor(soak.Dialog(), GA_PARENT) == overlay &&
                     (!zoom ||
                      e2e::FindTopLevel(soak.App().ProcessId(), kDialogClass, kZoomCaption));
          }),
          "measurement mode does not start");
    return overlay;
}

// Presses the start button again and waits until the dialog is back on the desktop.
void LeaveMeasureMode(const Soak& soak)
{
    PressStart(soak.Dialog());
    Check(e2e::WaitFor([&] {
              return !Overlay(soak.App()) &&
                     GetAncestor(soak.Dialog(), GA_PARENT) == GetDesktopWindow() &&
                     IsWindowVisible(soak.Dialog());
          }),
          "measurement mode does not end");
}

void MeasureCycle(const Soak& soak, bool zoom)
{
    EnterMeasureMode(soak, zoom);
    LeaveMeasureMode(soak);
}

LPARAM Packed(LONG x, LONG y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// A line from (x, y) to (x + dx, y), pinned as Shift held at its finishing press does, or
// left unpinned.
void PostLine(HWND overlay, LONG x, LONG y, LONG dx, bool pinned)
{
    const WPARAM shift = pinned ? MK_SHIFT : 0;
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, Packed(x, y));
    PostMessageW(overlay, WM_LBUTTONUP, 0, Packed(x, y));
    PostMessageW(overlay, WM_MOUSEMOVE, 0, Packed(x + dx, y));
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON | shift, Packed(x + dx, y));
    PostMessageW(overlay, WM_LBUTTONUP, shift, Packed(x + dx, y));
}

// Waits until the program has handled what was posted to `overlay` before: a line of
// `dx` pixels, not pinned, comes after it, and the fields show it.
void WaitForPosted(const Soak& soak, HWND overlay, LONG dx)
{
    PostLine(overlay, 20, 20, dx, false);
    Check(e2e::WaitFor(
              [&] { return e2e::ControlText(soak.Dialog(), IDC_PIXEL_X) == std::to_string(dx); }),
          "the program does not handle its input");
}

// Measurement mode with ten lines pinned to the frozen picture: every other cycle they
// are taken off (Delete) before the mode ends, the others go with the overlay.
void PinCycle(const Soak& soak, int cycle)
{
    const HWND overlay = EnterMeasureMode(soak, false);
    for (LONG i = 0; i < 10; ++i)
        PostLine(overlay, 100 + 40 * i, 200 + 30 * i, 30 + i, true);
    // Another length each time, so the fields change.
    WaitForPosted(soak, overlay, 3 + cycle % 2);
    if (cycle % 2) {
        PostMessageW(overlay, WM_KEYDOWN, VK_DELETE, 0);
        PostMessageW(overlay, WM_KEYUP, VK_DELETE, 0xC0000000);
        WaitForPosted(soak, overlay, 5);
    }
    LeaveMeasureMode(soak);
}

// A dialog of the program other than those in `known`, once one shows.
HWND WaitForNewPopup(const Soak& soak, const std::vector<HWND>& known)
{
    return e2e::WaitForValue([&]() -> HWND {
        for (HWND popup : soak.App().Popups()) {
            if (std::find(known.begin(), known.end(), popup) == known.end())
                return popup;
        }
        return nullptr;
    });
}

void Close(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    Check(e2e::WaitFor([&] { return !IsWindow(dialog); }), "a dialog does not close");
}

HWND OpenFromSystemMenu(const Soak& soak, UINT command)
{
    // Posted: the command runs a modal dialog, and a sent one would wait for its end.
    PostMessageW(soak.Dialog(), WM_SYSCOMMAND, command, 0);
    const HWND popup = WaitForNewPopup(soak, {});
    Check(popup != nullptr, "the dialog does not open");
    return popup;
}

void SetupCycle(const Soak& soak, int button, bool pickColour)
{
    const HWND setup = OpenFromSystemMenu(soak, IDM_SETUP);
    if (pickColour) {
        PostMessageW(setup, WM_COMMAND, MAKEWPARAM(IDC_PEN_COLOR, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(setup, IDC_PEN_COLOR)));
        const HWND colour = WaitForNewPopup(soak, {setup});
        Check(colour != nullptr, "the colour dialog does not open");
        Close(colour, IDOK);
    }
    Close(setup, button);
}

void AboutCycle(const Soak& soak)
{
    Close(OpenFromSystemMenu(soak, IDM_ABOUTBOX), IDOK);
}

std::string Ini(int zoom)
{
    return "[MainDlg]\r\nDlgX=40\r\nDlgY=40\r\nWaitTime=0\r\nZoomDlg=" + std::to_string(zoom) +
           "\r\n";
}

int Scaled(int cycles, int percent)
{
    return std::max(1, cycles * percent / 100);
}

int RunAll(const std::filesystem::path& trace, int percent, const std::string& only)
{
    struct Case {
        const char* name;
        int zoom;
        int cycles;
        std::function<void(const Soak&)> cycle;
    };
    const Case cases[] = {
        {"measure-zoom-on", 1, 300, [](const Soak& s) { MeasureCycle(s, true); }},
        {"measure-zoom-off", 0, 100, [](const Soak& s) { MeasureCycle(s, false); }},
        {"measure-pinned", 0, 100, [cycle = 0](const Soak& s) mutable { PinCycle(s, cycle++); }},
        {"setup-cancel", 0, 100, [](const Soak& s) { SetupCycle(s, IDCANCEL, false); }},
        {"setup-ok", 0, 100, [](const Soak& s) { SetupCycle(s, IDOK, false); }},
        {"setup-pen-colour-ok", 0, 100, [](const Soak& s) { SetupCycle(s, IDOK, true); }},
        {"about", 0, 100, [](const Soak& s) { AboutCycle(s); }},
    };
    for (const Case& c : cases) {
        if (!only.empty() && only != c.name)
            continue;
        Soak soak(c.name, Ini(c.zoom), trace);
        const int last = Scaled(c.cycles, percent);
        std::vector<int> points;
        for (int point : {1, 10, 50, 100, 200, 300}) {
            if (Scaled(point, percent) <= last)
                points.push_back(Scaled(point, percent));
        }
        soak.Run(last, points, [&] { c.cycle(soak); });
    }
    return 0;
}

std::filesystem::path WindowsPath(std::string path)
{
    if (path.starts_with('/'))
        path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return e2e::FromUtf8(path);
}

}  // namespace

int main(int argc, char** argv)
{
    std::filesystem::path exe;
    std::filesystem::path trace;
    int percent = 100;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--pxtape=")) {
            exe = WindowsPath(argument.substr(9));
        } else if (argument.starts_with("--gdi-trace=")) {
            trace = WindowsPath(argument.substr(12));
        } else if (argument.starts_with("--case=")) {
            only = argument.substr(7);
        } else if (argument.starts_with("--cycles-percent=")) {
            percent = std::clamp(std::atoi(argument.c_str() + 17), 1, 1000);
        } else {
            std::fprintf(stderr, "usage: pxtape_soak.exe --pxtape=PATH [--gdi-trace=FILE] "
                                 "[--cycles-percent=N] [--case=NAME]\n");
            return 2;
        }
    }
    if (exe.empty() || !std::filesystem::is_regular_file(exe)) {
        std::fprintf(stderr, "no program at --pxtape=PATH\n");
        return 2;
    }
    PxtapeApp::SetSourceExecutable(exe);
    try {
        return RunAll(trace, percent, only);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soak failed: %s\n", error.what());
        return 1;
    }
}
