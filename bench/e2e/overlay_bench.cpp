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
//     window of the same size (51 x 41 x 5), once more with the label beside the pointer
//     turned off (the bare overlay has none), and against the bare overlay whose fields are
//     those of a dialog with the Common Controls 6 manifest, as Pixtape's are. Moves come
//     two ways:
//       - one at a time as a mouse gives them (Pointer), along the path of a hand
//         (steps of a pixel or three, so that not every field changes), the next once the
//         program has shown the move: its fields painted, its thread back in its message
//         loop. The median move, and the CPU time of the program's thread per move. This
//         is the wait a user feels on every move;
//       - a burst of posted moves, timed until the press after the last one shows in the
//         fields: no paint comes between them, and every field changes on every move;
//     and both ways with the label over 100 pinned shapes, against the same program's
//     moves over none in the same rounds;
//   - entering measurement mode against the bare entry, which does the same steps (hide
//     the dialog, one copy of the screen into a DIB section, a full-screen window over it,
//     the dialog put on it), with a dialog of the main dialog's controls and with one of
//     two buttons, and against the bare overlay's capture and show;
//   - the start up to a visible main dialog that answers, against the bare dialog with
//     the same Common Controls 6 manifest (and, for scale, without it), and against a bare
//     program that shows the main dialog's own template (what its controls cost);
//   - the working set and the private memory in measurement mode, read from each process
//     in the same rounds: Pixtape's after its moves, a snap with Ctrl and a cross of the
//     spacing tool (what reads the capture's pixels), the bare overlay's, which holds one
//     capture, after its moves.
// On a display of several monitors the bare overlay captures and covers the virtual screen
// as Pixtape does (its --virtual-screen), and a bare BitBlt of the virtual screen in this
// process is timed in the same rounds, for the share of the capture in the entry.
// Usage: pxtape_bench.exe --pxtape=PATH --ratios [--moves=N] [--rounds=N] [--reference=DIR]
//                         [--start-only | --entry-only]
// With --start-only only the start-up is compared, with --entry-only only the entry.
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
#include "harness/x_server.h"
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

// The path of a hand drawing a rectangle: from the press at `anchor`, moves of one to three
// pixels, which change one or both of the pointer's coordinates, out and back again.
std::vector<POINT> HandPath(POINT anchor, int moves)
{
    static constexpr POINT kSteps[] = {{2, 1}, {1, 0}, {2, 1}, {1, 1},
                                       {3, 1}, {1, 0}, {2, 2}, {0, 1}};
    std::vector<POINT> path;
    POINT point{anchor.x + 20, anchor.y + 15};
    for (int i = 0; i < moves; ++i) {
        // Out for 120 moves, back for 120: the rectangle grows and shrinks.
        const int sign = (i / 120) % 2 == 0 ? 1 : -1;
        const POINT step = kSteps[i % std::size(kSteps)];
        point.x += sign * step.x;
        point.y += sign * step.y;
        path.push_back(point);
    }
    return path;
}

