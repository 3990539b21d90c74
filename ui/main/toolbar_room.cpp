/*
 * Sizes the toolbar to its buttons and passes what overflows the frame on to the Exit button and
 * the dialog's size. FitToolBar records that overflow in m_toolBarGrowth, and UndoToolBarGrowth
 * subtracts it again. A second fit needs the undo first, since each fit moves Exit from where it
 * stands and overwrites the record.
 */
#include "ui/main/toolbar_room.h"

#include <algorithm>

#include "framework/controls.h"
#include "framework/dialog.h"
#include "ui/main/dialog_toolbar.h"

RECT ToolBarRoom::ToolBarFrame() const
{
    // For a child window the normal position is in the parent's client coordinates, as
    // SetWindowPos takes them, so no mapping is needed.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    m_frame.GetWindowPlacement(&placement);
    return placement.rcNormalPosition;
}

void ToolBarRoom::FitToolBar(SIZE layoutClient)
{
    const RECT frame = ToolBarFrame();
    const SIZE buttons = m_toolBar.GetButtonsSize();
    m_toolBar.SetWindowPos(nullptr, frame.left, frame.top, buttons.cx, buttons.cy,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    // With a frame from 10 to 210 and buttons 230 wide, growth is 10 + 230 - 210 = 30; narrower
    // buttons give 0, never a negative.
    const SIZE growth{std::max(0L, frame.left + buttons.cx - frame.right),
                      std::max(0L, frame.top + buttons.cy - frame.bottom)};
    MoveExitBy(growth);
    m_toolBarGrowth = growth;

    RECT client{};
    m_dialog.GetClientRect(&client);
    // Only what the client area still lacks is added, so a dialog already large enough keeps its
    // size.
    const LONG moreWidth = std::max(0L, layoutClient.cx + growth.cx - client.right);
    const LONG moreHeight = std::max(0L, layoutClient.cy + growth.cy - client.bottom);
    if (moreWidth > 0 || moreHeight > 0) {
        RECT window{};
        m_dialog.GetWindowRect(&window);
        m_dialog.SetWindowPos(nullptr, 0, 0, window.right - window.left + moreWidth,
                              window.bottom - window.top + moreHeight,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void ToolBarRoom::UndoToolBarGrowth()
{
    const SIZE growth = m_toolBarGrowth;
    if (growth.cx == 0 && growth.cy == 0)
        return;
    MoveExitBy(SIZE{-growth.cx, -growth.cy});
    m_toolBarGrowth = SIZE{};
    RECT window{};
    m_dialog.GetWindowRect(&window);
    m_dialog.SetWindowPos(nullptr, 0, 0, window.right - window.left - growth.cx,
                          window.bottom - window.top - growth.cy,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ToolBarRoom::MoveExitBy(SIZE offset)
{
    const HWND exit = m_dialog.GetDlgItem(IDOK);
    if (!exit || (offset.cx == 0 && offset.cy == 0))
        return;
    // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
    // coordinates.
    RECT place{};
    ::GetWindowRect(exit, &place);
    ::MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&place), 2);
    ::SetWindowPos(exit, nullptr, place.left + offset.cx, place.top + offset.cy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
