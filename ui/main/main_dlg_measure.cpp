// The main dialog's side of measurement mode: the overlay it opens, what the
// overlay asks of its host, and the copy of the measurement.
#include "ui/main/main_dlg.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/win_app.h"
#include "measure/color_info.h"
#include "measure/readout.h"
#include "res/resource.h"
#include "ui/core_text.h"
#include "ui/main/measurement_clipboard.h"
#include "ui/overlay/pseudo_desktop_wnd.h"
#include "ui/user_locale.h"

// ---------------------------------------------------------------------------
// Copying the measurement

void CMainDlg::CopyMeasurement()
{
    const CopyValues values = CopyValuesOf(m_measurement);
    const std::u16string decimalPoint = UserDecimalPoint();
    std::u16string text = ExpandCopyTemplate(m_settings.copyFormat, values, decimalPoint);
    if (m_pPseudoDesktop) {
        // Shapes pinned to the frozen picture are copied, each on a line of its own.
        if (auto pinned = m_pPseudoDesktop->PinnedShapesText(m_settings.copyFormat, decimalPoint))
            text = std::move(*pinned);
        text = WithAddedLine(std::move(text), ContrastLine(m_pPseudoDesktop->TakenColorsNow()));
    }
    const std::vector<uint8_t> picture =
        m_pPseudoDesktop ? m_pPseudoDesktop->MeasurementPicture(values.userUnit, decimalPoint)
                         : std::vector<uint8_t>();
    // Nothing is lost in silence: a copy the clipboard refused is heard.
    if (!PutOnClipboard(m_hWnd, ToWide(text), picture))
        ::MessageBeep(MB_ICONWARNING);
}

// ---------------------------------------------------------------------------
// Measurement mode

void CMainDlg::EnterMeasureMode()
{
    ShowWindow(SW_HIDE);
    // Lets the windows under this dialog repaint before the screen is captured.
    ::Sleep(static_cast<DWORD>(m_settings.clampedWaitTime()));
    m_pPseudoDesktop = CPseudoDesktopWnd::Open(*this);
    if (m_pPseudoDesktop) {
        ShowStartIcon(IDI_MEASURING);
        // The dialog keeps its place on the screen, on top of the frozen picture.
        SetParentKeepingPlace(*m_pPseudoDesktop);
    }
    ShowWindow(SW_SHOW);
}

void CMainDlg::OnOverlayClosing()
{
    m_pPseudoDesktop = nullptr;
    SetParentKeepingPlace(::GetDesktopWindow());
    // The mode may end because a monitor has gone, the one the dialog was on.
    KeepReachable();
    ShowStartIcon(IDI_IDLE);
    ApplyTopMost();
}

void CMainDlg::OnZoomClosedByUser()
{
    m_settings.zoomEnabled = 0;
    UpdateData(false);
}

void CMainDlg::StoreZoomPlace(Point topLeft)
{
    m_settings.zoomX = topLeft.x;
    m_settings.zoomY = topLeft.y;
}

void CMainDlg::CopyText(std::u16string_view text)
{
    if (!PutOnClipboard(m_hWnd, ToWide(text), {}))
        ::MessageBeep(MB_ICONWARNING);
}

void CMainDlg::ShowStartIcon(UINT iconId)
{
    m_startButton.SetIcon(::LoadIconW(GetResourceHandle(), MAKEINTRESOURCEW(iconId)));
}
