#pragma once
// The main dialog's toolbar. The dialog is no frame window, so nothing asks
// for the states of the buttons on its own: the dialog calls UpdateButtons on
// every turn of its modal loop, and the toolbar then asks the dialog's
// command-state handlers for every button. A call, not a message: each
// message to the toolbar passes its comctl32 hook, which looks up window
// properties (under Wine a request to the server each).

#include <windows.h>

#include "framework/toolbar.h"

class CDialogToolBar : public CToolBar {
public:
    CDialogToolBar() = default;
    ~CDialogToolBar() override = default;

    // Routes the states to `owner`, the dialog; a button without a handler
    // is disabled. Nothing while the toolbar is hidden, also with the dialog:
    // the first update after it shows again brings the buttons up to date.
    void UpdateButtons(CWnd& owner);
};
