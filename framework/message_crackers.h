#pragma once
// Message crackers: the one place where wParam and lParam are taken apart.
// Each cracker calls a handler member with typed arguments and turns its
// result into the window procedure's result. A message without a cracker
// here cannot be put in a message map.

#include <windows.h>
#include <commctrl.h>

class CCmdUI;

namespace crackers {

inline POINT PointFromLParam(LPARAM lParam)
{
    // Signed: positions left of or above the origin are negative.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace crackers

template <UINT Message>
struct MessageCracker;

// void OnPaint()
template <>
struct MessageCracker<WM_PAINT> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM)
    {
        (wnd.*Handler)();
        return 0;
    }
};

// void OnSysCommand(UINT command, POINT screenPoint)
template <>
struct MessageCracker<WM_SYSCOMMAND> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM lParam)
    {
        (wnd.*Handler)(static_cast<UINT>(wParam), crackers::PointFromLParam(lParam));
        return 0;
    }
};

// HICON OnQueryDragIcon()
template <>
struct MessageCracker<WM_QUERYDRAGICON> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM)
    {
        return reinterpret_cast<LRESULT>((wnd.*Handler)());
    }
};

// LRESULT OnNcHitTest(POINT screenPoint): a hit-test code (some are negative).
template <>
struct MessageCracker<WM_NCHITTEST> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM lParam)
    {
        return (wnd.*Handler)(crackers::PointFromLParam(lParam));
    }
};

// void OnInitMenu(HMENU menu)
template <>
struct MessageCracker<WM_INITMENU> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM)
    {
        (wnd.*Handler)(reinterpret_cast<HMENU>(wParam));
        return 0;
    }
};

// void OnMouseMove(UINT keyFlags, POINT clientPoint), and the same for the
// button messages below.
template <UINT Message>
struct MouseMessageCracker {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM lParam)
    {
        (wnd.*Handler)(static_cast<UINT>(wParam), crackers::PointFromLParam(lParam));
        return 0;
    }
};

template <>
struct MessageCracker<WM_MOUSEMOVE> : MouseMessageCracker<WM_MOUSEMOVE> {
};
template <>
struct MessageCracker<WM_LBUTTONDOWN> : MouseMessageCracker<WM_LBUTTONDOWN> {
};
template <>
struct MessageCracker<WM_LBUTTONUP> : MouseMessageCracker<WM_LBUTTONUP> {
};
template <>
struct MessageCracker<WM_LBUTTONDBLCLK> : MouseMessageCracker<WM_LBUTTONDBLCLK> {
};
template <>
struct MessageCracker<WM_RBUTTONDOWN> : MouseMessageCracker<WM_RBUTTONDOWN> {
};

// void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags): flags are the
// high word of lParam (scan code, extended key, previous key state).
template <>
struct MessageCracker<WM_KEYDOWN> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM lParam)
    {
        (wnd.*Handler)(static_cast<UINT>(wParam), static_cast<UINT>(LOWORD(lParam)),
                       static_cast<UINT>(HIWORD(lParam)));
        return 0;
    }
};

// int OnCreate(CREATESTRUCTW* create): 0 to go on, -1 to fail the creation.
template <>
struct MessageCracker<WM_CREATE> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM lParam)
    {
        return (wnd.*Handler)(reinterpret_cast<CREATESTRUCTW*>(lParam));
    }
};

// void OnDestroy(): the window still exists, its owned windows are gone.
template <>
struct MessageCracker<WM_DESTROY> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM)
    {
        (wnd.*Handler)();
        return 0;
    }
};

// void OnClose(): default processing destroys the window.
template <>
struct MessageCracker<WM_CLOSE> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM)
    {
        (wnd.*Handler)();
        return 0;
    }
};

// void OnActivateApp(bool active, DWORD otherThreadId)
template <>
struct MessageCracker<WM_ACTIVATEAPP> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM lParam)
    {
        (wnd.*Handler)(wParam != 0, static_cast<DWORD>(lParam));
        return 0;
    }
};

