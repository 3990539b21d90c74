// What the main dialog says, in English and under a Japanese UI language (also over a
// Western code page): its own texts, its message and the toolbar's tooltips.
#include <string>
#include <vector>

#include "harness/pxtape_test.h"
#include "ui_texts.h"

namespace e2e {
namespace {

// Checks the dialog's texts by running the same expectations under several language setups. The
// check bodies live once in a template over the fixture, so each derived fixture supplies its own
// environment and each test passes in the text table it expects. The tooltip tests follow the same
// split by fixture, but take their command and both expected texts from a parameter.
template <typename Base>
class TextChecks : public Base {
protected:
    void ExpectMainDialogTexts(const UiTexts& texts)
    {
        // Base is a template parameter, so inherited members are found only through this->.
        this->Launch();
        EXPECT_EQ("Pixtape", WindowText(this->Dialog()));
        EXPECT_EQ(texts.exitButton, this->Field(IDOK));
        EXPECT_EQ(texts.distButton, this->Field(IDC_UNIT_FROM_DIST));
        // X and Y are literals, not table entries: they must read the same in both languages.
        EXPECT_EQ("X", this->Field(IDC_UNIT_FROM_X));
        EXPECT_EQ("Y", this->Field(IDC_UNIT_FROM_Y));
        EXPECT_EQ("", this->Field(IDC_USER_UNIT_SET));
    }

    void ExpectRejectionMessage(const UiTexts& texts)
    {
        this->Launch();
        this->ClickControl(IDC_UNIT_FROM_DIST);
        HWND box = this->App().WaitForPopup();
        // A fatal failure returns from this helper, so a null window never reaches ReadDialog.
        ASSERT_NE(nullptr, box) << "no message box";
        // Comparing whole vectors also fails on an extra or missing text, not just a wrong one.
        EXPECT_EQ(std::vector<std::string>{texts.setOverZero}, ReadDialog(box).texts);
    }
};

class DialogTexts : public TextChecks<PxtapeTest> {};
class JapaneseDialogTexts : public TextChecks<JapanesePxtapeTest> {};
class SplitLocaleDialogTexts : public TextChecks<SplitLocalePxtapeTest> {};

TEST_F(DialogTexts, MainDialog)
{
    ExpectMainDialogTexts(kEnglish);
}
TEST_F(JapaneseDialogTexts, MainDialog)
{
    ExpectMainDialogTexts(kJapanese);
}

TEST_F(DialogTexts, RejectedUnitMessage)
{
    ExpectRejectionMessage(kEnglish);
}
TEST_F(JapaneseDialogTexts, RejectedUnitMessage)
{
    ExpectRejectionMessage(kJapanese);
}
TEST_F(SplitLocaleDialogTexts, RejectedUnitMessage)
{
    // The Western code page must not change the result, so the full Japanese text is expected here
    // too.
    ExpectRejectionMessage(kJapanese);
}

// ---------------------------------------------------------------------------
// Tooltips, shown by resting the real pointer on each button.

class Tooltips : public PxtapeTest, public testing::WithParamInterface<TooltipCase> {};
// The base fixture is not parameterised, so the parameter interface is mixed in beside it.
class JapaneseTooltips : public JapanesePxtapeTest,
                         public testing::WithParamInterface<TooltipCase> {};
class SplitLocaleTooltips : public SplitLocalePxtapeTest,
                            public testing::WithParamInterface<TooltipCase> {};

TEST_P(Tooltips, ShowTheCommandsText)
{
    Launch();
    EXPECT_EQ(GetParam().english, HoverToolbarButton(GetParam().command));
}

TEST_P(JapaneseTooltips, ShowTheCommandsText)
{
    Launch();
    EXPECT_EQ(GetParam().japanese, HoverToolbarButton(GetParam().command));
}

TEST_P(SplitLocaleTooltips, ShowTheCommandsText)
{
    Launch();
    EXPECT_EQ(GetParam().japanese, HoverToolbarButton(GetParam().command));
}

// Each entry of kTooltips becomes a separate test with its own launch. The prefix can repeat below
// because the suite names differ.
INSTANTIATE_TEST_SUITE_P(Buttons, Tooltips, testing::ValuesIn(kTooltips), CaseName());
INSTANTIATE_TEST_SUITE_P(Buttons, JapaneseTooltips, testing::ValuesIn(kTooltips), CaseName());
INSTANTIATE_TEST_SUITE_P(Buttons, SplitLocaleTooltips, testing::ValuesIn(kTooltips), CaseName());

}  // namespace
}  // namespace e2e
