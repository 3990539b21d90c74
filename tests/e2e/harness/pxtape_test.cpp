/*
 * Drives the program as a user would, with real mouse moves, clicks and keys, on top of one
 * PxtapeApp that Launch creates. Before input goes out, the target window is brought to the front
 * and, for clicks, checked to be the one under the pointer, so a covered window shows up as a
 * HarnessError and not as a lost click. After typing, or on closing Setup, the helpers wait for
 * the visible result. SetUp stops a test early when the UI language or code page does not fit.
 */
#include "harness/pxtape_test.h"

#include "harness/system_menu.h"
#include "harness/text.h"

namespace e2e {

namespace {

const char* LanguageName(WORD language)
{
    return language == LANG_JAPANESE ? "Japanese (LANG=ja_JP.UTF-8)" : "English (LANG=C.UTF-8)";
}

}  // namespace

void PxtapeTest::SetUp()
{
    // The sublanguage is dropped for the comparison: 0x0411, Japanese for Japan, gives 0x11,
    // LANG_JAPANESE.
    const WORD language = PRIMARYLANGID(GetUserDefaultUILanguage());
    ASSERT_EQ(ExpectedLanguage(), language)
        << "these tests need a " << LanguageName(ExpectedLanguage())
        << " UI language; run them through ctest, which sets the locale";
    // Zero means that the test does not depend on the code page.
    if (ExpectedCodePage() != 0) {
        ASSERT_EQ(ExpectedCodePage(), GetACP())
            << "these tests need a Japanese UI language over code page " << ExpectedCodePage()
            << " (LANG=ja_JP.UTF-8 LC_CTYPE=C.UTF-8); run them through ctest";
    }
}

void PxtapeTest::Launch(LaunchOptions options)
{
    m_app = std::make_unique<PxtapeApp>(std::move(options));
    m_app->Start();
    // Click points are worked out from window rectangles, which would be out of date if the dialog
    // still moved.
    if (!WaitUntilSteady(Dialog()))
        throw HarnessError("the main dialog keeps moving");
}

ToolbarReader PxtapeTest::Toolbar()
{
    HWND window = FindToolbar(Dialog());
    if (!window)
        throw HarnessError("the main dialog has no toolbar");
    return ToolbarReader(window);
}

void PxtapeTest::ClickControl(int controlId)
{
    ClickButtonIn(Dialog(), controlId);
}

void PxtapeTest::ClickButtonIn(HWND window, int buttonId)
{
    HWND control = GetDlgItem(window, buttonId);
    if (!control)
        throw HarnessError("no control " + std::to_string(buttonId));
    if (!BringToForeground(window))
        throw HarnessError("the dialog cannot be activated");
    ClickOrThrow(control);
}

void PxtapeTest::ClickToolbarButton(int command)
{
    if (!BringToForeground(Dialog()))
        throw HarnessError("the main dialog cannot be activated");
    // Taken after the activation and in screen coordinates, as ClickOrThrow expects.
    const auto button = Toolbar().ButtonRect(command);
    if (!button)
        throw HarnessError("no toolbar button " + std::to_string(command));
    ClickOrThrow(FindToolbar(Dialog()), Center(*button));
}

namespace {

// Where the window a click would reach and the one it should reach stand to each other:
// their processes, whether the wanted one shows, and which of the two lies above.
std::string HowTheyStand(HWND wanted, HWND hit)
{
    // The order of windows is compared between top-level windows, so both are traced up to their
    // roots. With the same root, or none, there is nothing to add to the message.
    const HWND wantedRoot = GetAncestor(wanted, GA_ROOT);
    const HWND hitRoot = GetAncestor(hit, GA_ROOT);
    if (!wantedRoot || !hitRoot || wantedRoot == hitRoot)
        return "";
    DWORD wantedProcess = 0, hitProcess = 0;
    GetWindowThreadProcessId(wantedRoot, &wantedProcess);
    GetWindowThreadProcessId(hitRoot, &hitProcess);
    std::string text = "; the one reached is of process " + std::to_string(hitProcess) +
                       ", the one wanted of " + std::to_string(wantedProcess) + ", " +
                       (IsWindowVisible(wantedRoot) ? "shown" : "hidden") + ", ";
    // Walks down from the window that was hit; meeting the wanted one on the way proves that it
    // lies underneath, and so may be covered.
    for (HWND below = GetWindow(hitRoot, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
        if (below == wantedRoot)
            return text + "below it";
    return text + "not below it";
}

}  // namespace

void ClickOrThrow(HWND window, std::optional<POINT> screen)
{
    // Without a point, the middle of the window is clicked.
    const POINT target = screen ? *screen : Center(WindowRect(window));
    // Waits first, as a window that has just been raised may not be on top yet. The button is not
    // pressed while another window would get the click.
    if (!WaitUntilHit(window, target)) {
        const HWND hit = WindowFromPoint(target);
        throw HarnessError("a click at (" + std::to_string(target.x) + ", " +
                           std::to_string(target.y) + ") would reach " + DescribeWindow(hit) +
                           ", not " + DescribeWindow(window) + HowTheyStand(window, hit));
    }
    if (!ClickAt(target))
        throw HarnessError("the mouse does not move");
}

void PxtapeTest::TypeIntoField(int controlId, std::wstring_view text)
{
    ClickControl(controlId);
    HWND field = Control(controlId);
    // Keys go to whichever window has the focus, so nothing is cleared or typed until the field
    // has it.
    if (!WaitFor([&] { return FocusedWindow(Dialog()) == field; })) {
        throw HarnessError("field " + std::to_string(controlId) + " does not take the focus");
    }
    ClearField(field);
    TypeText(text);
    const std::string wanted = ToUtf8(text);
    // The typed keys are handled by the program in its own time, so the field is read until it
    // shows the whole text.
    if (!WaitFor([&] { return Field(controlId) == wanted; })) {
        throw HarnessError("field " + std::to_string(controlId) + " shows \"" + Field(controlId) +
                           "\" after typing \"" + wanted + "\"");
    }
}

std::string PxtapeTest::HoverToolbarButton(int command)
{
    const auto button = Toolbar().ButtonRect(command);
    if (!button)
        throw HarnessError("no toolbar button " + std::to_string(command));
    if (!BringToForeground(Dialog()))
        throw HarnessError("the main dialog cannot be activated");
    // Come from outside the toolbar, and move once more on the button: a tooltip starts
    // its delay on a mouse move over the tool.
    const POINT target = Center(*button);
    // With a button from (10, 5) to (34, 29) the pointer goes to (22, 49), then (21, 17), then
    // (22, 17).
    if (!MoveMouseTo({target.x, button->bottom + 20}) || !MoveMouseTo({target.x - 1, target.y}) ||
        !MoveMouseTo(target)) {
        throw HarnessError("the mouse does not move");
    }
    std::string text;
    // A tooltip window may be visible before it has its text, so empty ones are passed over. If
    // none shows in time, the result is an empty string.
    WaitFor([&] {
        for (HWND tip : VisibleTopLevelWindows(App().ProcessId(), "tooltips_class32")) {
            text = WindowText(tip);
            if (!text.empty())
                return true;
        }
        return false;
    });
    return text;
}

void PxtapeTest::PressKeyIn(WORD virtualKey, HWND window)
{
    // Without a window, the key goes to the main dialog.
    if (!BringToForeground(window ? window : Dialog())) {
        throw HarnessError("the window for the key cannot be activated");
    }
    PressKey(virtualKey);
}

HWND PxtapeTest::OpenSetup()
{
    if (!OpenSystemMenu(Dialog()))
        throw HarnessError("the system menu does not open");
    // End selects the last entry of the menu, Up the one above it, and Return chooses it. This
    // depends on Setup being the last entry but one.
    PressKey(VK_END);
    PressKey(VK_UP);
    PressKey(VK_RETURN);
    const HWND setup = App().WaitForPopup(ExpectedLanguage() == LANG_JAPANESE ? "設定" : "Setup");
    if (!setup)
        throw HarnessError("no Setup dialog");
    return setup;
}

bool PxtapeTest::CloseSetup(HWND setup, int button)
{
    ClickButtonIn(setup, button);
    // A dialog that is hidden but not destroyed counts as closed too.
    return WaitFor([&] { return !IsWindow(setup) || !IsWindowVisible(setup); });
}

std::string PxtapeTest::IniText()
{
    auto text = m_app->ReadIni();
    if (!text)
        throw HarnessError("no settings file " + ToUtf8(m_app->IniPath().wstring()));
    return *text;
}

}  // namespace e2e
