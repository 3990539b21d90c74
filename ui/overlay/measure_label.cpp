/*
 * Works out what the pointer label says, how large it is and where it lies, and draws it on
 * request. Place settles the monitor and its font first, measures only when the text or the font
 * has changed, and tells the caller whether to repaint. The window's name trails the text by a
 * timer that the first change starts and its first tick stops, while Hide clears the name at once.
 */
#include "ui/overlay/measure_label.h"

#include <utility>

#include "framework/dpi.h"
#include "framework/gdi.h"
#include "measure/readout.h"
#include "ui/core_text.h"
#include "ui/win_geometry.h"

namespace {

// The air between the text and the frame.
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 2;

}  // namespace

CMeasureLabel::CMeasureLabel(const CWnd& overlay) : m_overlay(overlay), m_measuring(nullptr) {}

bool CMeasureLabel::Place(std::u16string_view text, Point client, Point origin)
{
    // Monitors and the label's place are reckoned in screen coordinates, and the origin is taken
    // off again below: client x 100 with origin -1920 is -1820 on the screen, and a label placed
    // at -1800 lies at client x 120.
    const Point pointer{client.x + origin.x, client.y + origin.y};
    const Rect monitor = MonitorAround(pointer);
    std::wstring wide = ToWide(text);
    // Read after MonitorAround, which may set it, and cleared in the same step, so that one font
    // change causes one new measurement.
    const bool fontChanged = std::exchange(m_fontChanged, false);
    const bool newText = fontChanged || wide != m_text;
    if (newText) {
        SetText(std::move(wide));
        SIZE extent{};
        ::GetTextExtentPoint32W(m_measuring, m_text.c_str(), static_cast<int>(m_text.size()),
                                &extent);
        const int frame = 2 * ::GetSystemMetrics(SM_CXBORDER);
        // With a border of 1, a text of 60 by 15 gives 60 + 8 + 2 = 70 by 15 + 4 + 2 = 21.
        m_size = SIZE{extent.cx + 2 * kPaddingX + frame, extent.cy + 2 * kPaddingY + frame};
    }
    const Rect place = LabelPlace(pointer, Size{m_size.cx, m_size.cy}, monitor, m_clearance);
    const RECT area{place.left - origin.x, place.top - origin.y, place.right - origin.x,
                    place.bottom - origin.y};
    // After Hide there is no area, so a label shown again is reported for painting even at its old
    // place.
    if (!newText && m_area && ::EqualRect(&*m_area, &area))
        return false;
    m_area = area;
    return true;
}

void CMeasureLabel::Hide()
{
    m_area.reset();
    SetText({});
}

void CMeasureLabel::SetText(std::wstring text)
{
    m_text = std::move(text);
    const HWND overlay = m_overlay.GetSafeHwnd();
    if (m_text.empty()) {
        if (std::exchange(m_nameDue, false))
            ::KillTimer(overlay, kNameTimer);
        SetName(m_text);
    } else if (!m_nameDue) {
        // A running timer is left alone: restarting it at every change would hold the name back
        // for as long as the pointer keeps moving. The tick reads m_text, so of several changes
        // only the last becomes the name.
        m_nameDue = ::SetTimer(overlay, kNameTimer, kNameDelay, nullptr) != 0;
        // Without a timer the name follows at once.
        if (!m_nameDue)
            SetName(m_text);
    }
}

void CMeasureLabel::OnNameTimer()
{
    // A Windows timer repeats until it is killed.
    if (std::exchange(m_nameDue, false))
        ::KillTimer(m_overlay.GetSafeHwnd(), kNameTimer);
    SetName(m_text);
}

void CMeasureLabel::SetName(const std::wstring& name)
{
    if (name == m_name)
        return;
    m_name = name;
    ::SetWindowTextW(m_overlay.GetSafeHwnd(), m_name.c_str());
}

void CMeasureLabel::Paint(HDC dc) const
{
    if (!m_area)
        return;
    // As a bordered static control looks on the dialog colour.
    RECT box = *m_area;
    ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_3DFACE));
    ::FrameRect(dc, &box, ::GetSysColorBrush(COLOR_WINDOWFRAME));
    ::InflateRect(&box, -::GetSystemMetrics(SM_CXBORDER), -::GetSystemMetrics(SM_CYBORDER));
    // Guards, not SaveDC: RestoreDC selects the font once more.
    const SelectionGuard font(dc, m_font);
    const BkModeGuard transparent(dc, TRANSPARENT);
    const TextColorGuard color(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &box,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CMeasureLabel::ExcludeFrom(HDC dc) const
{
    if (m_area)
        ::ExcludeClipRect(dc, m_area->left, m_area->top, m_area->right, m_area->bottom);
}

Rect CMeasureLabel::MonitorAround(Point pointer)
{
    // Monitors do not overlap, and measurement mode ends when they change: the
    // monitor asked last is still the one for any point on it.
    if (!m_font || !::PtInRect(&m_monitor, ToPOINT(pointer))) {
        // A point off every monitor still gets the nearest one.
        const HMONITOR handle = ::MonitorFromPoint(ToPOINT(pointer), MONITOR_DEFAULTTONEAREST);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(handle, &monitor);
        m_monitor = monitor.rcMonitor;
        const UINT dpi = GetMonitorDpi(handle);
        // Moving to a monitor of the same DPI changes only the rectangle; font, clearance and
        // measured size stay valid.
        if (!m_font || dpi != m_fontDpi) {
            // The font goes out of the device context before it is deleted.
            m_measuringFont.reset();
            m_font = CFont(MessageFontForDpi(dpi));
            m_measuringFont.emplace(m_measuring, m_font);
            m_fontDpi = dpi;
            m_clearance = ClearanceAt(static_cast<int32_t>(dpi), CursorHeightForDpi(dpi));
            m_fontChanged = true;
        }
    }
    return ToRect(m_monitor);
}
