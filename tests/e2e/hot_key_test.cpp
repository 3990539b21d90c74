// The global hot key ([MainDlg] Hotkey): pressed in another program it starts
// measurement mode as the start button does, the main dialog restored first, and ends it
// when pressed again; a combination another program holds is told once (in Japanese also
// over a Western code page) and the program goes on without one; Setup's field sets it
// without a restart, and a text it cannot show stays in the settings file as it was.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/layout.h"
#include "harness/measure_mode.h"
#include "harness/other_program.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

constexpr UINT kNormalDpi = 96;

constexpr char kTakenEnglish[] =
    "Ctrl+Shift+M is already used by another program. Choose another key in Setup.";
constexpr char kTakenJapanese[] =
    "Ctrl+Shift+M は他のプログラムで使われています。設定で別のキーを選んでください。";

// X's own repeat of a key held down begins after 660 ms by default: a hand that keeps
// the keys down this long gets their repeats.
constexpr Millis kHeldDown{1500};

std::string HotKeyIni(const std::string& hotKey, const std::string& more = {})
{
    return MeasureIni("Hotkey=" + hotKey + "\r\n" + more);
}

// A hot key that the driver registers first, for its own thread, as another program
// that uses the combination would; given up again when it goes.
class HotKeyOfAnotherProgram {
public:
    HotKeyOfAnotherProgram(UINT modifiers, UINT key)
    {
        if (!RegisterHotKey(nullptr, kId, modifiers, key))
            throw HarnessError("the driver cannot register the hot key itself");
    }
    ~HotKeyOfAnotherProgram() { UnregisterHotKey(nullptr, kId); }
    HotKeyOfAnotherProgram(const HotKeyOfAnotherProgram&) = delete;
    HotKeyOfAnotherProgram& operator=(const HotKeyOfAnotherProgram&) = delete;

private:
    static constexpr int kId = 0x7E2E;
};

class HotKeyChecks : public MeasureModeTest {
protected:
    // Presses the keys through X where X has its focus, as the user's hand does.
    static void PressHotKey(const std::wstring& keys) { RunXdotool(L"key " + keys); }

    // Waits until measurement mode is on, the main dialog on the overlay, and the keys
    // go to the overlay: a key pressed while X's focus is still on its way there goes to
    // no window at all.
    void ExpectMeasureMode(const char* when)
    {
        EXPECT_TRUE(WaitFor([&] { return OnOverlay(); })) << "no measurement mode " << when;
        EXPECT_TRUE(WaitForXFocus()) << "the overlay does not get the keys " << when;
    }

    // True once the program has handled what was sent before: a message it sends
    // another window meanwhile (a message box it shows) has been created by then.
    bool ProgramCaughtUp()
    {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(Dialog(), WM_NULL, 0, 0, SMTO_NORMAL,
                                   static_cast<UINT>(kStateTimeout.count()), &result) != 0;
    }

    // The hot-key field of the Setup dialog: its value (the key in the low byte,
    // HOTKEYF_* in the high one). Whether the control marks a key of the extended
    // cluster (Home, the arrows) with HOTKEYF_EXT differs between systems; it is left out.
    static WORD HotKeyField(HWND setup)
    {
        const auto value =
            static_cast<WORD>(SendMessageW(GetDlgItem(setup, IDC_HOT_KEY), HKM_GETHOTKEY, 0, 0));
        return value & ~MAKEWORD(0, HOTKEYF_EXT);
    }

    // Clicks the hot-key field and types `keys` into it through X.
    void TypeIntoHotKeyField(HWND setup, const std::wstring& keys)
    {
        ClickButtonIn(setup, IDC_HOT_KEY);
        if (!WaitFor([&] { return FocusedWindow(setup) == GetDlgItem(setup, IDC_HOT_KEY); }))
            throw HarnessError("the hot-key field does not take the focus");
        if (!XActivate(setup))
            throw HarnessError("X's focus does not come to the Setup dialog");
        RunXdotool(L"key " + keys);
    }

    // Ends the program with its Exit button and returns the settings file it wrote.
    std::string ExitAndReadIni()
    {
        ClickControl(IDOK);
        if (!App().WaitForExit())
            throw HarnessError("the program does not end");
        return IniText();
    }

    void ExpectTakenMessage(const char* text)
    {
        HotKeyOfAnotherProgram taken(MOD_CONTROL | MOD_SHIFT, 'M');
        Launch({.ini = HotKeyIni("Ctrl+Shift+M")});
        const HWND box = App().WaitForPopup();
        ASSERT_NE(nullptr, box) << "no message about the hot key";
        const DialogContent content = ReadDialog(box);
        EXPECT_EQ("Pxtape", content.caption);
        EXPECT_EQ(std::vector<std::string>{text}, content.texts);
        ClickButtonIn(box, IDOK);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));

        // The program goes on, and tells it once: Setup's OK asks for the same key again.
        CloseSetup(OpenSetup(), IDOK);
        ASSERT_TRUE(ProgramCaughtUp());
        EXPECT_TRUE(App().Popups().empty()) << "told again after Setup";
        EnterMeasureMode();
        ClickStartToLeave();
        EXPECT_TRUE(WaitForIdle());
    }
};

