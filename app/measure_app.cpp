#include "app/measure_app.h"

#include "app/ini_path.h"
#include "ui/main/main_dlg.h"

CMeasureApp theApp;

BOOL CMeasureApp::InitInstance()
{
    // Beside the executable; a path that cannot be read gives the bare "Pxtape.ini".
    SetProfileName(IniPathForModule(ModulePath()));

    CMainDlg dialog(m_settings);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