// Moves of the pointer as a mouse gives them: the system finds the window under the pointer
// (WM_NCHITTEST), lets it set the cursor (WM_SETCURSOR) and queues the move. Under Wine they
// come through the X server (XTest, from one xdotool that reads them from a pipe), as a
// mouse's do there: a move given to SendInput is warped on the X screen by this process,
// and X reports the warp back to the program under the pointer, whose X events can lag
// behind the next move; Wine then puts the pointer back where the warp was, and the
// program sees a move the hand never made. Elsewhere they go to SendInput.
class Pointer {
public:
    Pointer()
        : m_left(GetSystemMetrics(SM_XVIRTUALSCREEN)),
          m_top(GetSystemMetrics(SM_YVIRTUALSCREEN)),
          m_width(GetSystemMetrics(SM_CXVIRTUALSCREEN)),
          m_height(GetSystemMetrics(SM_CYVIRTUALSCREEN))
    {
        if (!e2e::UnderWine())
            return;
        char name[80];
        std::snprintf(name, sizeof name, "/tmp/pxtape-bench-pointer-%lu-%llu",
                      GetCurrentProcessId(), static_cast<unsigned long long>(GetTickCount64()));
        m_unixFolder = name;
        // Wine maps the root of the Unix file system to drive Z:.
        m_folder = L"Z:" + std::filesystem::path(m_unixFolder).make_preferred().wstring();
        std::filesystem::create_directories(m_folder);
        e2e::RunUnixCommand("mkfifo " + m_unixFolder + "/moves");
        // The pipe opened for reading and writing, so that its open waits for no writer and
        // ours, through Wine's server, finds a reader at once.
        if (!e2e::RunUnixShell("cd " + m_unixFolder +
                               " && exec 3<>moves && echo $$ >pid && : >ready && "
                               "exec /usr/bin/xdotool - <&3 >/dev/null 2>&1"))
            throw e2e::HarnessError("cannot start xdotool");
        if (!e2e::WaitFor([&] { return std::filesystem::exists(m_folder / L"ready"); }))
            throw e2e::HarnessError("xdotool did not open its pipe");
        m_pipe = CreateFileW((m_folder / L"moves").c_str(), GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr);
        if (m_pipe == INVALID_HANDLE_VALUE)
            throw e2e::HarnessError("cannot open xdotool's pipe");
    }
    ~Pointer()
    {
        if (m_unixFolder.empty())
            return;
        if (m_pipe != INVALID_HANDLE_VALUE)
            CloseHandle(m_pipe);
        try {
            e2e::RunUnixCommand("kill $(cat " + m_unixFolder + "/pid); rm -rf " + m_unixFolder);
        } catch (const e2e::HarnessError&) {
        }
    }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    // Under Wine each question about the screen's size is several requests to its server:
    // asked once, not on every move.
    void MoveTo(POINT screen) const
    {
        if (m_pipe != INVALID_HANDLE_VALUE) {
            // The X server's root window starts at the virtual screen's top left corner.
            const std::string line = "mousemove " + std::to_string(screen.x - m_left) + " " +
                                     std::to_string(screen.y - m_top) + "\n";
            DWORD written = 0;
            if (!WriteFile(m_pipe, line.data(), static_cast<DWORD>(line.size()), &written,
                           nullptr) ||
                written != line.size())
                throw e2e::HarnessError("cannot write to xdotool's pipe");
            return;
        }
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = Normalised(screen.x, m_left, m_width);
        input.mi.dy = Normalised(screen.y, m_top, m_height);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
        SendInput(1, &input, sizeof input);
    }

private:
    // Absolute coordinates run from 0 to 65535 over the virtual screen.
    static LONG Normalised(LONG value, LONG origin, LONG extent)
    {
        return static_cast<LONG>(((static_cast<LONGLONG>(value - origin) * 65535) + extent / 2) /
                                 (extent - 1));
    }

    LONG m_left, m_top, m_width, m_height;
    std::string m_unixFolder;
    std::filesystem::path m_folder;
    HANDLE m_pipe = INVALID_HANDLE_VALUE;
};

// The CPU time the thread of `window` has used so far, in seconds (under Wine, as Linux
// counts it: in steps of its clock tick).
double ThreadTime(HWND window)
{
    const HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE,
                                     GetWindowThreadProcessId(window, nullptr));
    if (!thread)
        return 0;
    FILETIME created{}, ended{}, kernel{}, user{};
    const BOOL read = GetThreadTimes(thread, &created, &ended, &kernel, &user);
    CloseHandle(thread);
    if (!read)
        return 0;
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime) *
               1e-7;
    };
    return seconds(kernel) + seconds(user);
}

// The windows that paint what a move changes, besides what the overlay draws at once: the
// fields, and the zoom window while it is open.
std::vector<HWND> PaintedByMoves(HWND fields, HWND zoom)
{
    std::vector<HWND> windows;
    for (int id : {IDC_PIXEL_X, IDC_PIXEL_Y, IDC_PIXEL_DIST, IDC_USER_X, IDC_USER_Y, IDC_USER_DIST})
        if (HWND field = GetDlgItem(fields, id))
            windows.push_back(field);
    if (zoom)
        windows.push_back(zoom);
    return windows;
}

