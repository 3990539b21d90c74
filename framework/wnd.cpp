#include "framework/wnd.h"

#include <commctrl.h>

#include <cstring>

#include "framework/dialog.h"
#include "framework/win_app.h"

namespace {

// One subclass of the framework's per window.
constexpr UINT_PTR kSubclassId = 1;

constexpr char kDefaultClassName[] = "PixtapeFrameworkWindow";

// The atom of the dialog class, "#32770".
constexpr ATOM kDialogClassAtom = 0x8002;

ATOM g_defaultClass = 0;

}  // namespace

constinit const MessageMap CWnd::kMessageMap{nullptr, {}};

CWnd::~CWnd()
{
    if (m_hWnd && m_hook != Hook::None) {
        const HWND window = m_hWnd;
        Unhook();
        ::DestroyWindow(window);
    }
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    const auto atom = static_cast<ATOM>(::GetClassLongPtrA(window, GCW_ATOM));
    if (atom != 0 && atom == g_defaultClass)
        return reinterpret_cast<CWnd*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    // DWLP_USER is ours only in the dialogs that run our dialog procedure.
    if (atom == kDialogClassAtom && ::GetWindowLongPtrA(window, DWLP_DLGPROC) ==
                                        reinterpret_cast<LONG_PTR>(&CDialog::DialogProc))
        return reinterpret_cast<CWnd*>(::GetWindowLongPtrA(window, DWLP_USER));
    return nullptr;
}

// ---------------------------------------------------------------------------
// Creation and destruction

bool CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id)
{
    if (m_hWnd)
        return false;
    CREATESTRUCTA create{};
    create.hInstance = ::GetModuleHandleA(nullptr);
    create.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    create.hwndParent = parent ? parent->m_hWnd : nullptr;
    create.cx = rect.right - rect.left;
    create.cy = rect.bottom - rect.top;
    create.x = rect.left;
    create.y = rect.top;
    create.style = static_cast<LONG>(style | WS_CHILD);
    create.lpszName = windowName;
    create.lpszClass = className;
    if (!PreCreateWindow(create))
        return false;
    // The object travels as the creation parameter and is stored at WM_NCCREATE.
    return ::CreateWindowExA(create.dwExStyle, create.lpszClass, create.lpszName,
                             static_cast<DWORD>(create.style), create.x, create.y, create.cx,
                             create.cy, create.hwndParent, create.hMenu, create.hInstance,
                             this) != nullptr;
}

bool CWnd::PreCreateWindow(CREATESTRUCTA& create)
{
    if (!create.lpszClass) {
        const ATOM atom = DefaultClass();
        if (!atom)
            return false;
        create.lpszClass = MAKEINTATOM(atom);
    }
    return true;
}

bool CWnd::DestroyWindow()
{
    // A self-deleting object is gone when this returns.
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

void CWnd::Attach(HWND window)
{
    if (m_hook == Hook::None)
        m_hWnd = window;
}

HWND CWnd::Detach()
{
    if (m_hook != Hook::None)
        return nullptr;
    const HWND window = m_hWnd;
    m_hWnd = nullptr;
    return window;
}

void CWnd::SubclassWindow(HWND window)
{
    m_hWnd = window;
    m_hook = Hook::Subclass;
    ::SetWindowSubclass(window, &CWnd::SubclassProc, kSubclassId,
                        reinterpret_cast<DWORD_PTR>(this));
}

void CWnd::SubclassDialog(HWND window)
{
    // The window procedure itself, not a comctl32 subclass: every message to a hooked
    // window passes comctl32's lookups of the hook's window properties (under Wine a
    // request to the server each), and a dialog takes every notification of its
    // controls, one per field it writes.
    m_hWnd = window;
    m_hook = Hook::Dialog;
    ::SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    m_dialogDefault = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::DialogWindowProc)));
}

