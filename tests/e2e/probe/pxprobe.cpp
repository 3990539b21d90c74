// A window hook that the driver installs on Pxtape's thread. Under Wine a menu handle
// of another process cannot be read (GetSystemMenu gives NULL, GetMenuItemCount -1),
// so the probe reads the system menu from inside and writes it to a shared block.
#include "probe/probe_protocol.h"

namespace {

void WriteSystemMenu(HWND window, DWORD driverProcessId)
{
    HANDLE mapping =
        OpenFileMappingW(FILE_MAP_WRITE, FALSE, probe::ReportMappingName(driverProcessId).c_str());
    if (!mapping)
        return;
    auto* report = static_cast<probe::MenuReport*>(
        MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(probe::MenuReport)));
    if (report) {
        HMENU menu = GetSystemMenu(window, FALSE);
        const int count = menu ? GetMenuItemCount(menu) : -1;
        int stored = 0;
        for (int i = 0; i < count && stored < static_cast<int>(std::size(report->items)); ++i) {
            probe::MenuItem& item = report->items[stored];
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
            info.dwTypeData = item.text;
            info.cch = static_cast<UINT>(std::size(item.text));
            item.text[0] = L'\0';
            if (!GetMenuItemInfoW(menu, i, TRUE, &info))
                continue;
            item.id = info.wID;
            item.type = info.fType;
            item.state = info.fState;
            ++stored;
        }
        report->count = menu ? stored : -1;
        InterlockedExchange(&report->ready, 1);
        UnmapViewOfFile(report);
    }
    CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ProbeCallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    static const UINT readMenu = RegisterWindowMessageW(probe::kReadSystemMenuMessage);
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == readMenu) {
            WriteSystemMenu(call->hwnd, static_cast<DWORD>(call->wParam));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