struct PacedMoves {
    // The median of the moves' times, in seconds.
    double perMove;
    // The CPU time of the program's thread per move, in seconds.
    double threadTime;
};

// Mouse moves given one at a time, as a hand gives them: each move comes as a mouse's
// does (Pointer), and the next one comes once the program has shown it, its fields painted
// and its thread back in its message loop (the user sees each move; no paint waits for a
// quiet moment).
PacedMoves TimePacedMoves(HWND fields, HWND overlay, HWND zoom, int moves)
{
    RECT onScreen{};
    GetWindowRect(overlay, &onScreen);
    // Below the fields' window (Pixtape's main dialog, the bare overlay's panel) and the zoom
    // window, so that every move reaches the overlay.
    LONG below = e2e::WindowRect(fields).bottom;
    if (zoom)
        below = std::max(below, e2e::WindowRect(zoom).bottom);
    const POINT anchor{200, below - onScreen.top + 20};
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, Packed(anchor.x, anchor.y));
    PostMessageW(overlay, WM_LBUTTONUP, 0, Packed(anchor.x, anchor.y));
    const HWND fieldX = GetDlgItem(fields, IDC_PIXEL_X), fieldY = GetDlgItem(fields, IDC_PIXEL_Y);
    const std::vector<HWND> painted = PaintedByMoves(fields, zoom);
    const auto paintPending = [&] {
        for (HWND window : painted)
            if (GetUpdateRect(window, nullptr, FALSE))
                return true;
        return false;
    };
    const Pointer pointerInput;
    std::vector<double> times;
    POINT last{};
    const double threadTimeBefore = ThreadTime(overlay);
    for (const POINT& point : HandPath(anchor, moves)) {
        const double start = Now();
        pointerInput.MoveTo(POINT{point.x + onScreen.left, point.y + onScreen.top});
        const std::string dx = std::to_string(point.x - anchor.x);
        const std::string dy = std::to_string(point.y - anchor.y);
        const double deadline = start + 10;
        while (e2e::WindowText(fieldX) != dx || e2e::WindowText(fieldY) != dy) {
            if (Now() > deadline)
                throw e2e::HarnessError("the program did not show the move to (" +
                                        std::to_string(point.x) + ", " + std::to_string(point.y) +
                                        "): the fields show " + e2e::WindowText(fieldX) + ", " +
                                        e2e::WindowText(fieldY));
        }
        // Each answer comes from the thread's message loop, after one message: once no
        // window waits for its paint, one more answer comes after the last paint.
        do {
            SendMessageW(overlay, WM_NULL, 0, 0);
        } while (paintPending() && Now() < deadline);
        times.push_back(Now() - start);
        last = point;
    }
    // The press that finishes the rectangle.
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, Packed(last.x, last.y));
    PostMessageW(overlay, WM_LBUTTONUP, 0, Packed(last.x, last.y));
    return {Median(times), (ThreadTime(overlay) - threadTimeBefore) / moves};
}

// Waits until the program has handled what was posted to `overlay` before, and painted
// it: a message sent would be answered before those posted. A shape is drawn after them,
// 3 by 0 pixels and not pinned, and once the fields show it the overlay's paint is done.
void WaitForPostedAndPainted(HWND dialog, HWND overlay)
{
    constexpr LONG kMarkWidth = 3;
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, Packed(20, 20));
    PostMessageW(overlay, WM_LBUTTONUP, 0, Packed(20, 20));
    PostMessageW(overlay, WM_MOUSEMOVE, 0, Packed(20 + kMarkWidth, 20));
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, Packed(20 + kMarkWidth, 20));
    PostMessageW(overlay, WM_LBUTTONUP, 0, Packed(20 + kMarkWidth, 20));
    const std::string markX = std::to_string(kMarkWidth);
    if (!e2e::WaitFor([&] {
            return e2e::ControlText(dialog, IDC_PIXEL_X) == markX &&
                   e2e::ControlText(dialog, IDC_PIXEL_Y) == "0";
        }) ||
        !e2e::WaitFor([&] { return !GetUpdateRect(overlay, nullptr, FALSE); }))
        throw e2e::HarnessError("the program did not handle its posted input");
}

