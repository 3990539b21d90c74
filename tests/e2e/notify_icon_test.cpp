// The notification area ([MainDlg] Tray): with the setting on, the program's icon shows
// there, and the close box, Alt+F4 and the minimize box hide the main dialog there
// instead of ending the program; a click on the icon starts measuring, its menu shows
// the dialog again, opens Setup or ends the program with the settings saved; the icon
// comes back when the taskbar is created anew. Off, as by default, nothing changes.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/measure_mode.h"
#include "harness/notification_area.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

// The program's one icon.
constexpr UINT kIconId = 1;

struct MenuTexts {
    const char* measure;
    const char* show;
    const char* setup;
    const char* exit;
};

constexpr MenuTexts kEnglishMenu{"&Measure", "Show &Pixtape", "&Setup", "E&xit"};
constexpr MenuTexts kJapaneseMenu{"測定(&M)", "Pixtape を表示(&P)", "設定(&S)", "終了(&X)"};

std::string TrayIni(const std::string& more = {})
{
    return MeasureIni("Tray=1\r\n" + more);
}

std::vector<SystemMenuItem> ExpectedMenu(const MenuTexts& texts)
{
    return {{ID_NOTIFY_MEASURE, false, false, texts.measure},
            {ID_NOTIFY_SHOW, false, false, texts.show},
            {ID_NOTIFY_SETUP, false, false, texts.setup},
            {0, true, false, ""},
            {ID_NOTIFY_EXIT, false, false, texts.exit}};
}

class NotifyIconChecks : public MeasureModeTest {
protected:
    void TearDown() override
    {
        // A program killed would leave its icon behind in Wine's notification area until
        // the pointer passes over it: it ends as the user ends it.
        if (m_launched && App().IsRunning() && App().Popups().empty())
            PostMessageW(Dialog(), WM_COMMAND, ID_NOTIFY_EXIT, 0);
        if (m_launched)
            App().WaitForExit();
        MeasureModeTest::TearDown();
    }

    void LaunchWithIni(const std::string& ini)
    {
        Launch({.ini = ini});
        m_launched = true;
    }

    // Where the icon shows; throws HarnessError if it does not.
    POINT Icon()
    {
        const std::optional<POINT> icon = WaitForNotifyIcon(App().ExePath());
        if (!icon) {
            throw HarnessError("the program's icon does not show in the notification area (" +
                               std::to_string(NotificationAreaWindows().size()) +
                               " windows of it)");
        }
        return *icon;
    }

    // Clicks the icon where the user sees it.
    void ClickIcon(const wchar_t* button = L"click 1")
    {
        const POINT icon = Icon();
        if (!XClickAt(icon, button))
            throw HarnessError("the mouse does not move");
    }

    // Opens the icon's menu with a right click and returns the menu's window.
    HWND OpenIconMenu()
    {
        ClickIcon(L"click 3");
        const HWND menu = WaitForValue([&] { return FindTopLevel(App().ProcessId(), "#32768"); });
        if (!menu)
            throw HarnessError("the icon's menu does not open");
        return menu;
    }

    // Clicks the item of command `id` in the open menu, where it shows.
    void ChooseFromMenu(HWND menu, UINT id)
    {
        const std::optional<RECT> item = PopupMenuItemRect(menu, id);
        if (!item)
            throw HarnessError("the icon's menu shows no item " + std::to_string(id));
        if (!XClickAt(Center(*item)))
            throw HarnessError("the mouse does not move");
        if (!WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }))
            throw HarnessError("the icon's menu does not close");
    }

    bool WaitForHidden()
    {
        return WaitFor([&] { return !IsWindowVisible(Dialog()); });
    }

    void ExpectMenuAndExit(const MenuTexts& texts)
    {
        LaunchWithIni(TrayIni());
        // Something to save: the zoom window's flag.
        ClickToolbarButton(ID_USE_ZOOM);
        const HWND menu = OpenIconMenu();
        EXPECT_EQ(ReadPopupMenu(menu), std::optional(ExpectedMenu(texts)));
        ChooseFromMenu(menu, ID_NOTIFY_EXIT);
        ASSERT_TRUE(App().WaitForExit()) << "Exit does not end the program";
        const std::string ini = IniText();
        EXPECT_EQ("1", IniValue(ini, "MainDlg", "ZoomDlg").value_or("(none)"));
        EXPECT_EQ("1", IniValue(ini, "MainDlg", "Tray").value_or("(none)"));
        EXPECT_TRUE(WaitForNoNotifyIcon(App().ExePath())) << "the icon stays after the end";
    }

private:
    bool m_launched = false;
};

class NotifyIcon : public NotifyIconChecks {};
class JapaneseNotifyIcon : public NotifyIconChecks {
protected:
    WORD ExpectedLanguage() const override { return LANG_JAPANESE; }
};
// The Japanese menu over a Western code page for programs that are not Unicode.
class SplitLocaleNotifyIcon : public JapaneseNotifyIcon {
protected:
    UINT ExpectedCodePage() const override { return kWesternCodePage; }
};

TEST_F(NotifyIcon, IsNotThereByDefaultAndTheCloseBoxEndsTheProgram)
{
    LaunchWithIni(MeasureIni());
    EXPECT_FALSE(NotifyIconPlace(App().ExePath()));
    XClickCloseBox(Dialog());
    EXPECT_TRUE(App().WaitForExit());
    EXPECT_FALSE(IniValue(IniText(), "MainDlg", "Tray")) << "a setting at its default is written";
}

