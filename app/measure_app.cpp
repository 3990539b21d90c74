#include "app/measure_app.h"

#include <string>

#include "res/resource.h"
#include "settings/ini_path.h"
#include "ui/main/main_dlg.h"

CMeasureApp theApp;

BOOL CMeasureApp::InitInstance()
{
    // Beside the executable and nowhere else: when no form of its path
    // reaches that file, the settings keep their defaults. The copy a save
    // builds beside it is the longer path of the two.
    const std::wstring iniPath = IniPathForModule(ModulePath());
    const std::wstring copyPath = SaveCopyPath(iniPath);
    std::wstring shortFolder;
    if (copyPath.size() > kMaxProfilePath) {
        const size_t separator = iniPath.find_last_of(L"\\/");
        if (separator != std::wstring::npos)
            shortFolder = ShortPathOf(iniPath.substr(0, separator));
    }
    // The long form only where nothing shorter reaches the files, and only
    // when the profile functions follow it there.
    const bool longPaths = !copyPath.empty() &&
                           ProfilePathForm(copyPath, shortFolder, false).empty() &&
                           ProfileFunctionsReach(LongPathForm(copyPath));
    SetProfileName(iniPath, ProfilePathForm(iniPath, shortFolder, longPaths));
    SetProfileSavePaths({.file = FilePathForm(iniPath),
                         .copy = FilePathForm(copyPath),
                         .copyProfile = ProfilePathForm(copyPath, shortFolder, longPaths)});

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
