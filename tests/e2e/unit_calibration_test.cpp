// The user unit: the calibration buttons' "greater than 0" rule, and a unit typed into
// the field and then closed in its different ways.
#include <string>
#include <vector>

#include "harness/pxtape_test.h"

namespace e2e {
namespace {

// Starts from a unit that is not 1, so that a reset to 1 shows.
constexpr char kUnitFour[] = "[MainDlg]\r\nUserUnit=4.000000\r\n";
// The same words as kEnglish.setOverZero in ui_texts.h; a change of the program's message has to
// reach both places.
constexpr char kSetOverZero[] = "Please set over 0 value";

// ---------------------------------------------------------------------------
// With every value 0, each calibration is rejected with the program's message.

struct RejectedCase {
    const char* name;
    int button;
    const wchar_t* typedUnit;  // typed into the unit field first, or null

    friend void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.name; }
};

class RejectedUnit : public PxtapeTest, public testing::WithParamInterface<RejectedCase> {};

// The unit goes from 4 to 1 although the calibration is refused: the message reports the bad
// value, and the reset replaces the old unit instead of keeping it.
TEST_P(RejectedUnit, ShowsTheMessageThenSetsTheUnitToOne)
{
    Launch({.ini = kUnitFour});
    // Proves that the stored 4.000000 was loaded, and that the field shows it without trailing
    // zeros.
    ASSERT_EQ("4", Field(IDC_USER_UNIT));
    // Null in the three From cases: there the rejected value is the 0 in the X, Y or distance
    // field, not something typed.
    if (GetParam().typedUnit)
        TypeIntoField(IDC_USER_UNIT, GetParam().typedUnit);
    ClickControl(GetParam().button);

    HWND box = App().WaitForPopup();
    ASSERT_NE(nullptr, box) << "no message box";
    const DialogContent content = ReadDialog(box);
    EXPECT_EQ("Pxtape", content.caption);
    // Compares the whole list, so an additional text in the box fails as well as a wrong one.
    EXPECT_EQ(std::vector<std::string>{kSetOverZero}, content.texts);
    EXPECT_EQ(std::vector<std::string>{"OK"}, content.buttons);
    EXPECT_FALSE(content.hasIcon);

    ClickButtonIn(box, IDOK);
    EXPECT_TRUE(WaitFor([&] { return App().Popups().empty(); })) << "the message stays";
    // The reset is checked once the box is gone, and by waiting, since the program may update the
    // field after the box closes.
    EXPECT_TRUE(WaitFor([&] { return Field(IDC_USER_UNIT) == "1"; }))
        << "unit field: " << Field(IDC_USER_UNIT);
    for (int field : {IDC_USER_X, IDC_USER_Y, IDC_USER_DIST}) {
        EXPECT_EQ("0", Field(field)) << "field " << field;
    }
}

// SetZero and SetNegative cover both sides of the rule: 0 itself is refused, not just values below
// it.
INSTANTIATE_TEST_SUITE_P(Buttons, RejectedUnit,
                         testing::Values(RejectedCase{"FromX", IDC_UNIT_FROM_X, nullptr},
                                         RejectedCase{"FromY", IDC_UNIT_FROM_Y, nullptr},
                                         RejectedCase{"FromDist", IDC_UNIT_FROM_DIST, nullptr},
                                         RejectedCase{"SetZero", IDC_USER_UNIT_SET, L"0"},
                                         RejectedCase{"SetNegative", IDC_USER_UNIT_SET, L"-3"}),
                         CaseName());

class RejectedUnitCaption : public PxtapeTest {};

TEST_F(RejectedUnitCaption, IsTheExecutablesName)
{
    // The name has two dots to show that just the last extension is dropped: ruler.old.exe gives
    // ruler.old. No settings are needed, as the X field is 0 after a plain start.
    Launch({.exeName = L"ruler.old.exe"});
    ClickControl(IDC_UNIT_FROM_X);
    HWND box = App().WaitForPopup();
    ASSERT_NE(nullptr, box) << "no message box";
    EXPECT_EQ("ruler.old", WindowText(box));
}

// ---------------------------------------------------------------------------
// A unit typed into the field (without the set button) and the dialog closed.

enum class Close { ExitButton, EnterKey, EscapeKey };

struct TypedCase {
    const char* name;
    const wchar_t* typed;
    Close close;
    // The UserUnit text expected in the file, with six decimals: a typed 2.5 is saved as 2.500000.
    // Null in the NonNumericUnit cases, whose test does not read it.
    const char* saved;

