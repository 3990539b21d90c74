// A window hook that the driver installs on Pxtape's thread. Under Wine a menu handle
// of another process cannot be read (GetSystemMenu gives NULL, GetMenuItemCount -1),
// so the probe reads the system menu, or an open popup menu, from inside and writes it
// to a shared block; it reads a dialog's layout and fonts, and sends it WM_DPICHANGED,
// the same way.
#include "probe/probe_protocol.h"

#include <iterator>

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
        // A menu's own window (a popup of TrackPopupMenu) names its menu.
        wchar_t className[16] = L"";
        GetClassNameW(window, className, static_cast<int>(std::size(className)));
        HMENU menu = lstrcmpW(className, L"#32768") == 0
                         ? reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0))
                         : GetSystemMenu(window, FALSE);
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
            // A popup menu that shows finds its own window.
            item.rect = RECT{};
            GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item.rect);
            ++stored;
        }
        report->count = menu ? stored : -1;
        InterlockedExchange(&report->ready, 1);
        UnmapViewOfFile(report);
    }
    CloseHandle(mapping);
}

// A static control of one of the kinds that show their text, and whether it wraps it.
bool IsTextStatic(DWORD style, bool* wraps)
{
    const DWORD type = style & SS_TYPEMASK;
    *wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    return *wraps || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// DrawText's size of `text` with the flags the control draws it with, as far as they
// change the size.
SIZE TextNeed(HDC dc, const wchar_t* className, DWORD style, const wchar_t* text,
              const RECT& client)
{
    UINT flags = DT_CALCRECT | DT_SINGLELINE;
    RECT needed{0, 0, 0, 0};
    bool wraps = false;
    if (lstrcmpiW(className, L"Static") == 0 && IsTextStatic(style, &wraps)) {
        flags = DT_CALCRECT | DT_EXPANDTABS;
        if (style & SS_NOPREFIX)
            flags |= DT_NOPREFIX;
        if (wraps) {
            flags |= DT_WORDBREAK;
            needed.right = client.right - client.left;
        } else {
            flags |= DT_SINGLELINE;
        }
    }
    DrawTextW(dc, text, -1, &needed, flags);
    return SIZE{needed.right - needed.left, needed.bottom - needed.top};
}

LONG FontHeight(HFONT font)
{
    LOGFONTW logFont{};
    return font && GetObjectW(font, sizeof logFont, &logFont) == sizeof logFont ? logFont.lfHeight
                                                                                : 0;
}

// The block named after the driver, mapped for the time of one request.
class LayoutBlock {
public:
    explicit LayoutBlock(DWORD driverProcessId)
        : m_mapping(OpenFileMappingW(FILE_MAP_WRITE, FALSE,
                                     probe::LayoutMappingName(driverProcessId).c_str()))
    {
        if (m_mapping) {
            m_report = static_cast<probe::LayoutReport*>(
                MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, sizeof(probe::LayoutReport)));
        }
    }
    ~LayoutBlock()
    {
        if (m_report)
            UnmapViewOfFile(m_report);
        if (m_mapping)
            CloseHandle(m_mapping);
    }
    // A copy would unmap the view and close the handle a second time.
    LayoutBlock(const LayoutBlock&) = delete;
    LayoutBlock& operator=(const LayoutBlock&) = delete;

    // Null when the mapping could not be opened or mapped. The pointer holds only as long as this
    // object lives.
    probe::LayoutReport* Get() const { return m_report; }

private:
    HANDLE m_mapping;
    probe::LayoutReport* m_report = nullptr;
};

void WriteLayout(HWND dialog, DWORD driverProcessId)
{
    LayoutBlock block(driverProcessId);
    probe::LayoutReport* report = block.Get();
    if (!report)
        return;
    GetWindowRect(dialog, &report->window);
    GetClientRect(dialog, &report->client);
    report->fontHeight =
        FontHeight(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    report->baseUnits = {units.right, units.bottom};
    LONG count = 0;
    HDC dc = GetDC(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD);
         child && count < static_cast<LONG>(std::size(report->controls));
         child = GetWindow(child, GW_HWNDNEXT)) {
        probe::ControlLayout& control = report->controls[count++];
        control = {};
        control.id = GetDlgCtrlID(child);
        control.style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        GetClassNameW(child, control.className, static_cast<int>(std::size(control.className)));
        GetWindowTextW(child, control.text, static_cast<int>(std::size(control.text)));
        GetWindowRect(child, &control.rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control.rect), 2);
        GetClientRect(child, &control.client);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        control.fontHeight = FontHeight(font);
        if (dc && control.text[0]) {
            const HGDIOBJ before = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
            RECT needed{0, 0, 0, 0};
            DrawTextW(dc, control.text, -1, &needed, DT_CALCRECT | DT_SINGLELINE);
            control.textSize = {needed.right - needed.left, needed.bottom - needed.top};
            control.textNeed =
                TextNeed(dc, control.className, control.style, control.text, control.client);
            SelectObject(dc, before);
        }
    }
    if (dc)
        ReleaseDC(dialog, dc);
    report->count = count;
    InterlockedExchange(&report->ready, 1);
}

// The send returns only after the dialog's window procedure has handled the message, so the ready
// flag means handled, not just sent. The DPI goes into both words, as x and y.
void SendDpiChanged(HWND dialog, DWORD driverProcessId)
{
    LayoutBlock block(driverProcessId);
    probe::LayoutReport* report = block.Get();
    if (!report)
        return;
    RECT suggested = report->requestRect;
    const WORD dpi = static_cast<WORD>(report->requestDpi);
    SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    InterlockedExchange(&report->ready, 1);
}

}  // namespace

// Sees messages that are sent, not posted, and runs before the window procedure gets them.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    ProbeCallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    // The same string gives the same message number in each process, which is how driver and probe
    // agree on it.
    static const UINT readMenu = RegisterWindowMessageW(probe::kReadSystemMenuMessage);
    static const UINT readLayout = RegisterWindowMessageW(probe::kReadLayoutMessage);
    static const UINT sendDpiChanged = RegisterWindowMessageW(probe::kSendDpiChangedMessage);
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == readMenu) {
            WriteSystemMenu(call->hwnd, static_cast<DWORD>(call->wParam));
        } else if (call->message == readLayout) {
            WriteLayout(call->hwnd, static_cast<DWORD>(call->wParam));
        } else if (call->message == sendDpiChanged) {
            SendDpiChanged(call->hwnd, static_cast<DWORD>(call->wParam));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
