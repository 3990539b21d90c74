/*
 * Pulls button states from the owner's handlers, skipping a hidden toolbar.
 */
#include "ui/main/dialog_toolbar.h"

void CDialogToolBar::UpdateButtons(CWnd& owner)
{
    // The handle is null until Create succeeds.
    if (!m_hWnd || !IsWindowVisible())
        return;
    OnUpdateCmdUI(owner, true);
}
