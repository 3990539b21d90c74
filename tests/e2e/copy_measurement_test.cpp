// Copy measurement: Ctrl+Shift+C anywhere in the program, or the item of the main
// dialog's system menu, puts the values on the clipboard as text from the template in
// the settings file, with the user's decimal point, and during measurement mode the
// picture of the last shape on the frozen screen.
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "harness/clipboard.h"
#include "harness/measure_mode.h"
#include "harness/x_server.h"
#include "ui_texts.h"

namespace e2e {
namespace {

// Each test puts a known line on the screen, triggers a copy and polls the clipboard until the
// expected text arrives. The clipboard is state shared with the program under test, so it is
// emptied before a copy whose result is checked; otherwise an earlier text could pass for the new
// one. The settings text and the decimal symbol must be in place before the launch, and a finished
// line before the copy. The last test goes on to compare the copied picture pixel by pixel with
// the pattern behind the program.
constexpr int kShapeCommands[] = {ID_DRAW_LINE, ID_DRAW_RECT, ID_DRAW_CIRCLE, ID_DRAW_POLYLINE};

// The user's decimal symbol (Control Panel, Region) set for the programs started while
// it lives, and put back as it was afterwards.
class DecimalSymbol {
public:
    // Without a symbol nothing is opened: m_key stays null, and the destructor then leaves the
    // registry alone.
    explicit DecimalSymbol(std::optional<std::wstring> symbol)
    {
        if (!symbol)
            return;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &m_key,
                            nullptr) != ERROR_SUCCESS) {
            // A throw here skips the destructor, which is harmless because no key is open and no
            // value has been changed yet.
            throw HarnessError("the locale's settings cannot be opened");
        }
        wchar_t before[16] = {};
        DWORD size = sizeof before;
        DWORD type = 0;
        if (RegQueryValueExW(m_key, L"sDecimal", nullptr, &type, reinterpret_cast<BYTE*>(before),
                             &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            m_before = before;
        }
        Set(*symbol);
    }
    ~DecimalSymbol()
    {
        if (!m_key)
            return;
        // A value that was absent before is deleted again, not written back as an empty string, so
        // the user's settings end as they began.
        if (m_before)
            Set(*m_before);
        else
            RegDeleteValueW(m_key, L"sDecimal");
        RegCloseKey(m_key);
    }
    // A copy would restore the value and close the same key a second time.
    DecimalSymbol(const DecimalSymbol&) = delete;
    DecimalSymbol& operator=(const DecimalSymbol&) = delete;

private:
    void Set(const std::wstring& symbol)
    {
        // The size is in bytes and includes the terminating null: "," takes (1 + 1) * 2 = 4 bytes
        // with Windows' two-byte wchar_t.
        RegSetValueExW(m_key, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(symbol.c_str()),
                       static_cast<DWORD>((symbol.size() + 1) * sizeof(wchar_t)));
    }

    HKEY m_key = nullptr;
    std::optional<std::wstring> m_before;
};

class CopyTest : public MeasureModeTest {
protected:
    // A line of 3 right and 4 down, finished; with the unit 2 the user values are
    // 1.5, 2 and 2.5, its angle -53.1 degrees.
    void MeasureALine()
    {
        ASSERT_TRUE(Click({100, 100}));
        ASSERT_TRUE(MoveTo({103, 104}));
        ASSERT_TRUE(Click({103, 104}));
        // Waiting for the values keeps a copy from running before the second point has been
        // handled. These are pixel values, so they are 3, 4 and 5 whatever the user unit is.
        ASSERT_TRUE(WaitForValues("3", "4", "5")) << Values();
    }

