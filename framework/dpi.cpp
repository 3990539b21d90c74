#include "framework/dpi.h"

#include "framework/system_library.h"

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
using GetDpiForMonitorFunction = HRESULT WINAPI(HMONITOR, int type, UINT* dpiX, UINT* dpiY);
using SystemParametersInfoForDpiFunction = BOOL WINAPI(UINT action, UINT size, void* value,
                                                       UINT flags, UINT dpi);
using GetSystemMetricsForDpiFunction = int WINAPI(int metric, UINT dpi);

// MONITOR_DPI_TYPE: the DPI the user's scale setting gives the monitor.
constexpr int kEffectiveDpi = 0;

// The DPI of the whole screen, to which the system's sizes of older systems belong.
UINT ScreenDpi()
{
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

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
    return ScreenDpi();
}

void DisableDialogDpiScaling(HWND dialog)
{
    static SetDialogDpiChangeBehaviorFunction* const setBehavior =
        User32Function<SetDialogDpiChangeBehaviorFunction>("SetDialogDpiChangeBehavior");
    if (setBehavior && dialog)
        setBehavior(dialog, kDialogDpiChangeDisableAll, kDialogDpiChangeDisableAll);
}

UINT GetMonitorDpi(HMONITOR monitor)
{
    // shcore is no import of the program: loaded from the system folder when first needed.
    static GetDpiForMonitorFunction* const getDpiForMonitor =
        SystemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (getDpiForMonitor && monitor &&
        SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &dpiX, &dpiY)) && dpiY > 0)
        return dpiY;
    return ScreenDpi();
}

LOGFONTW MessageFontForDpi(UINT dpi)
{
    static SystemParametersInfoForDpiFunction* const forDpi =
        User32Function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return metrics.lfMessageFont;
    LOGFONTW font{};
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font = metrics.lfMessageFont;
    else
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    const int from = static_cast<int>(ScreenDpi());
    const int to = static_cast<int>(dpi);
    font.lfHeight = ScaleFontHeightForDpi(font.lfHeight, from, to);
    font.lfWidth = ScaleForDpi(font.lfWidth, from, to);
    return font;
}

int CursorHeightForDpi(UINT dpi)
{
    static GetSystemMetricsForDpiFunction* const forDpi =
        User32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    if (forDpi) {
        if (const int height = forDpi(SM_CYCURSOR, dpi); height > 0)
            return height;
    }
    return ScaleForDpi(::GetSystemMetrics(SM_CYCURSOR), static_cast<int>(ScreenDpi()),
                       static_cast<int>(dpi));
}