class HotKey : public HotKeyChecks {};
class JapaneseHotKey : public HotKeyChecks {
protected:
    WORD ExpectedLanguage() const override { return LANG_JAPANESE; }
};
// The Japanese message over a Western code page for programs that are not Unicode.
class SplitLocaleHotKey : public JapaneseHotKey {
protected:
    UINT ExpectedCodePage() const override { return kWesternCodePage; }
};

TEST_F(HotKey, StartsAndEndsMeasurementModeFromAnotherProgram)
{
    Launch({.ini = HotKeyIni("Ctrl+Shift+M")});
    OtherProgram notepad;
    ASSERT_FALSE(IsForeground(Dialog()));

    PressHotKey(L"ctrl+shift+m");
    ExpectMeasureMode("after the hot key in another program");

    PressHotKey(L"ctrl+shift+m");
    EXPECT_TRUE(WaitForIdle()) << "measurement mode goes on after the second press";
}

TEST_F(HotKey, RestoresTheMinimizedDialogFirst)
{
    Launch({.ini = HotKeyIni("ctrl + alt + p")});
    XMinimize(Dialog());
    ASSERT_TRUE(WaitFor([&] { return IsIconic(Dialog()) != FALSE; }));
    OtherProgram notepad;

    PressHotKey(L"ctrl+alt+p");
    ExpectMeasureMode("from the minimized dialog");
    EXPECT_FALSE(IsIconic(Dialog()));
    PressHotKey(L"ctrl+alt+p");
    EXPECT_TRUE(WaitForIdle());
    EXPECT_FALSE(IsIconic(Dialog()));
}

TEST_F(HotKey, HeldDownActsOnce)
{
    Launch({.ini = HotKeyIni("Ctrl+Shift+M")});
    OtherProgram notepad;
    {
        HeldKey ctrl(L"ctrl", VK_CONTROL);
        HeldKey shift(L"shift", VK_SHIFT);
        HeldKey m(L"m", 'M');
        ExpectMeasureMode("while the keys are down");
        // Each repeat taken for a press would end the mode and start it again, a
        // capture and the wait before it without the overlay.
        const auto until = std::chrono::steady_clock::now() + kHeldDown;
        bool stayed = true;
        while (stayed && std::chrono::steady_clock::now() < until) {
            stayed = OnOverlay();
            std::this_thread::sleep_for(Millis(10));
        }
        EXPECT_TRUE(stayed) << "measurement mode ended while the keys were held";
    }
    EXPECT_TRUE(OnOverlay()) << "measurement mode ended as the keys came up";
    PressHotKey(L"ctrl+shift+m");
    EXPECT_TRUE(WaitForIdle()) << "a press after the held one is not taken";
}

TEST_F(HotKey, TakenByAnotherProgramIsToldOnceAndTheProgramGoesOn)
{
    ExpectTakenMessage(kTakenEnglish);
}

TEST_F(JapaneseHotKey, TakenByAnotherProgramIsToldOnceAndTheProgramGoesOn)
{
    ExpectTakenMessage(kTakenJapanese);
}

TEST_F(SplitLocaleHotKey, TakenByAnotherProgramIsToldOnceAndTheProgramGoesOn)
{
    ExpectTakenMessage(kTakenJapanese);
}

// What the user types into Setup's field, what it shows, the key that then works and
// what the settings file keeps.
struct TypedCase {
    const char* name;
    const wchar_t* typed;
    WORD shown;
    const wchar_t* pressed;
    const char* written;
};

class HotKeyTyped : public HotKeyChecks, public testing::WithParamInterface<TypedCase> {};

