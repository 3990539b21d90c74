// The Setup dialog, opened from the system menu: the ranges of its fields and the odd
// zoom sizes, one message per failure however the user moves the focus, the help texts
// that follow the focus, the colour buttons, and what OK and Cancel leave in the
// settings file.
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "harness/measure_mode.h"
#include "harness/pxtape_test.h"
#include "harness/screen.h"
#include "harness/text.h"

namespace e2e {
namespace {

// Control ids of the common colour dialog (the Windows SDK's <dlgs.h>, which mingw-w64
// does not carry).
constexpr int kColorBasicBox = 720;
constexpr int kColorDefineCustom = 719;
constexpr int kColorRed = 706;
constexpr int kColorGreen = 707;
constexpr int kColorBlue = 708;

constexpr char kMessageCaption[] = "Pxtape";
constexpr UINT kSendTimeout = 5000;

// The swatch is checked inside this margin: the control's border and focus frame.
constexpr LONG kFaceMargin = 5;

struct SetupTexts {
    const char* caption;
    const char* zoomSizeHelp;
    const char* penSizeHelp;
    const char* waitTimeHelp;
    const char* guideHelp;
    const char* penColorHelp;
    const char* integerMessage;
    const char* rangeMessage;  // %1 and %2: the bounds
    const char* edgeToleranceHelp;
};

constexpr SetupTexts kEnglishSetup{
    "Setup",
    "Width and Height is real image size. Zoom window size is Width(Height) * Ratio.",
    "Thickness of line and rect and circle",
    "If main dialog's \"shadow\" is drawn when you push measurement start button, then you "
    "should increase this value.",
    "Set color and \"XOR\" of lines drawn in Zoom window.",
    "Color of line and rect and circle. Final color is this color XOR screen color.",
    "The value must be an integer.",
    "The value must be an integer from %1 to %2.",
    "Neighbouring pixels whose red, green or blue differ by more than this form an edge. Hold "
    "Ctrl to snap to edges."};

constexpr SetupTexts kJapaneseSetup{
    "設定",
    "たて、よこは拡大前のサイズです 実際のズームウインドウのサイズは よこ（たて）×倍率となります",
    "図形を描く時の線の太さです",
    "測定モードに入ったときにメインダイアログが写り込む場合は この値を大きくします",
    "カーソルの位置を示すためズームウインドウ中心に描かれるガイドの色、XORを指定します",
    "図形を描く時の線の色です 実際はこの色と画面の色とのXORとなります",
    "値は整数で指定してください。",
    "値は %1 から %2 までの整数で指定してください。",
    "隣り合う画素の赤、緑、青のどれかの差がこの値を超えるとエッジです "
    "Ctrlを押しているとエッジに吸着します"};

std::string RangeMessage(const SetupTexts& texts, int low, int high)
{
    std::string message = texts.rangeMessage;
    const std::pair<const char*, int> bounds[] = {{"%1", low}, {"%2", high}};
    for (const auto& [mark, value] : bounds) {
        if (const size_t at = message.find(mark); at != std::string::npos) {
            message.replace(at, 2, std::to_string(value));
        }
    }
    return message;
}

// The settings the Setup dialog edits, as the settings file holds them.
struct SetupValues {
    int width;
    int height;
    int ratio;
    int guideColor;
    int guideXor;
    int penSize;
    int penColor;
    int waitTime;
    int edgeTolerance;

    friend bool operator==(const SetupValues&, const SetupValues&) = default;
    friend std::ostream& operator<<(std::ostream& out, const SetupValues& v)
    {
        return out << "{Width=" << v.width << " Height=" << v.height << " Zoom=" << v.ratio
                   << " GuideColor=" << v.guideColor << " GuideXOR=" << v.guideXor
                   << " PenSize=" << v.penSize << " PenColor=" << v.penColor
                   << " WaitTime=" << v.waitTime << " EdgeTolerance=" << v.edgeTolerance << "}";
    }
};

// Every value differs from the program's defaults, so that a value copied into the
// wrong field or not copied back shows.
constexpr SetupValues kStored{61, 41, 4, 0x0000FF, 1, 2, 0x00FF00, 250, 12};

std::string IniOf(const SetupValues& v)
{
    auto line = [](const char* key, int value) {
        return std::string(key) + "=" + std::to_string(value) + "\r\n";
    };
    return "[ZoomDlg]\r\n" + line("Width", v.width) + line("Height", v.height) +
           line("Zoom", v.ratio) + line("GuideColor", v.guideColor) + line("GuideXOR", v.guideXor) +
           "[PseudoDesktop]\r\n" + line("PenSize", v.penSize) + line("PenColor", v.penColor) +
           line("EdgeTolerance", v.edgeTolerance) + "[MainDlg]\r\n" + line("WaitTime", v.waitTime);
}

int StoredInt(const std::string& ini, const char* section, const char* key)
{
    const auto text = IniValue(ini, section, key);
    return text ? std::stoi(*text) : -999999;
}

SetupValues ValuesOf(const std::string& ini)
{
    return {StoredInt(ini, "ZoomDlg", "Width"),
            StoredInt(ini, "ZoomDlg", "Height"),
            StoredInt(ini, "ZoomDlg", "Zoom"),
            StoredInt(ini, "ZoomDlg", "GuideColor"),
            StoredInt(ini, "ZoomDlg", "GuideXOR"),
            StoredInt(ini, "PseudoDesktop", "PenSize"),
            StoredInt(ini, "PseudoDesktop", "PenColor"),
            StoredInt(ini, "MainDlg", "WaitTime"),
            StoredInt(ini, "PseudoDesktop", "EdgeTolerance")};
}

RECT Deflated(RECT rect, LONG margin)
{
    return {rect.left + margin, rect.top + margin, rect.right - margin, rect.bottom - margin};
}

// How many pixels of the swatch button's face differ from `color`; -1 if none was read.
long FaceMismatches(HWND button, COLORREF color)
{
    const RECT face = Deflated(WindowRect(button), kFaceMargin);
    if (face.right <= face.left || face.bottom <= face.top)
        return -1;
    const ScreenShot shot = ScreenShot::Take(face);
    long mismatches = 0;
    for (LONG y = face.top; y < face.bottom; ++y)
        for (LONG x = face.left; x < face.right; ++x)
            mismatches += shot.At(x, y) != color;
    return mismatches;
}

// ---------------------------------------------------------------------------
// The fixture: opens the Setup dialog through the system menu and works it with keys
// and clicks.

template <typename Base>
class SetupChecks : public Base {
protected:
    virtual const SetupTexts& Texts() const = 0;

