#pragma once
// Libraries the program does not import at start, loaded from the system folder
// when first needed. A file of the same name beside the program or in the working
// folder (a portable tool is often unpacked into the downloads folder) is never
// loaded in their place, nor are the libraries they load in turn.

#include <windows.h>

// Restricts the process's search for libraries loaded by name to the system
// folder (SetDefaultDllDirectories), where the system knows how: Windows 8 and
// later, and Windows 7 with KB2533623, which every later update of it requires.
// Without it, the working folder at least leaves the search (SetDllDirectoryW),
// and LoadSystemLibrary loads by full path. Called at the entry point, before
// the C runtime is set up: it calls the system only.
void RestrictLibrarySearch();

// The system library `name` (a bare file name such as L"comdlg32.dll"), loaded
// from the system folder; null if it cannot be loaded. Never freed: callers keep
// what they find for the life of the process.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Function `name` of the system library `library` as a `Function` (its type, e.g.
// decltype(::ChooseColorW)); null if the library or the function is missing.
template <typename Function>
Function* SystemFunction(const wchar_t* library, const char* name)
{
    const HMODULE module = LoadSystemLibrary(library);
    if (!module)
        return nullptr;
    // Through the generic function type, which GCC lets convert to any other.
    return reinterpret_cast<Function*>(
        reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}
