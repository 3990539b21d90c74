#pragma once
// A push button whose face is a patch of one colour, and which lets the user
// pick another colour with the common colour dialog. It is bound to a
// BS_BITMAP push button of a dialog; its clicks reach the dialog as usual.

#include <windows.h>
// ChooseColor is also a macro of <commdlg.h> (ChooseColorA): every user of
// this header must see the same name.
#include <commdlg.h>

#include "framework/controls.h"
#include "framework/gdi.h"

class CColorButton : public CButton {
public:
    CColorButton() = default;
    ~CColorButton() override;

    // Gives the bound control a swatch of its client size and paints
    // m_color into it; once, after the control exists.
    void CreateSwatch();
    // Makes `color` current and repaints the swatch.
    void SetColor(COLORREF color);
    // The colour, also after the control's window is gone.
    COLORREF GetColor() const { return m_color; }
    // Lets the user pick a colour; OK makes it current, Cancel changes nothing.
    void ChooseColor();

    // May be set directly while there is no window yet: the owner's
    // starting colour.
    COLORREF m_color = 0;

private:
    CBitmap m_bitmap;
};
