#pragma once
// The application object and the program's entry point. The program defines
// exactly one object of a class derived from CWinApp; WinMain (in
// win_app.cpp) initialises the common controls and calls its InitInstance,
// which runs the whole program.

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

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

    // The executable's file name without its extension.
    const std::string& AppName() const { return m_appName; }

    // The path of the running executable; empty when it cannot be read or
    // does not fit in MAX_PATH, so that a cut path never names another file.
    static std::string ModulePath();

    // ---- Settings in the private-profile (INI) file ------------------------

    void SetProfileName(std::string fileName) { m_profileName = std::move(fileName); }
    const std::string& ProfileName() const { return m_profileName; }

    // The key's signed value, or `defaultValue` when the key is absent.
    int32_t GetProfileInt(const char* section, const char* key, int32_t defaultValue) const;
    // The key's text, or `defaultValue` when the key is absent.
    std::string GetProfileString(const char* section, const char* key, const char* defaultValue = "") const;
    // Writes signed decimal text.
    bool WriteProfileInt(const char* section, const char* key, int32_t value) const;
    bool WriteProfileString(const char* section, const char* key, const char* text) const;

private:
    friend int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int);
    void Start(HINSTANCE instance);

    std::string m_appName;
    std::string m_profileName;
};

// The one application object; null before it is constructed.
CWinApp* GetApp();

// The module that holds the program's resources.
HINSTANCE GetResourceHandle();

// The application's name, for the captions of message boxes.
const char* GetAppName();

// String resource `id` in the user's language; empty when there is none.
std::string LoadResourceString(UINT id);
