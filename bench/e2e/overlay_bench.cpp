// Timings of measurement mode in the running program, taken from outside it:
//   - one mouse move with a rectangle in progress (two XOR figures, the measurement, the
//     fields and the toolbar refresh), without and with the zoom window open, and with
//     100 shapes pinned to the frozen picture beside one with none;
//   - entering measurement mode (hide, capture of the whole screen, overlay shown);
//   - the screen capture alone, as the overlay takes it, in this process;
//   - one paint of the zoom window at the default size and at 1023 x 1023 x 2.
// Usage: pxtape_bench.exe --pxtape=PATH-TO-Pxtape.exe [--moves=N]
//
// With --ratios, the same program side by side with the bare programs of reference/
// (built beside this benchmark), in interleaved rounds on this display, and the ratios
// of the medians:
//   - one mouse move with a rectangle in progress, against the bare overlay that draws
//     the same XOR rectangles and rewrites the same six fields, without and with a zoom
//     window of the same size (51 x 41 x 5), and once more with the label beside the
//     pointer turned off (the bare overlay has none);
//   - entering measurement mode (capture included) against the bare overlay's entry;
//   - the start up to a visible main dialog that answers, against the bare dialog with
//     the same Common Controls 6 manifest (and, for scale, without it);
//   - the working set in measurement mode, read from each process in the same rounds:
//     Pixtape's after its moves, a snap with Ctrl and a cross of the spacing tool (what
//     reads the capture's pixels), the bare overlay's, which holds one capture, after
//     its moves.
// On a display of several monitors the bare overlay captures and covers the virtual screen
// as Pixtape does (its --virtual-screen), and a bare BitBlt of the virtual screen in this
// process is timed in the same rounds, for the share of the capture in the entry.
// Usage: pxtape_bench.exe --pxtape=PATH --ratios [--moves=N] [--rounds=N] [--reference=DIR]
//                         [--start-only]
// With --start-only, only the start-up is compared.
//
// The screen size is the display's: run it once per size (scripts/bench.sh does).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/pxtape_app.h"
#include "harness/screen.h"
#include "harness/text.h"
#include "harness/wait.h"
#include "harness/window_readers.h"
#include "resource.h"

namespace {

using e2e::PxtapeApp;

constexpr char kOverlayClass[] = "PixtapeFrameworkWindow";
constexpr int kRepeats = 5;

double Now()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

LPARAM Packed(LONG x, LONG y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

HWND WaitForOverlay(const PxtapeApp& app)
{
    return e2e::WaitForValue([&]() -> HWND {
        for (HWND window : e2e::VisibleTopLevelWindows(app.ProcessId(), kOverlayClass))
            return window;
        return nullptr;
    });
}

// Presses the start button by its command: the benchmark times the program, not input.
void PressStart(HWND dialog)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_START)));
}

std::string Ini(int zoom, const std::string& zoomSize, bool label = true)
{
    return "[MainDlg]\r\nDlgX=40\r\nDlgY=40\r\nWaitTime=0\r\nShape=1\r\nZoomDlg=" +
           std::to_string(zoom) + "\r\n[ZoomDlg]\r\n" + zoomSize +
           (label ? "" : "[PseudoDesktop]\r\nLabel=0\r\n");
}

