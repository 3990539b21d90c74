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
    // The title from the file name alone: in a double-byte code page a
    // folder's converted text may hold a '\\' inside a character.
    const std::wstring module = ModulePath();
    const size_t separator = module.find_last_of(L"\\/");
    m_appName = FileTitle(
        NarrowToAnsi(separator == std::wstring::npos ? module : module.substr(separator + 1)));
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

int32_t CWinApp::GetProfileInt(const char* section, const char* key, int32_t defaultValue) const
{
    if (!HasProfile())
        return defaultValue;
    // The reader returns the signed value in an unsigned type.
    return static_cast<int32_t>(::GetPrivateProfileIntW(
        WidenAnsi(section).c_str(), WidenAnsi(key).c_str(), defaultValue, m_profilePath.c_str()));
}

std::string CWinApp::GetProfileString(const char* section, const char* key,
                                      const char* defaultValue) const
{
    const char* fallback = defaultValue ? defaultValue : "";
    if (!HasProfile())
        return fallback;
    const std::wstring wideSection = WidenAnsi(section);
    const std::wstring wideKey = WidenAnsi(key);
    const std::wstring wideDefault = WidenAnsi(fallback);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD length = ::GetPrivateProfileStringW(
            wideSection.c_str(), wideKey.c_str(), wideDefault.c_str(), buffer.data(),
            static_cast<DWORD>(buffer.size()), m_profilePath.c_str());
        // A text that fills the buffer up to its NUL may have been cut off.
        if (length + 1 < buffer.size() || buffer.size() >= 65536)
            return NarrowToAnsi(std::wstring_view(buffer.data(), length));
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

bool CWinApp::WriteProfileInt(const char* section, const char* key, int32_t value) const
{
    return WriteProfileString(section, key, FormatInt(value).c_str());
}

bool CWinApp::WriteProfileString(const char* section, const char* key, const char* text) const
{
    if (!HasProfile())
        return false;
    const std::wstring wideSection = WidenAnsi(section);
    const std::wstring wideKey = WidenAnsi(key);
    const std::optional<std::wstring> wideText =
        text ? std::optional<std::wstring>(WidenAnsi(text)) : std::nullopt;
    if (m_save)
        m_save->Wrote(wideSection, wideKey, wideText);
    return ::WritePrivateProfileStringW(wideSection.c_str(), wideKey.c_str(),
                                        wideText ? wideText->c_str() : nullptr,
                                        m_profilePath.c_str()) != FALSE;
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
        const int length =
            ::LoadStringA(GetResourceHandle(), id, buffer.data(), static_cast<int>(buffer.size()));
        if (length <= 0)
            return {};
        if (static_cast<size_t>(length) + 1 < buffer.size() || buffer.size() >= 65536)
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring LoadResourceStringW(UINT id)
{
    if (id > 0xFFFF)
        return {};
    // A zero length asks for a read-only pointer to the resource's text.
    const wchar_t* text = nullptr;
    const int length = ::LoadStringW(GetResourceHandle(), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || !text)
        return {};
    return std::wstring(text, static_cast<size_t>(length));
}

namespace {

std::wstring Widen(UINT codePage, std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(UINT codePage, std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string narrow(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace

std::wstring WidenAnsi(std::string_view text)
{
    return Widen(CP_ACP, text);
}

std::string NarrowToAnsi(std::wstring_view text)
{
    return Narrow(CP_ACP, text);
}

std::string ToUtf8(std::wstring_view text)
{
    return Narrow(CP_UTF8, text);
}

std::wstring FromUtf8(std::string_view text)
{
    return Widen(CP_UTF8, text);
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
