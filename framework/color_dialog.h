#pragma once
// The common colour dialog. It always starts on the colour in m_cc.rgbResult
// (CC_RGBINIT is added even for black), and its sixteen custom colours are
// one table of the program's, shared by every colour dialog and kept while
// the program runs.

#include <windows.h>
#include <commdlg.h>

class CWnd;

class CColorDialog {
public:
    // Without a parent, the program's active window owns the dialog.
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    CColorDialog(const CColorDialog&) = delete;
    CColorDialog& operator=(const CColorDialog&) = delete;

    // Runs the dialog; IDOK when the user chose a colour, else IDCANCEL.
    INT_PTR DoModal();

    // The colour chosen (after IDOK), or the initial one.
    COLORREF GetColor() const { return m_cc.rgbResult; }

    // The program's custom colours, sixteen entries, white at the start.
    static COLORREF* GetSavedCustomColors();

    // Callers may adjust the record before DoModal; lpCustColors, hwndOwner
    // and CC_RGBINIT are set there.
    CHOOSECOLORW m_cc{};

private:
    CWnd* m_pParent;
};
