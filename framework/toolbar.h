#pragma once
// The comctl32 toolbar as a control bar: buttons from a toolbar resource,
// and check and enable states pulled from a window's message map.

#include <windows.h>

#include <vector>

#include "framework/dpi_scale.h"
#include "framework/gdi.h"
#include "framework/wnd.h"

// Control-bar styles, passed to CToolBar::Create along with the window
// styles. They share bits with toolbar styles of other meanings, so Create
// takes them out.
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;

// The child id of a toolbar.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

// The state query of one command, answered by the command-state handler of
// a message map (OnUpdateCommand). It changes a toolbar button only where
// the state asked for differs from what the button shows now: `state` holds
// the button's TBSTATE_ flags as last set or read, or kUnknownState, when
// they are read from the control first.
class CCmdUI {
public:
    static constexpr int kUnknownState = -1;

    CCmdUI(HWND toolbar, UINT id, int& state) : m_toolbar(toolbar), m_nID(id), m_state(state) {}
    CCmdUI(const CCmdUI&) = delete;
    CCmdUI& operator=(const CCmdUI&) = delete;

    void Enable(bool enable = true);
    // 0 released, any other value pressed.
    void SetCheck(int check = 1);

    UINT GetID() const { return m_nID; }
    bool EnableChanged() const { return m_enableChanged; }

private:
    void SetState(BYTE flag, bool on, UINT setMessage);

    HWND m_toolbar;
    UINT m_nID;
    int& m_state;
    bool m_enableChanged = false;
};

class CToolBar : public CWnd {
public:
    CToolBar() = default;
    // The window goes before the bitmap it draws from.
    ~CToolBar() override;

    // A child toolbar that stays where it is placed (at `rect`, in the parent's client
    // coordinates), with tooltips when `style` has CBRS_TOOLTIPS.
    bool Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                UINT id = AFX_IDW_TOOLBAR, const RECT& rect = {});

    // Adds the buttons of toolbar resource `resourceId` (type 241) as check
    // buttons, with the images of the bitmap of the same number, laid out
    // for `dpi`. At 96 each button is 7 pixels wider and higher than its
    // image. At another DPI the button and the separators scale with it,
    // and the images are enlarged pixel by pixel by the whole factor that
    // fits (ToolBarImageFactor) and centred in their buttons: never blurred.
    bool LoadToolBar(UINT resourceId, UINT dpi = kDefaultDpi);

    // Creates the toolbar again with the same styles, buttons and place, laid
    // out for `dpi` (a comctl32 toolbar takes an image size only before its
    // first image). The button states are read from the control again.
    bool ReloadForDpi(UINT dpi);
    UINT GetDpi() const { return m_dpi; }
    // The room the row of buttons takes, as the control lays it out: from the toolbar's
    // corner to the far edges of its buttons. The dialog font has no part in it, so a
    // frame given in dialog units may be too small or too large for it.
    SIZE GetButtonsSize() const;

    // Routes the state query of every button's command to `target`'s message
    // map. With `disableIfNoHandler`, a button whose state handler set no
    // enable state is enabled exactly when `target` has a command handler
    // for it. Only a state that differs from the one last set reaches the
    // control: this runs after every message of a modal loop.
    void OnUpdateCmdUI(CWnd& target, bool disableIfNoHandler);

protected:
    const MessageMap& GetMessageMap() const override { return kMessageMap; }
    static const MessageMap kMessageMap;

private:
    // A click changes a button's state in the control itself: a check
    // button's check, and under Wine also that of a disabled one, which
    // sends no command. The states are read from the control again after it.
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void ForgetStates();
    // The toolbar's tooltip comes with the mouse: each mouse message takes it from its
    // owner (see KeepToolTipUnowned) once it is there.
    void OnMouseMove(UINT flags, POINT point);
    void ReleaseToolTip();

    static const MessageEntry kMessageEntries[];

    CWnd* m_pParent = nullptr;
    DWORD m_style = 0;
    UINT m_id = 0;
    UINT m_resourceId = 0;
    UINT m_dpi = kDefaultDpi;
    std::vector<UINT> m_commands;  // per button, 0 for a separator
    std::vector<int> m_states;     // per button, as CCmdUI keeps it
    // The toolbar control draws from it but does not own it; it outlives the window.
    CBitmap m_bitmap;
    bool m_toolTipReleased = false;
};
