#include "ui/setup/color_button.h"

#include "framework/color_dialog.h"

CColorButton::~CColorButton()
{
    m_bitmap.DeleteObject();
}

void CColorButton::CreateSwatch()
{
    {
        CClientDC dc(m_hWnd);
        RECT client{};
        GetClientRect(&client);
        m_bitmap.CreateCompatibleBitmap(dc, client.right - client.left, client.bottom - client.top);
    }
    // SetColor assigns the swatch to the control once it is filled.
    SetColor(m_color);
}

void CColorButton::SetColor(COLORREF color)
{
    m_color = color;
    if (!m_bitmap)
        return;
    RECT client{};
    GetClientRect(&client);
    {
        CClientDC dc(m_hWnd);
        CMemoryDC memory(dc);
        // Selected for the fill only: the control selects it itself to draw it.
        SelectionGuard swatch(memory, m_bitmap);
        const CBrush brush(color);
        ::FillRect(memory, &client, brush);
    }
    // The button draws a copy taken now: the filled swatch is shown again.
    SetBitmap(m_bitmap);
}

void CColorButton::ChooseColor()
{
    CColorDialog dialog(0, 0, nullptr);
    dialog.m_cc.rgbResult = m_color;
    dialog.m_cc.Flags |= CC_RGBINIT;
    if (dialog.DoModal() == IDOK)
        SetColor(dialog.GetColor());
}
