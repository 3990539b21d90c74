#pragma once
// The main dialog: the values of the measurement in pixels and in the
// user's unit, the unit calibration, the start button of measurement mode
// and the toolbar of shape, top-most and zoom commands. It runs modally for
// the whole life of the program.
//
// Its jobs have places of their own: the room its toolbar takes (ToolBarRoom),
// the toolbar's commands and the Setup dialog (main_dlg_commands.cpp), the hot
// key and the notification area (main_dlg_tray.cpp), and measurement mode with
// the copy of the measurement (main_dlg_measure.cpp).

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/session_end.h"
#include "measure/measurement.h"
#include "settings/settings.h"
#include "ui/main/dialog_toolbar.h"
#include "ui/main/hot_key.h"
#include "ui/main/notify_icon.h"
#include "ui/main/toolbar_room.h"
#include "ui/overlay/overlay_host.h"

class CCmdUI;
class CPseudoDesktopWnd;

class CMainDlg : public CDialog, private OverlayHost {
public:
    // `settings` is the process's record; the dialog loads it when it opens
    // and saves it when its window is destroyed.
    explicit CMainDlg(Settings& settings, CWnd* parent = nullptr);

    // Ends measurement mode if it is on, saves the settings, then destroys
    // the window.
    bool DestroyWindow() override;
    // Refreshes the toolbar's button states on every turn of the modal loop.
    bool ContinueModal() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    BOOL OnInitDialog() override;

    const MessageMap& GetMessageMap() const override { return kMessageMap; }
    static const MessageMap kMessageMap;

private:
    // The measurement reports to the dialog through this view, in the
    // measurement's own terms.
    class FieldsView final : public MeasurementView {
    public:
        explicit FieldsView(CMainDlg& dialog) : m_dialog(dialog) {}
        void refresh() override { m_dialog.ShowValues(); }
        void reportInvalidUnit() override { m_dialog.ReportInvalidUnit(); }

    private:
        CMainDlg& m_dialog;
    };

    // ---- OverlayHost (main_dlg_measure.cpp) --------------------------------
    const Settings& GetSettings() const override { return m_settings; }
    Measurement& GetMeasurement() override { return m_measurement; }
    // Returns this dialog to the desktop with its top-most state, on a
    // monitor that is there.
    void OnOverlayClosing() override;
    // Clears the zoom-use flag; the zoom button shows it at the toolbar's
    // next refresh.
    void OnZoomClosedByUser() override;
    void StoreZoomPlace(Point topLeft) override;
    void CopyText(std::u16string_view text) override;

    // ---- Message handlers, in the order of the message map -----------------
    void OnSysCommand(UINT command, POINT screenPoint);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnStart();
    void OnUnitFromX();
    void OnUnitFromY();
    void OnUnitFromDist();
    void OnUserUnitSet();
    void OnDrawLine();
    void OnUpdateDrawLine(CCmdUI* cmdUI);
    void OnDrawRect();
    void OnUpdateDrawRect(CCmdUI* cmdUI);
    void OnDrawCircle();
    void OnUpdateDrawCircle(CCmdUI* cmdUI);
    void OnTopMost();
    void OnUpdateTopMost(CCmdUI* cmdUI);
    void OnUseZoom();
    void OnUpdateUseZoom(CCmdUI* cmdUI);
    void OnDrawPolyLine();
    void OnUpdateDrawPolyLine(CCmdUI* cmdUI);
    void OnMeasureSpacing();
    void OnUpdateMeasureSpacing(CCmdUI* cmdUI);
    bool OnToolTipNeedText(UINT_PTR id, TOOLTIPTEXTW* request, LRESULT* result);
    LRESULT OnNcHitTest(POINT screenPoint);
    void OnInitMenu(HMENU menu);
    void OnDisplayChange(UINT bitsPerPixel, int width, int height);
    void OnDpiChanged(UINT dpi, const RECT* suggested);
    void OnHotKey(int id, UINT modifiers, UINT virtualKey);
    void OnTimer(UINT_PTR id);
    LRESULT OnRegisterHotKey(WPARAM, LPARAM);
    LRESULT OnNotifyIcon(WPARAM wParam, LPARAM lParam);
    LRESULT OnTaskbarCreated(WPARAM, LPARAM);
    void OnNotifyMeasure();
    void OnNotifyShow();
    void OnNotifySetup();
    void OnNotifyExit();
    void OnDestroy();

    // ---- Life of the dialog ------------------------------------------------
    // Writes the settings into the file in one step; false when the file stays
    // as it was.
    bool SaveSettings();
    // At the end of the Windows session: measurement mode ends and the
    // settings are saved as at a normal exit, without a word.
    void OnSessionEnding();
    // Shows the measurement's values in the fields.
    void ShowValues();
    void ReportInvalidUnit();
    // Goes to the place the settings hold, when there is one to go to.
    void MoveToStoredPlace();
    // Moves the dialog to where the placement rule puts it when its title bar
    // is reachable on no monitor (a monitor has gone); otherwise it stays.
    void KeepReachable();
    // Makes `parent` the dialog's parent (the desktop window: none), the
    // dialog staying where it is on the screen: a child's place is counted
    // from its parent's client area, which the overlay's may not start at
    // screen (0, 0).
    void SetParentKeepingPlace(HWND parent);
    void AddSystemMenuItems();

    // ---- Toolbar commands and Setup (main_dlg_commands.cpp) ----------------
    void DoSetup();
    void ApplyTopMost();
    // The shape buttons act as one group of radio buttons, locked while a
    // shape is in progress on the overlay.
    void UpdateShapeButton(CCmdUI* cmdUI, ShapeKind shape);

    // ---- The hot key and the notification area (main_dlg_tray.cpp) ---------
    // With the notification icon shown, the close box, Alt+F4 and Escape hide
    // the dialog there; otherwise they end the program.
    void OnCancel() override;
    // The icon in the notification area as the settings say; a dialog hidden
    // there comes back when the icon goes.
    void ApplyTray();
    // Ends measurement mode and hides the dialog in the notification area.
    void HideInNotificationArea();
    // Shows the dialog again where it was, from minimized or hidden.
    void RestoreDialog();
    // True when a dialog of the program's own (Setup, About, a message) holds
    // the input; it is brought forward instead of the main dialog's work.
    bool BringModalForward();

    // ---- Measurement mode and copies (main_dlg_measure.cpp) ----------------
    // The values as text from the copy template and, during measurement mode,
    // the picture of the shape, onto the clipboard; with shapes pinned, those
    // of every pinned shape.
    void CopyMeasurement();
    void EnterMeasureMode();
    void ShowStartIcon(UINT iconId);

    Settings& m_settings;
    CStatic m_toolbarPos;
    CButton m_startButton;
    FieldsView m_view{*this};
    Measurement m_measurement;
    CDialogToolBar m_toolBar;
    ToolBarRoom m_toolBarRoom{*this, m_toolbarPos, m_toolBar};
    // The overlay while measurement mode is on; it deletes itself.
    CPseudoDesktopWnd* m_pPseudoDesktop = nullptr;
    // The program's icon in the system's two sizes, shared: never destroyed.
    HICON m_hIcon;
    HICON m_hSmallIcon;
    GlobalHotKey m_hotKey;
    NotifyIcon m_notifyIcon;
    // The main dialog is a child of the overlay during measurement mode, and
    // Windows tells only top-level windows that the session ends.
    CSessionEndWnd m_sessionEnd{[this] { OnSessionEnding(); }};

    static const MessageEntry kMessageEntries[];
};
