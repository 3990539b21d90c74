#include "framework/wnd.h"

#include <commctrl.h>

#include "framework/dialog.h"
#include "framework/win_app.h"

namespace {

// One subclass of the framework's per window.
constexpr UINT_PTR kSubclassId = 1;

constexpr wchar_t kDefaultClassName[] = L"PixtapeFrameworkWindow";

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
    const auto atom = static_cast<ATOM>(::GetClassLongPtrW(window, GCW_ATOM));
    if (atom != 0 && atom == g_defaultClass)
        return reinterpret_cast<CWnd*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // DWLP_USER is ours only in the dialogs that run our dialog procedure.
    if (atom == kDialogClassAtom && ::GetWindowLongPtrW(window, DWLP_DLGPROC) ==
                                        reinterpret_cast<LONG_PTR>(&CDialog::DialogProc))
        return reinterpret_cast<CWnd*>(::GetWindowLongPtrW(window, DWLP_USER));
    return nullptr;
}

// ---------------------------------------------------------------------------
// Creation and destruction

bool CWnd::Create(const wchar_t* className, const wchar_t* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id)
{
    if (m_hWnd)
        return false;
    CREATESTRUCTW create{};
    create.hInstance = ::GetModuleHandleW(nullptr);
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
    return ::CreateWindowExW(create.dwExStyle, create.lpszClass, create.lpszName,
                             static_cast<DWORD>(create.style), create.x, create.y, create.cx,
                             create.cy, create.hwndParent, create.hMenu, create.hInstance,
                             this) != nullptr;
}

bool CWnd::PreCreateWindow(CREATESTRUCTW& create)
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
    ::SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    m_dialogDefault = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::DialogWindowProc)));
}

void CWnd::Unhook()
{
    switch (m_hook) {
    case Hook::None:
        break;
    case Hook::OwnClass:
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        break;
    case Hook::Dialog:
        // Put back unless another hook has come over this one since: that one
        // then calls DialogWindowProc, which passes on to the dialog's own.
        if (::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) ==
            reinterpret_cast<LONG_PTR>(&CWnd::DialogWindowProc))
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_dialogDefault));
        ::SetWindowLongPtrW(m_hWnd, DWLP_USER, 0);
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
}

void KeepToolTipUnowned(HWND toolTip)
{
    if (toolTip)
        ::SetWindowLongPtrW(toolTip, GWLP_HWNDPARENT, 0);
}

ATOM CWnd::DefaultClass()
{
    if (!g_defaultClass) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &CWnd::WindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kDefaultClassName;
        g_defaultClass = ::RegisterClassExW(&windowClass);
    }
    return g_defaultClass;
}

// ---------------------------------------------------------------------------
// Dispatch

LRESULT CALLBACK CWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* wnd = reinterpret_cast<CWnd*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!wnd && message == WM_NCCREATE) {
        wnd = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (wnd) {
            wnd->m_hWnd = window;
            wnd->m_hook = Hook::OwnClass;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wnd));
        }
    }
    if (!wnd)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return wnd->Receive(message, wParam, lParam);
}

LRESULT CALLBACK CWnd::DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* wnd = reinterpret_cast<CWnd*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (!wnd)
        return ::DefDlgProcW(window, message, wParam, lParam);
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
        return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
    case Hook::Subclass:
        return ::DefSubclassProc(m_hWnd, message, wParam, lParam);
    case Hook::Dialog:
        return ::CallWindowProcW(m_dialogDefault, m_hWnd, message, wParam, lParam);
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

bool CWnd::PreTranslateMessage(MSG&)
{
    return false;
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
        if (!(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD))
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
// Message boxes

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) const
{
    return ::MessageBoxW(m_hWnd, text, caption ? caption : GetAppName(), type);
}
