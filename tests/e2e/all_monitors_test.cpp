// Measurement mode over every monitor or the primary one only (the AllMonitors setting
// and Setup's check box for it), and the monitors changing under the program. The test
// display has one monitor: the overlay covers it with the setting on and off alike.
//
// The test display cannot change for real: Xvfb offers its one mode only (RandR lists
// 1280x1024 and takes no other), so Wine lists that one mode and ChangeDisplaySettingsExW
// to any other answers DISP_CHANGE_BADMODE. The tests send WM_DISPLAYCHANGE to the
// program's top-level windows themselves, as the system sends it to every top-level
// window when a monitor comes, goes or changes its size.
#include <sstream>
#include <string>
#include <vector>

#include "harness/measure_mode.h"

namespace e2e {
namespace {

constexpr UINT kSendTimeout = 5000;
// Off every monitor of the test display.
constexpr POINT kOffEveryMonitor{5000, 4000};

RECT PrimaryMonitorRect()
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

RECT PrimaryWorkArea()
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

std::string RectText(const RECT& r)
{
    std::ostringstream text;
    text << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return text.str();
}

// What the system sends every top-level window when the monitors change: the colour
// depth and the primary monitor's size, sent to each window in turn.
void SendDisplayChange(DWORD processId)
{
    struct Found {
        DWORD processId;
        std::vector<HWND> windows;
    } found{processId, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<Found*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == f->processId)
                f->windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    const HDC screen = GetDC(nullptr);
    const WPARAM bitsPerPixel = static_cast<WPARAM>(GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);
    const LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    for (HWND window : found.windows) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, WM_DISPLAYCHANGE, bitsPerPixel, size, SMTO_ABORTIFHUNG,
                            kSendTimeout, &result);
    }
}

// Where the placement rule puts a window whose title bar no monitor shows: centred on
// the primary monitor's work area.
POINT CentredOnTheWorkArea(const RECT& window)
{
    const RECT area = PrimaryWorkArea();
    return {area.left + (area.right - area.left - (window.right - window.left)) / 2,
            area.top + (area.bottom - area.top - (window.bottom - window.top)) / 2};
}

// ---------------------------------------------------------------------------
// Setup's check box

class AllMonitorsSetting : public PxtapeTest {};

TEST_F(AllMonitorsSetting, SetupsCheckBoxIsTickedAtFirstAndItsUntickIsStored)
{
    Launch();
    const HWND setup = OpenSetup();
    const HWND box = GetDlgItem(setup, IDC_ALL_MONITORS);
    ASSERT_TRUE(box);
    EXPECT_EQ("Measure on all monitors", WindowText(box));
    EXPECT_EQ(BST_CHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
    ClickOrThrow(box);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    ASSERT_TRUE(CloseSetup(setup, IDOK));
    ClickControl(IDOK);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ("0", IniValue(IniText(), "PseudoDesktop", "AllMonitors").value_or("<none>"));
}

TEST_F(AllMonitorsSetting, AStoredZeroShowsUntickedAndOkKeepsIt)
{
    Launch({.ini = "[PseudoDesktop]\r\nAllMonitors=0\r\n"});
    const HWND setup = OpenSetup();
    const HWND box = GetDlgItem(setup, IDC_ALL_MONITORS);
    ASSERT_TRUE(box);
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
    ASSERT_TRUE(CloseSetup(setup, IDOK));
    ClickControl(IDOK);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ("0", IniValue(IniText(), "PseudoDesktop", "AllMonitors").value_or("<none>"));
}

class JapaneseAllMonitorsSetting : public JapanesePxtapeTest {};

TEST_F(JapaneseAllMonitorsSetting, SetupsCheckBoxIsInJapaneseAndShowsTheSetting)
{
    Launch({.ini = "[PseudoDesktop]\r\nAllMonitors=0\r\n"});
    const HWND setup = OpenSetup();
    const HWND box = GetDlgItem(setup, IDC_ALL_MONITORS);
    ASSERT_TRUE(box);
    EXPECT_EQ("すべてのモニターで測定する", WindowText(box));
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
    ASSERT_TRUE(CloseSetup(setup, IDCANCEL));
}

// ---------------------------------------------------------------------------
// The area covered

struct CoverCase {
    const char* name;
    const char* stored;  // the AllMonitors line, or none

    friend void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }
};

class OverlayCover : public MeasureModeTest, public testing::WithParamInterface<CoverCase> {};