// Pins `count` lines to the frozen picture as Shift held at their finishing presses
// does, spread over the screen, and waits until the program has pinned them all and
// painted the picture with them.
void PinLines(HWND dialog, HWND overlay, int count)
{
    RECT screen{};
    GetClientRect(overlay, &screen);
    const LONG columns = 10;
    const LONG width = (screen.right - 100) / columns;
    const LONG height = (screen.bottom - 100) / ((count + columns - 1) / columns);
    for (int i = 0; i < count; ++i) {
        const LONG x = 50 + (i % columns) * width, y = 50 + (i / columns) * height;
        const LONG dx = width * 2 / 3 + i % 7;
        PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, Packed(x, y));
        PostMessageW(overlay, WM_LBUTTONUP, 0, Packed(x, y));
        PostMessageW(overlay, WM_MOUSEMOVE, 0, Packed(x + dx, y + height / 3));
        PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT,
                     Packed(x + dx, y + height / 3));
        PostMessageW(overlay, WM_LBUTTONUP, MK_SHIFT, Packed(x + dx, y + height / 3));
    }
    WaitForPostedAndPainted(dialog, overlay);
}

// Takes every pinned shape off the picture again (Delete), and waits until it shows so.
void ClearPinned(HWND dialog, HWND overlay)
{
    PostMessageW(overlay, WM_KEYDOWN, VK_DELETE, 0);
    PostMessageW(overlay, WM_KEYUP, VK_DELETE, 0xC0000000);
    WaitForPostedAndPainted(dialog, overlay);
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
                ClearPinned(run.dialog, overlay);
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

// The memory of a process, in bytes (0 where it cannot be read): its working set, and its
// private memory (the commit charge). Under Wine the working set also counts memory shared
// with the X server for window pictures, and screen-sized buffers freed in an earlier
// round that the system has not taken back yet; the private memory counts neither.
struct Memory {
    double workingSet = 0;
    double committed = 0;
};
Memory MemoryOf(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return {};
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    const BOOL read = GetProcessMemoryInfo(process, &counters, sizeof counters);
    CloseHandle(process);
    if (!read)
        return {};
    return {static_cast<double>(counters.WorkingSetSize),
            static_cast<double>(counters.PagefileUsage)};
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
    // The zoom window, while the overlay has one.
    virtual HWND Zoom() const { return nullptr; }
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
        if (m_zoom) {
            m_zoomWindow =
                Poll([&] { return e2e::FindTopLevel(m_run.app.ProcessId(), "#32770", "ZOOM"); });
        }
        return overlay;
    }
    HWND Zoom() const override { return m_zoomWindow; }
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
    HWND m_zoomWindow = nullptr;
};

class AnchorSubject final : public Subject {
public:
    AnchorSubject(const std::filesystem::path& exe, bool zoom, bool virtualScreen,
                  bool dialogFields = false)
        : m_process(exe, std::wstring(zoom ? L"--rect --fields=6 --zoom" : L"--rect --fields=6") +
                             (virtualScreen ? L" --virtual-screen" : L"") +
                             (dialogFields ? L" --dialog" : L"")),
          m_zoom(zoom)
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
        const HWND overlay = Poll([&]() -> HWND {
            for (HWND window : e2e::VisibleTopLevelWindows(m_process.Id(), kAnchorOverlayClass))
                return window;
            return nullptr;
        });
        if (m_zoom) {
            m_zoomWindow = Poll([&]() -> HWND {
                for (HWND window : e2e::VisibleTopLevelWindows(m_process.Id(), "barezoom"))
                    return window;
                return nullptr;
            });
        }
        return overlay;
    }
    HWND Zoom() const override { return m_zoomWindow; }
    void Leave(HWND) override { SendMessageW(m_control, WM_ANCHOR_LEAVE, 0, 0); }
    HWND Fields() const override { return m_panel; }
    DWORD ProcessId() const override { return m_process.Id(); }

private:
    Process m_process;
    bool m_zoom;
    HWND m_control = nullptr;
    HWND m_panel = nullptr;
    HWND m_zoomWindow = nullptr;
};