    friend void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }
};

class TypedUnit : public PxtapeTest, public testing::WithParamInterface<TypedCase> {
protected:
    // Shared with NonNumericUnit. It just starts the closing; whether the dialog really goes is
    // for the calling test to check.
    void CloseDialog(Close how)
    {
        switch (how) {
        case Close::ExitButton:
            ClickControl(IDOK);
            break;
        case Close::EnterKey:
            PressKeyIn(VK_RETURN);
            break;
        case Close::EscapeKey:
            PressKeyIn(VK_ESCAPE);
            break;
        }
    }
};

// Exit and Enter take the typed number without the set button's rule, so -3 and 0 are saved here
// though RejectedUnit sees them refused. Escape drops the typed text and leaves 4.000000.
TEST_P(TypedUnit, IsSavedByExitAndEnterButNotByEscape)
{
    Launch({.ini = kUnitFour});
    TypeIntoField(IDC_USER_UNIT, GetParam().typed);
    CloseDialog(GetParam().close);
    ASSERT_TRUE(App().WaitForExit()) << "the dialog did not close";
    EXPECT_EQ(GetParam().saved, IniValue(IniText(), "MainDlg", "UserUnit").value_or("<none>"));
}

INSTANTIATE_TEST_SUITE_P(
    Closes, TypedUnit,
    testing::Values(TypedCase{"ExitSaves", L"2.5", Close::ExitButton, "2.500000"},
                    TypedCase{"ExitSavesNegative", L"-3", Close::ExitButton, "-3.000000"},
                    TypedCase{"ExitSavesZero", L"0", Close::ExitButton, "0.000000"},
                    TypedCase{"EnterSaves", L"2.5", Close::EnterKey, "2.500000"},
                    TypedCase{"EscapeKeepsTheOldUnit", L"2.5", Close::EscapeKey, "4.000000"}),
    CaseName());

// Letters in the unit field stop Exit and Enter with the framework's number message.
class NonNumericUnit : public TypedUnit {};

// NonNumericUnit inherits the parameter type and CloseDialog from TypedUnit, but not its test:
// GoogleTest runs a TEST_P just for the suite it names.
TEST_P(NonNumericUnit, KeepsTheDialogOpenWithAMessage)
{
    Launch({.ini = kUnitFour});
    TypeIntoField(IDC_USER_UNIT, GetParam().typed);
    CloseDialog(GetParam().close);

    HWND box = App().WaitForPopup();
    ASSERT_NE(nullptr, box) << "no message box";
    const DialogContent content = ReadDialog(box);
    EXPECT_EQ("Pxtape", content.caption);
    ASSERT_EQ(1u, content.texts.size());
    // The wording belongs to the framework, so the test asks merely for one text that is not the
    // program's own message.
    EXPECT_NE(kSetOverZero, content.texts.front());
    EXPECT_EQ(std::vector<std::string>{"OK"}, content.buttons);

    PressKeyIn(VK_RETURN, box);
    EXPECT_TRUE(WaitFor([&] { return App().Popups().empty(); })) << "the message stays";
    EXPECT_TRUE(App().IsRunning());
    EXPECT_TRUE(IsWindowVisible(Dialog()));
    // The focus goes back to the field at fault, so that the user can correct it straight away.
    EXPECT_TRUE(WaitFor([&] { return FocusedWindow(Dialog()) == Control(IDC_USER_UNIT); }))
        << "the focus is not in the unit field";
    // The whole file is compared, not one key, so any write during the refused close would show.
    EXPECT_EQ(kUnitFour, App().ReadIni().value_or("<none>"))
        << "the settings file changed while the program ran";

    // Escape leaves without reading the field: abc is still in it, yet the dialog closes and the
    // old unit stays.
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ("4.000000", IniValue(IniText(), "MainDlg", "UserUnit").value_or("<none>"));
}

INSTANTIATE_TEST_SUITE_P(Closes, NonNumericUnit,
                         testing::Values(TypedCase{"Exit", L"abc", Close::ExitButton, nullptr},
                                         TypedCase{"Enter", L"abc", Close::EnterKey, nullptr}),
                         CaseName());

}  // namespace
}  // namespace e2e
