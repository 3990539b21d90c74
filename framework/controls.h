#pragma once
// Thin wrappers of the standard controls the program binds through data
// exchange. They attach to the dialog's controls without hooking them.

#include <windows.h>

#include "framework/wnd.h"

class CButton : public CWnd {
public:
    // Gives a BS_ICON button its image; returns the previous one.
    HICON SetIcon(HICON icon) const
    {
        return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
};

class CStatic : public CWnd {};