// The bare entry (reference/bare_entry.cpp): its start button enters and leaves as
// Pixtape's does, with nothing else in measurement mode.
class BareEntry {
public:
    BareEntry(const std::filesystem::path& exe, const std::wstring& arguments)
        : m_process(exe, arguments)
    {
        m_dialog = Poll([&] { return e2e::FindTopLevel(m_process.Id(), "#32770", "BareEntry"); });
    }
    // Seconds from the press of the start button to the overlay on the screen.
    double Enter()
    {
        const double start = Now();
        PressStart(m_dialog);
        m_overlay = Poll([&]() -> HWND {
            for (HWND window : e2e::VisibleTopLevelWindows(m_process.Id(), "bareentry"))
                return window;
            return nullptr;
        });
        return Now() - start;
    }
    void Leave()
    {
        PressStart(m_dialog);
        e2e::WaitFor([&] { return !IsWindow(m_overlay); });
    }

private:
    Process m_process;
    HWND m_dialog = nullptr;
    HWND m_overlay = nullptr;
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

// What one side shows in its rounds, in seconds (the working set in bytes).
struct Readings {
    std::vector<double> enter, perMove, perPacedMove, pacedThreadTime, workingSet, committed;
};

// One round of one side: the entry; with `moves`, a burst of posted moves and moves given
// one at a time, over `pinned` shapes pinned first; with `workingSet`, the working set in
// measurement mode after them.
void MeasureRound(Subject& subject, int moves, int round, Readings& readings,
                  bool workingSet = false, int pinned = 0)
{
    const double start = Now();
    HWND overlay = subject.Enter();
    readings.enter.push_back(Now() - start);
    if (pinned > 0)
        PinLines(subject.Fields(), overlay, pinned);
    if (moves > 0) {
        readings.perMove.push_back(TimeMoves(subject.Fields(), overlay, moves, round));
        const PacedMoves paced = TimePacedMoves(subject.Fields(), overlay, subject.Zoom(), moves);
        readings.perPacedMove.push_back(paced.perMove);
        readings.pacedThreadTime.push_back(paced.threadTime);
    }
    if (workingSet) {
        subject.UseOverlay(overlay);
        const Memory memory = MemoryOf(subject.ProcessId());
        readings.workingSet.push_back(memory.workingSet);
        readings.committed.push_back(memory.committed);
    }
    if (pinned > 0)
        ClearPinned(subject.Fields(), overlay);
    subject.Leave(overlay);
}

void ReportRatio(const char* what, const std::vector<double>& pixtape,
                 const std::vector<double>& bare)
{
    std::printf("%-50s %9.3f %9.3f %7.2f\n", what, Median(pixtape) * 1e3, Median(bare) * 1e3,
                Median(pixtape) / Median(bare));
    std::fflush(stdout);
}

// What is compared: everything, the entry alone, or the start alone.
enum class Parts { All, Entry, Start };

int Ratios(const std::filesystem::path& reference, int moves, int rounds, Parts parts)
{
    const std::filesystem::path anchor = reference / L"anchor_posted.exe";
    const std::filesystem::path anchorV6 = reference / L"anchor_posted_v6.exe";
    const std::filesystem::path bareEntry = reference / L"bare_entry.exe";
    const std::filesystem::path bareDialog = reference / L"bare_dlg.exe";
    const std::filesystem::path bareDialogV6 = reference / L"bare_dlg_v6.exe";
    const std::filesystem::path bareTemplate = reference / L"bare_template.exe";
    for (const auto& program :
         {anchor, anchorV6, bareEntry, bareDialog, bareDialogV6, bareTemplate})
        if (!std::filesystem::is_regular_file(program))
            throw e2e::HarnessError("no " + e2e::ToUtf8(program.wstring()));
    if (parts != Parts::All)
        moves = 0;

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
    std::vector<double> start, startV6, startPlain, startTemplate;
    if (parts != Parts::Entry) {
        const std::wstring v6Name = L"bare_dlg_v6.exe", plainName = L"bare_dlg.exe",
                           templateName = L"bare_template.exe";
        PxtapeApp app({.ini = Ini(0, ""),
                       .filesBesideExe = {{bareDialogV6, v6Name},
                                          {bareDialog, plainName},
                                          {bareTemplate, templateName}}});
        for (int round = 0; round < rounds; ++round) {
            const auto pixtape = [&] { start.push_back(TimeStart(app.ExePath(), "Pixtape")); };
            const auto bare = [&] {
                startV6.push_back(TimeStart(app.ExeFolder() / v6Name, "BareDlg"));
                startPlain.push_back(TimeStart(app.ExeFolder() / plainName, "BareDlg"));
                startTemplate.push_back(TimeStart(app.ExeFolder() / templateName, "Pixtape"));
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
    }

    // Pixtape with the label, with the zoom window too, without the label, and with the
    // label over 100 pinned shapes; the bare overlay without and with the zoom window, and
    // with its fields in a dialog as Pixtape's are; the bare entry.
    Readings pixtape, pixtapeZoom, pixtapeNoLabel, pixtapeBoard, bare, bareZoom, bareFields;
    std::vector<double> bareEntryTimes, smallEntryTimes;
    // Beside the bare overlay's entry, the capture alone and the read of its pixels.
    std::vector<double> bareCapture, bareRead;
    if (parts != Parts::Start) {
        PixtapeSubject pixtapeRun(false), pixtapeZoomRun(true);
        // The bare overlay draws no label beside the pointer: the same moves without it
        // show what it costs.
        PixtapeSubject pixtapeNoLabelRun(false, false);
        // The moves over pinned shapes in a program of their own: the board's picture,
        // freed, may still count in the working set of the next rounds over none.
        PixtapeSubject pixtapeBoardRun(false);
        AnchorSubject bareRun(anchor, false, severalMonitors),
            bareZoomRun(anchor, true, severalMonitors),
            bareFieldsRun(anchorV6, false, severalMonitors, true);
        BareEntry bareEntryRun(bareEntry, L""), smallEntryRun(bareEntry, L"--small");
        for (int round = 0; round < rounds; ++round) {
            const auto pixtapeSide = [&] {
                // The program over the pinned shapes, before the moves over none every
                // other round.
                const auto overBoard = [&] {
                    if (moves > 0)
                        MeasureRound(pixtapeBoardRun, moves, round, pixtapeBoard, false, 100);
                };
                if (round % 2)
                    overBoard();
                MeasureRound(pixtapeRun, moves, round, pixtape, parts == Parts::All);
                if (round % 2 == 0)
                    overBoard();
                if (moves > 0) {
                    MeasureRound(pixtapeZoomRun, moves, round, pixtapeZoom);
                    MeasureRound(pixtapeNoLabelRun, moves, round, pixtapeNoLabel);
                }
            };
            const auto bareSide = [&] {
                MeasureRound(bareRun, moves, round, bare, parts == Parts::All);
                if (moves > 0) {
                    MeasureRound(bareZoomRun, moves, round, bareZoom);
                    MeasureRound(bareFieldsRun, moves, round, bareFields);
                }
                bareEntryTimes.push_back(bareEntryRun.Enter());
                bareEntryRun.Leave();
                smallEntryTimes.push_back(smallEntryRun.Enter());
                smallEntryRun.Leave();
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

    std::printf("%-50s %9s %9s %7s\n", "ms (medians)", "Pixtape", "bare", "ratio");
    if (moves > 0) {
        std::printf("one move of a rectangle, six fields: moves one at a time, each shown\n");
        ReportRatio("  with the label", pixtape.perPacedMove, bare.perPacedMove);
        ReportRatio("  with the label, zoom 51x41x5", pixtapeZoom.perPacedMove,
                    bareZoom.perPacedMove);
        ReportRatio("  no label", pixtapeNoLabel.perPacedMove, bare.perPacedMove);
        ReportRatio("  with the label, the bare fields in a dialog", pixtape.perPacedMove,
                    bareFields.perPacedMove);
        std::printf("  CPU time of the program's thread per move\n");
        ReportRatio("    with the label", pixtape.pacedThreadTime, bare.pacedThreadTime);
        ReportRatio("    with the label, zoom 51x41x5", pixtapeZoom.pacedThreadTime,
                    bareZoom.pacedThreadTime);
        ReportRatio("    no label", pixtapeNoLabel.pacedThreadTime, bare.pacedThreadTime);
        ReportRatio("    with the label, the bare fields in a dialog", pixtape.pacedThreadTime,
                    bareFields.pacedThreadTime);
        std::printf("one move of a rectangle, six fields: a burst of posted moves\n");
        ReportRatio("  with the label", pixtape.perMove, bare.perMove);
        ReportRatio("  with the label, zoom 51x41x5", pixtapeZoom.perMove, bareZoom.perMove);
        ReportRatio("  no label", pixtapeNoLabel.perMove, bare.perMove);
        ReportRatio("  with the label, the bare fields in a dialog", pixtape.perMove,
                    bareFields.perMove);
        std::printf("%-50s %9s %9s %7s\n", "one move over 100 pinned shapes", "pinned", "none",
                    "ratio");
        ReportRatio("  one at a time, each shown", pixtapeBoard.perPacedMove, pixtape.perPacedMove);
        ReportRatio("  CPU time of the program's thread", pixtapeBoard.pacedThreadTime,
                    pixtape.pacedThreadTime);
        ReportRatio("  a burst of posted moves", pixtapeBoard.perMove, pixtape.perMove);
        ReportRatio("  one at a time, against the bare overlay", pixtapeBoard.perPacedMove,
                    bare.perPacedMove);
    }
    if (parts != Parts::Start) {
        ReportRatio(severalMonitors ? "entering measurement mode, virtual screen"
                                    : "entering measurement mode",
                    pixtape.enter, bareEntryTimes);
        ReportRatio("  against the bare entry with a dialog of two buttons", pixtape.enter,
                    smallEntryTimes);
        ReportRatio("  against the bare overlay's capture and show", pixtape.enter, bare.enter);
        if (severalMonitors) {
            const double capture = Median(bareCapture);
            std::printf("%-50s %9s %9.3f\n", "  of it a bare BitBlt of the virtual screen", "",
                        capture * 1e3);
            std::printf("%-50s %9.3f %9.3f %7.2f\n", "  entry, against the bare BitBlt alone",
                        Median(pixtape.enter) * 1e3, capture * 1e3,
                        Median(pixtape.enter) / capture);
            std::printf("%-50s %9s %9.3f\n", "  a GetDIBits read of the bare capture, here", "",
                        Median(bareRead) * 1e3);
        }
    }
    if (parts == Parts::All) {
        // Under Wine a process may keep the memory of an earlier round's screen-sized
        // buffers (a bare one too): the lowest reading is what measurement mode holds.
        const auto reportSet = [](const char* what, double pixtapeSet, double bareSet) {
            std::printf("%-50s %9.1f %9.1f %+7.1f\n", what, pixtapeSet / 1048576, bareSet / 1048576,
                        (pixtapeSet - bareSet) / 1048576);
        };
        std::printf("%-50s %9s %9s %7s\n", "MB", "Pixtape", "bare", "more");
        reportSet("working set in measurement mode, median", Median(pixtape.workingSet),
                  Median(bare.workingSet));
        reportSet("  the lowest of the rounds",
                  *std::min_element(pixtape.workingSet.begin(), pixtape.workingSet.end()),
                  *std::min_element(bare.workingSet.begin(), bare.workingSet.end()));
        reportSet("private memory in measurement mode, median", Median(pixtape.committed),
                  Median(bare.committed));
    }
    if (parts != Parts::Entry) {
        ReportRatio("start to an answering dialog, CC6 manifest", start, startV6);
        ReportRatio("start, against the bare dialog without manifest", start, startPlain);
        ReportRatio("start, against a bare main dialog template", start, startTemplate);
    }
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
    Parts parts = Parts::All;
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
            parts = Parts::Start;
        } else if (argument == "--entry-only") {
            parts = Parts::Entry;
        } else {
            std::fprintf(stderr, "usage: pxtape_bench.exe --pxtape=PATH [--moves=N] [--ratios "
                                 "[--rounds=N] [--reference=DIR] [--start-only|--entry-only]]\n");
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
            return Ratios(reference, moves > 0 ? moves : 1000, rounds, parts);
        return Bench(moves > 0 ? moves : 3000);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
}