TEST_P(OverlayCover, IsTheOneMonitorWhereverTheSettingIs)
{
    ASSERT_EQ(1, GetSystemMetrics(SM_CMONITORS)) << "the test display has one monitor";
    LaunchOverPattern(MeasureIni(std::string("[PseudoDesktop]\r\n") + GetParam().stored));
    const RECT before = DialogRect();
    EnterMeasureMode();
    const HWND overlay = Overlay();
    ASSERT_TRUE(overlay);
    const RECT covered = WindowRect(overlay);
    const RECT monitor = PrimaryMonitorRect();
    EXPECT_TRUE(EqualRect(&covered, &monitor))
        << "the overlay covers " << RectText(covered) << ", the monitor is " << RectText(monitor);
    const RECT screen = ScreenRect();
    EXPECT_TRUE(EqualRect(&covered, &screen)) << RectText(covered);
    // The dialog keeps its place, and the picture is the screen as it was, pixel for pixel.
    EXPECT_EQ(before.left, DialogRect().left);
    EXPECT_EQ(before.top, DialogRect().top);
    const ScreenShot shot = WaitForScreen(
        [&](const ScreenShot& s) { return PatternMismatches(s, DialogRect()).count == 0; });
    EXPECT_EQ(0, PatternMismatches(shot, DialogRect()).count)
        << Describe(PatternMismatches(shot, DialogRect()));
}

INSTANTIATE_TEST_SUITE_P(Settings, OverlayCover,
                         testing::Values(CoverCase{"Default", ""},
                                         CoverCase{"AllMonitors", "AllMonitors=1\r\n"},
                                         CoverCase{"PrimaryOnly", "AllMonitors=0\r\n"}),
                         CaseName());

// ---------------------------------------------------------------------------
// The monitors change

class DisplayChange : public MeasureModeTest {
protected:
    // Waits until the main dialog's corner is at `corner` on the screen.
    bool WaitForDialogAt(POINT corner)
    {
        return WaitFor([&] {
            const RECT r = DialogRect();
            return r.left == corner.x && r.top == corner.y;
        });
    }
};

TEST_F(DisplayChange, DuringTheModeEndsItWithTheDialogBackAtItsPlace)
{
    LaunchOverPattern();
    const RECT before = DialogRect();
    EnterMeasureMode();
    ASSERT_TRUE(Click({100, 100}));
    ASSERT_TRUE(MoveTo({103, 104}));
    ASSERT_TRUE(WaitForValues("3", "4", "5")) << Values();

    SendDisplayChange(App().ProcessId());
    ASSERT_TRUE(WaitForIdle()) << "still in measurement mode";
    const RECT after = DialogRect();
    EXPECT_TRUE(EqualRect(&before, &after)) << RectText(before) << " became " << RectText(after);
    EXPECT_EQ("3, 4, 5", Values()) << "the values of the last mouse event";
    // The program goes on: another measurement mode starts.
    EnterMeasureMode();
}

// The monitor the dialog lay on is gone: it comes back where the placement rule puts a
// window out of reach.
TEST_F(DisplayChange, DuringTheModeBringsADialogOffEveryMonitorBack)
{
    LaunchOverPattern();
    EnterMeasureMode();
    // On the overlay the dialog's place counts from the overlay's client area, which
    // starts at the screen's (0, 0) here.
    SetWindowPos(Dialog(), nullptr, kOffEveryMonitor.x, kOffEveryMonitor.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitForDialogAt(kOffEveryMonitor)) << RectText(DialogRect());

    SendDisplayChange(App().ProcessId());
    ASSERT_TRUE(WaitForIdle()) << "still in measurement mode";
    const POINT rule = CentredOnTheWorkArea(DialogRect());
    EXPECT_TRUE(WaitForDialogAt(rule)) << "the dialog is at " << RectText(DialogRect())
                                       << ", not at (" << rule.x << ", " << rule.y << ")";
}

TEST_F(DisplayChange, WhileIdleBringsADialogOffEveryMonitorBack)
{
    Launch();
    SetWindowPos(Dialog(), nullptr, kOffEveryMonitor.x, kOffEveryMonitor.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitForDialogAt(kOffEveryMonitor)) << RectText(DialogRect());

    SendDisplayChange(App().ProcessId());
    const POINT rule = CentredOnTheWorkArea(DialogRect());
    EXPECT_TRUE(WaitForDialogAt(rule)) << "the dialog is at " << RectText(DialogRect())
                                       << ", not at (" << rule.x << ", " << rule.y << ")";
}

TEST_F(DisplayChange, WhileIdleLeavesAReachableDialogWhereItIs)
{
    Launch({.ini = MeasureIni()});
    const RECT before = DialogRect();
    ASSERT_EQ(kDialogPlace.x, before.left);
    SendDisplayChange(App().ProcessId());
    // Nothing to wait for but the answer to the message, which has come: the dialog
    // has had its turn.
    const RECT after = DialogRect();
    EXPECT_TRUE(EqualRect(&before, &after)) << RectText(before) << " became " << RectText(after);
}

}  // namespace
}  // namespace e2e
