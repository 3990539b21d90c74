#include "app/measure_app.h"

#include <string>

#include "settings/ini_path.h"
#include "ui/main/main_dlg.h"

CMeasureApp theApp;

BOOL CMeasureApp::InitInstance()
{
    // Beside the executable and nowhere else: when no form of its path
    // reaches that file, the settings keep their defaults.
    const std::wstring iniPath = IniPathForModule(ModulePath());
    std::wstring shortFolder;
    if (iniPath.size() > kMaxProfilePath) {
        const size_t separator = iniPath.find_last_of(L"\\/");
        if (separator != std::wstring::npos)
            shortFolder = ShortPathOf(iniPath.substr(0, separator));
    }
    SetProfileName(iniPath, ProfilePathForm(iniPath, shortFolder, ProfileFunctionsTakeLongPaths()));

    CMainDlg dialog(m_settings);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
