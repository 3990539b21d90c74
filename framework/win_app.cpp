#include "framework/win_app.h"

#include <commctrl.h>

#include <optional>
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

bool CWinApp::PreTranslateMessage(MSG&)
{
    return false;
}

void CWinApp::Start(HINSTANCE instance)
{
    m_hInstance = instance;
    m_appName = FileTitle(ModulePath());
    // Until InitInstance names the file there is none: a bare name would be
    // looked for in the Windows directory, shared by every copy.
    m_profileName.clear();
    m_profilePath.clear();
}

std::wstring CWinApp::ModulePath()
{
    // The longest path the system knows is 32767 characters.
    constexpr size_t kLongestPath = 32768;
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A path that fills the buffer has been cut off.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= kLongestPath)
            return {};
        path.resize(path.size() * 2);
    }
}

std::wstring CWinApp::ShortPathOf(const std::wstring& folder)
{
    const DWORD needed = ::GetShortPathNameW(folder.c_str(), nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring shortPath(needed, L'\0');
    const DWORD length = ::GetShortPathNameW(folder.c_str(), shortPath.data(), needed);
    if (length == 0 || length >= needed)
        return {};
    shortPath.resize(length);
    return shortPath;
}

bool CWinApp::ProfileFunctionsReach(const std::wstring& longPath)
{
    // Windows' profile functions hand the name to the file system; Wine's
    // resolve it into a buffer of MAX_PATH first and then open whatever that
    // holds. So they are only asked to read: a write could make a file of the
    // cut name.
    static constexpr char kProbe[] = "[Probe]\r\nReached=1\r\n";
    const HANDLE file = ::CreateFileW(longPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool made = ::WriteFile(file, kProbe, sizeof kProbe - 1, &written, nullptr) &&
                      written == sizeof kProbe - 1;
    ::CloseHandle(file);
    const bool reached =
        made && ::GetPrivateProfileIntW(L"Probe", L"Reached", 0, longPath.c_str()) == 1;
    ::DeleteFileW(longPath.c_str());
    return reached;
}

void CWinApp::SetProfileName(std::wstring fileName, std::wstring accessPath)
{
    m_profileName = std::move(fileName);
    m_profilePath = std::move(accessPath);
}

int32_t CWinApp::GetProfileInt(const wchar_t* section, const wchar_t* key,
                               int32_t defaultValue) const
{
    if (!HasProfile())
        return defaultValue;
    // The reader returns the signed value in an unsigned type.
    return static_cast<int32_t>(
        ::GetPrivateProfileIntW(section, key, defaultValue, m_profilePath.c_str()));
}

std::wstring CWinApp::GetProfileString(const wchar_t* section, const wchar_t* key,
                                       const wchar_t* defaultValue) const
{
    const wchar_t* fallback = defaultValue ? defaultValue : L"";
    if (!HasProfile())
        return fallback;
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD length =
            ::GetPrivateProfileStringW(section, key, fallback, buffer.data(),
                                       static_cast<DWORD>(buffer.size()), m_profilePath.c_str());
        // A text that fills the buffer up to its NUL may have been cut off.
        if (length + 1 < buffer.size() || buffer.size() >= 65536)
            return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool CWinApp::SaveProfile(const std::function<bool()>& writeAll)
{
    if (!HasProfile())
        return false;
    CProfileSave save(m_savePaths);
    if (!save.Begin())
        return false;
    // The readers and writers below take the copy meanwhile.
    std::wstring file = std::exchange(m_profilePath, m_savePaths.copyProfile);
    m_save = &save;
    const bool written = writeAll();
    m_save = nullptr;
    m_profilePath = std::move(file);
    return written && save.Commit();
}

bool CWinApp::WriteProfileInt(const wchar_t* section, const wchar_t* key, int32_t value) const
{
    return WriteProfileString(section, key, FormatInt(value).c_str());
}

bool CWinApp::WriteProfileString(const wchar_t* section, const wchar_t* key,
                                 const wchar_t* text) const
{
    if (!HasProfile())
        return false;
    if (m_save && section && key)
        m_save->Wrote(section, key, text ? std::optional<std::wstring>(text) : std::nullopt);
    return ::WritePrivateProfileStringW(section, key, text, m_profilePath.c_str()) != FALSE;
}

CWinApp* GetApp()
{
    return g_app;
}

HINSTANCE GetResourceHandle()
{
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleW(nullptr);
}

const wchar_t* GetAppName()
{
    return g_app ? g_app->AppName().c_str() : L"";
}

std::wstring LoadResourceString(UINT id)
{
    // Resource ids are 16 bits; a larger number would be read as a name.
    if (id > 0xFFFF)
        return {};
    // A zero length asks for a read-only pointer to the resource's text.
    const wchar_t* text = nullptr;
    const int length = ::LoadStringW(GetResourceHandle(), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || !text)
        return {};
    return std::wstring(text, static_cast<size_t>(length));
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    if (CWinApp* app = GetApp()) {
        app->Start(instance);
        app->InitInstance();
    }
    return 0;
}
