// What comes in from the user beyond typing a few keys: 10,000 characters pasted into
// each field, and two copies of the program sharing one settings file.
#include <cstring>
#include <optional>
#include <string>

#include "harness/pxtape_test.h"
#include "harness/text.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

constexpr char kAppCaption[] = "Pxtape";
constexpr char kMainCaption[] = "Pixtape";
constexpr char kDialogClass[] = "#32770";
constexpr int kMessageTextId = 0xFFFF;
constexpr size_t kPastedLength = 10000;

constexpr char kNumberMessage[] = "The value must be a number.";
constexpr char kIntegerMessage[] = "The value must be an integer.";

const std::string kStored =
    "[MainDlg]\r\nUserUnit=4\r\nWaitTime=200\r\n[ZoomDlg]\r\nWidth=61\r\nHeight=31\r\nZoom=7\r\n"
    "[PseudoDesktop]\r\nPenSize=4\r\n";

// Puts text on the clipboard as the owner of a window of the driver's own: with no
// owner the data never reaches another program.
bool SetClipboardText(const std::wstring& text)
{
    static const HWND owner =
        CreateWindowExW(0, L"STATIC", L"pxtape-e2e clipboard", WS_POPUP, 0, 0, 1, 1, nullptr,
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!owner || !OpenClipboard(owner))
        return false;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool set = false;
    if (memory) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!set)
            GlobalFree(memory);
    }
    CloseClipboard();
    return set;
}

std::string MessageText(HWND box)
{
    wchar_t text[1024] = {};
    GetDlgItemTextW(box, kMessageTextId, text, static_cast<int>(std::size(text)));
    return ToUtf8(text);
}

// ---------------------------------------------------------------------------
// Pasted text

struct PastedCase {
    const char* name;
    bool inSetup;
    int field;
    wchar_t character;
    const char* message;

    friend void PrintTo(const PastedCase& c, std::ostream* out) { *out << c.name; }
};

class PastedText : public PxtapeTest, public testing::WithParamInterface<PastedCase> {
protected:
    // Clicks into the field, selects its text and pastes over it.
    void PasteInto(HWND window, int id, const std::wstring& text)
    {
        HWND field = GetDlgItem(window, id);
        if (!field)
            throw HarnessError("no field " + std::to_string(id));
        if (!SetClipboardText(text))
            throw HarnessError("cannot set the clipboard");
        if (!XActivate(window))
            throw HarnessError("the dialog cannot be activated");
        if (!ClickAt(Center(WindowRect(field))))
            throw HarnessError("the mouse does not move");
        if (!WaitFor([&] { return FocusedWindow(window) == field; })) {
            throw HarnessError("the field does not take the focus");
        }
        ClearField(field);
        // Ctrl+V through X's keyboard under Wine: a Ctrl sent through SendInput is
        // released again when an activation brings X's modifier state (ClearField).
        if (UnderWine())
            RunXdotool(L"key ctrl+v");
        else
            PressKeys({VK_CONTROL, 'V'});
        if (!WaitFor([&] { return TextLength(field) == static_cast<int>(text.size()); })) {
            throw HarnessError("the field holds " + std::to_string(TextLength(field)) +
                               " characters after the paste");
        }
    }
};

TEST_P(PastedText, IsRefusedWithAMessageAndNothingStoredChanges)
{
    const PastedCase& c = GetParam();
    Launch({.ini = kStored});
    const HWND window = c.inSetup ? OpenSetup() : Dialog();
    PasteInto(window, c.field, std::wstring(kPastedLength, c.character));
    ClickButtonIn(window, c.inSetup ? IDOK : IDC_USER_UNIT_SET);

    const HWND box = App().WaitForPopup(kAppCaption);
    ASSERT_TRUE(box) << "no message";
    EXPECT_EQ(c.message, MessageText(box));
    PressKeyIn(VK_RETURN, box);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); })) << "the message stays";
    EXPECT_TRUE(IsWindowVisible(window)) << "the dialog closed";
    EXPECT_EQ(std::optional<std::string>(kStored), App().ReadIni())
        << "the file changed while running";

    if (c.inSetup) {
        ClickButtonIn(window, IDCANCEL);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }));
        ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(Dialog()) != FALSE; }));
    }
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ(std::optional<DWORD>(0), App().ExitCode());
    const std::string ini = IniText();
    EXPECT_EQ("4.000000", IniValue(ini, "MainDlg", "UserUnit").value_or("<none>"));
    EXPECT_EQ("200", IniValue(ini, "MainDlg", "WaitTime").value_or("<none>"));
    EXPECT_EQ("61", IniValue(ini, "ZoomDlg", "Width").value_or("<none>"));
    EXPECT_EQ("31", IniValue(ini, "ZoomDlg", "Height").value_or("<none>"));
    EXPECT_EQ("7", IniValue(ini, "ZoomDlg", "Zoom").value_or("<none>"));
    EXPECT_EQ("4", IniValue(ini, "PseudoDesktop", "PenSize").value_or("<none>"));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PastedText,
    testing::Values(PastedCase{"UnitDigits", false, IDC_USER_UNIT, L'9', kNumberMessage},
                    PastedCase{"UnitLetters", false, IDC_USER_UNIT, L'x', kNumberMessage},
                    PastedCase{"UnitJapanese", false, IDC_USER_UNIT, L'\u65E5', kNumberMessage},
                    PastedCase{"WidthDigits", true, IDC_ZOOM_WIDTH, L'9', kIntegerMessage},
                    PastedCase{"HeightDigits", true, IDC_ZOOM_HEIGHT, L'9', kIntegerMessage},
                    PastedCase{"RatioDigits", true, IDC_ZOOM_RATIO, L'9', kIntegerMessage},
                    PastedCase{"PenSizeDigits", true, IDC_PEN_SIZE, L'9', kIntegerMessage},
                    PastedCase{"WaitTimeDigits", true, IDC_WAIT_TIME, L'9', kIntegerMessage},
                    PastedCase{"WaitTimeLetters", true, IDC_WAIT_TIME, L'x', kIntegerMessage},
                    PastedCase{"WaitTimeJapanese", true, IDC_WAIT_TIME, L'\u65E5',
                               kIntegerMessage}),
    CaseName());

