#pragma once
// The window base class: an object that knows its window and dispatches the
// window's messages through its message map.
//
// A window of the framework's own class finds its object in GWLP_USERDATA,
// stored at WM_NCCREATE; a dialog (CDialog) in DWLP_USER, stored at
// WM_INITDIALOG, when the object takes over its window procedure (and
// passes on to the dialog's own). A standard control that needs its own
// handlers is hooked with SetWindowSubclass. The object lets go
// of the window at WM_NCDESTROY and then calls PostNcDestroy, after the
// window's last message, so a self-deleting window may delete itself there.

#include <windows.h>

#include <cstdint>

#include "framework/message_map.h"

class CCmdUI;

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys a window the object still hooks.
    virtual ~CWnd();

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object of a window of the framework's own class or of a dialog run
    // by CDialog; null for every other window.
    static CWnd* FromHandle(HWND window);

    // ---- Creation and destruction -----------------------------------------

    // Creates a window with WS_CHILD added to `style`, of the framework's
    // default class (double clicks, arrow cursor, no background brush) unless
    // PreCreateWindow names another. `rect` holds edges in the parent's
    // client coordinates.
    bool Create(const wchar_t* className, const wchar_t* windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id);
    virtual bool DestroyWindow();

    // Binds a window that the object neither created nor hooks, such as a
    // dialog's control; the object does not destroy it.
    void Attach(HWND window);
    HWND Detach();

    // ---- Messages ----------------------------------------------------------

    // Passes the message being dispatched on to default processing and
    // returns its result; 0 outside a dispatch.
    LRESULT Default();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    // True when the message has been handled and must not be dispatched.
    virtual bool PreTranslateMessage(MSG& msg);
    // Offers `msg` to the objects of msg.hwnd and its parents, innermost
    // first, up to the first window that is not a child window.
    static bool WalkPreTranslateTree(MSG& msg);

    // ---- Commands ----------------------------------------------------------

    // Routes the state query of command `id` to the message map; false when
    // it has no state handler for it.
    bool UpdateCommandState(UINT id, CCmdUI& cmdUI);
    bool HasCommandHandler(UINT id) const;

    // ---- Window calls ------------------------------------------------------

    BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) const
    {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
    }
    BOOL MoveWindow(int x, int y, int width, int height, bool repaint = true) const
    {
        return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    HWND SetParent(HWND newParent) const { return ::SetParent(m_hWnd, newParent); }
    BOOL GetWindowRect(RECT* rect) const { return ::GetWindowRect(m_hWnd, rect); }
    BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }
    BOOL ClientToScreen(POINT* point) const { return ::ClientToScreen(m_hWnd, point); }
    BOOL ScreenToClient(POINT* point) const { return ::ScreenToClient(m_hWnd, point); }
    // The caller sets placement->length.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const
    {
        return ::GetWindowPlacement(m_hWnd, placement);
    }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement) const
    {
        return ::SetWindowPlacement(m_hWnd, placement);
    }
    BOOL InvalidateRect(const RECT* rect, bool erase = true) const
    {
        return ::InvalidateRect(m_hWnd, rect, erase);
    }
    bool IsIconic() const { return ::IsIconic(m_hWnd) != FALSE; }
    bool IsWindowVisible() const { return ::IsWindowVisible(m_hWnd) != FALSE; }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }

    // A message box owned by this window; without a caption of its own it
    // carries the application's name.
    int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT type = MB_OK) const;

protected:
    // Adjusts the creation parameters; the base supplies the default class.
    virtual bool PreCreateWindow(CREATESTRUCTW& create);
    // Called after the window's last message, when the object has let go of it.
    virtual void PostNcDestroy() {}

    virtual const MessageMap& GetMessageMap() const { return kMessageMap; }
    static const MessageMap kMessageMap;

    // Hooks an existing window with SetWindowSubclass, so that the message
    // map sees its messages and Default() is the window's own procedure.
    void SubclassWindow(HWND window);
    // Hooks a dialog run by CDialog by its window procedure; its DWLP_USER
    // then names the object.
    void SubclassDialog(HWND window);

    // While set, control notifications (WM_COMMAND from a control, WM_NOTIFY)
    // are swallowed: data exchange sets it while it writes and focuses fields.
    bool m_notificationsLocked = false;

private:
    enum class Hook : uint8_t {
        None,      // not hooked, or only attached
        OwnClass,  // a window of the framework's class
        Subclass,  // SetWindowSubclass
        Dialog,    // the window procedure replaced, and DWLP_USER names the object
    };

    // The message being dispatched, one per nesting level, on the stack.
    struct DispatchFrame {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        DispatchFrame* outer;
        bool released;  // the object let go of its window meanwhile
    };

    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    bool Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    const MessageEntry* FindEntry(EntryKind kind, UINT code, UINT_PTR id) const;
    const MessageEntry* FindRegisteredEntry(UINT message) const;
    LRESULT CallDefault(UINT message, WPARAM wParam, LPARAM lParam);
    void Unhook();

    static ATOM DefaultClass();
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR subclassId, DWORD_PTR object);

    Hook m_hook = Hook::None;
    DispatchFrame* m_frame = nullptr;
    // Hook::Dialog: the dialog's window procedure before the hook.
    WNDPROC m_dialogDefault = nullptr;
};

// Wine leaves a window that is asked to become top-most as it is while a
// top-most window it owns lies right above it in the z-order, and a tooltip
// becomes such a window once it has been shown. Owned by no window, a tooltip
// shows as well on every system: this takes a tooltip from its owner.
void KeepToolTipUnowned(HWND toolTip);