    // Chooses Setup, the item above About at the end of the system menu.
    void ChooseSetupItem()
    {
        if (!OpenSystemMenu(this->Dialog()))
            throw HarnessError("the system menu does not open");
        PressKey(VK_END);
        PressKey(VK_UP);
        PressKey(VK_RETURN);
    }

    HWND WaitForSetup()
    {
        m_setup = this->App().WaitForPopup(Texts().caption);
        if (!m_setup)
            throw HarnessError("no Setup dialog");
        // The dialog shows before its activation has put the focus into it.
        if (!WaitFor([&] { return GetAncestor(Focus(), GA_ROOT) == m_setup; })) {
            throw HarnessError("the Setup dialog takes no focus; " + DescribeWindow(Focus()) +
                               " has it");
        }
        return m_setup;
    }

    HWND OpenSetup()
    {
        ChooseSetupItem();
        return WaitForSetup();
    }

    HWND SetupWindow() const { return m_setup; }
    HWND SetupControl(int id) const { return GetDlgItem(m_setup, id); }
    std::string SetupField(int id) const { return ControlText(m_setup, id); }
    std::string HelpText() const { return ControlText(m_setup, IDC_HELP_TEXT); }
    HWND Focus() const { return FocusedWindow(m_setup); }

    HWND MessageBoxShown()
    {
        for (HWND popup : this->App().Popups()) {
            if (WindowText(popup) == kMessageCaption)
                return popup;
        }
        return nullptr;
    }