// ---------------------------------------------------------------------------
// Two copies of one executable

// A second copy started from the same executable, ended when the test ends.
class SecondCopy {
public:
    explicit SecondCopy(const std::filesystem::path& exe)
    {
        std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            exe.parent_path().c_str(), &startup, &m_process)) {
            throw HarnessError("cannot start a second copy");
        }
        m_dialog = WaitForValue(
            [&] { return FindTopLevel(m_process.dwProcessId, kDialogClass, kMainCaption); },
            kStartTimeout);
        if (!m_dialog)
            throw HarnessError("the second copy shows no main dialog");
    }
    ~SecondCopy()
    {
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 5000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    SecondCopy(const SecondCopy&) = delete;
    SecondCopy& operator=(const SecondCopy&) = delete;

    HWND Dialog() const { return m_dialog; }
    std::optional<DWORD> WaitForExitCode() const
    {
        if (WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(kStateTimeout.count())) !=
            WAIT_OBJECT_0) {
            return std::nullopt;
        }
        DWORD code = 1;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process{};
    HWND m_dialog = nullptr;
};

class TwoCopies : public PxtapeTest {};

TEST_F(TwoCopies, RunTogetherAndEachWritesAWholeFileAsItCloses)
{
    Launch({.ini = kStored});
    SecondCopy second(App().ExePath());
    // Both open where the file says: move the second aside, off the first.
    const RECT first = WindowRect(Dialog());
    SetWindowPos(second.Dialog(), nullptr, first.right + 20, first.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(WaitFor([&] { return WindowRect(second.Dialog()).left == first.right + 20; }));
    // ... and X has it there too, or the click below still finds the second one.
    ASSERT_TRUE(WaitUntilSteady(second.Dialog())) << "the second copy does not settle";
    // The window manager puts the new copy in front. Once X's focus and Wine's agree on
    // it, a click through X into one of the first copy's read-only fields brings that
    // one forward: the window manager sees the click and moves the focus, which a click
    // inside Wine would leave behind, to be undone by X. An Alt press, the harness's
    // usual way, would open the second copy's menu, and a press on the background starts
    // a move of the window.
    ASSERT_TRUE(WaitFor([&] {
        return IsForeground(second.Dialog()) && HasXFocus(second.Dialog());
    })) << "the second copy does not come in front";
    ASSERT_TRUE(XClickAt(Center(WindowRect(Control(IDC_PIXEL_X)))));
    ASSERT_TRUE(WaitFor([&] { return IsForeground(Dialog()) && HasXFocus(Dialog()); }))
        << "the first copy is not in front";
    EXPECT_EQ("4", ControlText(second.Dialog(), IDC_USER_UNIT));

    ClickToolbarButton(ID_DRAW_CIRCLE);
    ClickToolbarButton(ID_TOPMOST);
    ASSERT_TRUE(WaitFor([&] { return IsTopMost(Dialog()); }));

    // The copy that closes writes every setting it holds.
    // A click through X on its Exit button, which activates it as it clicks.
    ASSERT_TRUE(XClickAt(Center(WindowRect(GetDlgItem(second.Dialog(), IDOK)))));
    ASSERT_EQ(std::optional<DWORD>(0), second.WaitForExitCode());
    std::string ini = IniText();
    EXPECT_EQ("4.000000", IniValue(ini, "MainDlg", "UserUnit").value_or("<none>"));
    EXPECT_EQ("0", IniValue(ini, "MainDlg", "Shape").value_or("<none>"));
    EXPECT_EQ("0", IniValue(ini, "MainDlg", "TopMost").value_or("<none>"));
    EXPECT_EQ("61", IniValue(ini, "ZoomDlg", "Width").value_or("<none>"));

    EXPECT_TRUE(Toolbar().IsChecked(ID_DRAW_CIRCLE)) << "the running copy lost the user's choice";
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ(std::optional<DWORD>(0), App().ExitCode());
    ini = IniText();
    EXPECT_EQ("4.000000", IniValue(ini, "MainDlg", "UserUnit").value_or("<none>"));
    EXPECT_EQ("2", IniValue(ini, "MainDlg", "Shape").value_or("<none>"));
    EXPECT_EQ("1", IniValue(ini, "MainDlg", "TopMost").value_or("<none>"));
    EXPECT_EQ("61", IniValue(ini, "ZoomDlg", "Width").value_or("<none>"));
    EXPECT_EQ("4", IniValue(ini, "PseudoDesktop", "PenSize").value_or("<none>"));
}

}  // namespace
}  // namespace e2e
