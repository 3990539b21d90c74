/*
 * WM_ENDSESSION reaches the owner's callback through the message map of a window with neither
 * parent nor size.
 */
#include "framework/session_end.h"

constinit const MessageEntry CSessionEndWnd::kMessageEntries[] = {
    OnMessage<WM_ENDSESSION, &CSessionEndWnd::OnEndSession>(),
};

constinit const MessageMap CSessionEndWnd::kMessageMap{&CWnd::kMessageMap, kMessageEntries};

bool CSessionEndWnd::Create()
{
    return CWnd::Create(nullptr, nullptr, 0, RECT{}, nullptr, 0);
}

bool CSessionEndWnd::PreCreateWindow(CREATESTRUCTW& create)
{
    // Top-level, and never shown.
    create.hwndParent = nullptr;
    create.style = static_cast<LONG>(WS_POPUP);
    return CWnd::PreCreateWindow(create);
}

void CSessionEndWnd::OnEndSession(bool ending)
{
    // False comes when the session goes on after all; an empty std::function would throw if
    // called.
    if (ending && m_onEnding)
        m_onEnding();
}
