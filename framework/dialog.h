#pragma once
// Dialogs from templates, modal with the framework's own loop or modeless.
//
// The dialog procedure stores the object at WM_INITDIALOG and hooks the
// dialog's window procedure, so every later message goes through the
// message map and Default() is the dialog's own processing.

#include <windows.h>

#include <utility>
#include <vector>

#include "framework/dpi.h"
#include "framework/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    // Without a parent, a modal dialog is owned by the application's main window.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    // The fonts made for another DPI go with the object, after the window.
    ~CDialog() override;

    // Creates the dialog, disables its owner and runs the loop until
    // EndDialog; then gives the activation back to the owner, destroys the
    // window through DestroyWindow() and returns the result given to
    // EndDialog (-1 when the dialog could not be created or WM_QUIT came).
    virtual INT_PTR DoModal();

    // Creates the dialog modeless; its messages are served by whatever
    // loop runs, which lets it pre-translate its keys.
    bool Create(UINT templateId, CWnd* parent = nullptr);

    // Ends the modal loop with `result` after the current message.
    void EndDialog(INT_PTR result);

    // Runs DoDataExchange in one direction: true to read the controls into
    // the members (and validate), false to show the members. Reading returns
    // false when a field failed; its message has been shown then.
    bool UpdateData(bool saveAndValidate = true);

    // The dialog's control `id`, looked up once per window: the controls of
    // its template live as long as it does, and each lookup lists the
    // dialog's children (under Wine a request to the server). Data exchange
    // finds its controls here.
    HWND GetDlgItem(int id) const;

    // Asked after every message of the modal loop: true to go on.
    virtual bool ContinueModal();

    bool PreTranslateMessage(MSG& msg) override;

    // The DPI the dialog is laid out for: the window's at creation, then the
    // one of the last WM_DPICHANGED.
    UINT GetDpi() const { return m_dpi; }

protected:
    // The base shows the members (UpdateData(false)) and returns TRUE, which
    // lets the system focus the first tab stop.
    virtual BOOL OnInitDialog();
    // Reads and validates the fields; ends the dialog with IDOK when they pass.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange& dx);

    // Takes the suggested rectangle and lays the controls and their fonts
    // out for `dpi`, scaled from the layout the dialog had at its first
    // change of DPI (the one of its creation), so a return to that DPI gives
    // that layout back exactly. The places scale as the dialog's font does,
    // as the dialog manager lays a template out in its font's units; the
    // window grows beyond the suggested size where the controls need it. The dialog manager of
    // Windows, which would scale a per-monitor v2 dialog itself, is told at creation not to. Wine
    // sends no WM_DPICHANGED.
    void OnDpiChanged(UINT dpi, const RECT* suggested);
    // Only the layout, for a dialog that places its window itself.
    void ScaleLayoutForDpi(UINT dpi);
    // The client area the controls' layout takes at the current DPI: the one of the
    // layout scaled from, scaled as the controls are; the window's own client area while
    // it has had no change of DPI.
    SIZE LayoutClientSize() const;

    const MessageMap& GetMessageMap() const override { return kMessageMap; }
    static const MessageMap kMessageMap;

private:
    friend class CWnd;

    void OnWindowPosChanging(WINDOWPOS* position);

    // The place and font of one control in the layout scaled from.
    struct ControlPlace {
        HWND control;
        RECT rect;  // in the dialog's client area
        HFONT font;
    };
    // A font of the layout scaled from, and its copy for the current DPI.
    struct ScaledFont {
        HFONT original;
        LOGFONTW logFont;
        HFONT scaled;  // owned; null at the layout's own DPI
    };

    void CaptureDpiLayout();
    // The dialog manager's base units of `font`: the average width of the
    // letters a-z and A-Z, in whole pixels, and the height of a line.
    static SIZE MeasureFontUnits(HFONT font);
    // The font the controls that had `original` have at the current DPI.
    HFONT FontForDpi(HFONT original) const;
    void ReleaseDpiLayout();

    HWND ModalOwner() const;
    BOOL InitDialog(HWND window);
    void CenterWindow();

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static const MessageEntry kMessageEntries[];

    // The controls looked up so far, by id.
    mutable std::vector<std::pair<int, HWND>> m_controls;
    UINT m_templateId;
    CWnd* m_pParent;
    INT_PTR m_modalResult = -1;
    bool m_inModalLoop = false;
    bool m_ended = false;
    bool m_initializing = false;
    bool m_placedByInit = false;

    UINT m_dpi = kDefaultDpi;
    // The layout scaled from, taken at the first change of DPI.
    UINT m_layoutDpi = 0;
    std::vector<ControlPlace> m_layout;
    std::vector<ScaledFont> m_fonts;
    SIZE m_layoutClient{};
    HFONT m_dialogFont = nullptr;
    SIZE m_layoutUnits{};
    // From the layout scaled from to the current one.
    LayoutScale m_scale;
};