// Seconds per mouse move: `moves` moves posted to the overlay with a rectangle in
// progress, timed until the program shows the last one in its fields. `keys` go with
// every move: MK_CONTROL snaps each to the edges of the frozen picture.
double TimeMoves(HWND dialog, HWND overlay, int moves, int round, WPARAM keys = 0)
{
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, Packed(200, 200));
    PostMessageW(overlay, WM_LBUTTONUP, 0, Packed(200, 200));
    const double start = Now();
    LONG x = 0, y = 0;
    for (int i = 0; i < moves; ++i) {
        // A rectangle growing and shrinking over a few hundred pixels, as a hand draws one.
        x = 300 + (i * 7) % 400;
        y = 250 + (i * 5) % 300;
        PostMessageW(overlay, WM_MOUSEMOVE, keys, Packed(x, y));
    }
    // The press that finishes the rectangle comes after the last move: once the fields
    // show its point, every move has been handled. (Waiting for the last move's values
    // would not do: the system adds moves of its own, to where the real pointer is.)
    // Another end point every round, so the fields change.
    const LONG endX = x + 1 + round, endY = y + 1;
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, Packed(endX, endY));
    PostMessageW(overlay, WM_LBUTTONUP, 0, Packed(endX, endY));
    const std::string lastX = std::to_string(endX - 200), lastY = std::to_string(endY - 200);
    // Each look at the fields is a message the program answers before its posted moves:
    // look rarely.
    const double deadline = start + 60;
    while (e2e::ControlText(dialog, IDC_PIXEL_X) != lastX ||
           e2e::ControlText(dialog, IDC_PIXEL_Y) != lastY) {
        if (Now() > deadline) {
            throw e2e::HarnessError("the program did not handle the moves: the fields show " +
                                    e2e::ControlText(dialog, IDC_PIXEL_X) + ", " +
                                    e2e::ControlText(dialog, IDC_PIXEL_Y) + " instead of " + lastX +
                                    ", " + lastY);
        }
        Sleep(1);
    }
    const double seconds = Now() - start;
    return seconds / moves;
}

// Pins `count` lines to the frozen picture as Shift held at their finishing presses
// does, spread over the screen, and waits until the program has pinned them all.
void PinLines(HWND dialog, HWND overlay, int count)
{
    RECT screen{};
    GetClientRect(overlay, &screen);
    const LONG columns = 10;
    const LONG width = (screen.right - 100) / columns;
    const LONG height = (screen.bottom - 100) / ((count + columns - 1) / columns);
    LONG dx = 0;
    for (int i = 0; i < count; ++i) {
        const LONG x = 50 + (i % columns) * width, y = 50 + (i / columns) * height;
        dx = width * 2 / 3 + i % 7;
        PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, Packed(x, y));
        PostMessageW(overlay, WM_LBUTTONUP, 0, Packed(x, y));
        PostMessageW(overlay, WM_MOUSEMOVE, 0, Packed(x + dx, y + height / 3));
        PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT,
                     Packed(x + dx, y + height / 3));
        PostMessageW(overlay, WM_LBUTTONUP, MK_SHIFT, Packed(x + dx, y + height / 3));
    }
    const std::string lastX = std::to_string(dx);
    e2e::WaitFor([&] { return e2e::ControlText(dialog, IDC_PIXEL_X) == lastX; });
    // The picture drawn anew once, as after any pin, before the moves are timed.
    RedrawWindow(overlay, nullptr, nullptr, RDW_UPDATENOW);
}

// Takes every pinned shape off the picture again (Delete), and waits until it shows so.
void ClearPinned(HWND overlay)
{
    PostMessageW(overlay, WM_KEYDOWN, VK_DELETE, 0);
    PostMessageW(overlay, WM_KEYUP, VK_DELETE, 0xC0000000);
    // Sent after the posted keys: it returns once they are handled, the paint done.
    SendMessageW(overlay, WM_NULL, 0, 0);
    RedrawWindow(overlay, nullptr, nullptr, RDW_UPDATENOW);
}

// Seconds per paint of the zoom window: invalidated and painted at once, `paints` times.
double TimePaints(HWND zoom, int paints)
{
    const double start = Now();
    for (int i = 0; i < paints; ++i)
        RedrawWindow(zoom, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return (Now() - start) / paints;
}

// The overlay's capture, in this process: the same calls on a bitmap of the screen's size.
double TimeCaptureHere()
{
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int width = desktop.right - desktop.left, height = desktop.bottom - desktop.top;
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        const double start = Now();
        HDC screen = GetWindowDC(GetDesktopWindow());
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        GdiFlush();
        SelectObject(memory, previous);
        times.push_back(Now() - start);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(GetDesktopWindow(), screen);
    }
    return Median(times);
}

