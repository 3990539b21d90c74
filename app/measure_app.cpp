#include "app/measure_app.h"

#include <string>

#include "res/resource.h"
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

bool CMeasureApp::PreTranslateMessage(MSG& msg)
{
    const auto held = [](int key) { return ::GetKeyState(key) < 0; };
    if (msg.message != WM_KEYDOWN || msg.wParam != 'C' || !held(VK_CONTROL) || !held(VK_SHIFT) ||
        held(VK_MENU) || !m_pMainWnd)
        return false;
    // The same command as the system menu's item.
    m_pMainWnd->SendMessage(WM_SYSCOMMAND, IDM_COPY_MEASUREMENT, 0);
    return true;
}
