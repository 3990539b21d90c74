#pragma once
// The application: names the settings file after the executable and runs
// the main dialog for the whole life of the process.

#include <windows.h>

#include "framework/win_app.h"
#include "settings/settings.h"

class CMeasureApp : public CWinApp {
public:
    BOOL InitInstance() override;
    // Ctrl+Shift+C copies the measurement wherever the keyboard focus is.
    bool PreTranslateMessage(MSG& msg) override;

private:
    // Every setting of the process, loaded and saved by the main dialog.
    Settings m_settings;
};

extern CMeasureApp theApp;
