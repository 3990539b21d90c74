#include "framework/system_library.h"

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    // The flag holds for the library's own imports too, whatever the process's
    // default search is.
    return ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
