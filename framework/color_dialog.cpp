#include "framework/color_dialog.h"

#include <array>

#include "framework/system_library.h"
#include "framework/wnd.h"

namespace {

constexpr std::array<COLORREF, 16> WhiteCustomColors()
{
    std::array<COLORREF, 16> colors{};
    colors.fill(RGB(255, 255, 255));
    return colors;
}

// The colour dialog reads and changes the table in place.
std::array<COLORREF, 16> g_customColors = WhiteCustomColors();

}  // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : m_pParent(parent)
{
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = initial;
    m_cc.Flags = flags;
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    return g_customColors.data();
}

INT_PTR CColorDialog::DoModal()
{
    HWND owner = m_pParent ? m_pParent->m_hWnd : ::GetActiveWindow();
    // A pop-up cannot be owned by a child window.
    if (owner)
        owner = ::GetAncestor(owner, GA_ROOT);
    m_cc.hwndOwner = owner;
    m_cc.lpCustColors = GetSavedCustomColors();
    // Without it the dialog starts on black whatever rgbResult holds.
    m_cc.Flags |= CC_RGBINIT;
    // The common dialogs are no import of the executable: their own imports would be
    // looked for beside it before the program's first line could stop that.
    static const auto chooseColor =
        SystemFunction<decltype(::ChooseColorW)>(L"comdlg32.dll", "ChooseColorW");
    return chooseColor && chooseColor(&m_cc) ? IDOK : IDCANCEL;
}
