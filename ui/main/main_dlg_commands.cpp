// The main dialog's toolbar commands, each a setting that the toolbar shows, and
// the Setup dialog with what its settings change at once.
#include "ui/main/main_dlg.h"

#include "framework/toolbar.h"
#include "ui/overlay/pseudo_desktop_wnd.h"
#include "ui/setup/setup_dlg.h"

// ---------------------------------------------------------------------------
// Toolbar commands: each changes a value, which the toolbar shows at its
// next refresh through the state handler.

void CMainDlg::OnDrawLine()
{
    m_settings.shape = ShapeKind::Line;
}

void CMainDlg::OnUpdateDrawLine(CCmdUI* cmdUI)
{
    UpdateShapeButton(cmdUI, ShapeKind::Line);
}

void CMainDlg::OnDrawRect()
{
    m_settings.shape = ShapeKind::Rect;
}

void CMainDlg::OnUpdateDrawRect(CCmdUI* cmdUI)
{
    UpdateShapeButton(cmdUI, ShapeKind::Rect);
}

void CMainDlg::OnDrawCircle()
{
    m_settings.shape = ShapeKind::Circle;
}

void CMainDlg::OnUpdateDrawCircle(CCmdUI* cmdUI)
{
    UpdateShapeButton(cmdUI, ShapeKind::Circle);
}

void CMainDlg::OnDrawPolyLine()
{
    m_settings.shape = ShapeKind::PolyLine;
}

void CMainDlg::OnUpdateDrawPolyLine(CCmdUI* cmdUI)
{
    UpdateShapeButton(cmdUI, ShapeKind::PolyLine);
}

void CMainDlg::OnMeasureSpacing()
{
    m_settings.shape = ShapeKind::Spacing;
}

void CMainDlg::OnUpdateMeasureSpacing(CCmdUI* cmdUI)
{
    UpdateShapeButton(cmdUI, ShapeKind::Spacing);
}

void CMainDlg::UpdateShapeButton(CCmdUI* cmdUI, ShapeKind shape)
{
    cmdUI->SetCheck(m_settings.shape == shape ? 1 : 0);
    cmdUI->Enable(!m_pPseudoDesktop || !m_pPseudoDesktop->IsDragging());
}

void CMainDlg::OnTopMost()
{
    m_settings.topMost = m_settings.topMost ? 0 : 1;
    // During measurement mode the dialog lies on the overlay; the flag is
    // applied when the mode ends.
    if (!m_pPseudoDesktop)
        ApplyTopMost();
}

void CMainDlg::OnUpdateTopMost(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_settings.topMost);
}

void CMainDlg::OnUseZoom()
{
    m_settings.zoomEnabled = m_settings.zoomEnabled ? 0 : 1;
    // While idle the flag is read when the next overlay opens.
    if (m_pPseudoDesktop)
        m_pPseudoDesktop->UpdateZoomWindow();
}

void CMainDlg::OnUpdateUseZoom(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_settings.zoomEnabled);
}

void CMainDlg::ApplyTopMost()
{
    // Only the band changes: the window keeps the activation it has, or has not.
    SetWindowPos(m_settings.topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// The Setup dialog

void CMainDlg::DoSetup()
{
    CSetupDlg setup(m_settings);
    if (setup.DoModal() != IDOK)
        return;

    m_settings = setup.Edited();
    // The zoom image has a middle pixel for the guide cross.
    const auto odd = [](int32_t size) { return size % 2 == 0 ? size + 1 : size; };
    m_settings.zoomWidth = odd(m_settings.zoomWidth);
    m_settings.zoomHeight = odd(m_settings.zoomHeight);
    m_hotKey.Register(m_hWnd, m_settings.hotKey);
    ApplyTray();
}
