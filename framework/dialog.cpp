#include "framework/dialog.h"

#include <algorithm>
#include <iterator>

#include "framework/data_exchange.h"
#include "framework/win_app.h"

constinit const MessageEntry CDialog::kMessageEntries[] = {
    OnMessage<WM_WINDOWPOSCHANGING, &CDialog::OnWindowPosChanging>(),
    OnMessage<WM_DPICHANGED, &CDialog::OnDpiChanged>(),
    OnCommand<IDOK, &CDialog::OnOK>(),
    OnCommand<IDCANCEL, &CDialog::OnCancel>(),
};

constinit const MessageMap CDialog::kMessageMap{&CWnd::kMessageMap, kMessageEntries};

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParent(parent) {}

CDialog::~CDialog()
{
    // A window still there (its object deleted first) keeps its fonts until
    // the process ends: its controls may still draw with them.
    if (!m_hWnd)
        ReleaseDpiLayout();
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;

    const HWND owner = ModalOwner();
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);

    m_modalResult = -1;
    m_ended = false;
    m_inModalLoop = true;
    const HWND window =
        ::CreateDialogParamW(GetResourceHandle(), MAKEINTRESOURCEW(m_templateId), owner,
                             &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    if (window && m_hWnd && !m_ended) {
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNORMAL);
        MSG msg;
        for (;;) {
            const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                // The outer loop, if any, must see the quit request too.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (got == -1)
                break;
            CWinApp* app = GetApp();
            if (!(app && app->PreTranslateMessage(msg)) && !WalkPreTranslateTree(msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            if (!ContinueModal())
                break;
        }
    }
    m_inModalLoop = false;

    // The owner first, so the activation goes back to it and not to another program.
    if (disableOwner)
        ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    if (m_hWnd)
        DestroyWindow();
    return m_modalResult;
}

bool CDialog::Create(UINT templateId, CWnd* parent)
{
    if (m_hWnd)
        return false;
    m_templateId = templateId;
    m_pParent = parent;
    return ::CreateDialogParamW(GetResourceHandle(), MAKEINTRESOURCEW(templateId),
                                parent ? parent->m_hWnd : nullptr, &CDialog::DialogProc,
                                reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::EndDialog(INT_PTR result)
{
    m_modalResult = result;
    m_ended = true;
    // A message sent from another thread is handled inside GetMessage, which
    // then waits on: give the loop a message to come back with.
    if (m_inModalLoop && m_hWnd)
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    if (!m_hWnd)
        return false;
    // Writing a field sends EN_CHANGE, and a failed field takes the focus
    // (EN_SETFOCUS): none of that is the user's doing.
    const bool outerLock = m_notificationsLocked;
    m_notificationsLocked = true;
    CDataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    m_notificationsLocked = outerLock;
    return !dx.Failed();
}

HWND CDialog::GetDlgItem(int id) const
{
    for (const auto& [controlId, control] : m_controls) {
        if (controlId == id)
            return control;
    }
    const HWND control = CWnd::GetDlgItem(id);
    if (control)
        m_controls.emplace_back(id, control);
    return control;
}

bool CDialog::ContinueModal()
{
    return m_hWnd && !m_ended;
}

bool CDialog::PreTranslateMessage(MSG& msg)
{
    return m_hWnd && ::IsDialogMessageW(m_hWnd, &msg);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(false);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange&) {}

void CDialog::OnWindowPosChanging(WINDOWPOS* position)
{
    // Noted before the system drops a move to where the window already is:
    // a place restored at the template's own position still counts as placed.
    if (m_initializing && !(position->flags & SWP_NOMOVE))
        m_placedByInit = true;
    Default();
}

void CDialog::OnDpiChanged(UINT dpi, const RECT* suggested)
{
    ScaleLayoutForDpi(dpi);
    if (!suggested || !m_hWnd)
        return;
    SetWindowPos(nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The rectangle is the old one grown by the DPI; the controls have grown with the font,
    // which may need a little more. The client area holds them all.
    RECT client{};
    GetClientRect(&client);
    const SIZE need = LayoutClientSize();
    const LONG moreWidth = std::max(0L, need.cx - client.right);
    const LONG moreHeight = std::max(0L, need.cy - client.bottom);
    if (moreWidth > 0 || moreHeight > 0) {
        SetWindowPos(nullptr, 0, 0, suggested->right - suggested->left + moreWidth,
                     suggested->bottom - suggested->top + moreHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDialog::ScaleLayoutForDpi(UINT dpi)
{
    if (!m_hWnd || dpi == 0)
        return;
    if (m_layoutDpi == 0)
        CaptureDpiLayout();
    if (dpi == m_dpi)
        return;
    m_dpi = dpi;

    const int from = static_cast<int>(m_layoutDpi);
    const int to = static_cast<int>(dpi);
    // The fonts of the DPI before go once no control has them any more.
    std::vector<HFONT> retired;
    for (ScaledFont& font : m_fonts) {
        if (font.scaled)
            retired.push_back(font.scaled);
        font.scaled = nullptr;
        if (dpi == m_layoutDpi)
            continue;
        LOGFONTW scaled = font.logFont;
        scaled.lfHeight = ScaleFontHeightForDpi(font.logFont.lfHeight, from, to);
        scaled.lfWidth = ScaleForDpi(font.logFont.lfWidth, from, to);
        font.scaled = ::CreateFontIndirectW(&scaled);
    }

    // The template's dialog units are those of the dialog's font: the layout grows as it does.
    m_scale = LayoutScale{from, to, from, to};
    if (dpi == m_layoutDpi) {
        m_scale = LayoutScale{};
    } else if (m_layoutUnits.cx > 0 && m_layoutUnits.cy > 0) {
        const SIZE units = MeasureFontUnits(FontForDpi(m_dialogFont));
        if (units.cx > 0 && units.cy > 0)
            m_scale = LayoutScale{m_layoutUnits.cx, units.cx, m_layoutUnits.cy, units.cy};
    }

    HDWP positions = ::BeginDeferWindowPos(static_cast<int>(m_layout.size()));
    for (const ControlPlace& place : m_layout) {
        // A control created again since (as a toolbar for another DPI) is its owner's to place.
        if (!::IsWindow(place.control) || ::GetParent(place.control) != m_hWnd)
            continue;
        const DpiRect rect = ScaleRect(
            {place.rect.left, place.rect.top, place.rect.right, place.rect.bottom}, m_scale);
        if (positions) {
            positions = ::DeferWindowPos(positions, place.control, nullptr, rect.left, rect.top,
                                         rect.right - rect.left, rect.bottom - rect.top,
                                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (place.font) {
            ::SendMessageW(place.control, WM_SETFONT,
                           reinterpret_cast<WPARAM>(FontForDpi(place.font)), FALSE);
        }
    }
    if (positions)
        ::EndDeferWindowPos(positions);
    for (const HFONT font : retired)
        ::DeleteObject(font);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

SIZE CDialog::LayoutClientSize() const
{
    if (m_layoutDpi == 0) {
        RECT client{};
        GetClientRect(&client);
        return SIZE{client.right, client.bottom};
    }
    return SIZE{ScaleLength(m_layoutClient.cx, m_scale.fromX, m_scale.toX),
                ScaleLength(m_layoutClient.cy, m_scale.fromY, m_scale.toY)};
}

void CDialog::CaptureDpiLayout()
{
    m_layoutDpi = m_dpi;
    m_layout.clear();
    RECT client{};
    GetClientRect(&client);
    m_layoutClient = SIZE{client.right, client.bottom};
    m_dialogFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    LOGFONTW dialogLogFont{};
    if (m_dialogFont &&
        ::GetObjectW(m_dialogFont, sizeof dialogLogFont, &dialogLogFont) == sizeof dialogLogFont) {
        m_fonts.push_back({m_dialogFont, dialogLogFont, nullptr});
        m_layoutUnits = MeasureFontUnits(m_dialogFont);
    } else {
        m_dialogFont = nullptr;
        m_layoutUnits = SIZE{};
    }
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ControlPlace place{child, {}, nullptr};
        ::GetWindowRect(child, &place.rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place.rect), 2);
        place.font = reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0));
        LOGFONTW logFont{};
        if (place.font && std::none_of(m_fonts.begin(), m_fonts.end(), [&](const auto& font) {
                return font.original == place.font;
            })) {
            if (::GetObjectW(place.font, sizeof logFont, &logFont) == sizeof logFont)
                m_fonts.push_back({place.font, logFont, nullptr});
            else
                place.font = nullptr;
        }
        m_layout.push_back(place);
    }
}

SIZE CDialog::MeasureFontUnits(HFONT font)
{
    // The letters the dialog manager averages for the width of a dialog unit.
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE units{};
    const HDC screen = ::GetDC(nullptr);
    if (!screen || !font) {
        if (screen)
            ::ReleaseDC(nullptr, screen);
        return units;
    }
    const HGDIOBJ before = ::SelectObject(screen, font);
    TEXTMETRICW metrics{};
    SIZE letters{};
    // The average width rounded to a whole pixel, as the dialog manager takes it: the
    // layout it makes of a template at a DPI is in these units.
    if (::GetTextMetricsW(screen, &metrics) &&
        ::GetTextExtentPoint32W(screen, kLetters, static_cast<int>(std::size(kLetters) - 1),
                                &letters))
        units = SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    return units;
}

HFONT CDialog::FontForDpi(HFONT original) const
{
    for (const ScaledFont& font : m_fonts) {
        if (font.original == original)
            return font.scaled ? font.scaled : original;
    }
    return original;
}

void CDialog::ReleaseDpiLayout()
{
    for (ScaledFont& font : m_fonts) {
        if (font.scaled)
            ::DeleteObject(font.scaled);
    }
    m_fonts.clear();
    m_layout.clear();
    m_layoutDpi = 0;
    m_dialogFont = nullptr;
    m_scale = LayoutScale{};
}

HWND CDialog::ModalOwner() const
{
    HWND owner = m_pParent ? m_pParent->m_hWnd : nullptr;
    if (!owner) {
        const CWinApp* app = GetApp();
        if (app && app->m_pMainWnd && app->m_pMainWnd != this)
            owner = app->m_pMainWnd->m_hWnd;
    }
    // A pop-up cannot be owned by a child window.
    while (owner && (::GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    return owner;
}

BOOL CDialog::InitDialog(HWND window)
{
    m_controls.clear();
    // The layout of an earlier window of this object is no more.
    ReleaseDpiLayout();
    m_dpi = GetWindowDpi(window);
    DisableDialogDpiScaling(window);
    SubclassDialog(window);
    const bool hiddenBefore = !::IsWindowVisible(window);

    m_initializing = true;
    m_placedByInit = false;
    const BOOL result = OnInitDialog();
    m_initializing = false;

    // A dialog that its initialisation did not place, not shown yet, and
    // without an owner the user works with, opens centred rather than at the
    // template's position.
    if (m_hWnd && hiddenBefore && !m_placedByInit &&
        !(::GetWindowLongPtrW(window, GWL_STYLE) & (WS_VISIBLE | WS_CHILD))) {
        const HWND owner = ::GetWindow(window, GW_OWNER);
        if (!owner || !::IsWindowEnabled(owner))
            CenterWindow();
    }
    return result;
}

void CDialog::CenterWindow()
{
    RECT window{};
    GetWindowRect(&window);
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST),
                      &monitor);
    const RECT area = monitor.rcWork;
    RECT around = area;
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner))
        ::GetWindowRect(owner, &around);

    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    LONG x = around.left + (around.right - around.left - width) / 2;
    LONG y = around.top + (around.bottom - around.top - height) / 2;
    // Whole on the work area, its top-left corner first.
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    // Every later message reaches the object through its hook first and
    // comes here only for the dialog manager's default processing.
    if (message != WM_INITDIALOG || !lParam)
        return FALSE;
    return reinterpret_cast<CDialog*>(lParam)->InitDialog(window);
}
