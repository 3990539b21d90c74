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

void CMeasureLabel::Show(HWND owner, const std::string& text, Point pointer)
{
    if (!m_hWnd) {
        // A static control paints its window text itself. Owned by the overlay
        // it stays above it; without a caption it is no window a window
        // manager would give the focus to, and a static lets clicks through.
        m_hWnd =
            ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"STATIC", L"",
                              WS_POPUP | WS_BORDER | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 0, 0,
                              0, 0, owner, nullptr, GetResourceHandle(), nullptr);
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
    // Moving a top-level window is a trip to the window system for every
    // pointer move: only what changed goes. Once shown above the overlay the
    // label stays there, as an owned window stays above its owner.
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
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, place.left, place.top, place.width(), place.height(),
                   flags);
    m_place = place;
    m_shown = true;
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
