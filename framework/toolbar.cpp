/*
 * Builds a flat common-controls toolbar from a toolbar resource, enlarges its images for the DPI
 * and keeps its buttons in step with a command target. Create must succeed before LoadToolBar,
 * which fills parallel lists of command ids and remembered button states. OnUpdateCmdUI hands the
 * target each command with its remembered state, and CCmdUI sends the control a message only where
 * that state has to change. The mouse button handlers let the control act first, then drop the
 * remembered states. A new DPI means a new window and the same steps again.
 */
#include "framework/toolbar.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "framework/win_app.h"

namespace {

constexpr WORD kToolBarResourceType = 241;
constexpr WORD kToolBarVersion = 1;
// The words before the commands: version, image width, image height, count.
constexpr DWORD kToolBarHeaderWords = 4;

constexpr int kButtonMargin = 7;
constexpr int kSeparatorWidth = 6;

// Create strips these flags, because a window class reads the low word of the style as its own
// styles; the tooltip flag comes back as TBSTYLE_TOOLTIPS.
constexpr DWORD kControlBarStyles = CBRS_TOOLTIPS | CBRS_ALIGN_TOP;

// Replaces `bitmap` by a copy `factor` times as large, each pixel a square of
// factor x factor pixels.
bool EnlargeBitmap(CBitmap& bitmap, int factor)
{
    BITMAP info{};
    if (::GetObjectW(bitmap, sizeof info, &info) != sizeof info)
        return false;
    const HDC screen = ::GetDC(nullptr);
    if (!screen)
        return false;
    CBitmap enlarged;
    const bool created =
        enlarged.CreateCompatibleBitmap(screen, info.bmWidth * factor, info.bmHeight * factor);
    bool copied = false;
    if (created) {
        // The guards are declared after the DCs and so end before them. All four are gone before
        // `bitmap` is replaced: GDI does not delete a bitmap still selected into a DC.
        const CMemoryDC source(screen);
        const CMemoryDC target(screen);
        const SelectionGuard sourceBitmap(source, bitmap);
        const SelectionGuard targetBitmap(target, enlarged);
        // A whole factor with COLORONCOLOR copies each pixel as it is: no blending.
        ::SetStretchBltMode(target, COLORONCOLOR);
        copied = ::StretchBlt(target, 0, 0, info.bmWidth * factor, info.bmHeight * factor, source,
                              0, 0, info.bmWidth, info.bmHeight, SRCCOPY) != FALSE;
    }
    ::ReleaseDC(nullptr, screen);
    if (!copied)
        return false;
    bitmap = std::move(enlarged);
    return true;
}

}  // namespace

constinit const MessageEntry CToolBar::kMessageEntries[] = {
    OnMessage<WM_MOUSEMOVE, &CToolBar::OnMouseMove>(),
    OnMessage<WM_LBUTTONDOWN, &CToolBar::OnLButtonDown>(),
    OnMessage<WM_LBUTTONUP, &CToolBar::OnLButtonUp>(),
    OnMessage<WM_LBUTTONDBLCLK, &CToolBar::OnLButtonDblClk>(),
};

constinit const MessageMap CToolBar::kMessageMap{&CWnd::kMessageMap, kMessageEntries};

// ---------------------------------------------------------------------------
// CCmdUI

void CCmdUI::Enable(bool enable)
{
    // Set even when the button already has the state asked for: it tells OnUpdateCmdUI that the
    // target has decided.
    m_enableChanged = true;
    SetState(TBSTATE_ENABLED, enable, TB_ENABLEBUTTON);
}

void CCmdUI::SetCheck(int check)
{
    SetState(TBSTATE_CHECKED, check != 0, TB_CHECKBUTTON);
}

void CCmdUI::SetState(BYTE flag, bool on, UINT setMessage)
{
    // The control is asked only while the state is unknown. From 5 (TBSTATE_CHECKED 1 and
    // TBSTATE_ENABLED 4), SetCheck(0) sends one TB_CHECKBUTTON and leaves 4; a second SetCheck(0)
    // sends nothing.
    if (m_state == kUnknownState)
        m_state = static_cast<int>(::SendMessageW(m_toolbar, TB_GETSTATE, m_nID, 0));
    if (m_state == -1 || ((m_state & flag) != 0) == on)
        return;
    ::SendMessageW(m_toolbar, setMessage, m_nID, MAKELPARAM(on ? TRUE : FALSE, 0));
    m_state = on ? (m_state | flag) : (m_state & ~flag);
}