// void OnEndSession(bool ending): whether the session is ending after all,
// which the answers to WM_QUERYENDSESSION decided. The process may be ended
// as soon as the handler returns.
template <>
struct MessageCracker<WM_ENDSESSION> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM)
    {
        (wnd.*Handler)(wParam != FALSE);
        return 0;
    }
};

// void OnDisplayChange(UINT bitsPerPixel, int width, int height): the monitors
// changed; the primary monitor's new size.
template <>
struct MessageCracker<WM_DISPLAYCHANGE> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM lParam)
    {
        (wnd.*Handler)(static_cast<UINT>(wParam), static_cast<int>(LOWORD(lParam)),
                       static_cast<int>(HIWORD(lParam)));
        return 0;
    }
};

// void OnTimer(UINT_PTR id): the timer of that id set on the window.
template <>
struct MessageCracker<WM_TIMER> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM)
    {
        (wnd.*Handler)(static_cast<UINT_PTR>(wParam));
        return 0;
    }
};

// void OnWindowPosChanging(WINDOWPOS* position): the handler may change *position.
template <>
struct MessageCracker<WM_WINDOWPOSCHANGING> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM lParam)
    {
        (wnd.*Handler)(reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    }
};

// void OnDpiChanged(UINT dpi, const RECT* suggested): the new DPI (the
// vertical one; they are the same) and the window rectangle the system
// suggests for it.
template <>
struct MessageCracker<WM_DPICHANGED> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM lParam)
    {
        (wnd.*Handler)(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
};

// HBRUSH OnCtlColorStatic(HDC dc, HWND control): the brush a static control
// paints its background with; null leaves it to default processing.
template <>
struct MessageCracker<WM_CTLCOLORSTATIC> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM lParam)
    {
        if (const HBRUSH brush =
                (wnd.*Handler)(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(brush);
        return wnd.Default();
    }
};

// void OnHotKey(int id, UINT modifiers, UINT virtualKey): a hot key registered
// for the window was pressed; its id, its MOD_* bits and its key.
template <>
struct MessageCracker<WM_HOTKEY> {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM lParam)
    {
        (wnd.*Handler)(static_cast<int>(wParam), static_cast<UINT>(LOWORD(lParam)),
                       static_cast<UINT>(HIWORD(lParam)));
        return 0;
    }
};

// ---------------------------------------------------------------------------
// Commands, command states, notifications and private messages

// void OnCommand(): a WM_COMMAND of one id and notification code.
struct CommandCracker {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM)
    {
        (wnd.*Handler)();
        return 0;
    }
};

// void OnUpdateCommand(CCmdUI* cmdUI): the state query of a command.
struct CommandStateCracker {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM lParam)
    {
        (wnd.*Handler)(reinterpret_cast<CCmdUI*>(lParam));
        return 0;
    }
};

template <class Handler>
struct NotifyHandlerTraits;

template <class Wnd, class Result, class Record>
struct NotifyHandlerTraits<Result (Wnd::*)(UINT_PTR, Record*, LRESULT*)> {
    using RecordType = Record;
};

// bool OnNotify(UINT_PTR controlId, RECORD* record, LRESULT* result), where
// RECORD is the notification's record (NMHDR or a record that begins with
// one). A handler that returns false leaves the notification to default
// processing.
struct NotifyCracker {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM, LPARAM lParam)
    {
        using Record = typename NotifyHandlerTraits<decltype(Handler)>::RecordType;
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        if (!(wnd.*Handler)(header->idFrom, reinterpret_cast<Record*>(header), &result))
            return wnd.Default();
        return result;
    }
};

// LRESULT OnPrivateMessage(WPARAM, LPARAM): a message of the program's own,
// whose parameters it defines itself.
struct PrivateMessageCracker {
    template <auto Handler, class Wnd>
    static LRESULT Call(Wnd& wnd, WPARAM wParam, LPARAM lParam)
    {
        return (wnd.*Handler)(wParam, lParam);
    }
};
