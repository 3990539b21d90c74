#include "framework/dpi.h"

namespace {

// Not in every system's user32, so looked up by name; user32 is loaded with
// the program, so the lookup loads nothing.
template <typename Function>
Function* User32Function(const char* name)
{
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (!user32)
        return nullptr;
    // Through the generic function type, which GCC lets convert to any other.
    return reinterpret_cast<Function*>(
        reinterpret_cast<void (*)()>(::GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT WINAPI(HWND);
using SetDialogDpiChangeBehaviorFunction = BOOL WINAPI(HWND, int mask, int values);

// DIALOG_DPI_CHANGE_BEHAVIORS: DDC_DISABLE_ALL turns off the resizing, the
// font change and the control relayout.
constexpr int kDialogDpiChangeDisableAll = 0x0001;

}  // namespace

UINT GetWindowDpi(HWND window)
{
    static GetDpiForWindowFunction* const getDpiForWindow =
        User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    }
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

void DisableDialogDpiScaling(HWND dialog)
{
    static SetDialogDpiChangeBehaviorFunction* const setBehavior =
        User32Function<SetDialogDpiChangeBehaviorFunction>("SetDialogDpiChangeBehavior");
    if (setBehavior && dialog)
        setBehavior(dialog, kDialogDpiChangeDisableAll, kDialogDpiChangeDisableAll);
}