// The ways the user puts the dialog away.
enum class PutAway { CloseBox, AltF4, Escape, MinimizeBox };

struct PutAwayCase {
    const char* name;
    PutAway how;
};

void PrintTo(const PutAwayCase& c, std::ostream* out)
{
    *out << c.name;
}

class NotifyIconPutAway : public NotifyIconChecks,
                          public testing::WithParamInterface<PutAwayCase> {};

TEST_P(NotifyIconPutAway, HidesTheDialogThereAndAClickOnTheIconStartsMeasuring)
{
    LaunchWithIni(TrayIni());
    Icon();
    switch (GetParam().how) {
    case PutAway::CloseBox:
        XClickCloseBox(Dialog());
        break;
    case PutAway::AltF4:
        ASSERT_TRUE(XActivate(Dialog()));
        RunXdotool(L"key alt+F4");
        break;
    case PutAway::Escape:
        PressKeyIn(VK_ESCAPE);
        break;
    case PutAway::MinimizeBox:
        // What the window manager's minimize box does.
        XMinimize(Dialog());
        break;
    }
    ASSERT_TRUE(WaitForHidden()) << "the dialog stays on the screen";
    EXPECT_TRUE(App().IsRunning());
    EXPECT_FALSE(IsIconic(Dialog()));

    ClickIcon();
    EXPECT_TRUE(WaitFor([&] { return OnOverlay(); })) << "no measurement mode after the click";
    ClickStartToLeave();
    EXPECT_TRUE(WaitForIdle());
}

INSTANTIATE_TEST_SUITE_P(Ways, NotifyIconPutAway,
                         testing::Values(PutAwayCase{"CloseBox", PutAway::CloseBox},
                                         PutAwayCase{"AltF4", PutAway::AltF4},
                                         PutAwayCase{"Escape", PutAway::Escape},
                                         PutAwayCase{"MinimizeBox", PutAway::MinimizeBox}),
                         CaseName());

TEST_F(NotifyIcon, MenuShowsItsItemsAndExitEndsTheProgramWithTheSettingsSaved)
{
    ExpectMenuAndExit(kEnglishMenu);
}

TEST_F(JapaneseNotifyIcon, MenuShowsItsItemsAndExitEndsTheProgramWithTheSettingsSaved)
{
    ExpectMenuAndExit(kJapaneseMenu);
}

TEST_F(SplitLocaleNotifyIcon, MenuShowsItsItemsAndExitEndsTheProgramWithTheSettingsSaved)
{
    ExpectMenuAndExit(kJapaneseMenu);
}

TEST_F(NotifyIcon, ShowPixtapeBringsTheHiddenDialogBack)
{
    LaunchWithIni(TrayIni());
    XClickCloseBox(Dialog());
    ASSERT_TRUE(WaitForHidden());
    ChooseFromMenu(OpenIconMenu(), ID_NOTIFY_SHOW);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(Dialog()) && IsForeground(Dialog()); }));
}

TEST_F(NotifyIcon, SetupTurnsItOnAndOffWithoutARestart)
{
    LaunchWithIni(MeasureIni());
    HWND setup = OpenSetup();
    ClickButtonIn(setup, IDC_TRAY);
    ASSERT_TRUE(WaitFor([&] { return IsDlgButtonChecked(setup, IDC_TRAY) == BST_CHECKED; }));
    ASSERT_TRUE(CloseSetup(setup, IDOK));
    Icon();
    XClickCloseBox(Dialog());
    ASSERT_TRUE(WaitForHidden());

    // From the icon's menu while the dialog is hidden; off, the dialog comes back.
    ChooseFromMenu(OpenIconMenu(), ID_NOTIFY_SETUP);
    setup = App().WaitForPopup("Setup");
    ASSERT_NE(nullptr, setup) << "Setup does not open from the icon's menu";
    ClickButtonIn(setup, IDC_TRAY);
    ASSERT_TRUE(WaitFor([&] { return IsDlgButtonChecked(setup, IDC_TRAY) == BST_UNCHECKED; }));
    ASSERT_TRUE(CloseSetup(setup, IDOK));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(Dialog()) != FALSE; }));
    EXPECT_TRUE(WaitForNoNotifyIcon(App().ExePath()));

    ClickControl(IDOK);
    ASSERT_TRUE(App().WaitForExit());
    // Off as by default: written only if the file held the key, and the next start keeps
    // it off either way.
    EXPECT_EQ("0", IniValue(IniText(), "MainDlg", "Tray").value_or("0"));
}

TEST_F(NotifyIcon, ComesBackWhenTheTaskbarIsCreatedAnew)
{
    LaunchWithIni(TrayIni());
    Icon();
    ASSERT_TRUE(RemoveNotifyIcon(Dialog(), kIconId));
    ASSERT_TRUE(WaitForNoNotifyIcon(App().ExePath()));
    BroadcastTaskbarCreated();
    Icon();
    // And it answers as before.
    ClickIcon();
    EXPECT_TRUE(WaitFor([&] { return OnOverlay(); })) << "no measurement mode after the click";
    ClickStartToLeave();
    EXPECT_TRUE(WaitForIdle());
}

}  // namespace
}  // namespace e2e
