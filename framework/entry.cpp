// The process's entry point, linked in ahead of the C runtime's own (-e / /ENTRY).
// Before anything of the program runs, static constructors and the C runtime's set-up
// included, the search for libraries loaded by name is restricted to the system
// folder: a DLL planted beside the executable or in the working folder under the name
// of a system library is never loaded. What the loader resolves before this point are
// the executable's static imports, all of them libraries the system takes from its own
// folder (KnownDLLs, and comctl32 through the manifest's side-by-side assembly).
#include <windows.h>

#ifdef _MSC_VER
extern "C" DWORD WINAPI WinMainCRTStartup(void* peb);
#else
extern "C" int WinMainCRTStartup();
#endif

extern "C" DWORD WINAPI FrameworkEntry(void* peb)
{
    // Windows 7 has it only with KB2533623, which every later update requires.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
#ifdef _MSC_VER
    return WinMainCRTStartup(peb);
#else
    (void)peb;
    return static_cast<DWORD>(WinMainCRTStartup());
#endif
}