    bool WaitForClipboardText(const std::string& expected)
    {
        // The program fills the clipboard in its own time after the key press, hence the polling.
        // A clipboard without text gives no value, which never equals the expected string, not
        // even an empty one.
        return WaitFor([&] { return ClipboardText() == expected; });
    }
    std::string ClipboardTextSeen() { return ClipboardText().value_or("<no text>"); }
};

// ---------------------------------------------------------------------------
// The text, for templates and decimal symbols

struct TextCase {
    const char* name;
    std::optional<std::string> copyFormat;    // the INI's CopyFormat, none for no key
    std::optional<std::wstring> decimalMark;  // the user's decimal symbol, none as it is
    const char* expected;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class CopyText : public CopyTest, public testing::WithParamInterface<TextCase> {};

TEST_P(CopyText, FollowsTheTemplateAndTheDecimalSymbol)
{
    const TextCase& c = GetParam();
    // Must stand before the launch, as the symbol serves programs started while this object lives.
    // Its destructor also puts the old symbol back when a failed ASSERT leaves the test early.
    const DecimalSymbol mark(c.decimalMark);
    EmptyTheClipboard();
    std::string ini = "UserUnit=2\r\n";
    if (c.copyFormat)
        ini += "CopyFormat=" + *c.copyFormat + "\r\n";
    LaunchOverPattern(MeasureIni(ini));
    EnterMeasureMode();
    MeasureALine();

    XKey(L"ctrl+shift+c");
    EXPECT_TRUE(WaitForClipboardText(c.expected)) << ClipboardTextSeen();
    EXPECT_TRUE(OnOverlay()) << "the copy ended measurement mode";

    // The same after the mode, from the main dialog.
    ASSERT_TRUE(RightClick({300, 300}));
    ASSERT_TRUE(WaitForIdle());
    // The first copy left the very text expected again below, so without emptying the clipboard
    // the second wait would succeed even if the dialog ignored the keys.
    EmptyTheClipboard();
    ASSERT_TRUE(BringToForeground(Dialog()));
    PressKeys({VK_CONTROL, VK_SHIFT, 'C'});
    EXPECT_TRUE(WaitForClipboardText(c.expected)) << ClipboardTextSeen();
    EXPECT_FALSE(ClipboardHasPicture()) << "a picture without measurement mode";
    EXPECT_TRUE(IsWindowVisible(Dialog()));
}

// The templates hold a backslash and a letter, not the control character itself: the program has
// to turn \t into a tab, \n into a line end and a doubled backslash into one. An unknown name such
// as {nothing} stays as written. With unit 2 and a comma, 3 / 2 becomes "1,5" while 4 / 2 stays
// "2".
INSTANTIATE_TEST_SUITE_P(
    Templates, CopyText,
    testing::Values(TextCase{"Default", std::nullopt, std::nullopt, "3\t4\t5"},
                    TextCase{"DefaultWithComma", std::nullopt, L",", "3\t4\t5"},
                    TextCase{"UserValues", "{udx} x {udy} = {udist} ({unit} px)", std::nullopt,
                             "1.5 x 2 = 2.5 (2 px)"},
                    TextCase{"UserValuesWithComma", "{udx};{udy};{udist}", L",", "1,5;2;2,5"},
                    TextCase{"AngleAndLineEnd", "{dist} px at {angle} deg\\n", std::nullopt,
                             "5 px at -53.1 deg\r\n"},
                    TextCase{"AngleWithComma", "{angle}", L",", "-53,1"},
                    TextCase{"OtherTextKept", "dx={dx}\\t{nothing}\\\\", std::nullopt,
                             "dx=3\t{nothing}\\"}),
    CaseName());

// ---------------------------------------------------------------------------
// The system menu's item

TEST_F(CopyTest, TheSystemMenuItemCopiesTooAndStaysOutOfTheWay)
{
    EmptyTheClipboard();
    LaunchOverPattern(MeasureIni("UserUnit=2\r\nCopyFormat={udist}\r\n"));
    const auto items = ReadSystemMenu(Dialog());
    ASSERT_TRUE(items) << "the system menu cannot be read";
    // Guards the iterator arithmetic below, which would step before the start of a shorter list.
    ASSERT_GE(items->size(), 5u);
    const std::vector<SystemMenuItem> last(items->end() - 5, items->end());
    const std::vector<SystemMenuItem> expected{
        {.separator = true},
        {.id = IDM_COPY_MEASUREMENT, .text = "Co&py measurement\tCtrl+Shift+C"},
        {.separator = true},
        {.id = IDM_SETUP, .text = kEnglish.setupItem},
        {.id = IDM_ABOUTBOX, .text = kEnglish.aboutItem}};
    EXPECT_EQ(expected, last);

    EnterMeasureMode();
    MeasureALine();
    ASSERT_TRUE(RightClick({300, 300}));
    ASSERT_TRUE(WaitForIdle());
    ASSERT_TRUE(OpenSystemMenu(Dialog()));
    // P is the item's access key, marked by the ampersand in "Co&py", so this chooses it from the
    // open menu.
    PressKey('P');
    EXPECT_TRUE(WaitForClipboardText("2.5")) << ClipboardTextSeen();
    // "#32768" is the system's window class for menus; the menu has to be gone once its item has
    // run.
    EXPECT_TRUE(WaitFor([&] { return !FindTopLevel(App().ProcessId(), "#32768"); }));
}

class JapaneseCopy : public CopyTest {
protected:
    WORD ExpectedLanguage() const override { return LANG_JAPANESE; }
};

TEST_F(JapaneseCopy, TheSystemMenuItemIsInJapanese)
{
    LaunchOverPattern();
    const auto items = ReadSystemMenu(Dialog());
    ASSERT_TRUE(items) << "the system menu cannot be read";
    bool found = false;
    for (const SystemMenuItem& item : *items) {
        if (item.id == IDM_COPY_MEASUREMENT) {
            found = true;
            EXPECT_EQ("測定値をコピー(&P)\tCtrl+Shift+C", item.text);
        }
    }
    // The text is compared only inside the loop, so a menu lacking the item would pass unnoticed
    // without this flag.
    EXPECT_TRUE(found) << "no Copy measurement item";

    EmptyTheClipboard();
    EnterMeasureMode();
    MeasureALine();
    XKey(L"ctrl+shift+c");
    EXPECT_TRUE(WaitForClipboardText("3\t4\t5")) << ClipboardTextSeen();
    EXPECT_TRUE(WaitFor([] { return ClipboardHasPicture(); }));
}

// ---------------------------------------------------------------------------
// Over a Western code page for programs that are not Unicode, under a Japanese UI
// language: the template reaches the clipboard exactly as the file holds it.

class SplitLocaleCopy : public CopyTest {
protected:
    WORD ExpectedLanguage() const override { return LANG_JAPANESE; }
    UINT ExpectedCodePage() const override { return kWesternCodePage; }

