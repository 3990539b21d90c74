// The end of the Windows session: at log off, restart or shut down, the program saves
// its settings as at a normal exit, in measurement mode too, and shows no message then.
// Under Wine, `wineboot --end-session --shutdown` sends WM_QUERYENDSESSION and
// WM_ENDSESSION to the top-level windows of every program of the prefix and ends those
// programs, as log off does; programs without a window it leaves alone, and the driver
// has none while these tests run.
#include <filesystem>
#include <iterator>
#include <string>

#include "harness/measure_mode.h"
#include "harness/notification_area.h"
#include "harness/text.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr Millis kSessionEndTimeout{30000};
// The caption of the program's message boxes, and the id of their text.
constexpr char kAppCaption[] = "Pxtape";
constexpr int kMessageTextId = 0xFFFF;
// The driver's own registration of the program's hot key, to see whether it is taken.
constexpr int kHotKeyProbeId = 0x5E55;

std::string MessageText(HWND box)
{
    wchar_t text[1024] = {};
    GetDlgItemTextW(box, kMessageTextId, text, static_cast<int>(std::size(text)));
    return ToUtf8(text);
}

bool DriverHasWindows()
{
    bool found = false;
    EnumWindows(
        [](HWND window, LPARAM any) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId())
                *reinterpret_cast<bool*>(any) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class SessionEnd : public MeasureModeTest {
protected:
    void SetUp() override
    {
        MeasureModeTest::SetUp();
        if (!UnderWine())
            GTEST_SKIP() << "the session is ended by Wine's wineboot";
    }

    // Ends the session and waits until wineboot is done. A message box of the program
    // would hold the session's end meanwhile: it is noted and closed.
    void EndSession()
    {
        if (DriverHasWindows())
            throw HarnessError("the driver has a window of its own: the session's end would "
                               "end it too");
        std::wstring commandLine = L"wineboot.exe --end-session --shutdown";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                            nullptr, nullptr, &startup, &process)) {
            throw HarnessError("cannot start wineboot: error " + std::to_string(GetLastError()));
        }
        CloseHandle(process.hThread);
        const bool done = WaitFor(
            [&] {
                for (HWND popup : App().Popups()) {
                    if (WindowText(popup) != kAppCaption)
                        continue;
                    m_popups.append(m_popups.empty() ? "" : ", ").append(MessageText(popup));
                    PostMessageW(popup, WM_COMMAND, IDOK, 0);
                }
                return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
            },
            kSessionEndTimeout);
        CloseHandle(process.hProcess);
        if (!done)
            throw HarnessError("wineboot does not end the session");
    }

    // The texts of the message boxes the program showed at the session's end.
    std::string m_popups;
};

TEST_F(SessionEnd, SavesAChangedSetting)
{
    Launch({.ini = MeasureIni()});
    ClickToolbarButton(ID_DRAW_RECT);
    ASSERT_TRUE(WaitFor([&] { return Toolbar().IsChecked(ID_DRAW_RECT); }));

    EndSession();
    ASSERT_TRUE(App().WaitForExit()) << "the program still runs after the session's end";
    EXPECT_EQ("", m_popups) << "message boxes at the session's end";
    const std::string saved = IniText();
    EXPECT_EQ("1", IniValue(saved, "MainDlg", "Shape").value_or("<none>"));
    EXPECT_EQ(std::to_string(kDialogPlace.x),
              IniValue(saved, "MainDlg", "DlgX").value_or("<none>"));
}