void CWnd::Unhook()
{
    switch (m_hook) {
    case Hook::None:
        break;
    case Hook::OwnClass:
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
        break;
    case Hook::Dialog:
        // Put back unless another hook has come over this one since: that one
        // then calls DialogWindowProc, which passes on to the dialog's own.
        if (::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) ==
            reinterpret_cast<LONG_PTR>(&CWnd::DialogWindowProc))
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_dialogDefault));
        ::SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
        m_dialogDefault = nullptr;
        break;
    case Hook::Subclass:
        ::RemoveWindowSubclass(m_hWnd, &CWnd::SubclassProc, kSubclassId);
        break;
    }
    // The dispatches still running on the stack must not touch the object
    // again: it may be deleted before they return.
    for (DispatchFrame* frame = m_frame; frame; frame = frame->outer)
        frame->released = true;
    m_frame = nullptr;
    m_hook = Hook::None;
    m_hWnd = nullptr;
    m_toolTipsEnabled = false;
    DestroyToolTip();
}

void CWnd::DestroyToolTip()
{
    if (m_toolTip)
        ::DestroyWindow(m_toolTip);
    m_toolTip = nullptr;
}

void KeepToolTipUnowned(HWND toolTip)
{
    if (toolTip)
        ::SetWindowLongPtrA(toolTip, GWLP_HWNDPARENT, 0);
}

ATOM CWnd::DefaultClass()
{
    if (!g_defaultClass) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &CWnd::WindowProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kDefaultClassName;
        g_defaultClass = ::RegisterClassExA(&windowClass);
    }
    return g_defaultClass;
}

// ---------------------------------------------------------------------------
// Dispatch

LRESULT CALLBACK CWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* wnd = reinterpret_cast<CWnd*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!wnd && message == WM_NCCREATE) {
        wnd = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (wnd) {
            wnd->m_hWnd = window;
            wnd->m_hook = Hook::OwnClass;
            ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wnd));
        }
    }
    if (!wnd)
        return ::DefWindowProcA(window, message, wParam, lParam);
    return wnd->Receive(message, wParam, lParam);
}

LRESULT CALLBACK CWnd::DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* wnd = reinterpret_cast<CWnd*>(::GetWindowLongPtrA(window, DWLP_USER));
    if (!wnd)
        return ::DefDlgProcA(window, message, wParam, lParam);
    return wnd->Receive(message, wParam, lParam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR object)
{
    return reinterpret_cast<CWnd*>(object)->Receive(message, wParam, lParam);
}

LRESULT CWnd::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = Dispatch(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        Unhook();
        PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    DispatchFrame frame{message, wParam, lParam, m_frame, false};
    m_frame = &frame;
    LRESULT result = 0;
    if (!Route(message, wParam, lParam, result))
        result = CallDefault(message, wParam, lParam);
    if (!frame.released)
        m_frame = frame.outer;
    return result;
}

bool CWnd::Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    EntryKind kind = EntryKind::Message;
    UINT code = message;
    UINT_PTR id = 0;
    if (message == WM_COMMAND) {
        kind = EntryKind::Command;
        id = LOWORD(wParam);
        if (lParam == 0) {
            // Menus and accelerators: one command whatever the code.
            code = 0;
        } else if (m_notificationsLocked) {
            result = 0;
            return true;
        } else {
            code = HIWORD(wParam);
        }
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header)
            return false;
        if (m_notificationsLocked) {
            result = 0;
            return true;
        }
        kind = EntryKind::Notify;
        code = header->code;
        id = header->idFrom;
    }
    // The system numbers the messages it registers from 0xC000 up.
    const MessageEntry* entry =
        message >= 0xC000 ? FindRegisteredEntry(message) : FindEntry(kind, code, id);
    if (!entry)
        return false;
    result = entry->thunk(*this, wParam, lParam);
    return true;
}

const MessageEntry* CWnd::FindEntry(EntryKind kind, UINT code, UINT_PTR id) const
{
    for (const MessageMap* map = &GetMessageMap(); map; map = map->base) {
        for (const MessageEntry& entry : map->entries) {
            if (entry.kind == kind && entry.code == code &&
                (entry.id == id || (kind == EntryKind::Notify && entry.id == kAnyControl)))
                return &entry;
        }
    }
    return nullptr;
}