struct CaptureTimes {
    double capture;
    // The capture's pixels read back into memory (GetDIBits, 32 bits top down), as the
    // overlay reads them for its edges.
    double read;
};

// A bare capture of the virtual screen, every monitor, in this process: screen DC,
// compatible bitmap, BitBlt; then its pixels read back. Seconds.
CaptureTimes TimeVirtualScreenCapture()
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const double start = Now();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
    GdiFlush();
    SelectObject(memory, previous);
    const double captured = Now();
    BITMAPINFO info = e2e::TopDownInfo(width, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    const double read = Now();
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return {captured - start, read - captured};
}

void Report(const char* what, double seconds, const char* unit = "ms")
{
    const double value = std::string(unit) == "us" ? seconds * 1e6 : seconds * 1e3;
    std::printf("%-58s %10.3f %s\n", what, value, unit);
    std::fflush(stdout);
}

struct Run {
    explicit Run(const std::string& ini) : app({.ini = ini})
    {
        app.Start();
        dialog = app.MainDialog();
    }
    PxtapeApp app;
    HWND dialog = nullptr;
};

int Bench(int moves)
{
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    std::printf("screen %ldx%ld, %d moves per round, median of %d rounds\n", desktop.right,
                desktop.bottom, moves, kRepeats);

    Report("capture of the whole screen (GetWindowDC + BitBlt), here", TimeCaptureHere());

    {
        Run run(Ini(0, ""));
        std::vector<double> enter, perMove, perSnappedMove, perMoveOverBoard;
        for (int round = 0; round < kRepeats; ++round) {
            const double start = Now();
            PressStart(run.dialog);
            HWND overlay = WaitForOverlay(run.app);
            if (!overlay)
                throw e2e::HarnessError("no overlay");
            enter.push_back(Now() - start);
            // Interleaved, so that all see the same machine, the board first every
            // other round.
            const auto overBoard = [&] {
                PinLines(run.dialog, overlay, 100);
                perMoveOverBoard.push_back(TimeMoves(run.dialog, overlay, moves, 3 * round + 2));
                ClearPinned(overlay);
            };
            if (round % 2)
                overBoard();
            perMove.push_back(TimeMoves(run.dialog, overlay, moves, 3 * round));
            perSnappedMove.push_back(
                TimeMoves(run.dialog, overlay, moves, 3 * round + 1, MK_CONTROL));
            if (round % 2 == 0)
                overBoard();
            PressStart(run.dialog);
            e2e::WaitFor([&] { return !IsWindow(overlay); });
        }
        Report("entering measurement mode (WaitTime 0, capture included)", Median(enter));
        Report("one mouse move, rectangle in progress", Median(perMove), "us");
        Report("one mouse move with Ctrl (snapping), rectangle in progress", Median(perSnappedMove),
               "us");
        Report("one mouse move over 100 pinned shapes, rectangle in progress",
               Median(perMoveOverBoard), "us");
        std::printf("%-58s %10.2f\n", "  over 100 pinned shapes / over none",
                    Median(perMoveOverBoard) / Median(perMove));
    }

    struct ZoomCase {
        const char* name;
        std::string size;
    };
    const ZoomCase zooms[] = {{"51 x 41 x 5", ""},
                              {"1023 x 1023 x 2", "Width=1023\r\nHeight=1023\r\nZoom=2\r\n"}};
    for (const ZoomCase& zoomCase : zooms) {
        Run run(Ini(1, zoomCase.size));
        std::vector<double> perMove, perPaint;
        for (int round = 0; round < kRepeats; ++round) {
            PressStart(run.dialog);
            HWND overlay = WaitForOverlay(run.app);
            HWND zoom = e2e::WaitForValue(
                [&] { return e2e::FindTopLevel(run.app.ProcessId(), "#32770", "ZOOM"); });
            if (!overlay || !zoom)
                throw e2e::HarnessError("no overlay or zoom window");
            perMove.push_back(TimeMoves(run.dialog, overlay, moves, round));
            perPaint.push_back(TimePaints(zoom, 50));
            PressStart(run.dialog);
            e2e::WaitFor([&] { return !IsWindow(overlay); });
        }
        Report((std::string("one mouse move with zoom ") + zoomCase.name).c_str(), Median(perMove),
               "us");
        Report((std::string("one zoom window paint, ") + zoomCase.name).c_str(), Median(perPaint));
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Ratios against the bare programs

std::filesystem::path WindowsPath(std::string path)
{
    // Wine maps the Unix root to drive Z:.
    if (path.starts_with('/'))
        path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return e2e::FromUtf8(path);
}

std::filesystem::path BenchmarkFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// The bare overlay's control window takes these, sent (reference/anchor_posted.cpp).
constexpr UINT WM_ANCHOR_ENTER = WM_APP + 10;
constexpr UINT WM_ANCHOR_LEAVE = WM_APP + 11;
constexpr char kAnchorOverlayClass[] = "bare";

// Waits with a short poll, for the times that are measured.
template <typename Find>
auto Poll(Find find)
{
    const double deadline = Now() + 30;
    for (;;) {
        if (auto found = find())
            return found;
        if (Now() > deadline)
            throw e2e::HarnessError("the program did not come");
        Sleep(1);
    }
}

// A program of reference/, started in `folder` and closed at the end.
class Process {
public:
    Process(const std::filesystem::path& exe, const std::wstring& arguments)
    {
        std::wstring commandLine = L"\"" + exe.wstring() + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            exe.parent_path().c_str(), &startup, &m_process))
            throw e2e::HarnessError("cannot start " + e2e::ToUtf8(exe.wstring()));
    }
    ~Process()
    {
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
            for (HWND window : Windows())
                PostMessageW(window, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0)
                TerminateProcess(m_process.hProcess, 1);
        }
        WaitForSingleObject(m_process.hProcess, 10000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD Id() const { return m_process.dwProcessId; }
    // Its top-level windows, hidden ones included.
    std::vector<HWND> Windows() const
    {
        std::vector<HWND> found;
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
            if (e2e::ProcessOf(window) == Id())
                found.push_back(window);
        return found;
    }

private:
    PROCESS_INFORMATION m_process{};
};

// The working set of the process, in bytes; 0 when it cannot be read.
double WorkingSet(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return 0;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    const BOOL read = GetProcessMemoryInfo(process, &counters, sizeof counters);
    CloseHandle(process);
    return read ? static_cast<double>(counters.WorkingSetSize) : 0;
}

// One side of a comparison: a program that enters measurement mode and leaves it again.
class Subject {
public:
    virtual ~Subject() = default;
    // Returns the overlay once it is shown.
    virtual HWND Enter() = 0;
    virtual void Leave(HWND overlay) = 0;
    // The window whose children IDC_PIXEL_X and IDC_PIXEL_Y show the distance.
    virtual HWND Fields() const = 0;
    virtual DWORD ProcessId() const = 0;
    // After the moves: what else the program does in measurement mode before its
    // working set is read.
    virtual void UseOverlay(HWND) {}
};

class PixtapeSubject final : public Subject {
public:
    explicit PixtapeSubject(bool zoom, bool label = true)
        : m_run(Ini(zoom ? 1 : 0, "", label)),
          m_zoom(zoom)
    {
    }
    HWND Enter() override
    {
        PressStart(m_run.dialog);
        HWND overlay = Poll([&]() -> HWND {
            for (HWND window : e2e::VisibleTopLevelWindows(m_run.app.ProcessId(), kOverlayClass))
                return window;
            return nullptr;
        });
        // Opened once the overlay is on the screen; every move must feed it.
        if (m_zoom)
            Poll([&] { return e2e::FindTopLevel(m_run.app.ProcessId(), "#32770", "ZOOM"); });
        return overlay;
    }
    void Leave(HWND overlay) override
    {
        PressStart(m_run.dialog);
        e2e::WaitFor([&] { return !IsWindow(overlay); });
    }
    HWND Fields() const override { return m_run.dialog; }
    DWORD ProcessId() const override { return m_run.app.ProcessId(); }
    // A move snapped with Ctrl, then the spacing tool's cross at another point: both
    // read the capture's pixels. Sent, so that each is done when the call returns.
    void UseOverlay(HWND overlay) override
    {
        SendMessageW(overlay, WM_MOUSEMOVE, MK_CONTROL, Packed(310, 260));
        SendMessageW(m_run.dialog, WM_COMMAND, ID_MEASURE_SPACING, 0);
        SendMessageW(overlay, WM_MOUSEMOVE, 0, Packed(420, 330));
        SendMessageW(m_run.dialog, WM_COMMAND, ID_DRAW_RECT, 0);
    }

private:
    Run m_run;
    bool m_zoom;
};

class AnchorSubject final : public Subject {
public:
    AnchorSubject(const std::filesystem::path& exe, bool zoom, bool virtualScreen)
        : m_process(exe, std::wstring(zoom ? L"--rect --fields=6 --zoom" : L"--rect --fields=6") +
                             (virtualScreen ? L" --virtual-screen" : L""))
    {
        m_control = Poll([&]() -> HWND {
            for (HWND window : m_process.Windows())
                if (e2e::WindowText(window) == "anchor-ctl")
                    return window;
            return nullptr;
        });
    }
    HWND Enter() override
    {
        m_panel = reinterpret_cast<HWND>(SendMessageW(m_control, WM_ANCHOR_ENTER, 0, 0));
        return Poll([&]() -> HWND {
            for (HWND window : e2e::VisibleTopLevelWindows(m_process.Id(), kAnchorOverlayClass))
                return window;
            return nullptr;
        });
    }
    void Leave(HWND) override { SendMessageW(m_control, WM_ANCHOR_LEAVE, 0, 0); }
    HWND Fields() const override { return m_panel; }
    DWORD ProcessId() const override { return m_process.Id(); }

private:
    Process m_process;
    HWND m_control = nullptr;
    HWND m_panel = nullptr;
};

// Seconds from the start of the program to its visible dialog with that caption answering
// a message; the program is closed again.
double TimeStart(const std::filesystem::path& exe, const char* caption)
{
    const double start = Now();
    Process process(exe, L"");
    HWND dialog = Poll([&] { return e2e::FindTopLevel(process.Id(), "#32770", caption); });
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer);
    return Now() - start;
}

