#pragma once
// The About box: the program's icon, version and a line of text; OK,
// Escape and the close box end it.

#include "framework/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
