#pragma once
// The Setup dialog: the zoom window's image size, magnification and guide,
// the shape pen, the wait before the screen is captured, the tolerance of
// the edges that Ctrl snaps to, the label, the monitors measurement mode
// covers and the zoom window's colour strip. It edits a copy
// of the settings that the main dialog takes back after OK; a help text
// explains the field in focus.

#include <windows.h>

#include <string>

#include "framework/dialog.h"
#include "settings/settings.h"
#include "ui/setup/color_button.h"

class CSetupDlg : public CDialog {
public:
    explicit CSetupDlg(const Settings& settings);
    ~CSetupDlg() override;

    // The copy as the dialog's fields and colour buttons leave it.
    Settings Edited() const;

protected:
    const MessageMap& GetMessageMap() const override { return kMessageMap; }
    static const MessageMap kMessageMap;

    void DoDataExchange(CDataExchange& dx) override;
    BOOL OnInitDialog() override;

private:
    // ---- Message handlers, in the order of the message map -----------------
    void OnSetFocusZoomSize();
    void OnSetFocusPenSize();
    void OnSetFocusWaitTime();
    void OnGuideColor();
    void OnGuideXor();
    void OnPenColor();
    void OnSetFocusEdgeTolerance();

    // What every handler does: takes over what was typed, shows the help
    // text `helpTextId` and, for a colour button, lets the user pick its
    // colour in between.
    void ShowHelp(UINT helpTextId, CColorButton* chooseColorOf = nullptr);
    // The handlers' save exchange; false when the fields must keep what the
    // user typed because a failure was not reported again.
    bool TakeOverTypedValues();
    void NoteOutcome(const CDataExchange& dx);

    // The copy the exchange edits; while the dialog runs, the colour buttons
    // hold its two colours.
    Settings m_settings;
    CColorButton m_penColorButton;
    CColorButton m_guideColorButton;
    std::wstring m_helpText;

    // The failure the user was last shown, while its field still fails.
    HWND m_reportedControl = nullptr;
    std::wstring m_reportedText;
    bool m_lastFailureShown = false;
    bool m_quietRepeats = false;
    bool m_inHandler = false;

    static const MessageEntry kMessageEntries[];
};