    // Measures the line of MeasureALine and copies it with Ctrl+Shift+C.
    void CopyALine(const std::string& ini)
    {
        EmptyTheClipboard();
        LaunchOverPattern(ini);
        EnterMeasureMode();
        MeasureALine();
        XKey(L"ctrl+shift+c");
    }
};

// An ANSI file, which the profile functions read in the code page: 0xD7 is its "×".
TEST_F(SplitLocaleCopy, ATemplateInTheCodePageComesOutWhole)
{
    CopyALine(MeasureIni("CopyFormat={dx} \xD7 {dy}\r\n"));
    EXPECT_TRUE(WaitForClipboardText("3 × 4")) << ClipboardTextSeen();
}

// Japanese, which no Western code page holds, from a file in UTF-16 with its byte-order
// mark, which the profile functions read as Unicode; the save at the end keeps it.
TEST_F(SplitLocaleCopy, AJapaneseTemplateFromAUnicodeFileComesOutWhole)
{
    const std::string format = "幅 {dx} × 高さ {dy}（{dist} ピクセル）\\t終";
    CopyALine(Utf16File(MeasureIni("CopyFormat=" + format + "\r\n")));
    EXPECT_TRUE(WaitForClipboardText("幅 3 × 高さ 4（5 ピクセル）\t終")) << ClipboardTextSeen();

    ASSERT_TRUE(RightClick({300, 300}));
    ASSERT_TRUE(WaitForIdle());
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    const std::optional<std::string> saved = TextOfUtf16File(IniText());
    ASSERT_TRUE(saved) << "the settings file is no longer UTF-16";
    EXPECT_EQ(format, IniValue(*saved, "MainDlg", "CopyFormat").value_or("<none>"));
}

// ---------------------------------------------------------------------------
// The picture

TEST_F(CopyTest, ThePictureIsTheFrozenScreenAroundTheShapeWithThePenAndTheLabel)
{
    EmptyTheClipboard();
    LaunchOverPattern();
    EnterMeasureMode();
    const POINT from{100, 100}, to{200, 150};
    ASSERT_TRUE(Click(from));
    ASSERT_TRUE(MoveTo(to));
    ASSERT_TRUE(Click(to));
    ASSERT_TRUE(WaitForValues("100", "50", "111.803398874989")) << Values();
    ToolbarReader bar = Toolbar();
    for (int command : kShapeCommands)
        ASSERT_TRUE(WaitFor([&] { return bar.IsEnabled(command); }));

    XKey(L"ctrl+shift+c");
    ASSERT_TRUE(WaitForClipboardText("100\t50\t111.803398874989")) << ClipboardTextSeen();
    const std::optional<ClipboardPicture> picture = WaitForValue([] { return ClipboardDib(); });
    ASSERT_TRUE(picture) << "no picture on the clipboard";

    // The line's pixels (100, 100) to (200, 150), 16 pixels of margin beyond the pen of 3.
    const RECT area{81, 81, 220, 170};
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    ASSERT_GE(picture->width, width);
    ASSERT_GT(picture->height, height) << "no strip for the label below the screen";

    const double reach = kDefaultPenSize / 2.0 + 1.5;
    long wrong = 0, stray = 0;
    std::ostringstream problems;
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            const LONG sx = area.left + x, sy = area.top + y;
            const Colour seen = picture->At(x, y);
            if (seen == PatternAt(sx, sy))
                continue;
            if (seen != kDefaultPenColour) {
                if (wrong++ == 0)
                    problems << "(" << sx << ", " << sy << ") is neither screen nor pen; ";
            } else if (SegmentDistance(sx, sy, from, to) > reach && stray++ == 0) {
                problems << "pen at (" << sx << ", " << sy << ") off the line; ";
            }
        }
    }
    long uncovered = 0;
    for (int i = 0; i <= 25; ++i) {
        const LONG x = from.x + (to.x - from.x) * i / 25 - area.left;
        const LONG y = from.y + (to.y - from.y) * i / 25 - area.top;
        if (picture->At(x, y) != kDefaultPenColour && uncovered++ == 0)
            problems << "no pen at (" << x + area.left << ", " << y + area.top << "); ";
    }
    EXPECT_EQ(0, wrong + stray + uncovered) << problems.str();

    // The label's text is written below, dark on light.
    long dark = 0;
    for (LONG y = height; y < picture->height; ++y) {
        for (LONG x = 0; x < picture->width; ++x) {
            const Colour c = picture->At(x, y);
            dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20) << "no text in the strip below";

    // Opaque: a program that honours alpha pastes it as it shows here.
    const long transparent = std::count_if(picture->alphas.begin(), picture->alphas.end(),
                                           [](BYTE a) { return a != 255; });
    EXPECT_EQ(0, transparent) << "pixels not opaque, of " << picture->alphas.size();
}

}  // namespace
}  // namespace e2e
