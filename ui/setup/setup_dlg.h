#pragma once
// The Setup dialog: the zoom window's image size, magnification and guide,
// the shape pen and the wait before the screen is captured. It works on
// copies that the main dialog puts in and, after OK, takes back; a help text
// explains the field in focus.

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/dialog.h"
#include "ui/setup/color_button.h"

class CSetupDlg : public CDialog {
public:
    CSetupDlg();
    ~CSetupDlg() override;

    // The copies, in the order of the exchange's binding and fields.
    CColorButton m_penColorButton;
    CColorButton m_guideColorButton;
    int32_t m_penSize = 0;
    int32_t m_waitTime = 0;
    int32_t m_zoomHeight = 0;
    int32_t m_zoomRatio = 0;
    int32_t m_zoomWidth = 0;
    std::string m_helpText;
    int32_t m_guideXor = 0;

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

    // What every handler does: takes over what was typed, shows the help
    // text `helpTextId` and, for a colour button, lets the user pick its
    // colour in between.
    void ShowHelp(UINT helpTextId, CColorButton* chooseColorOf = nullptr);
    // The handlers' save exchange; false when the fields must keep what the
    // user typed because a failure was not reported again.
    bool TakeOverTypedValues();
    void NoteOutcome(const CDataExchange& dx);

    // The failure the user was last shown, while its field still fails.
    HWND m_reportedControl = nullptr;
    std::string m_reportedText;
    bool m_lastFailureShown = false;
    bool m_quietRepeats = false;
    bool m_inHandler = false;

    static const MessageEntry kMessageEntries[];
};
