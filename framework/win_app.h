#pragma once
// The application object and the program's entry point. The program defines
// exactly one object of a class derived from CWinApp; wWinMain (in
// win_app.cpp) initialises the common controls and calls its InitInstance,
// which runs the whole program.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "framework/profile_save.h"

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The program's work. The framework has no message loop of its own:
    // whatever this returns, the process then ends with exit code 0.
    virtual BOOL InitInstance() = 0;

    HINSTANCE m_hInstance = nullptr;
    // The main window while it exists; owner of modal dialogs given none.
    CWnd* m_pMainWnd = nullptr;

    // Offered every message of every modal loop before any window sees it:
    // keys that work anywhere in the program. True when it has been handled
    // and must not be dispatched.
    virtual bool PreTranslateMessage(MSG& msg);

    // The executable's file name without its extension.
    const std::wstring& AppName() const { return m_appName; }

    // The path of the running executable; empty when it cannot be read.
    static std::wstring ModulePath();
    // The short (8.3) form of an existing folder; empty when there is none.
    static std::wstring ShortPathOf(const std::wstring& folder);
    // Whether the profile functions reach a file by `longPath`, a path in the
    // "\\?\" form beyond MAX_PATH: tried on a file made there for the
    // question and removed again. False when none can be made there.
    static bool ProfileFunctionsReach(const std::wstring& longPath);

    // ---- Settings in the private-profile (INI) file ------------------------

    // `fileName` is the settings file as the user knows it (for messages);
    // `accessPath` the form of it the profile functions are given, empty
    // when none reaches it: the settings then keep their defaults and
    // nothing is written.
    void SetProfileName(std::wstring fileName, std::wstring accessPath);
    const std::wstring& ProfileName() const { return m_profileName; }
    bool HasProfile() const { return !m_profilePath.empty(); }
    // Where SaveProfile builds the new file (framework/profile_save.h).
    void SetProfileSavePaths(ProfileSavePaths paths) { m_savePaths = std::move(paths); }
    // Saves in one step: `writeAll` writes every key, and each read and write
    // of the profile meanwhile goes to a copy of the file, which then takes
    // the file's place. True when the file holds all of it; otherwise the file
    // stays as it was.
    bool SaveProfile(const std::function<bool()>& writeAll);

    // The key's signed value, or `defaultValue` when the key is absent.
    int32_t GetProfileInt(const wchar_t* section, const wchar_t* key, int32_t defaultValue) const;
    // The key's text, or `defaultValue` when the key is absent: read as the
    // profile functions read the file, an ANSI one through its code page, a
    // UTF-16 one (with its byte-order mark) as it is.
    std::wstring GetProfileString(const wchar_t* section, const wchar_t* key,
                                  const wchar_t* defaultValue = L"") const;
    // Writes signed decimal text. Both writers return true when the value
    // reached the file.
    bool WriteProfileInt(const wchar_t* section, const wchar_t* key, int32_t value) const;
    bool WriteProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* text) const;

private:
    friend int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int);
    void Start(HINSTANCE instance);

    std::wstring m_appName;
    std::wstring m_profileName;
    std::wstring m_profilePath;
    ProfileSavePaths m_savePaths;
    // The save in progress, which hears of every key written.
    CProfileSave* m_save = nullptr;
};

// The one application object; null before it is constructed.
CWinApp* GetApp();

// The module that holds the program's resources.
HINSTANCE GetResourceHandle();

// The application's name, for the captions of message boxes.
const wchar_t* GetAppName();

// String resource `id` in the user's language; empty when there is none.
std::wstring LoadResourceString(UINT id);
