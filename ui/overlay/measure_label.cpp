#include "ui/overlay/measure_label.h"

#include "framework/gdi.h"
#include "framework/win_app.h"
#include "measure/readout.h"
#include "ui/win_geometry.h"

namespace {

// The air between the text and the frame.
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 2;

}  // namespace

CMeasureLabel::~CMeasureLabel()
{
    Destroy();
}

void CMeasureLabel::Destroy()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_text.clear();
    m_shown = false;
    m_monitor = {};
}

void CMeasureLabel::Show(HWND owner, const std::string& text, Point client, Point origin)
{
    const Point pointer{client.x + origin.x, client.y + origin.y};
    if (!m_hWnd) {
        // A static control paints its window text itself and lets the clicks
        // through to the overlay under it. A child of the overlay: it moves
        // inside the overlay's window, where a window of its own would be a
        // trip to the window system at every pointer move.
        m_hWnd = ::CreateWindowExW(0, L"STATIC", L"",
                                   WS_CHILD | WS_BORDER | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX,
                                   0, 0, 0, 0, owner, nullptr, GetResourceHandle(), nullptr);
        if (!m_hWnd)
            return;
        ::SendMessageW(m_hWnd, WM_SETFONT,
                       reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    const std::wstring wide = FromUtf8(text);
    if (wide != m_text) {
        m_text = wide;
        ::SetWindowTextW(m_hWnd, m_text.c_str());
    }
    const SIZE size = SizeFor(m_text);
    const Rect place = LabelPlace(pointer, Size{size.cx, size.cy}, MonitorAround(pointer));
    // Only what changed goes. Once shown above the main dialog lying on the
    // overlay the label stays there.
    UINT flags = SWP_NOACTIVATE;
    if (m_shown) {
        if (place == m_place)
            return;
        flags |= SWP_NOZORDER;
        if (place.width() == m_place.width() && place.height() == m_place.height())
            flags |= SWP_NOSIZE;
    } else {
        flags |= SWP_SHOWWINDOW;
    }
    const POINT corner{place.left - origin.x, place.top - origin.y};
    ::SetWindowPos(m_hWnd, HWND_TOP, corner.x, corner.y, place.width(), place.height(), flags);
    m_area = RECT{corner.x, corner.y, corner.x + place.width(), corner.y + place.height()};
    m_place = place;
    m_shown = true;
}

std::optional<RECT> CMeasureLabel::Area() const
{
    if (!m_shown)
        return std::nullopt;
    return m_area;
}

void CMeasureLabel::Hide()
{
    m_shown = false;
    if (m_hWnd && ::IsWindowVisible(m_hWnd))
        ::ShowWindow(m_hWnd, SW_HIDE);
}

Rect CMeasureLabel::MonitorAround(Point pointer)
{
    // Monitors do not overlap, and measurement mode ends when they change: the
    // monitor asked last is still the one for any point on it.
    if (!::PtInRect(&m_monitor, ToPOINT(pointer))) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromPoint(ToPOINT(pointer), MONITOR_DEFAULTTONEAREST), &monitor);
        m_monitor = monitor.rcMonitor;
    }
    return ToRect(m_monitor);
}

SIZE CMeasureLabel::SizeFor(const std::wstring& text) const
{
    SIZE extent{};
    {
        const CClientDC dc(m_hWnd);
        const SelectionGuard font(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    }
    const int frame = 2 * ::GetSystemMetrics(SM_CXBORDER);
    return SIZE{extent.cx + 2 * kPaddingX + frame, extent.cy + 2 * kPaddingY + frame};
}
