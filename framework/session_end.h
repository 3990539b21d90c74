#pragma once
// Hears the end of the Windows session. At log off, restart or shut down,
// Windows asks every top-level window whether the session may end
// (WM_QUERYENDSESSION), tells each whether it does (WM_ENDSESSION), and then
// ends the process. A window that is at times the child of another (the main
// dialog lying on the frozen screen) hears neither while it is one: this
// hidden top-level window hears them whatever the program's other windows
// are doing.

#include <windows.h>

#include <functional>
#include <utility>

#include "framework/wnd.h"

class CSessionEndWnd final : public CWnd {
public:
    // `onEnding` runs when the session ends, right before the process is
    // ended: no time for questions or messages then.
    explicit CSessionEndWnd(std::function<void()> onEnding) : m_onEnding(std::move(onEnding)) {}

    bool Create();

protected:
    bool PreCreateWindow(CREATESTRUCTW& create) override;

    const MessageMap& GetMessageMap() const override { return kMessageMap; }
    static const MessageMap kMessageMap;

private:
    // WM_QUERYENDSESSION takes the default answer: the session may end.
    void OnEndSession(bool ending);

    std::function<void()> m_onEnding;

    static const MessageEntry kMessageEntries[];
};
