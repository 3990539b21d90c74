// The overlay's side of the board of pinned shapes and of copies: what a
// finishing click with Shift pins, the board's keys, saving it, and what a
// copy of the measurement takes from the overlay.
#include <utility>

#include "framework/dpi.h"
#include "measure/board.h"
#include "measure/readout.h"
#include "ui/core_text.h"
#include "ui/overlay/board_files.h"
#include "ui/overlay/pseudo_desktop_wnd.h"
#include "ui/overlay/shape_picture.h"

void CPseudoDesktopWnd::PinIfAsked(UINT keyFlags)
{
    if (!(keyFlags & MK_SHIFT))
        return;
    std::optional<PinnedShape> shape = FinishedShape(m_tracker, m_host.GetMeasurement());
    if (!shape)
        return;
    // The marks are written as the label beside the pointer is, at the scale of
    // the monitor the shape begins on.
    const Point first = shape->points.front();
    const POINT screen{first.x + Origin().x, first.y + Origin().y};
    const UINT dpi = GetMonitorDpi(::MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST));
    if (!m_board.Pin(std::move(*shape), dpi)) {
        ::MessageBeep(MB_ICONWARNING);
        return;
    }
    // The band in progress or the spacing cross goes back on the new picture.
    InvalidateRect(nullptr, false);
}

bool CPseudoDesktopWnd::PressBoardKey(UINT virtualKey)
{
    const bool control = ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0;
    switch (virtualKey) {
    case 'Z':
        if (!control)
            return false;
        if (m_board.Undo())
            InvalidateRect(nullptr, false);
        return true;
    case VK_DELETE:
        if (m_board.Clear())
            InvalidateRect(nullptr, false);
        return true;
    case 'S':
        if (!control)
            return false;
        SaveBoard();
        return true;
    default:
        return false;
    }
}

template <class Modal>
bool CPseudoDesktopWnd::RunModal(Modal modal)
{
    ++m_modalDepth;
    modal();
    --m_modalDepth;
    if (m_hWnd)
        return true;
    // The window went while the dialog ran and left its object to this call.
    if (m_modalDepth == 0 && m_deleteWithWindow)
        delete this;
    return false;
}

void CPseudoDesktopWnd::CloseDialogs()
{
    if (m_modalDepth == 0)
        return;
    // A window of the child style, which the overlay keeps from its creation, does
    // not take the windows it owns with it under Wine: its dialogs would outlive it.
    std::vector<HWND> owned;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&owned));
    for (const HWND window : owned) {
        if (::GetWindow(window, GW_OWNER) == m_hWnd)
            ::DestroyWindow(window);
    }
}

void CPseudoDesktopWnd::SaveBoard()
{
    std::optional<BoardFileNames> files;
    if (!RunModal([&] { files = AskWhereToSave(m_hWnd); }) || !files)
        return;
    const std::optional<std::wstring> failed =
        WriteBoardFiles(*files, m_board.Picture(), m_board.CsvFile());
    if (failed)
        RunModal([&] { ReportNotSaved(m_hWnd, *failed); });
}

// ---------------------------------------------------------------------------
// What a copy takes

std::vector<uint8_t> CPseudoDesktopWnd::MeasurementPicture(double userUnit,
                                                           std::u16string_view decimalPoint) const
{
    if (!m_board.Empty())
        return m_board.CopyPicture();
    if (!m_tracker.hasShape())
        return {};
    const ShapeKind shape = m_tracker.shapeKind();
    const std::wstring label = ToWide(
        LabelText(shape, m_tracker.segmentStart(), m_tracker.segmentEnd(), userUnit, decimalPoint));
    return PictureOfShape(
        m_hWnd, m_capture.GetSafeHdc(),
        {shape, m_tracker.shapePoints(), *m_pPen, m_host.GetSettings().clampedPenSize(), label});
}

std::optional<std::u16string>
CPseudoDesktopWnd::PinnedShapesText(std::u16string_view format,
                                    std::u16string_view decimalPoint) const
{
    if (m_board.Empty())
        return std::nullopt;
    return m_board.CopyText(format, decimalPoint);
}