    void ClickIn(HWND window, int id)
    {
        HWND control = GetDlgItem(window, id);
        if (!control)
            throw HarnessError("no control " + std::to_string(id));
        if (!BringToForeground(window))
            throw HarnessError("the window cannot be activated");
        // A second click on the same spot soon after the first is a double click, with
        // which an edit does not take the focus: click beside the last spot instead.
        POINT target = Center(WindowRect(control));
        if (std::abs(target.x - m_lastClick.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
            std::abs(target.y - m_lastClick.y) <= GetSystemMetrics(SM_CYDOUBLECLK)) {
            target.x += GetSystemMetrics(SM_CXDOUBLECLK) + 1;
        }
        ClickOrThrow(control, target);
        m_lastClick = target;
    }
    void ClickSetupControl(int id) { ClickIn(m_setup, id); }

    // Clicks into the field, which must take the focus without a message, and types over
    // its text.
    void TypeIntoSetupField(int id, std::wstring_view text)
    {
        ClickSetupControl(id);
        HWND field = SetupControl(id);
        WaitFor([&] { return Focus() == field || MessageBoxShown(); });
        if (HWND box = MessageBoxShown()) {
            throw HarnessError("clicking field " + std::to_string(id) + " shows a message: " +
                               (ReadDialog(box).texts.empty() ? "" : ReadDialog(box).texts[0]));
        }
        if (Focus() != field) {
            throw HarnessError("field " + std::to_string(id) + " takes no focus; control " +
                               std::to_string(GetDlgCtrlID(Focus())) + " has it");
        }
        PressKey(VK_END);
        PressKeys({VK_SHIFT, VK_HOME});
        if (text.empty()) {
            PressKey(VK_DELETE);
        } else {
            TypeText(text);
        }
        const std::string wanted = ToUtf8(text);
        if (!WaitFor([&] { return SetupField(id) == wanted; })) {
            throw HarnessError("field " + std::to_string(id) + " shows \"" + SetupField(id) + "\"");
        }
    }

    // Waits for the message of a failed field, closes it with Enter and returns its text;
    // nothing if no message came.
    std::optional<std::string> CloseMessage()
    {
        HWND box = WaitForValue([&] { return MessageBoxShown(); });
        if (!box)
            return std::nullopt;
        const DialogContent content = ReadDialog(box);
        this->PressKeyIn(VK_RETURN, box);
        if (!WaitFor([&] { return !IsWindow(box); }))
            throw HarnessError("the message stays");
        return content.texts.empty() ? std::string() : content.texts.front();
    }

    // After a message: the focus is in the field with its whole text selected.
    void ExpectFocusedAndSelected(int id)
    {
        HWND field = SetupControl(id);
        ASSERT_TRUE(WaitFor([&] { return Focus() == field; }))
            << "focus in control " << GetDlgCtrlID(Focus()) << " instead of " << id;
        auto selection = [&] {
            DWORD_PTR range = 0;
            SendMessageTimeoutW(field, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, kSendTimeout, &range);
            return range;
        };
        // The program selects the text after it has put the focus there.
        const size_t length = FromUtf8(SetupField(id)).size();
        WaitFor([&] { return LOWORD(selection()) == 0 && HIWORD(selection()) == length; });
        const DWORD_PTR range = selection();
        EXPECT_EQ(0u, LOWORD(range));
        EXPECT_EQ(length, HIWORD(range));
    }

    void PressSetupOk() { ClickSetupControl(IDOK); }

    // A ratio out of its range, then one that is no number: the two messages, word for word.
    void ExpectTheRefusedValuesMessages()
    {
        this->Launch({.ini = IniOf(kStored)});
        this->OpenSetup();
        TypeIntoSetupField(IDC_ZOOM_RATIO, L"1");
        PressSetupOk();
        EXPECT_EQ(RangeMessage(Texts(), 2, 255), CloseMessage().value_or("<no message>"));
        TypeIntoSetupField(IDC_ZOOM_RATIO, L"x");
        PressSetupOk();
        EXPECT_EQ(Texts().integerMessage, CloseMessage().value_or("<no message>"));
    }

    void ExpectHelpTextsFollowTheFocus()
    {
        const SetupTexts& t = Texts();
        TypeIntoSetupField(IDC_ZOOM_WIDTH, L"61");
        EXPECT_EQ(t.zoomSizeHelp, HelpText());
        struct Step {
            int focus;
            const char* help;
        };
        const Step steps[] = {
            {IDC_ZOOM_HEIGHT, t.zoomSizeHelp},     {IDC_ZOOM_RATIO, t.zoomSizeHelp},
            {IDC_GUIDE_COLOR, t.zoomSizeHelp},     {IDC_GUIDE_XOR, t.zoomSizeHelp},
            {IDC_PEN_SIZE, t.penSizeHelp},         {IDC_PEN_COLOR, t.penSizeHelp},
            {IDC_WAIT_TIME, t.waitTimeHelp},       {IDC_EDGE_TOLERANCE, t.edgeToleranceHelp},
            {IDC_LABEL, t.edgeToleranceHelp},      {IDC_ALL_MONITORS, t.edgeToleranceHelp},
            {IDC_COLOR_INFO, t.edgeToleranceHelp}, {IDC_HOT_KEY, t.edgeToleranceHelp},
            {IDC_TRAY, t.edgeToleranceHelp},       {IDOK, t.edgeToleranceHelp},
            {IDCANCEL, t.edgeToleranceHelp},       {IDC_ZOOM_WIDTH, t.zoomSizeHelp}};
        for (const Step& step : steps) {
            this->PressKeyIn(VK_TAB, m_setup);
            ASSERT_TRUE(WaitFor([&] { return Focus() == SetupControl(step.focus); }))
                << "the focus does not reach control " << step.focus;
            EXPECT_TRUE(WaitFor([&] { return HelpText() == step.help; }))
                << "in control " << step.focus << ": \"" << HelpText() << "\"";
        }
        // A click on the check box shows the guide's help.
        ClickSetupControl(IDC_GUIDE_XOR);
        EXPECT_TRUE(WaitFor([&] { return HelpText() == t.guideHelp; })) << HelpText();
        // So does the space key on it, once the focus has been away in the pen size.
        this->PressKeyIn(VK_TAB, m_setup);
        ASSERT_TRUE(WaitFor([&] { return Focus() == SetupControl(IDC_PEN_SIZE); }));
        EXPECT_TRUE(WaitFor([&] { return HelpText() == t.penSizeHelp; })) << HelpText();
        this->PressKeyIn(VK_TAB, m_setup);
        ASSERT_TRUE(WaitFor([&] { return Focus() == SetupControl(IDC_PEN_COLOR); }));
        PressKeys({VK_SHIFT, VK_TAB});
        PressKeys({VK_SHIFT, VK_TAB});
        ASSERT_TRUE(WaitFor([&] { return Focus() == SetupControl(IDC_GUIDE_XOR); }));
        PressKey(VK_SPACE);
        EXPECT_TRUE(WaitFor([&] { return HelpText() == t.guideHelp; })) << HelpText();
    }

    bool WaitForSetupClosed()
    {
        return WaitFor([&] { return !IsWindow(m_setup) || !IsWindowVisible(m_setup); });
    }

    // Closes the main dialog and returns the settings it saved.
    SetupValues ExitAndReadValues()
    {
        if (!WaitFor([&] { return IsWindowEnabled(this->Dialog()) != FALSE; })) {
            throw HarnessError("the main dialog stays disabled");
        }
        this->PressKeyIn(VK_ESCAPE);
        if (!this->App().WaitForExit())
            throw HarnessError("the program does not end");
        return ValuesOf(this->IniText());
    }

    // ---- The colour dialog -----------------------------------------------------------

    HWND WaitForColorDialog()
    {
        return WaitForValue([&]() -> HWND {
            for (HWND popup : this->App().Popups()) {
                if (GetDlgItem(popup, kColorBasicBox))
                    return popup;
            }
            return nullptr;
        });
    }

    // The colour the dialog shows in its red, green and blue fields.
    static COLORREF ShownColor(HWND colorDialog)
    {
        auto part = [&](int id) { return std::atoi(ControlText(colorDialog, id).c_str()); };
        return RGB(part(kColorRed), part(kColorGreen), part(kColorBlue));
    }

    // Unfolds the dialog and types the colour into its red, green and blue fields.
    void TypeColor(HWND colorDialog, COLORREF color)
    {
        ClickIn(colorDialog, kColorDefineCustom);
        HWND red = GetDlgItem(colorDialog, kColorRed);
        if (!WaitFor([&] { return IsWindowVisible(red) != FALSE; })) {
            throw HarnessError("the colour dialog does not unfold");
        }
        const std::pair<int, int> parts[] = {{kColorRed, GetRValue(color)},
                                             {kColorGreen, GetGValue(color)},
                                             {kColorBlue, GetBValue(color)}};
        // Named copies rather than a structured binding: clang 14 captures no binding.
        for (const auto& part : parts) {
            const int id = part.first;
            const int value = part.second;
            ClickIn(colorDialog, id);
            HWND field = GetDlgItem(colorDialog, id);
            if (!WaitFor([&] { return FocusedWindow(colorDialog) == field; })) {
                throw HarnessError("colour field " + std::to_string(id) + " takes no focus");
            }
            PressKey(VK_END);
            PressKeys({VK_SHIFT, VK_HOME});
            TypeText(std::to_wstring(value));
            if (!WaitFor([&] { return ControlText(colorDialog, id) == std::to_string(value); })) {
                throw HarnessError("colour field " + std::to_string(id) + " shows " +
                                   ControlText(colorDialog, id));
            }
        }
        if (!WaitFor([&] { return ShownColor(colorDialog) == color; })) {
            throw HarnessError("the colour dialog does not take the typed colour");
        }
    }

    void CloseColorDialog(HWND colorDialog, int button)
    {
        ClickIn(colorDialog, button);
        if (!WaitFor([&] { return !IsWindow(colorDialog); })) {
            throw HarnessError("the colour dialog stays");
        }
    }

private:
    HWND m_setup = nullptr;
    POINT m_lastClick{-100, -100};
};

class SetupTest : public SetupChecks<PxtapeTest> {
protected:
    const SetupTexts& Texts() const override { return kEnglishSetup; }
};

class JapaneseSetupTest : public SetupChecks<JapanesePxtapeTest> {
protected:
    const SetupTexts& Texts() const override { return kJapaneseSetup; }
};

// The same texts over a Western code page for programs that are not Unicode.
class SplitLocaleSetupTest : public SetupChecks<SplitLocalePxtapeTest> {
protected:
    const SetupTexts& Texts() const override { return kJapaneseSetup; }
};

// ---------------------------------------------------------------------------
// The dialog shows the stored values; OK stores what was typed, with even zoom sizes
// made odd; Cancel and Escape store nothing.

class SetupDialog : public SetupTest {};

TEST_F(SetupDialog, ShowsTheStoredValuesAndNoHelpText)
{
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    EXPECT_EQ("61", SetupField(IDC_ZOOM_WIDTH));
    EXPECT_EQ("41", SetupField(IDC_ZOOM_HEIGHT));
    EXPECT_EQ("4", SetupField(IDC_ZOOM_RATIO));
    EXPECT_EQ("2", SetupField(IDC_PEN_SIZE));
    EXPECT_EQ("250", SetupField(IDC_WAIT_TIME));
    DWORD_PTR check = 0;
    SendMessageTimeoutW(SetupControl(IDC_GUIDE_XOR), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG,
                        kSendTimeout, &check);
    EXPECT_EQ(static_cast<DWORD_PTR>(BST_CHECKED), check);
    EXPECT_EQ("", HelpText());
    EXPECT_EQ(SetupControl(IDOK), Focus());
    EXPECT_FALSE(IsWindowEnabled(Dialog())) << "the main dialog is not disabled";
}

TEST_F(SetupDialog, OkWithoutChangesMakesOnlyEvenZoomSizesOdd)
{
    SetupValues stored = kStored;
    stored.width = 20;
    stored.height = 30;
    Launch({.ini = IniOf(stored)});
    OpenSetup();
    PressSetupOk();
    ASSERT_TRUE(WaitForSetupClosed());
    SetupValues expected = stored;
    expected.width = 21;
    expected.height = 31;
    EXPECT_EQ(expected, ExitAndReadValues());
}

enum class Dismiss { CancelButton, EscapeKey };

class SetupDismissed : public SetupTest, public testing::WithParamInterface<Dismiss> {};

TEST_P(SetupDismissed, StoresNothingThatWasTypedOrTicked)
{
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    TypeIntoSetupField(IDC_ZOOM_WIDTH, L"101");
    TypeIntoSetupField(IDC_ZOOM_RATIO, L"9");
    TypeIntoSetupField(IDC_PEN_SIZE, L"7");
    TypeIntoSetupField(IDC_WAIT_TIME, L"999");
    ClickSetupControl(IDC_GUIDE_XOR);
    ASSERT_TRUE(WaitFor([&] { return HelpText() == Texts().guideHelp; }));
    if (GetParam() == Dismiss::CancelButton) {
        ClickSetupControl(IDCANCEL);
    } else {
        PressKeyIn(VK_ESCAPE, SetupWindow());
    }
    ASSERT_TRUE(WaitForSetupClosed());
    EXPECT_EQ(kStored, ExitAndReadValues());
}

INSTANTIATE_TEST_SUITE_P(Ways, SetupDismissed,
                         testing::Values(Dismiss::CancelButton, Dismiss::EscapeKey),
                         [](const testing::TestParamInfo<Dismiss>& tested) {
                             return tested.param == Dismiss::CancelButton ? "Cancel" : "Escape";
                         });

struct AcceptedCase {
    const char* name;
    int field;
    const wchar_t* typed;
    int SetupValues::*value;
    int stored;

