#include "ui/main/dialog_toolbar.h"

constinit const MessageEntry CDialogToolBar::kMessageEntries[] = {
    OnPrivateMessage<WM_DLGTOOLBAR_UPDATE, &CDialogToolBar::OnDlgToolBarUpdate>(),
};

constinit const MessageMap CDialogToolBar::kMessageMap{&CToolBar::kMessageMap, kMessageEntries};

LRESULT CDialogToolBar::OnDlgToolBarUpdate(WPARAM wParam, LPARAM)
{
    // Also false while the main dialog itself is hidden; the first refresh
    // after it shows again brings the buttons up to date.
    if (!IsWindowVisible())
        return 0;
    CWnd* parent = CWnd::FromHandle(::GetParent(m_hWnd));
    if (!parent)
        return 0;
    OnUpdateCmdUI(*parent, wParam != 0);
    return 0;
}