// ---------------------------------------------------------------------------
// CToolBar

CToolBar::~CToolBar()
{
    // Destroyed here, while m_bitmap, which the control draws from, still exists: members go after
    // this body.
    if (m_hWnd)
        DestroyWindow();
}

bool CToolBar::Create(CWnd* parent, DWORD style, UINT id, const RECT& rect)
{
    if (m_hWnd || !parent || !parent->m_hWnd)
        return false;
    // Placed by its owner and never moved by the control itself.
    DWORD windowStyle = (style & ~kControlBarStyles) | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE |
                        CCS_NOPARENTALIGN;
    if (style & CBRS_TOOLTIPS)
        windowStyle |= TBSTYLE_TOOLTIPS;
    const HWND window = ::CreateWindowExW(
        0, TOOLBARCLASSNAMEW, nullptr, windowStyle, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
        ::GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return false;
    SubclassWindow(window);
    m_pParent = parent;
    m_style = style;
    m_id = id;
    // A toolbar made with CreateWindowExW must be told the structure's size before buttons are
    // added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    m_toolTipReleased = false;
    return true;
}

bool CToolBar::LoadToolBar(UINT resourceId, UINT dpi)
{
    if (!m_hWnd || !m_commands.empty())
        return false;

    const HINSTANCE module = GetResourceHandle();
    const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId),
                                        MAKEINTRESOURCEW(kToolBarResourceType));
    if (!found)
        return false;
    const auto* words = static_cast<const WORD*>(::LockResource(::LoadResource(module, found)));
    const DWORD size = ::SizeofResource(module, found);
    // The size is tested before the version is read, and again below before the commands are: 10
    // commands need (4 + 10) * 2 = 28 bytes.
    if (!words || size < kToolBarHeaderWords * sizeof(WORD) || words[0] != kToolBarVersion)
        return false;
    const WORD imageWidth = words[1];
    const WORD imageHeight = words[2];
    const WORD count = words[3];
    if (imageWidth == 0 || imageHeight == 0 || size < (kToolBarHeaderWords + count) * sizeof(WORD))
        return false;

    // Black, dark grey, light grey and white become the system's button colours.
    m_bitmap.Attach(::CreateMappedBitmap(module, static_cast<INT_PTR>(resourceId), 0, nullptr, 0));
    if (!m_bitmap)
        return false;
    const int scale = static_cast<int>(dpi);
    const int factor = ToolBarImageFactor(scale);
    if (factor > 1 && !EnlargeBitmap(m_bitmap, factor))
        return false;

    std::vector<TBBUTTON> buttons;
    std::vector<UINT> commands;
    int images = 0;
    for (WORD i = 0; i < count; ++i) {
        const UINT command = words[kToolBarHeaderWords + i];
        TBBUTTON button{};
        if (command == 0) {
            // For a separator, iBitmap is its width in pixels, not an image index.
            button.iBitmap = ScaleForDpi(kSeparatorWidth, kDefaultDpi, scale);
            button.fsStyle = BTNS_SEP;
        } else {
            // Separators take no image: commands 101, 0, 102 get images 0 and 1.
            button.iBitmap = images++;
            button.idCommand = static_cast<int>(command);
            button.fsState = TBSTATE_ENABLED;
            // The control flips a check button by itself at a click, so a remembered state is out
            // of date afterwards.
            button.fsStyle = BTNS_CHECK;
        }
        buttons.push_back(button);
        commands.push_back(command);
    }

    const int width = imageWidth * factor;
    const int height = imageHeight * factor;
    // Rounded down, so the row of buttons stays within a frame scaled with the dialog.
    const int buttonWidth =
        std::max((imageWidth + kButtonMargin) * scale / kDefaultDpi, width + kButtonMargin);
    // An image 15 high gives 22 at kDefaultDpi. At one and a half times that, 22 becomes 33; were
    // the image doubled to 30, the second term, 37, would win, so that the image and its margin
    // still fit.
    const int buttonHeight =
        std::max((imageHeight + kButtonMargin) * scale / kDefaultDpi, height + kButtonMargin);
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth, buttonHeight));
    TBADDBITMAP bitmap{nullptr, reinterpret_cast<UINT_PTR>(m_bitmap.GetSafeHandle())};
    if (images > 0 && SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images),
                                  reinterpret_cast<LPARAM>(&bitmap)) == -1)
        return false;
    if (!SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())))
        return false;
    // Set only after the control has taken everything: a failed load leaves the list empty, and
    // OnUpdateCmdUI then does nothing.
    m_commands = std::move(commands);
    m_states.assign(m_commands.size(), CCmdUI::kUnknownState);
    m_resourceId = resourceId;
    m_dpi = dpi;
    return true;
}

