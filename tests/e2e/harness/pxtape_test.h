// The GoogleTest fixture of the end-to-end tests: one fresh copy of Pxtape per test,
// worked with real mouse and keyboard input, and the readers a test needs.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "harness/input.h"
#include "harness/ini_text.h"
#include "harness/pxtape_app.h"
#include "harness/system_menu.h"
#include "harness/toolbar.h"
#include "harness/wait.h"
#include "harness/window_readers.h"
#include "resource.h"

namespace e2e {

class PxtapeTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The UI language the program must run under; the ctest entry sets the locale.
    virtual WORD ExpectedLanguage() const { return LANG_ENGLISH; }
    // The code page for programs that are not Unicode it must run under; 0 for any.
    virtual UINT ExpectedCodePage() const { return 0; }

    // Starts Pxtape and waits for its main dialog (throws HarnessError if it does not come).
    void Launch(LaunchOptions options = {});

    PxtapeApp& App() { return *m_app; }
    HWND Dialog() { return m_app->MainDialog(); }
    ToolbarReader Toolbar();

    std::string Field(int controlId) { return ControlText(Dialog(), controlId); }
    HWND Control(int controlId) { return GetDlgItem(Dialog(), controlId); }

    // Clicks the middle of a control of the main dialog (after bringing it to the front).
    void ClickControl(int controlId);
    // The same for a button of another dialog of the program (a message box, the About box).
    void ClickButtonIn(HWND dialog, int buttonId);
    void ClickToolbarButton(int command);
    // Focuses the field with a click, selects its text and types over it.
    void TypeIntoField(int controlId, std::wstring_view text);
    // Rests the pointer on a toolbar button and returns the text of the tooltip that
    // shows; empty if none shows.
    std::string HoverToolbarButton(int command);
    // Presses a key while `window` (the main dialog by default) is in front.
    void PressKeyIn(WORD virtualKey, HWND window = nullptr);
    // Chooses Setup in the main dialog's system menu (the item above About, at its end)
    // and returns the Setup dialog, captioned in the expected language; throws
    // HarnessError if it does not come.
    HWND OpenSetup();
    // Clicks `button` (IDOK, IDCANCEL) of the Setup dialog and waits until it has gone.
    bool CloseSetup(HWND setup, int button);

    // The settings file's text; throws HarnessError if there is none.
    std::string IniText();

private:
    std::unique_ptr<PxtapeApp> m_app;
};

// Clicks `window` (at its centre when no point is given) once the click would reach it;
// throws HarnessError, naming what lies there instead, if it does not come to that.
void ClickOrThrow(HWND window, std::optional<POINT> screen = std::nullopt);

// Names the cases of a parameterised test after their `name` field.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& tested) const
    {
        return tested.param.name;
    }
};

// The same, for the tests that run the program under a Japanese UI language.
class JapanesePxtapeTest : public PxtapeTest {
protected:
    WORD ExpectedLanguage() const override { return LANG_JAPANESE; }
};

// Under a Japanese UI language with a Western code page for programs that are not
// Unicode, as on an English Windows whose display language is Japanese (ctest:
// LANG=ja_JP.UTF-8 with LC_CTYPE=C.UTF-8): a Japanese text that passes through that code
// page comes out as question marks.
inline constexpr UINT kWesternCodePage = 1252;

class SplitLocalePxtapeTest : public JapanesePxtapeTest {
protected:
    UINT ExpectedCodePage() const override { return kWesternCodePage; }
};

}  // namespace e2e
