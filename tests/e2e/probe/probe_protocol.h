// What the driver and the probe DLL inside Pxtape.exe agree on.
#pragma once

#include <windows.h>

#include <string>

namespace probe {

// Sent to the main dialog while the probe's hook watches its thread; wParam is the
// driver's process id, which names the shared block the answer goes to.
inline constexpr wchar_t kReadSystemMenuMessage[] = L"Pxtape.E2E.ReadSystemMenu";

inline constexpr char kHookProcName[] = "ProbeCallWndProc";

struct MenuItem {
    UINT id;
    UINT type;   // MFT_* bits
    UINT state;  // MFS_* bits
    wchar_t text[128];
};

struct MenuReport {
    LONG ready;  // set last, after the items
    LONG count;  // -1: the window has no system menu
    MenuItem items[64];
};

inline std::wstring ReportMappingName(DWORD driverProcessId)
{
    return L"Local\\Pxtape.E2E.MenuReport." + std::to_wstring(driverProcessId);
}

}  // namespace probe