const MessageEntry* CWnd::FindRegisteredEntry(UINT message) const
{
    for (const MessageMap* map = &GetMessageMap(); map; map = map->base) {
        for (const MessageEntry& entry : map->entries) {
            if (entry.kind == EntryKind::Registered && entry.registered() == message)
                return &entry;
        }
    }
    return nullptr;
}

LRESULT CWnd::CallDefault(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (m_hook) {
    case Hook::OwnClass:
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    case Hook::Subclass:
        return ::DefSubclassProc(m_hWnd, message, wParam, lParam);
    case Hook::Dialog:
        return ::CallWindowProcA(m_dialogDefault, m_hWnd, message, wParam, lParam);
    case Hook::None:
        break;
    }
    return 0;
}

LRESULT CWnd::Default()
{
    if (!m_frame)
        return 0;
    return CallDefault(m_frame->message, m_frame->wParam, m_frame->lParam);
}

bool CWnd::PreTranslateMessage(MSG& msg)
{
    RelayToolTipEvent(msg);
    return false;
}

void CWnd::RelayToolTipEvent(const MSG& msg)
{
    if (!m_toolTipsEnabled || msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST)
        return;
    if (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd))
        return;
    if (!m_toolTip && !CreateToolTip()) {
        m_toolTipsEnabled = false;
        return;
    }
    // The tooltip finds the tool from the message's window and point.
    MSG relayed = msg;
    ::SendMessageA(m_toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

bool CWnd::WalkPreTranslateTree(MSG& msg)
{
    // The desktop window, the parent of every top-level window, is another
    // process's: each question about it is a request to the server under Wine.
    const HWND desktop = ::GetDesktopWindow();
    for (HWND window = msg.hwnd; window && window != desktop;
         window = ::GetAncestor(window, GA_PARENT)) {
        // The object may be gone once it has handled the message.
        if (CWnd* wnd = FromHandle(window); wnd && wnd->PreTranslateMessage(msg))
            return true;
        if (!(::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD))
            break;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Commands

bool CWnd::UpdateCommandState(UINT id, CCmdUI& cmdUI)
{
    const MessageEntry* entry = FindEntry(EntryKind::CommandState, 0, id);
    if (!entry)
        return false;
    entry->thunk(*this, 0, reinterpret_cast<LPARAM>(&cmdUI));
    return true;
}

bool CWnd::HasCommandHandler(UINT id) const
{
    return FindEntry(EntryKind::Command, 0, id) != nullptr;
}

// ---------------------------------------------------------------------------
// Message boxes and tooltips

int CWnd::MessageBox(const char* text, const char* caption, UINT type) const
{
    return ::MessageBoxA(m_hWnd, text, caption ? caption : GetAppName(), type);
}

bool CWnd::EnableToolTips(bool enable)
{
    if (!enable) {
        m_toolTipsEnabled = false;
        DestroyToolTip();
        return true;
    }
    if (!m_hWnd)
        return false;
    // The tooltip comes with the first mouse message it is to see, not with the
    // window: a pop-up and a tool per control are a part of a dialog's start.
    m_toolTipsEnabled = true;
    return true;
}

bool CWnd::CreateToolTip()
{
    // Not owned by this window (see KeepToolTipUnowned); destroyed with it in Unhook.
    m_toolTip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (!m_toolTip)
        return false;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = {};
        ::GetClassNameA(child, className, sizeof className);
        if (std::strcmp(className, TOOLBARCLASSNAMEA) == 0)
            continue;
        TTTOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        // Not TTF_SUBCLASS: the tooltip would hook every control, and each message to a
        // hooked control looks up the hook's window properties (under Wine a request to
        // the server each). The modal loop relays the mouse messages instead.
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = m_hWnd;
        tool.uId = reinterpret_cast<UINT_PTR>(child);
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        ::SendMessageA(m_toolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return true;
}
