// A Japanese UI language over a Western code page for programs that are not Unicode, as
// on an English Windows whose display language is Japanese: every text of the main
// dialog, the Setup dialog, the About box and the system menu is the Japanese text of the
// program's resources, none of it turned into question marks on the way through a code
// page. The tooltips, the messages and the copied text have their twins of this
// environment beside their other tests.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/pxtape_test.h"
#include "harness/resources.h"

namespace e2e {
namespace {

constexpr LANGID kJapaneseResources = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);

bool HasNonAscii(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

class SplitLocaleResourceTexts : public SplitLocalePxtapeTest {
protected:
    std::string ResourceString(UINT id)
    {
        const std::optional<std::string> text = m_resources.String(id);
        if (!text)
            throw HarnessError("no Japanese string " + std::to_string(id));
        return *text;
    }

    // The dialog's caption is its Japanese template's, and each control of the template
    // that has a text shows that text (controls of one id, as the labels' -1, compared
    // as a set). The template holds Japanese, which a code page of Western Europe
    // cannot write: a text that passed through it would show.
    void ExpectTheTemplatesTexts(HWND dialog, int templateId)
    {
        const std::optional<DialogResource> expected = m_resources.Dialog(templateId);
        ASSERT_TRUE(expected) << "no Japanese template " << templateId;
        EXPECT_EQ(expected->caption, WindowText(dialog));

        std::map<int, std::vector<std::string>> wanted;
        bool japanese = HasNonAscii(expected->caption);
        for (const DialogResource::Control& control : expected->controls) {
            if (!control.text.empty())
                wanted[control.id].push_back(control.text);
            japanese = japanese || HasNonAscii(control.text);
        }
        ASSERT_TRUE(japanese) << "template " << templateId << " holds no Japanese text";

        std::map<int, std::vector<std::string>> seen;
        for (HWND child : ChildWindows(dialog)) {
            const int id = GetDlgCtrlID(child) & 0xFFFF;
            const bool icon =
                ClassName(child) == "Static" && (Style(child) & SS_TYPEMASK) == SS_ICON;
            const std::string text = WindowText(child);
            if (wanted.contains(id) && !icon && !text.empty())
                seen[id].push_back(text);
            EXPECT_EQ(std::string::npos, text.find('?')) << DescribeWindow(child);
        }
        for (auto& [id, texts] : wanted) {
            std::vector<std::string>& shown = seen[id];
            std::sort(texts.begin(), texts.end());
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(texts, shown)
                << "the texts of control " << id << " of template " << templateId;
        }
    }

private:
    ProgramResources m_resources{PxtapeApp::SourceExecutable(), kJapaneseResources};
};

TEST_F(SplitLocaleResourceTexts, MainDialog)
{
    Launch();
    ExpectTheTemplatesTexts(Dialog(), IDD_MAIN);
}

TEST_F(SplitLocaleResourceTexts, SetupDialog)
{
    Launch();
    ExpectTheTemplatesTexts(OpenSetup(), IDD_SETUP);
}

TEST_F(SplitLocaleResourceTexts, AboutBox)
{
    Launch();
    // The About item is the last one: End selects it, Enter chooses it.
    ASSERT_NE(nullptr, OpenSystemMenu(Dialog())) << "the system menu does not open";
    PressKey(VK_END);
    PressKey(VK_RETURN);
    const HWND box = App().WaitForPopup();
    ASSERT_NE(nullptr, box) << "no About box";
    ExpectTheTemplatesTexts(box, IDD_ABOUTBOX);
}

TEST_F(SplitLocaleResourceTexts, SystemMenu)
{
    Launch();
    const auto items = ReadSystemMenu(Dialog());
    ASSERT_TRUE(items) << "the system menu cannot be read (is pxprobe.dll beside the driver?)";
    const std::map<UINT, std::string> own{
        {IDM_COPY_MEASUREMENT, ResourceString(IDS_COPY_MEASUREMENT)},
        {IDM_SETUP, ResourceString(IDS_SETUP)},
        {IDM_ABOUTBOX, ResourceString(IDS_ABOUTBOX)}};
    std::map<UINT, std::string> seen;
    for (const SystemMenuItem& item : *items) {
        if (own.contains(item.id))
            seen[item.id] = item.text;
        // The system's own items too, which the system gives in the UI language.
        EXPECT_EQ(std::string::npos, item.text.find('?')) << item;
    }
    EXPECT_EQ(own, seen);
}

}  // namespace
}  // namespace e2e