bool CToolBar::ReloadForDpi(UINT dpi)
{
    if (!m_hWnd || m_commands.empty() || dpi == m_dpi)
        return m_hWnd != nullptr;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(&placement);
    // The sibling just above in the Z order, null for the topmost. Like the placement, it must be
    // read before the window is destroyed.
    const HWND before = ::GetWindow(m_hWnd, GW_HWNDPREV);
    CWnd* const parent = m_pParent;
    const DWORD style = m_style;
    const UINT id = m_id;
    const UINT resourceId = m_resourceId;

    // The window first: it draws from the bitmap.
    DestroyWindow();
    m_commands.clear();
    m_states.clear();
    m_bitmap.DeleteObject();
    if (!Create(parent, style, id) || !LoadToolBar(resourceId, dpi))
        return false;
    SetWindowPlacement(&placement);
    SetWindowPos(before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

SIZE CToolBar::GetButtonsSize() const
{
    SIZE size{};
    const auto count = static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item{};
        if (::SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&item))) {
            // The furthest edges count, not a sum of widths: right edges of 23, 29 and 52 give 52.
            // Without buttons the size stays zero.
            size.cx = std::max(size.cx, item.right);
            size.cy = std::max(size.cy, item.bottom);
        }
    }
    return size;
}

void CToolBar::OnUpdateCmdUI(CWnd& target, bool disableIfNoHandler)
{
    for (size_t i = 0; i < m_commands.size(); ++i) {
        const UINT command = m_commands[i];
        if (command == 0)
            continue;
        CCmdUI cmdUI(m_hWnd, command, m_states[i]);
        target.UpdateCommandState(command, cmdUI);
        // A target that did not call Enable leaves the choice to whether it has a handler for the
        // command at all.
        if (disableIfNoHandler && !cmdUI.EnableChanged())
            cmdUI.Enable(target.HasCommandHandler(command));
    }
}

void CToolBar::OnMouseMove(UINT, POINT)
{
    Default();
    ReleaseToolTip();
}

void CToolBar::OnLButtonDown(UINT, POINT)
{
    Default();
    ReleaseToolTip();
    // After Default, in which the control itself changes the state of the button pressed.
    ForgetStates();
}

void CToolBar::OnLButtonUp(UINT, POINT)
{
    Default();
    ReleaseToolTip();
    ForgetStates();
}

void CToolBar::OnLButtonDblClk(UINT, POINT)
{
    // Windows sends this in place of the second button-down message, so it needs the same steps.
    Default();
    ReleaseToolTip();
    ForgetStates();
}

void CToolBar::ReleaseToolTip()
{
    // Asked for only once the mouse has come: Wine's toolbar makes its tooltip at the
    // first mouse move, or at this question, and the tooltip shows only after the mouse
    // has rested on a button. Made at the start, it would cost a pop-up and its tools.
    // The toolbar destroys its tooltip itself.
    if (m_toolTipReleased)
        return;
    // Null while there is no tooltip, as without TBSTYLE_TOOLTIPS: the flag then stays false and
    // the next mouse message asks again.
    if (const HWND toolTip = reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS))) {
        KeepToolTipUnowned(toolTip);
        m_toolTipReleased = true;
    }
}

void CToolBar::ForgetStates()
{
    // The length stays, so the indexes still match m_commands; the next SetState for a button asks
    // the control.
    m_states.assign(m_states.size(), CCmdUI::kUnknownState);
}
