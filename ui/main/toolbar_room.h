#pragma once
// The room the main dialog's toolbar takes: the template marks its place with a
// hidden frame, and buttons that need more than the frame make the dialog larger.
// The dialog fits it when it opens; at a change of DPI it takes the room back
// before its layout is scaled, and fits it anew for the buttons at the new scale.

#include <windows.h>

class CDialog;
class CDialogToolBar;
class CStatic;

class ToolBarRoom {
public:
    // `frame` is the template's hidden frame of `dialog`, `toolBar` its toolbar.
    ToolBarRoom(CDialog& dialog, const CStatic& frame, CDialogToolBar& toolBar)
        : m_dialog(dialog),
          m_frame(frame),
          m_toolBar(toolBar)
    {
    }
    ToolBarRoom(const ToolBarRoom&) = delete;
    ToolBarRoom& operator=(const ToolBarRoom&) = delete;

    // The toolbar's place, which the template marks with a hidden frame.
    RECT ToolBarFrame() const;
    // Puts the toolbar at the top-left corner of the template's hidden frame, as large as
    // its buttons. Where they need more than the frame, Exit (below the frame and
    // right-aligned with it) moves right and down by as much, so it stays below the
    // toolbar and right-aligned with it, and the client area, which the template's layout
    // makes `layoutClient` large, grows by as much. No other control moves.
    void FitToolBar(SIZE layoutClient);
    // Takes that room back: the layout of the template's controls alone.
    void UndoToolBarGrowth();

private:
    void MoveExitBy(SIZE offset);

    CDialog& m_dialog;
    const CStatic& m_frame;
    CDialogToolBar& m_toolBar;
    // How far FitToolBar moved Exit and grew the client area beyond the template's layout.
    SIZE m_toolBarGrowth{};
};