TEST_P(HotKeyTyped, WorksWithoutARestartAndIsWritten)
{
    const TypedCase& c = GetParam();
    Launch({.ini = MeasureIni()});
    const HWND setup = OpenSetup();
    EXPECT_EQ(0, HotKeyField(setup)) << "no hot key is set at first";
    TypeIntoHotKeyField(setup, c.typed);
    ASSERT_TRUE(WaitFor([&] { return HotKeyField(setup) == c.shown; }))
        << std::hex << HotKeyField(setup);
    ASSERT_TRUE(CloseSetup(setup, IDOK));

    {
        OtherProgram notepad;
        PressHotKey(c.pressed);
        ExpectMeasureMode("after the hot key set in Setup");
        PressHotKey(c.pressed);
        ASSERT_TRUE(WaitForIdle());
    }
    EXPECT_EQ(c.written, IniValue(ExitAndReadIni(), "MainDlg", "Hotkey").value_or("(none)"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyTyped,
    testing::Values(TypedCase{"CtrlAltLetter", L"ctrl+alt+k",
                              MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT), L"ctrl+alt+k",
                              "Ctrl+Alt+K"},
                    // Alone, or with Shift alone, it would start measuring whenever it is typed
                    // anywhere: the field makes it one with Ctrl+Alt instead.
                    TypedCase{"KeyAloneGetsCtrlAlt", L"p",
                              MAKEWORD('P', HOTKEYF_CONTROL | HOTKEYF_ALT), L"ctrl+alt+p",
                              "Ctrl+Alt+P"},
                    TypedCase{"ShiftAloneGetsCtrlAlt", L"shift+Home",
                              MAKEWORD(VK_HOME, HOTKEYF_CONTROL | HOTKEYF_ALT), L"ctrl+alt+Home",
                              "Ctrl+Alt+Home"}),
    CaseName());

TEST_F(HotKey, ClearedInSetupIsWrittenEmpty)
{
    Launch({.ini = HotKeyIni("Ctrl+Shift+M")});
    const HWND setup = OpenSetup();
    EXPECT_EQ(MAKEWORD('M', HOTKEYF_CONTROL | HOTKEYF_SHIFT), HotKeyField(setup));
    TypeIntoHotKeyField(setup, L"BackSpace");
    ASSERT_TRUE(WaitFor([&] { return HotKeyField(setup) == 0; })) << std::hex << HotKeyField(setup);
    ASSERT_TRUE(CloseSetup(setup, IDOK));
    EXPECT_EQ("", IniValue(ExitAndReadIni(), "MainDlg", "Hotkey").value_or("(none)"));
}

// Texts the field cannot show come back from Setup's OK as they were.
struct KeptTextCase {
    const char* name;
    const char* text;
    WORD shown;  // what the field shows of it
};

class HotKeyKeptText : public HotKeyChecks, public testing::WithParamInterface<KeptTextCase> {};

TEST_P(HotKeyKeptText, StaysAsItWasThroughSetup)
{
    Launch({.ini = HotKeyIni(GetParam().text)});
    const HWND setup = OpenSetup();
    EXPECT_EQ(std::vector<HWND>{setup}, App().Popups()) << "a message about the text";
    EXPECT_EQ(GetParam().shown, HotKeyField(setup)) << std::hex << HotKeyField(setup);
    ASSERT_TRUE(CloseSetup(setup, IDOK));
    EXPECT_EQ(GetParam().text, IniValue(ExitAndReadIni(), "MainDlg", "Hotkey").value_or("(none)"));
}

INSTANTIATE_TEST_SUITE_P(Texts, HotKeyKeptText,
                         testing::Values(KeptTextCase{"Unreadable", "Ctrl+Banana", 0},
                                         KeptTextCase{"WithWin", "Win+Alt+F9",
                                                      MAKEWORD(VK_F9, HOTKEYF_ALT)}),
                         CaseName());

// ---------------------------------------------------------------------------
// Setup's new controls, below the others, their texts whole in their own fonts.

template <typename Base>
class SetupFieldChecks : public Base {
protected:
    void ExpectNewControlsFit(const char* label, const char* checkBox)
    {
        this->Launch();
        const HWND setup = this->OpenSetup();
        const std::optional<DialogLayout> layout = ReadLayout(setup);
        ASSERT_TRUE(layout) << "the probe could not read the layout";
        const ControlLayout* field = layout->Find(IDC_HOT_KEY);
        const ControlLayout* tray = layout->Find(IDC_TRAY);
        const ControlLayout* allMonitors = layout->Find(IDC_ALL_MONITORS);
        ASSERT_TRUE(field && tray && allMonitors);
        EXPECT_EQ(checkBox, tray->text);
        EXPECT_GE(field->rect.top, allMonitors->rect.bottom);
        EXPECT_GE(tray->rect.top, field->rect.bottom);
        for (const ControlLayout* control : {field, tray}) {
            EXPECT_LE(control->rect.right, layout->client.right) << control->id;
            EXPECT_LE(control->rect.bottom, layout->client.bottom) << control->id;
        }
        bool labelSeen = false;
        for (const TextFit& fit : TextFits(*layout, kNormalDpi)) {
            if (fit.text != label && fit.text != checkBox)
                continue;
            labelSeen = labelSeen || fit.text == label;
            EXPECT_FALSE(fit.Clipped()) << fit.Describe();
        }
        EXPECT_TRUE(labelSeen) << "no label \"" << label << "\"";
        this->CloseSetup(setup, IDCANCEL);
    }
};

class HotKeySetupField : public SetupFieldChecks<PxtapeTest> {};
class JapaneseHotKeySetupField : public SetupFieldChecks<JapanesePxtapeTest> {};

TEST_F(HotKeySetupField, AndTheTrayCheckBoxFitBelowTheOthers)
{
    ExpectNewControlsFit("Start measuring with", "Keep in the notification area");
}

TEST_F(JapaneseHotKeySetupField, AndTheTrayCheckBoxFitBelowTheOthers)
{
    ExpectNewControlsFit("測定開始キー", "通知領域に常駐する");
}

}  // namespace
}  // namespace e2e
