// Timings of measurement mode in the running program, taken from outside it:
//   - one mouse move with a rectangle in progress (two XOR figures, the measurement, the
//     fields and the toolbar refresh), without and with the zoom window open;
//   - entering measurement mode (hide, capture of the whole screen, overlay shown);
//   - the screen capture alone, as the overlay takes it, in this process;
//   - one paint of the zoom window at the default size and at 1023 x 1023 x 2.
// Usage: pxtape_bench.exe --pxtape=PATH-TO-Pxtape.exe [--moves=N]
// The screen size is the display's: run it once per size (scripts/bench.sh does).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/pxtape_app.h"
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

std::string Ini(int zoom, const std::string& zoomSize)
{
    return "[MainDlg]\r\nDlgX=40\r\nDlgY=40\r\nWaitTime=0\r\nShape=1\r\nZoomDlg=" +
           std::to_string(zoom) + "\r\n[ZoomDlg]\r\n" + zoomSize;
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
        if (Now() > deadline)
            throw e2e::HarnessError("the program did not handle the moves");
        Sleep(1);
    }
    const double seconds = Now() - start;
    return seconds / moves;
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
        std::vector<double> enter, perMove, perSnappedMove;
        for (int round = 0; round < kRepeats; ++round) {
            const double start = Now();
            PressStart(run.dialog);
            HWND overlay = WaitForOverlay(run.app);
            if (!overlay)
                throw e2e::HarnessError("no overlay");
            enter.push_back(Now() - start);
            // Interleaved, so that both see the same machine.
            perMove.push_back(TimeMoves(run.dialog, overlay, moves, 2 * round));
            perSnappedMove.push_back(
                TimeMoves(run.dialog, overlay, moves, 2 * round + 1, MK_CONTROL));
            PressStart(run.dialog);
            e2e::WaitFor([&] { return !IsWindow(overlay); });
        }
        Report("entering measurement mode (WaitTime 0, capture included)", Median(enter));
        Report("one mouse move, rectangle in progress", Median(perMove), "us");
        Report("one mouse move with Ctrl (snapping), rectangle in progress", Median(perSnappedMove),
               "us");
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

}  // namespace

int main(int argc, char** argv)
{
    std::filesystem::path exe;
    int moves = 3000;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--pxtape=")) {
            std::string path = argument.substr(9);
            if (path.starts_with('/'))
                path = "Z:" + path;
            std::replace(path.begin(), path.end(), '/', '\\');
            exe = e2e::FromUtf8(path);
        } else if (argument.starts_with("--moves=")) {
            moves = std::max(1, std::atoi(argument.c_str() + 8));
        } else {
            std::fprintf(stderr, "usage: pxtape_bench.exe --pxtape=PATH [--moves=N]\n");
            return 2;
        }
    }
    if (exe.empty() || !std::filesystem::is_regular_file(exe)) {
        std::fprintf(stderr, "no program at --pxtape=PATH\n");
        return 2;
    }
    PxtapeApp::SetSourceExecutable(exe);
    try {
        return Bench(moves);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
}