    friend void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.name; }
};

class SetupAccepts : public SetupTest, public testing::WithParamInterface<AcceptedCase> {};

TEST_P(SetupAccepts, StoresTheValueOnOk)
{
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    TypeIntoSetupField(GetParam().field, GetParam().typed);
    PressSetupOk();
    ASSERT_TRUE(WaitForSetupClosed()) << "the dialog stays open";
    EXPECT_EQ(nullptr, MessageBoxShown());
    SetupValues expected = kStored;
    expected.*GetParam().value = GetParam().stored;
    EXPECT_EQ(expected, ExitAndReadValues());
}

INSTANTIATE_TEST_SUITE_P(
    Values, SetupAccepts,
    testing::Values(
        // 50 x 41 (the stored height) becomes 51 x 41.
        AcceptedCase{"Width50", IDC_ZOOM_WIDTH, L"50", &SetupValues::width, 51},
        AcceptedCase{"Width1022", IDC_ZOOM_WIDTH, L"1022", &SetupValues::width, 1023},
        AcceptedCase{"Width1023", IDC_ZOOM_WIDTH, L"1023", &SetupValues::width, 1023},
        AcceptedCase{"Width3", IDC_ZOOM_WIDTH, L"3", &SetupValues::width, 3},
        AcceptedCase{"Height4", IDC_ZOOM_HEIGHT, L"4", &SetupValues::height, 5},
        AcceptedCase{"Height3", IDC_ZOOM_HEIGHT, L"3", &SetupValues::height, 3},
        AcceptedCase{"Ratio2", IDC_ZOOM_RATIO, L"2", &SetupValues::ratio, 2},
        AcceptedCase{"Ratio255", IDC_ZOOM_RATIO, L"255", &SetupValues::ratio, 255},
        AcceptedCase{"PenSize1", IDC_PEN_SIZE, L"1", &SetupValues::penSize, 1},
        AcceptedCase{"PenSize255", IDC_PEN_SIZE, L"255", &SetupValues::penSize, 255},
        AcceptedCase{"WaitTime0", IDC_WAIT_TIME, L"0", &SetupValues::waitTime, 0},
        AcceptedCase{"WaitTime65535", IDC_WAIT_TIME, L"65535", &SetupValues::waitTime, 65535},
        AcceptedCase{"EdgeTolerance0", IDC_EDGE_TOLERANCE, L"0", &SetupValues::edgeTolerance, 0},
        AcceptedCase{"EdgeTolerance255", IDC_EDGE_TOLERANCE, L"255", &SetupValues::edgeTolerance,
                     255}),
    CaseName());

TEST_F(SetupDialog, OkStoresTheXorTick)
{
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    ClickSetupControl(IDC_GUIDE_XOR);
    ASSERT_TRUE(WaitFor([&] { return HelpText() == Texts().guideHelp; }));
    PressSetupOk();
    ASSERT_TRUE(WaitForSetupClosed());
    SetupValues expected = kStored;
    expected.guideXor = 0;
    EXPECT_EQ(expected, ExitAndReadValues());
}

// ---------------------------------------------------------------------------
// OK refuses a bad field with the standard message, puts the focus into it with its
// text selected and keeps the dialog open.

struct RefusedCase {
    const char* name;
    int field;
    const wchar_t* typed;
    int low;  // the range the message names; both 0 for the integer message
    int high;

    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

class SetupRefuses : public SetupTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SetupRefuses, OkWithTheStandardMessageAndTheFocusInTheField)
{
    const RefusedCase& c = GetParam();
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    TypeIntoSetupField(c.field, c.typed);
    PressSetupOk();
    const std::string wanted =
        c.low == 0 && c.high == 0 ? Texts().integerMessage : RangeMessage(Texts(), c.low, c.high);
    EXPECT_EQ(wanted, CloseMessage().value_or("<no message>"));
    ExpectFocusedAndSelected(c.field);
    EXPECT_TRUE(IsWindowVisible(SetupWindow())) << "the dialog closed";
    EXPECT_EQ(ToUtf8(c.typed), SetupField(c.field));

