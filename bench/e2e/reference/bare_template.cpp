// Start-up reference with the main dialog's own controls: the least program that shows
// Pixtape's main dialog template, read from the Pxtape.exe beside it, with nothing of
// Pixtape's code (no toolbar, icons or settings). Its time against bare_dlg's is what the
// system charges for the template's controls. Built -static -mwindows, CC6 manifest.
#include <windows.h>
#include <string>
static INT_PTR CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM)
{
    if (m == WM_INITDIALOG)
        return TRUE;
    if (m == WM_CLOSE || (m == WM_COMMAND && LOWORD(w) == IDOK)) {
        EndDialog(h, 0);
        return TRUE;
    }
    return FALSE;
}
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    std::wstring path(self, length);
    path.resize(path.find_last_of(L'\\') + 1);
    path += L"Pxtape.exe";
    const HMODULE pixtape = LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!pixtape)
        return 1;
    // IDD_MAIN of res/resource.h.
    return (int)DialogBoxParamW(pixtape, MAKEINTRESOURCEW(102), nullptr, Proc, 0);
}