TEST_F(SessionEnd, InMeasurementModeSavesAChangedSettingAndTheZoomWindowsPlace)
{
    Launch({.ini = MeasureIni("ZoomDlg=1\r\n[ZoomDlg]\r\nDlgX=200\r\nDlgY=150\r\n")});
    ClickToolbarButton(ID_DRAW_CIRCLE);
    ASSERT_TRUE(WaitFor([&] { return Toolbar().IsChecked(ID_DRAW_CIRCLE); }));
    EnterMeasureMode();
    const HWND zoom = WaitForValue([&] { return ZoomWindow(); });
    ASSERT_NE(nullptr, zoom) << "no zoom window in measurement mode with zoom on";
    ASSERT_TRUE(WaitUntilSteady(zoom)) << "the zoom window keeps moving";
    const RECT place = WindowRect(zoom);

    EndSession();
    ASSERT_TRUE(App().WaitForExit()) << "the program still runs after the session's end";
    EXPECT_EQ("", m_popups) << "message boxes at the session's end";
    const std::string saved = IniText();
    EXPECT_EQ("2", IniValue(saved, "MainDlg", "Shape").value_or("<none>"));
    EXPECT_EQ("1", IniValue(saved, "MainDlg", "ZoomDlg").value_or("<none>"));
    EXPECT_EQ(std::to_string(place.left), IniValue(saved, "ZoomDlg", "DlgX").value_or("<none>"));
    EXPECT_EQ(std::to_string(place.top), IniValue(saved, "ZoomDlg", "DlgY").value_or("<none>"));
}

// With the notification icon on, the dialog put away there is hidden, not ended: the
// session's end saves what changed before, and the hot key the program held is free
// for other programs once it has gone.
TEST_F(SessionEnd, WithTheDialogHiddenInTheNotificationAreaSavesAChangedSetting)
{
    Launch({.ini = MeasureIni("Tray=1\r\nHotkey=Ctrl+Alt+F9\r\n")});
    ASSERT_TRUE(WaitForNotifyIcon(App().ExePath())) << "no icon in the notification area";
    // Registered by the program, which asks for it once its dialog shows.
    ASSERT_TRUE(WaitFor([] {
        if (!RegisterHotKey(nullptr, kHotKeyProbeId, MOD_CONTROL | MOD_ALT, VK_F9))
            return true;
        UnregisterHotKey(nullptr, kHotKeyProbeId);
        return false;
    })) << "the program does not hold its hot key";
    ClickToolbarButton(ID_USE_ZOOM);
    ASSERT_TRUE(WaitFor([&] { return Toolbar().IsChecked(ID_USE_ZOOM); }));
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(Dialog()); }))
        << "Escape does not hide the dialog in the notification area";
    ASSERT_TRUE(App().IsRunning());

    EndSession();
    ASSERT_TRUE(App().WaitForExit()) << "the program still runs after the session's end";
    EXPECT_EQ("", m_popups) << "message boxes at the session's end";
    const std::string saved = IniText();
    EXPECT_EQ("1", IniValue(saved, "MainDlg", "ZoomDlg").value_or("<none>"));
    EXPECT_EQ("1", IniValue(saved, "MainDlg", "Tray").value_or("<none>"));
    EXPECT_EQ("Ctrl+Alt+F9", IniValue(saved, "MainDlg", "Hotkey").value_or("<none>"));
    EXPECT_EQ(std::to_string(kDialogPlace.x),
              IniValue(saved, "MainDlg", "DlgX").value_or("<none>"));
    EXPECT_TRUE(RegisterHotKey(nullptr, kHotKeyProbeId, MOD_CONTROL | MOD_ALT, VK_F9))
        << "the hot key stays taken after the program has gone";
    UnregisterHotKey(nullptr, kHotKeyProbeId);
}

// Not told: there is no time for a message box at the session's end, and the one file
// the program writes is the one it could not write.
TEST_F(SessionEnd, ASaveThatCannotBeDoneEndsWithoutAMessage)
{
    Launch({.beforeStart = [](const fs::path& folder) {
        fs::create_directory(folder / L"Pxtape.ini");
    }});
    EndSession();
    ASSERT_TRUE(App().WaitForExit()) << "the program still runs after the session's end";
    EXPECT_EQ("", m_popups) << "message boxes at the session's end";
    EXPECT_TRUE(fs::is_directory(App().IniPath()));
    EXPECT_FALSE(fs::exists(App().ExeFolder() / L"Pxtape.ini.tmp"));
}

}  // namespace
}  // namespace e2e