    ClickSetupControl(IDCANCEL);
    ASSERT_TRUE(WaitForSetupClosed());
    EXPECT_EQ(kStored, ExitAndReadValues());
}

INSTANTIATE_TEST_SUITE_P(
    Values, SetupRefuses,
    testing::Values(RefusedCase{"Ratio1", IDC_ZOOM_RATIO, L"1", 2, 255},
                    RefusedCase{"Ratio256", IDC_ZOOM_RATIO, L"256", 2, 255},
                    RefusedCase{"PenSize0", IDC_PEN_SIZE, L"0", 1, 255},
                    RefusedCase{"PenSize256", IDC_PEN_SIZE, L"256", 1, 255},
                    RefusedCase{"WaitTime65536", IDC_WAIT_TIME, L"65536", 0, 65535},
                    RefusedCase{"WaitTimeNegative", IDC_WAIT_TIME, L"-1", 0, 65535},
                    RefusedCase{"Width1024", IDC_ZOOM_WIDTH, L"1024", 3, 1023},
                    RefusedCase{"Height2", IDC_ZOOM_HEIGHT, L"2", 3, 1023},
                    RefusedCase{"WidthLetters", IDC_ZOOM_WIDTH, L"abc", 0, 0},
                    RefusedCase{"PenSizeEmpty", IDC_PEN_SIZE, L"", 0, 0},
                    RefusedCase{"EdgeTolerance256", IDC_EDGE_TOLERANCE, L"256", 0, 255},
                    RefusedCase{"EdgeToleranceNegative", IDC_EDGE_TOLERANCE, L"-1", 0, 255}),
    CaseName());

// Two bad fields: each OK reports the first in exchange order (pen size before width),
// and a focus change does not report a failure again that was shown for the same text.
TEST_F(SetupDialog, ReportsOneBadFieldPerOkInExchangeOrder)
{
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    TypeIntoSetupField(IDC_PEN_SIZE, L"0");

    // Entering another field validates what was typed so far.
    ClickSetupControl(IDC_ZOOM_WIDTH);
    EXPECT_EQ(RangeMessage(Texts(), 1, 255), CloseMessage().value_or("<no message>"));
    ExpectFocusedAndSelected(IDC_PEN_SIZE);

    // The same failure, still with "0", is not reported again.
    TypeIntoSetupField(IDC_ZOOM_WIDTH, L"2");
    PressSetupOk();
    EXPECT_EQ(RangeMessage(Texts(), 1, 255), CloseMessage().value_or("<no message>"));
    ExpectFocusedAndSelected(IDC_PEN_SIZE);
    EXPECT_EQ("2", SetupField(IDC_ZOOM_WIDTH)) << "the typed width was undone";

    TypeIntoSetupField(IDC_PEN_SIZE, L"5");
    PressSetupOk();
    EXPECT_EQ(RangeMessage(Texts(), 3, 1023), CloseMessage().value_or("<no message>"));
    ExpectFocusedAndSelected(IDC_ZOOM_WIDTH);

    TypeIntoSetupField(IDC_ZOOM_WIDTH, L"7");
    PressSetupOk();
    ASSERT_TRUE(WaitForSetupClosed());
    SetupValues expected = kStored;
    expected.penSize = 5;
    expected.width = 7;
    EXPECT_EQ(expected, ExitAndReadValues());
}

// A stored ratio of 1 is reported as the dialog opens. The user then tabs through every
// control and back: the focus follows the tab order, no message comes again and what is
// typed stays; OK refuses until the ratio is corrected.
TEST_F(SetupDialog, StoredValueOutOfRangeIsReportedOnceAsTheDialogOpens)
{
    SetupValues stored = kStored;
    stored.ratio = 1;
    Launch({.ini = IniOf(stored)});
    ChooseSetupItem();
    EXPECT_EQ(RangeMessage(Texts(), 2, 255), CloseMessage().value_or("<no message>"));
    WaitForSetup();
    EXPECT_EQ("1", SetupField(IDC_ZOOM_RATIO));

    const int tabOrder[] = {IDOK,
                            IDCANCEL,
                            IDC_ZOOM_WIDTH,
                            IDC_ZOOM_HEIGHT,
                            IDC_ZOOM_RATIO,
                            IDC_GUIDE_COLOR,
                            IDC_GUIDE_XOR,
                            IDC_PEN_SIZE,
                            IDC_PEN_COLOR,
                            IDC_WAIT_TIME,
                            IDC_EDGE_TOLERANCE,
                            IDC_LABEL,
                            IDC_ALL_MONITORS,
                            IDC_COLOR_INFO,
                            IDC_HOT_KEY,
                            IDC_TRAY};
    ASSERT_TRUE(WaitFor([&] { return Focus() == SetupControl(IDOK); }));
    int messages = 0;
    for (size_t step = 1; step <= std::size(tabOrder) + 4; ++step) {
        const int next = tabOrder[step % std::size(tabOrder)];
        PressKeyIn(VK_TAB, SetupWindow());
        WaitFor([&] { return Focus() == SetupControl(next) || MessageBoxShown(); });
        if (MessageBoxShown()) {
            ++messages;
            CloseMessage();
        }
        ASSERT_EQ(SetupControl(next), Focus()) << "Tab " << step << ": the focus is in control "
                                               << GetDlgCtrlID(Focus()) << ", not " << next;
    }
    EXPECT_EQ(0, messages) << "messages while tabbing";

    TypeIntoSetupField(IDC_ZOOM_WIDTH, L"71");
    PressKeyIn(VK_TAB, SetupWindow());
    ASSERT_TRUE(WaitFor([&] { return Focus() == SetupControl(IDC_ZOOM_HEIGHT); }));
    EXPECT_EQ(nullptr, MessageBoxShown());
    EXPECT_EQ("71", SetupField(IDC_ZOOM_WIDTH)) << "the typed width was undone";
    EXPECT_EQ(Texts().zoomSizeHelp, HelpText());

    PressSetupOk();
    EXPECT_EQ(RangeMessage(Texts(), 2, 255), CloseMessage().value_or("<no message>"));
    ExpectFocusedAndSelected(IDC_ZOOM_RATIO);
    EXPECT_TRUE(IsWindowVisible(SetupWindow()));

    TypeIntoSetupField(IDC_ZOOM_RATIO, L"3");
    PressSetupOk();
    ASSERT_TRUE(WaitForSetupClosed());
    SetupValues expected = stored;
    expected.ratio = 3;
    expected.width = 71;
    EXPECT_EQ(expected, ExitAndReadValues());
}

// ---------------------------------------------------------------------------
// The help text follows the focus into the edits and the clicks on the guide and pen
// buttons; the buttons' focus alone leaves it.

class SetupHelp : public SetupTest {};
class JapaneseSetupHelp : public JapaneseSetupTest {};
class SplitLocaleSetupHelp : public SplitLocaleSetupTest {};

TEST_F(SetupHelp, FollowsTheFocus)
{
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    ExpectHelpTextsFollowTheFocus();
}

TEST_F(JapaneseSetupHelp, FollowsTheFocus)
{
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    ExpectHelpTextsFollowTheFocus();
}

TEST_F(SplitLocaleSetupHelp, FollowsTheFocus)
{
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    ExpectHelpTextsFollowTheFocus();
}

TEST_F(JapaneseSetupHelp, RangeMessageIsJapanese)
{
    ExpectTheRefusedValuesMessages();
}

TEST_F(SplitLocaleSetupHelp, RangeMessageIsJapanese)
{
    ExpectTheRefusedValuesMessages();
}

// ---------------------------------------------------------------------------
// The colour buttons: swatches of their own sizes, the colour dialog started on the
// button's colour, and a new colour stored only on OK.

struct SwatchCase {
    const char* name;
    std::optional<int> guideColor;  // stored, or the default (black)
    std::optional<int> penColor;    // stored, or the default (0x7FBFFF)
    COLORREF guideShown;
    COLORREF penShown;

