#include "framework/system_library.h"

#include <string>

void RestrictLibrarySearch()
{
    using SetDefaultDllDirectoriesFunction = BOOL WINAPI(DWORD);
    // Looked up rather than imported: a system without it would not start the program.
    const HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
    const auto setDefault =
        kernel32 ? reinterpret_cast<SetDefaultDllDirectoriesFunction*>(reinterpret_cast<void (*)()>(
                       ::GetProcAddress(kernel32, "SetDefaultDllDirectories")))
                 : nullptr;
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    ::SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    // The flag holds for the library's own imports too, whatever the process's
    // default search is.
    if (const HMODULE module = ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return module;
    // A system that does not know the flag refuses it as a parameter; there the
    // library comes by its full path in the system folder, and its own imports are
    // then looked for in that folder first.
    if (::GetLastError() != ERROR_INVALID_PARAMETER)
        return nullptr;
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