struct Pair {
    std::vector<double> pixtape, bare;
};

// One round of one side: entry and moves, in seconds; with `workingSet`, the working
// set in measurement mode after them, in bytes.
void MeasureRound(Subject& subject, int moves, int round, std::vector<double>& enter,
                  std::vector<double>& perMove, std::vector<double>* workingSet = nullptr)
{
    const double start = Now();
    HWND overlay = subject.Enter();
    enter.push_back(Now() - start);
    perMove.push_back(TimeMoves(subject.Fields(), overlay, moves, round));
    if (workingSet) {
        subject.UseOverlay(overlay);
        workingSet->push_back(WorkingSet(subject.ProcessId()));
    }
    subject.Leave(overlay);
}

void ReportRatio(const char* what, const Pair& pair)
{
    const double pixtape = Median(pair.pixtape), bare = Median(pair.bare);
    std::printf("%-46s %9.3f %9.3f %7.2f\n", what, pixtape * 1e3, bare * 1e3, pixtape / bare);
    std::fflush(stdout);
}

int Ratios(const std::filesystem::path& reference, int moves, int rounds, bool startOnly)
{
    const std::filesystem::path anchor = reference / L"anchor_posted.exe";
    const std::filesystem::path bareDialog = reference / L"bare_dlg.exe";
    const std::filesystem::path bareDialogV6 = reference / L"bare_dlg_v6.exe";
    for (const auto& program : {anchor, bareDialog, bareDialogV6})
        if (!std::filesystem::is_regular_file(program))
            throw e2e::HarnessError("no " + e2e::ToUtf8(program.wstring()));

    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    std::printf("screen %ldx%ld, %d moves per round, medians of %d interleaved rounds\n",
                desktop.right, desktop.bottom, moves, rounds);
    const bool severalMonitors = GetSystemMetrics(SM_CMONITORS) > 1;
    if (severalMonitors) {
        std::printf("%d monitors:", GetSystemMetrics(SM_CMONITORS));
        EnumDisplayMonitors(
            nullptr, nullptr,
            [](HMONITOR, HDC, LPRECT rect, LPARAM) -> BOOL {
                std::printf(" (%ld, %ld)-(%ld, %ld)", rect->left, rect->top, rect->right,
                            rect->bottom);
                return TRUE;
            },
            0);
        std::printf("; virtual screen %dx%d at (%d, %d)\n", GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    GetSystemMetrics(SM_CYVIRTUALSCREEN), GetSystemMetrics(SM_XVIRTUALSCREEN),
                    GetSystemMetrics(SM_YVIRTUALSCREEN));
    }

    // The start-up runs first, while nothing else of ours runs: each program from the same
    // folder, Pixtape with its settings file.
    Pair start, startPlain;
    {
        const std::wstring v6Name = L"bare_dlg_v6.exe", plainName = L"bare_dlg.exe";
        PxtapeApp app({.ini = Ini(0, ""),
                       .filesBesideExe = {{bareDialogV6, v6Name}, {bareDialog, plainName}}});
        for (int round = 0; round < rounds; ++round) {
            const auto pixtape = [&] {
                start.pixtape.push_back(TimeStart(app.ExePath(), "Pixtape"));
            };
            const auto bare = [&] {
                start.bare.push_back(TimeStart(app.ExeFolder() / v6Name, "BareDlg"));
                startPlain.bare.push_back(TimeStart(app.ExeFolder() / plainName, "BareDlg"));
            };
            // Each side first every other round, so a drift of the machine hits both.
            if (round % 2 == 0) {
                pixtape();
                bare();
            } else {
                bare();
                pixtape();
            }
        }
        startPlain.pixtape = start.pixtape;
    }

    Pair enter, perMove, enterZoom, perMoveZoom, perMoveNoLabel, workingSet;
    // Beside the bare overlay's entry, the capture alone and the read of its pixels.
    std::vector<double> bareCapture, bareRead;
    if (!startOnly) {
        PixtapeSubject pixtape(false), pixtapeZoom(true);
        // The bare overlay draws no label beside the pointer: the same moves without it
        // show what it costs.
        PixtapeSubject pixtapeNoLabel(false, false);
        std::vector<double> enterNoLabel;
        AnchorSubject bare(anchor, false, severalMonitors), bareZoom(anchor, true, severalMonitors);
        for (int round = 0; round < rounds; ++round) {
            const auto pixtapeSide = [&] {
                MeasureRound(pixtape, moves, round, enter.pixtape, perMove.pixtape,
                             &workingSet.pixtape);
                MeasureRound(pixtapeZoom, moves, round, enterZoom.pixtape, perMoveZoom.pixtape);
                MeasureRound(pixtapeNoLabel, moves, round, enterNoLabel, perMoveNoLabel.pixtape);
            };
            const auto bareSide = [&] {
                MeasureRound(bare, moves, round, enter.bare, perMove.bare, &workingSet.bare);
                MeasureRound(bareZoom, moves, round, enterZoom.bare, perMoveZoom.bare);
                if (severalMonitors) {
                    const CaptureTimes times = TimeVirtualScreenCapture();
                    bareCapture.push_back(times.capture);
                    bareRead.push_back(times.read);
                }
            };
            if (round % 2 == 0) {
                pixtapeSide();
                bareSide();
            } else {
                bareSide();
                pixtapeSide();
            }
        }
    }

    std::printf("%-46s %9s %9s %7s\n", "ms (medians)", "Pixtape", "bare", "ratio");
    if (!startOnly) {
        ReportRatio("one move, rectangle, six fields", perMove);
        ReportRatio("one move, rectangle, six fields, zoom 51x41x5", perMoveZoom);
        perMoveNoLabel.bare = perMove.bare;
        ReportRatio("one move, rectangle, six fields, no label", perMoveNoLabel);
        ReportRatio(severalMonitors ? "entering measurement mode, virtual screen"
                                    : "entering measurement mode",
                    enter);
        if (severalMonitors) {
            const double capture = Median(bareCapture);
            std::printf("%-46s %9s %9.3f\n", "  of it a bare BitBlt of the virtual screen", "",
                        capture * 1e3);
            std::printf("%-46s %9.3f %9.3f %7.2f\n", "  entry, against the bare BitBlt alone",
                        Median(enter.pixtape) * 1e3, capture * 1e3,
                        Median(enter.pixtape) / capture);
            std::printf("%-46s %9s %9.3f\n", "  a GetDIBits read of the bare capture, here", "",
                        Median(bareRead) * 1e3);
        }
        // Under Wine a process may keep the memory of an earlier round's screen-sized
        // buffers (a bare one too): the lowest reading is what measurement mode holds.
        const auto reportSet = [](const char* what, double pixtape, double bare) {
            std::printf("%-46s %9.1f %9.1f %+7.1f\n", what, pixtape / 1048576, bare / 1048576,
                        (pixtape - bare) / 1048576);
        };
        std::printf("%-46s %9s %9s %7s\n", "MB", "Pixtape", "bare", "more");
        reportSet("working set in measurement mode, median", Median(workingSet.pixtape),
                  Median(workingSet.bare));
        reportSet("  the lowest of the rounds",
                  *std::min_element(workingSet.pixtape.begin(), workingSet.pixtape.end()),
                  *std::min_element(workingSet.bare.begin(), workingSet.bare.end()));
    }
    ReportRatio("start to an answering dialog, CC6 manifest", start);
    ReportRatio("start, against the bare dialog without manifest", startPlain);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::filesystem::path exe;
    std::filesystem::path reference;
    int moves = 0;
    int rounds = 5;
    bool ratios = false;
    bool startOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--pxtape=")) {
            exe = WindowsPath(argument.substr(9));
        } else if (argument.starts_with("--moves=")) {
            moves = std::max(1, std::atoi(argument.c_str() + 8));
        } else if (argument.starts_with("--rounds=")) {
            rounds = std::max(1, std::atoi(argument.c_str() + 9));
        } else if (argument.starts_with("--reference=")) {
            reference = WindowsPath(argument.substr(12));
        } else if (argument == "--ratios") {
            ratios = true;
        } else if (argument == "--start-only") {
            startOnly = true;
        } else {
            std::fprintf(stderr, "usage: pxtape_bench.exe --pxtape=PATH [--moves=N] [--ratios "
                                 "[--rounds=N] [--reference=DIR] [--start-only]]\n");
            return 2;
        }
    }
    if (exe.empty() || !std::filesystem::is_regular_file(exe)) {
        std::fprintf(stderr, "no program at --pxtape=PATH\n");
        return 2;
    }
    if (reference.empty())
        reference = BenchmarkFolder() / L"reference";
    PxtapeApp::SetSourceExecutable(exe);
    try {
        if (ratios)
            return Ratios(reference, moves > 0 ? moves : 1000, rounds, startOnly);
        return Bench(moves > 0 ? moves : 3000);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
}