    friend void PrintTo(const SwatchCase& c, std::ostream* out) { *out << c.name; }
};

class SetupSwatches : public SetupTest, public testing::WithParamInterface<SwatchCase> {};

TEST_P(SetupSwatches, FillTheFacesOfBothButtons)
{
    std::string ini = "[ZoomDlg]\r\n";
    if (GetParam().guideColor)
        ini += "GuideColor=" + std::to_string(*GetParam().guideColor) + "\r\n";
    ini += "[PseudoDesktop]\r\n";
    if (GetParam().penColor)
        ini += "PenColor=" + std::to_string(*GetParam().penColor) + "\r\n";
    Launch({.ini = ini});
    OpenSetup();
    HWND guide = SetupControl(IDC_GUIDE_COLOR);
    HWND pen = SetupControl(IDC_PEN_COLOR);
    // The two buttons differ in width: each swatch fills its own face.
    ASSERT_LT(WindowRect(guide).right - WindowRect(guide).left,
              WindowRect(pen).right - WindowRect(pen).left);
    EXPECT_TRUE(WaitFor([&] { return FaceMismatches(guide, GetParam().guideShown) == 0; }))
        << FaceMismatches(guide, GetParam().guideShown) << " guide pixels differ";
    EXPECT_TRUE(WaitFor([&] { return FaceMismatches(pen, GetParam().penShown) == 0; }))
        << FaceMismatches(pen, GetParam().penShown) << " pen pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Colors, SetupSwatches,
                         testing::Values(SwatchCase{"Defaults", std::nullopt, std::nullopt,
                                                    RGB(0, 0, 0), RGB(0xFF, 0xBF, 0x7F)},
                                         SwatchCase{"RedAndBlue", 0x0000FF, 0xFF0000,
                                                    RGB(0xFF, 0, 0), RGB(0, 0, 0xFF)},
                                         SwatchCase{"WhiteAndGreen", 0xFFFFFF, 0x00FF00,
                                                    RGB(0xFF, 0xFF, 0xFF), RGB(0, 0xFF, 0)}),
                         CaseName());

// What the colour dialog is left with, and what the Setup dialog is left with after it.
enum class ColorEnd { ChooseThenOk, ChooseThenCancelSetup, CancelColorDialog, OkUnchanged };

struct ColorCase {
    const char* name;
    int button;
    ColorEnd end;

