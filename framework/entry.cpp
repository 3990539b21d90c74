// The process's entry point, linked in ahead of the C runtime's own (-e / /ENTRY).
// Before anything of the program runs, static constructors and the C runtime's set-up
// included, the search for libraries loaded by name is restricted to the system
// folder (system_library.h): a DLL planted beside the executable or in the working
// folder under the name of a system library is never loaded. What the loader resolves
// before this point are the executable's static imports, all of them libraries the
// system takes from its own folder (KnownDLLs, and comctl32 through the manifest's
// side-by-side assembly).
#include <windows.h>

#include "framework/system_library.h"

#ifndef _MSC_VER
// The load configuration, which asks the loader to look for the dependencies of the
// executable's imports in the system folder only (MSVC: /DEPENDENTLOADFLAG). GNU ld
// does not point the image's load-config directory at _load_config_used: the record
// has a section of its own, which cmake/point_load_config.py points it at after the
// link. mingw-w64's header still calls DependentLoadFlags Reserved1.
constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 SystemFolderLoadConfig()
{
    IMAGE_LOAD_CONFIG_DIRECTORY64 config{};
    config.Size = sizeof config;
    config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
    return config;
}

extern "C" __attribute__((
    used, section(".ldcfg"))) constinit const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used =
    SystemFolderLoadConfig();
#endif

// The C runtime's start-up of a program whose entry is wWinMain: MSVC names it
// wWinMainCRTStartup; mingw-w64 keeps the name and links the wide one (-municode).
#ifdef _MSC_VER
extern "C" DWORD WINAPI wWinMainCRTStartup(void* peb);
#else
extern "C" int WinMainCRTStartup();
#endif

extern "C" DWORD WINAPI FrameworkEntry(void* peb)
{
    RestrictLibrarySearch();
#ifdef _MSC_VER
    return wWinMainCRTStartup(peb);
#else
    (void)peb;
    return static_cast<DWORD>(WinMainCRTStartup());
#endif
}
