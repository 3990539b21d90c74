// The settings file: where it is, what a first start shows and writes, and how the
// stored values come back.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/pxtape_test.h"
#include "harness/text.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Lists one folder without its subfolders. Sorted, since the iterator promises no order and the
// tests compare the whole list.
std::vector<std::wstring> FileNames(const fs::path& folder)
{
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Joins the names as "a, b" so that a failed comparison prints readable text; an empty list gives
// an empty string.
std::string AsText(const std::vector<std::wstring>& names)
{
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + ToUtf8(name);
    return text;
}

// ---------------------------------------------------------------------------
// The file is named after the executable and lives in the executable's folder.

struct IniNameCase {
    const wchar_t* exeName;
    const wchar_t* iniName;

    // GoogleTest finds this by argument lookup and prints the name instead of the struct's bytes.
    friend void PrintTo(const IniNameCase& c, std::ostream* out) { *out << ToUtf8(c.exeName); }
};

class IniName : public PxtapeTest, public testing::WithParamInterface<IniNameCase> {};

// Compares complete folder listings, so a stray file in either folder fails the test as well as a
// missing one.
TEST_P(IniName, IsWrittenBesideTheExecutableNotInTheWorkingDirectory)
{
    Launch({.exeName = GetParam().exeName, .otherWorkingDirectory = true});
    PressKeyIn(VK_ESCAPE);
    // The listing waits for the process to end, as the settings are written on the way out.
    ASSERT_TRUE(App().WaitForExit());

    std::vector<std::wstring> expected{GetParam().exeName, GetParam().iniName};
    // Sorted the same way as FileNames, or equal sets could compare as different.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(AsText(expected), AsText(FileNames(App().ExeFolder())));
    EXPECT_EQ("", AsText(FileNames(App().WorkingDirectory())));
}

// Three values tell the sources apart: 7 is from the file beside the executable, 9 from the decoy
// in the working directory, and 1 would be the default.
TEST_P(IniName, IsReadFromBesideTheExecutableNotFromTheWorkingDirectory)
{
    Launch({.exeName = GetParam().exeName,
            .ini = "[MainDlg]\r\nUserUnit=7\r\n",
            .otherWorkingDirectory = true,
            .decoyIniInWorkingDirectory = "[MainDlg]\r\nUserUnit=9\r\n"});
    EXPECT_EQ("7", Field(IDC_USER_UNIT));
}

// Only the last extension is replaced, so ruler.old.exe gives ruler.old.ini; a name without one
// gets .ini added.
INSTANTIATE_TEST_SUITE_P(Executables, IniName,
                         testing::Values(IniNameCase{L"Pxtape.exe", L"Pxtape.ini"},
                                         IniNameCase{L"ruler.exe", L"ruler.ini"},
                                         IniNameCase{L"ruler.old.exe", L"ruler.old.ini"},
                                         IniNameCase{L"ruler", L"ruler.ini"}),
                         [](const testing::TestParamInfo<IniNameCase>& tested) {
                             std::string name = ToUtf8(tested.param.exeName);
                             // Test names may hold only letters, digits and underscores:
                             // ruler.old.exe becomes ruler_old_exe. The results must also differ
                             // from one another, as ruler and ruler_exe do.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// ---------------------------------------------------------------------------
// A first start: no settings file.

class FirstStart : public PxtapeTest {};

TEST_F(FirstStart, ShowsZeroValuesAndTheUnitOne)
{
    Launch();
    for (int field :
         {IDC_PIXEL_X, IDC_PIXEL_Y, IDC_PIXEL_DIST, IDC_USER_X, IDC_USER_Y, IDC_USER_DIST}) {
        EXPECT_EQ("0", Field(field)) << "field " << field;
    }
    EXPECT_EQ("1", Field(IDC_USER_UNIT));
}

TEST_F(FirstStart, ToolbarChecksOnlyLine)
{
    Launch();
    ToolbarReader bar = Toolbar();
    // Waits until Line shows as checked; the other buttons are then read just once, without
    // waiting.
    ASSERT_TRUE(WaitFor([&] { return bar.IsChecked(ID_DRAW_LINE); })) << "Line is not checked";
    for (int command : {ID_DRAW_RECT, ID_DRAW_CIRCLE, ID_DRAW_POLYLINE, ID_MEASURE_SPACING,
                        ID_TOPMOST, ID_USE_ZOOM}) {
        EXPECT_FALSE(bar.IsChecked(command)) << "button " << command;
    }
    for (int command : {ID_DRAW_LINE, ID_DRAW_RECT, ID_DRAW_CIRCLE, ID_DRAW_POLYLINE,
                        ID_MEASURE_SPACING, ID_TOPMOST, ID_USE_ZOOM}) {
        EXPECT_TRUE(bar.IsEnabled(command)) << "button " << command;
    }
    // The window itself must agree with the unchecked top-most button.
    EXPECT_FALSE(IsTopMost(Dialog()));
}

TEST_F(FirstStart, ExitWritesEverySettingInSaveOrder)
{
    Launch();
    const RECT seen = WindowRect(Dialog());
    ClickControl(IDOK);
    ASSERT_TRUE(App().WaitForExit());

    const std::vector<std::string> expected{"[ZoomDlg]",
                                            "DlgX=10",
                                            "DlgY=10",
                                            "Width=51",
                                            "Height=41",
                                            "Zoom=5",
                                            "GuideColor=0",
                                            "GuideXOR=0",
                                            "[PseudoDesktop]",
                                            "PenSize=3",
                                            "PenColor=8372223",
                                            "[MainDlg]",
                                            "UserUnit=1.000000",
                                            "TopMost=0",
                                            "ZoomDlg=0",
                                            "Shape=0",
                                            "WaitTime=100",
                                            "DlgX=" + std::to_string(seen.left),
                                            "DlgY=" + std::to_string(seen.top)};
    EXPECT_EQ(expected, IniLines(IniText()));
}

// ---------------------------------------------------------------------------
// Stored values come back.

struct UnitTextCase {
    // The text after "UserUnit=" in the file, and the text the unit field must then show.
    const char* stored;
    const char* shown;

    friend void PrintTo(const UnitTextCase& c, std::ostream* out)
    {
        *out << "UserUnit=" << c.stored;
    }
};

class StoredUnit : public PxtapeTest, public testing::WithParamInterface<UnitTextCase> {};

TEST_P(StoredUnit, ShowsInTheUnitField)
{
    Launch({.ini = std::string("[MainDlg]\r\nUserUnit=") + GetParam().stored + "\r\n"});
    EXPECT_EQ(GetParam().shown, Field(IDC_USER_UNIT));
}

// The float nearest to 2.54 is about 2.5399999618530, which 15 significant digits show as
// 2.53999996185303. Text after a number is ignored (12.5abc gives 12.5), zero and negative units
// are kept, and an empty value falls back to 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredUnit,
    testing::Values(UnitTextCase{"2.54", "2.53999996185303"},  // through single precision
                    UnitTextCase{"2.540000", "2.53999996185303"}, UnitTextCase{"12.5abc", "12.5"},
                    UnitTextCase{"-3", "-3"}, UnitTextCase{"0", "0"}, UnitTextCase{"", "1"}));

class StoredPlace : public PxtapeTest {};

TEST_F(StoredPlace, PutsTheDialogThere)
{
    Launch({.ini = "[MainDlg]\r\nDlgX=200\r\nDlgY=150\r\n"});
    const RECT rect = WindowRect(Dialog());
    EXPECT_EQ(200, rect.left);
    EXPECT_EQ(150, rect.top);
}

// Guards against drift: if saving and placing used different coordinates, the dialog would shift
// at each start.
TEST_F(StoredPlace, IsWrittenBackUnchangedWhenTheDialogDidNotMove)
{
    Launch({.ini = "[MainDlg]\r\nDlgX=200\r\nDlgY=150\r\n"});
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    const std::string ini = IniText();
    EXPECT_EQ("200", IniValue(ini, "MainDlg", "DlgX").value_or("<none>"));
    EXPECT_EQ("150", IniValue(ini, "MainDlg", "DlgY").value_or("<none>"));
}

class StoredFlags : public PxtapeTest {};

// Follows one value through load and save: the stored 5 makes the window top-most, checks the
// button, and comes back as 1.
TEST_F(StoredFlags, AnyNonZeroTopMostGivesATopMostDialogAndIsWrittenAsOne)
{
    Launch({.ini = "[MainDlg]\r\nTopMost=5\r\n"});
    EXPECT_TRUE(IsTopMost(Dialog()));
    ToolbarReader bar = Toolbar();
    EXPECT_TRUE(WaitFor([&] { return bar.IsChecked(ID_TOPMOST); })) << "TopMost is not checked";
    PressKeyIn(VK_ESCAPE);
    // The file is read only after the exit, or it could still hold the 5.
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ("1", IniValue(IniText(), "MainDlg", "TopMost").value_or("<none>"));
}

TEST_F(StoredFlags, ZoomUseChecksTheZoomButton)
{
    Launch({.ini = "[MainDlg]\r\nZoomDlg=1\r\n"});
    ToolbarReader bar = Toolbar();
    EXPECT_TRUE(WaitFor([&] { return bar.IsChecked(ID_USE_ZOOM); })) << "Zoom is not checked";
    // The stored flag only sets the button. The popups are looked at after the wait above, when
    // the setting is known to have been applied.
    EXPECT_TRUE(App().Popups().empty()) << "a window opened without measurement mode";
}

struct ShapeCase {
    const char* stored;
    // The command id of the one shape button that must be checked.
    int checkedCommand;

    friend void PrintTo(const ShapeCase& c, std::ostream* out) { *out << "Shape=" << c.stored; }
};

class StoredShape : public PxtapeTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(StoredShape, ChecksItsButtonOnly)
{
    Launch({.ini = std::string("[MainDlg]\r\nShape=") + GetParam().stored + "\r\n"});
    ToolbarReader bar = Toolbar();
    ASSERT_TRUE(WaitFor([&] { return bar.IsChecked(GetParam().checkedCommand); }))
        << "button " << GetParam().checkedCommand << " is not checked";
    // Only the five shape buttons exclude one another here; top-most and zoom are separate
    // switches and not looked at.
    for (int command :
         {ID_DRAW_LINE, ID_DRAW_RECT, ID_DRAW_CIRCLE, ID_DRAW_POLYLINE, ID_MEASURE_SPACING}) {
        if (command != GetParam().checkedCommand) {
            EXPECT_FALSE(bar.IsChecked(command)) << "button " << command;
        }
    }
}

// 0 to 4 each select their own button. Values outside that range, such as 5, 7 and -1, fall back
// to Line.
INSTANTIATE_TEST_SUITE_P(Values, StoredShape,
                         testing::Values(ShapeCase{"0", ID_DRAW_LINE}, ShapeCase{"1", ID_DRAW_RECT},
                                         ShapeCase{"2", ID_DRAW_CIRCLE},
                                         ShapeCase{"3", ID_DRAW_POLYLINE},
                                         ShapeCase{"4", ID_MEASURE_SPACING},
                                         ShapeCase{"5", ID_DRAW_LINE}, ShapeCase{"7", ID_DRAW_LINE},
                                         ShapeCase{"-1", ID_DRAW_LINE}));

}  // namespace
}  // namespace e2e