    friend void PrintTo(const ColorCase& c, std::ostream* out) { *out << c.name; }
};

constexpr COLORREF kChosen = RGB(200, 100, 50);

class SetupColors : public SetupTest, public testing::WithParamInterface<ColorCase> {
protected:
    static int SetupValues::*ColorOf(int button)
    {
        return button == IDC_PEN_COLOR ? &SetupValues::penColor : &SetupValues::guideColor;
    }
};

TEST_P(SetupColors, ColorDialogStartsOnTheButtonsColorAndOnlyOkKeepsANewOne)
{
    const ColorCase& c = GetParam();
    Launch({.ini = IniOf(kStored)});
    OpenSetup();
    const auto before = static_cast<COLORREF>(kStored.*ColorOf(c.button));
    const std::string help = c.button == IDC_PEN_COLOR ? Texts().penColorHelp : Texts().guideHelp;

    ClickSetupControl(c.button);
    HWND colors = WaitForColorDialog();
    ASSERT_NE(nullptr, colors) << "no colour dialog";
    EXPECT_EQ(SetupWindow(), GetWindow(colors, GW_OWNER)) << "not owned by the Setup dialog";
    EXPECT_EQ(before, ShownColor(colors)) << "the colour dialog starts on another colour";
    EXPECT_EQ("", HelpText()) << "the help text changed before the colour dialog closed";

    COLORREF expected = before;
    if (c.end == ColorEnd::OkUnchanged) {
        CloseColorDialog(colors, IDOK);
    } else {
        TypeColor(colors, kChosen);
        CloseColorDialog(colors, c.end == ColorEnd::CancelColorDialog ? IDCANCEL : IDOK);
        if (c.end != ColorEnd::CancelColorDialog)
            expected = kChosen;
    }
    EXPECT_TRUE(WaitFor([&] { return HelpText() == help; })) << HelpText();
    // Off the button, so that its focus frame does not cover the face.
    ClickSetupControl(IDC_WAIT_TIME);
    EXPECT_TRUE(WaitFor([&] { return FaceMismatches(SetupControl(c.button), expected) == 0; }))
        << FaceMismatches(SetupControl(c.button), expected) << " pixels differ";

    if (c.end == ColorEnd::ChooseThenCancelSetup) {
        ClickSetupControl(IDCANCEL);
        expected = before;
    } else {
        PressSetupOk();
    }
    ASSERT_TRUE(WaitForSetupClosed());
    SetupValues stored = kStored;
    stored.*ColorOf(c.button) = static_cast<int>(expected);
    EXPECT_EQ(stored, ExitAndReadValues());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SetupColors,
    testing::Values(
        ColorCase{"PenChosenThenOk", IDC_PEN_COLOR, ColorEnd::ChooseThenOk},
        ColorCase{"PenChosenThenSetupCancelled", IDC_PEN_COLOR, ColorEnd::ChooseThenCancelSetup},
        ColorCase{"PenColorDialogCancelled", IDC_PEN_COLOR, ColorEnd::CancelColorDialog},
        ColorCase{"GuideChosenThenOk", IDC_GUIDE_COLOR, ColorEnd::ChooseThenOk},
        ColorCase{"GuideOkOnTheSameColor", IDC_GUIDE_COLOR, ColorEnd::OkUnchanged}),
    CaseName());

// The new pen is the next overlay's: a line drawn in measurement mode is the picture
// XOR the chosen colour, as wide as the chosen size. Both are saved at exit.
class SetupPen : public SetupChecks<MeasureModeTest> {
protected:
    const SetupTexts& Texts() const override { return kEnglishSetup; }
};

TEST_F(SetupPen, ChosenOnOkIsTheNextOverlaysPenAndIsSaved)
{
    LaunchOverPattern();
    OpenSetup();
    TypeIntoSetupField(IDC_PEN_SIZE, L"7");
    ClickSetupControl(IDC_PEN_COLOR);
    HWND colors = WaitForColorDialog();
    ASSERT_NE(nullptr, colors) << "no colour dialog";
    TypeColor(colors, kChosen);
    CloseColorDialog(colors, IDOK);
    PressSetupOk();
    ASSERT_TRUE(WaitForSetupClosed());

    EnterMeasureMode();
    const POINT from{100, 200};
    const POINT to{300, 200};
    ASSERT_TRUE(Click(from));
    ASSERT_TRUE(MoveTo({200, 200}));
    ASSERT_TRUE(MoveTo(to));
    // On the line and 2 pixels beside it the pen shows; 6 pixels away it does not.
    auto penShows = [](const ScreenShot& shot, LONG x, LONG y) {
        return shot.At(x, y) == (PatternAt(x, y) ^ kChosen);
    };
    auto clean = [](const ScreenShot& shot, LONG x, LONG y) {
        return shot.At(x, y) == PatternAt(x, y);
    };
    const ScreenShot shot = WaitForScreen([&](const ScreenShot& s) {
        return penShows(s, 150, 200) && penShows(s, 250, 202) && penShows(s, 200, 198);
    });
    EXPECT_TRUE(penShows(shot, 150, 200)) << std::hex << shot.At(150, 200);
    EXPECT_TRUE(penShows(shot, 250, 202)) << std::hex << shot.At(250, 202);
    EXPECT_TRUE(penShows(shot, 200, 198)) << std::hex << shot.At(200, 198);
    EXPECT_TRUE(clean(shot, 200, 206)) << std::hex << shot.At(200, 206);
    EXPECT_TRUE(clean(shot, 200, 194)) << std::hex << shot.At(200, 194);

    ASSERT_TRUE(Click(to));
    ClickStartToLeave();
    ASSERT_TRUE(WaitForIdle());
    const SetupValues saved = ExitAndReadValues();
    EXPECT_EQ(static_cast<int>(kChosen), saved.penColor);
    EXPECT_EQ(7, saved.penSize);
}

// Black is preselected too: OK on the colour dialog of a black button keeps black.
TEST_F(SetupDialog, ColorDialogOfABlackButtonStartsOnBlack)
{
    Launch({.ini = "[PseudoDesktop]\r\nPenColor=0\r\n"});
    OpenSetup();
    ClickSetupControl(IDC_PEN_COLOR);
    HWND colors = WaitForColorDialog();
    ASSERT_NE(nullptr, colors) << "no colour dialog";
    EXPECT_EQ(RGB(0, 0, 0), ShownColor(colors));
    CloseColorDialog(colors, IDOK);
    PressSetupOk();
    ASSERT_TRUE(WaitForSetupClosed());
    EXPECT_EQ(0, ExitAndReadValues().penColor);
}

}  // namespace
}  // namespace e2e
