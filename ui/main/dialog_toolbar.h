#pragma once
// The main dialog's toolbar. The dialog is no frame window, so nothing asks
// for the states of the buttons on its own: the dialog sends
// WM_DLGTOOLBAR_UPDATE on every turn of its modal loop, and the toolbar then
// asks the dialog's command-state handlers for every button.

#include <windows.h>

#include "framework/toolbar.h"

// wParam: the disable-if-no-handler flag of CToolBar::OnUpdateCmdUI (the
// main dialog sends 1); lParam: unused (0); result: 0.
inline constexpr UINT WM_DLGTOOLBAR_UPDATE = WM_USER + 0x100;

class CDialogToolBar : public CToolBar {
public:
    CDialogToolBar() = default;
    ~CDialogToolBar() override = default;

protected:
    const MessageMap& GetMessageMap() const override { return kMessageMap; }
    static const MessageMap kMessageMap;

private:
    LRESULT OnDlgToolBarUpdate(WPARAM wParam, LPARAM lParam);

    static const MessageEntry kMessageEntries[];
};
