// The main dialog's global hot key and its icon in the notification area: the
// ways back to a dialog hidden there, and what the icon's menu does.
#include "ui/main/main_dlg.h"

#include "ui/overlay/pseudo_desktop_wnd.h"

void CMainDlg::OnHotKey(int id, UINT, UINT)
{
    if (!m_hotKey.TakePress(id) || BringModalForward())
        return;
    // As the start button: it starts measurement mode, or ends it.
    if (!m_pPseudoDesktop)
        RestoreDialog();
    OnStart();
}

void CMainDlg::OnTimer(UINT_PTR id)
{
    m_hotKey.OnTimer(id);
}

LRESULT CMainDlg::OnRegisterHotKey(WPARAM, LPARAM)
{
    m_hotKey.Register(m_hWnd, m_settings.hotKey);
    return 0;
}

LRESULT CMainDlg::OnNotifyIcon(WPARAM wParam, LPARAM lParam)
{
    const NotifyIcon::Event event = m_notifyIcon.Decode(wParam, lParam);
    if (event.action == NotifyIcon::Action::None || BringModalForward())
        return 0;
    if (event.action == NotifyIcon::Action::Select)
        OnNotifyMeasure();
    else
        m_notifyIcon.ShowMenu(event.screen, m_pPseudoDesktop != nullptr);
    return 0;
}

LRESULT CMainDlg::OnTaskbarCreated(WPARAM, LPARAM)
{
    m_notifyIcon.OnTaskbarCreated();
    return 0;
}

void CMainDlg::OnNotifyMeasure()
{
    if (m_pPseudoDesktop || BringModalForward())
        return;
    RestoreDialog();
    OnStart();
}

void CMainDlg::OnNotifyShow()
{
    RestoreDialog();
    ::SetForegroundWindow(::GetAncestor(m_hWnd, GA_ROOT));
}

void CMainDlg::OnNotifySetup()
{
    if (!m_pPseudoDesktop && !BringModalForward())
        DoSetup();
}

void CMainDlg::OnNotifyExit()
{
    // As the Exit button, but for the fields' check: the dialog may be hidden,
    // and what they hold is not saved anyway.
    EndDialog(IDOK);
}

void CMainDlg::OnCancel()
{
    if (m_notifyIcon.IsShown())
        HideInNotificationArea();
    else
        CDialog::OnCancel();
}

void CMainDlg::OnDestroy()
{
    m_notifyIcon.Remove();
    m_hotKey.Unregister();
    Default();
}

void CMainDlg::ApplyTray()
{
    if (m_settings.tray) {
        m_notifyIcon.Show(m_hWnd);
        return;
    }
    m_notifyIcon.Remove();
    if (!IsWindowVisible())
        RestoreDialog();
}

void CMainDlg::HideInNotificationArea()
{
    // The dialog lies on the overlay during measurement mode.
    if (m_pPseudoDesktop)
        m_pPseudoDesktop->Close();
    ShowWindow(SW_HIDE);
}

void CMainDlg::RestoreDialog()
{
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    else if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
}

bool CMainDlg::BringModalForward()
{
    if (::IsWindowEnabled(m_hWnd))
        return false;
    const HWND popup = ::GetLastActivePopup(m_hWnd);
    if (popup && popup != m_hWnd)
        ::SetForegroundWindow(popup);
    return true;
}
