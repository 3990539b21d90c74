#include "framework/win_app.h"

#include <commctrl.h>

#include <vector>

#include "framework/text_rules.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::Start(HINSTANCE instance)
{
    m_hInstance = instance;
    m_appName = FileTitle(ModulePath());
    // Until InitInstance names the file: the bare name, which the profile
    // functions look for in the Windows directory.
    m_profileName = m_appName + ".ini";
}

std::string CWinApp::ModulePath()
{
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A path that fills the buffer has been cut off.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::string(path, length);
}

int32_t CWinApp::GetProfileInt(const char* section, const char* key, int32_t defaultValue) const
{
    // The reader returns the signed value in an unsigned type.
    return static_cast<int32_t>(::GetPrivateProfileIntA(section, key, defaultValue, m_profileName.c_str()));
}

std::string CWinApp::GetProfileString(const char* section, const char* key, const char* defaultValue) const
{
    std::vector<char> buffer(256);
    for (;;) {
        const DWORD length = ::GetPrivateProfileStringA(section, key, defaultValue ? defaultValue : "", buffer.data(),
                                                        static_cast<DWORD>(buffer.size()), m_profileName.c_str());
        // A text that fills the buffer up to its NUL may have been cut off.
        if (length + 1 < buffer.size() || buffer.size() >= 65536)
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool CWinApp::WriteProfileInt(const char* section, const char* key, int32_t value) const
{
    return WriteProfileString(section, key, FormatInt(value).c_str());
}

bool CWinApp::WriteProfileString(const char* section, const char* key, const char* text) const
{
    return ::WritePrivateProfileStringA(section, key, text, m_profileName.c_str()) != FALSE;
}

CWinApp* GetApp()
{
    return g_app;
}

HINSTANCE GetResourceHandle()
{
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

const char* GetAppName()
{
    return g_app ? g_app->AppName().c_str() : "";
}

std::string LoadResourceString(UINT id)
{
    // Resource ids are 16 bits; a larger number would be read as a name.
    if (id > 0xFFFF)
        return {};
    std::vector<char> buffer(256);
    for (;;) {
        const int length = ::LoadStringA(GetResourceHandle(), id, buffer.data(), static_cast<int>(buffer.size()));
        if (length <= 0)
            return {};
        if (static_cast<size_t>(length) + 1 < buffer.size() || buffer.size() >= 65536)
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    if (CWinApp* app = GetApp()) {
        app->Start(instance);
        app->InitInstance();
    }
    return 0;
}
