// The main dialog's system menu: its own two items and the About box they open.
#include <algorithm>
#include <string>
#include <vector>

#include "harness/pxtape_test.h"
#include "ui_texts.h"

namespace e2e {
namespace {

// The checks are written once and run against each language's fixture, which comes in as Base.
// Because Base depends on the template parameter, its members are found only through this->.
template <typename Base>
class MenuChecks : public Base {
protected:
    void ExpectSetupAndAboutLast(const UiTexts& texts)
    {
        this->Launch();
        const auto items = ReadSystemMenu(this->Dialog());
        ASSERT_TRUE(items) << "the system menu cannot be read (is pxprobe.dll beside the driver?)";
        // Guards the end() - 3 below, which would step before the start of a shorter list. The
        // ASSERT leaves only this helper, so a caller must not rely on it to stop the test.
        ASSERT_GE(items->size(), 3u);
        const std::vector<SystemMenuItem> last(items->end() - 3, items->end());
        const std::vector<SystemMenuItem> expected{{.separator = true},
                                                   {.id = IDM_SETUP, .text = texts.setupItem},
                                                   {.id = IDM_ABOUTBOX, .text = texts.aboutItem}};
        EXPECT_EQ(expected, last);
        // Searches the whole menu, since either command could stand above the last three items.
        for (const SystemMenuItem& item : *items) {
            EXPECT_NE(static_cast<UINT>(SC_MAXIMIZE), item.id) << item;
            EXPECT_NE(static_cast<UINT>(SC_SIZE), item.id) << item;
        }
    }

    void ExpectAboutBox(const UiTexts& texts)
    {
        this->Launch();
        // The About item is the last one: End selects it, Enter chooses it.
        ASSERT_NE(nullptr, OpenSystemMenu(this->Dialog())) << "the system menu does not open";
        PressKey(VK_END);
        PressKey(VK_RETURN);
        HWND about = this->App().WaitForPopup(texts.aboutCaption);
        ASSERT_NE(nullptr, about) << "no About box";
        const DialogContent content = ReadDialog(about);
        EXPECT_NE(content.texts.end(),
                  std::find(content.texts.begin(), content.texts.end(), texts.versionLine));
        // Compares the whole list, so a second button or a translated caption fails, in the
        // Japanese run too.
        EXPECT_EQ(std::vector<std::string>{"OK"}, content.buttons);
        EXPECT_TRUE(content.hasIcon);

        this->ClickButtonIn(about, IDOK);
        // The click is handled in another process, so the closing is polled for. The two checks
        // after it show that OK ended the box alone and not the program.
        EXPECT_TRUE(WaitFor([&] { return this->App().Popups().empty(); })) << "the About box stays";
        EXPECT_TRUE(this->App().IsRunning());
        EXPECT_TRUE(IsWindowVisible(this->Dialog()));
    }
};

class SystemMenu : public MenuChecks<PxtapeTest> {};
class JapaneseSystemMenu : public MenuChecks<JapanesePxtapeTest> {};

TEST_F(SystemMenu, EndsWithSetupAndAboutWithoutMaximizeOrSize)
{
    ExpectSetupAndAboutLast(kEnglish);
}
TEST_F(JapaneseSystemMenu, EndsWithSetupAndAboutWithoutMaximizeOrSize)
{
    ExpectSetupAndAboutLast(kJapanese);
}

TEST_F(SystemMenu, AboutOpensTheAboutBoxAndOkClosesIt)
{
    ExpectAboutBox(kEnglish);
}
TEST_F(JapaneseSystemMenu, AboutOpensTheAboutBoxAndOkClosesIt)
{
    ExpectAboutBox(kJapanese);
}

TEST_F(SystemMenu, AboutChangesNoSetting)
{
    Launch({.ini = "[MainDlg]\r\nUserUnit=4.000000\r\nShape=2\r\n"});
    ASSERT_NE(nullptr, OpenSystemMenu(Dialog()));
    PressKey(VK_END);
    PressKey(VK_RETURN);
    HWND about = App().WaitForPopup(kEnglish.aboutCaption);
    ASSERT_NE(nullptr, about);
    PressKeyIn(VK_ESCAPE, about);
    // The box must be gone before the next Escape, which is meant for the main dialog and ends the
    // program.
    ASSERT_TRUE(WaitFor([&] { return App().Popups().empty(); }));
    // The field shows 4 for the stored 4.000000, while the file must keep all six decimals.
    EXPECT_EQ("4", Field(IDC_USER_UNIT));
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    const std::string ini = IniText();
    EXPECT_EQ("4.000000", IniValue(ini, "MainDlg", "UserUnit").value_or("<none>"));
    EXPECT_EQ("2", IniValue(ini, "MainDlg", "Shape").value_or("<none>"));
}

}  // namespace
}  // namespace e2e
