#include "ui/main/main_dlg.h"

#include <optional>
#include <string>
#include <vector>

#include "framework/data_exchange.h"
#include "framework/gdi.h"
#include "framework/text_rules.h"
#include "framework/toolbar.h"
#include "framework/win_app.h"
#include "res/resource.h"
#include "settings/window_place.h"
#include "ui/about/about_dlg.h"
#include "ui/main/settings_adapters.h"
#include "ui/monitors.h"
#include "ui/overlay/pseudo_desktop_wnd.h"

namespace {

// System-menu commands carry flags in their low four bits.
constexpr UINT kSystemCommandMask = 0xFFF0;

// Posted to itself when the dialog opens: the hot key is registered once the
// dialog shows, so a message about it has the dialog behind it.
constexpr UINT kRegisterHotKeyMessage = WM_APP + 16;

void ReportUnsavedSettings(HWND owner, const std::wstring& file)
{
    const std::wstring text =
        ReplacePlaceholders(LoadResourceString(IDS_SETTINGS_NOT_SAVED), file, {});
    ::MessageBoxW(owner, text.c_str(), GetAppName(), MB_OK | MB_ICONWARNING);
}

}  // namespace

constinit const MessageEntry CMainDlg::kMessageEntries[] = {
    OnMessage<WM_SYSCOMMAND, &CMainDlg::OnSysCommand>(),
    OnMessage<WM_PAINT, &CMainDlg::OnPaint>(),
    OnMessage<WM_QUERYDRAGICON, &CMainDlg::OnQueryDragIcon>(),
    OnControl<IDC_START, BN_CLICKED, &CMainDlg::OnStart>(),
    OnControl<IDC_UNIT_FROM_X, BN_CLICKED, &CMainDlg::OnUnitFromX>(),
    OnControl<IDC_UNIT_FROM_Y, BN_CLICKED, &CMainDlg::OnUnitFromY>(),
    OnControl<IDC_UNIT_FROM_DIST, BN_CLICKED, &CMainDlg::OnUnitFromDist>(),
    OnControl<IDC_USER_UNIT_SET, BN_CLICKED, &CMainDlg::OnUserUnitSet>(),
    OnCommand<ID_DRAW_LINE, &CMainDlg::OnDrawLine>(),
    OnUpdateCommand<ID_DRAW_LINE, &CMainDlg::OnUpdateDrawLine>(),
    OnCommand<ID_DRAW_RECT, &CMainDlg::OnDrawRect>(),
    OnUpdateCommand<ID_DRAW_RECT, &CMainDlg::OnUpdateDrawRect>(),
    OnCommand<ID_DRAW_CIRCLE, &CMainDlg::OnDrawCircle>(),
    OnUpdateCommand<ID_DRAW_CIRCLE, &CMainDlg::OnUpdateDrawCircle>(),
    OnCommand<ID_TOPMOST, &CMainDlg::OnTopMost>(),
    OnUpdateCommand<ID_TOPMOST, &CMainDlg::OnUpdateTopMost>(),
    OnCommand<ID_USE_ZOOM, &CMainDlg::OnUseZoom>(),
    OnUpdateCommand<ID_USE_ZOOM, &CMainDlg::OnUpdateUseZoom>(),
    OnCommand<ID_DRAW_POLYLINE, &CMainDlg::OnDrawPolyLine>(),
    OnUpdateCommand<ID_DRAW_POLYLINE, &CMainDlg::OnUpdateDrawPolyLine>(),
    OnCommand<ID_MEASURE_SPACING, &CMainDlg::OnMeasureSpacing>(),
    OnUpdateCommand<ID_MEASURE_SPACING, &CMainDlg::OnUpdateMeasureSpacing>(),
    OnNotify<TTN_NEEDTEXTW, &CMainDlg::OnToolTipNeedText>(),
    OnMessage<WM_NCHITTEST, &CMainDlg::OnNcHitTest>(),
    OnMessage<WM_INITMENU, &CMainDlg::OnInitMenu>(),
    OnMessage<WM_DISPLAYCHANGE, &CMainDlg::OnDisplayChange>(),
    OnMessage<WM_DPICHANGED, &CMainDlg::OnDpiChanged>(),
    OnMessage<WM_HOTKEY, &CMainDlg::OnHotKey>(),
    OnMessage<WM_TIMER, &CMainDlg::OnTimer>(),
    OnPrivateMessage<kRegisterHotKeyMessage, &CMainDlg::OnRegisterHotKey>(),
    OnPrivateMessage<NotifyIcon::kCallbackMessage, &CMainDlg::OnNotifyIcon>(),
    OnRegisteredMessage<kTaskbarCreatedMessage, &CMainDlg::OnTaskbarCreated>(),
    OnCommand<ID_NOTIFY_MEASURE, &CMainDlg::OnNotifyMeasure>(),
    OnCommand<ID_NOTIFY_SHOW, &CMainDlg::OnNotifyShow>(),
    OnCommand<ID_NOTIFY_SETUP, &CMainDlg::OnNotifySetup>(),
    OnCommand<ID_NOTIFY_EXIT, &CMainDlg::OnNotifyExit>(),
    OnMessage<WM_DESTROY, &CMainDlg::OnDestroy>(),
};

constinit const MessageMap CMainDlg::kMessageMap{&CDialog::kMessageMap, kMessageEntries};

CMainDlg::CMainDlg(Settings& settings, CWnd* parent)
    : CDialog(IDD_MAIN, parent),
      m_settings(settings),
      m_measurement(settings.shape, m_view),
      m_hIcon(::LoadIconW(GetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      // The icon's own small image, not the large one shrunk by the system.
      m_hSmallIcon(static_cast<HICON>(::LoadImageW(
          GetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
          ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED)))
{
}

// ---------------------------------------------------------------------------
// Life of the dialog

BOOL CMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    AddSystemMenuItems();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));

    // Made where the template's hidden frame marks its place, before the dialog goes to its
    // stored place: the room the toolbar needs may make the dialog larger.
    if (!m_toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS,
                          AFX_IDW_TOOLBAR, m_toolBarRoom.ToolBarFrame()))
        return FALSE;
    if (!m_toolBar.LoadToolBar(IDR_TOOLBAR, GetDpi()))
        return FALSE;
    m_toolBarRoom.FitToolBar(LayoutClientSize());

    if (const CWinApp* app = GetApp()) {
        AppProfileStore profile(*app);
        m_settings = Settings::load(profile);
        m_measurement.userUnit = m_settings.userUnit;
        MoveToStoredPlace();
    }
    UpdateData(false);
    // The dialog is made below every topmost window: only the flag set has something to do.
    if (m_settings.topMost)
        ApplyTopMost();

    ShowStartIcon(IDI_IDLE);

    if (m_settings.tray)
        m_notifyIcon.Show(m_hWnd);
    ::PostMessageW(m_hWnd, kRegisterHotKeyMessage, 0, 0);
    m_sessionEnd.Create();
    return TRUE;
}

void CMainDlg::MoveToStoredPlace()
{
    const std::vector<Rect> workAreas = MonitorWorkAreas();
    const std::optional<Point> place =
        m_settings.dialogPlace(SizeOf(WindowEdges(*this)), CaptionHeight(m_hWnd), workAreas);
    // Not shown yet: showing it activates it and brings it to the top.
    if (place)
        SetWindowPos(nullptr, place->x, place->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::KeepReachable()
{
    // A minimized window's rectangle is the icon's parking place; it comes
    // back at its own place, which the next change or mode end checks.
    if (IsIconic())
        return;
    const Rect window = WindowEdges(*this);
    const Point now{window.left, window.top};
    const std::vector<Monitor> monitors = AttachedMonitors();
    const Point place = PlaceOnMonitors(now, SizeOf(window), CaptionHeight(m_hWnd), monitors);
    if (place != now)
        SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::SetParentKeepingPlace(HWND parent)
{
    RECT before{};
    GetWindowRect(&before);
    SetParent(parent);
    POINT place{before.left, before.top};
    if (parent != ::GetDesktopWindow())
        ::ScreenToClient(parent, &place);
    SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::AddSystemMenuItems()
{
    const HMENU systemMenu = ::GetSystemMenu(m_hWnd, FALSE);
    if (!systemMenu)
        return;
    const std::wstring copy = LoadResourceString(IDS_COPY_MEASUREMENT);
    if (!copy.empty()) {
        ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(systemMenu, MF_STRING, IDM_COPY_MEASUREMENT, copy.c_str());
    }
    const std::wstring setup = LoadResourceString(IDS_SETUP);
    if (!setup.empty()) {
        ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(systemMenu, MF_STRING, IDM_SETUP, setup.c_str());
    }
    const std::wstring about = LoadResourceString(IDS_ABOUTBOX);
    if (!about.empty())
        ::AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, about.c_str());
    ::DeleteMenu(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND);
    ::DeleteMenu(systemMenu, SC_SIZE, MF_BYCOMMAND);
}

void CMainDlg::DoDataExchange(CDataExchange& dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TOOLBAR_POS, m_toolbarPos);
    DDX_Control(dx, IDC_START, m_startButton);
    DDX_Text(dx, IDC_PIXEL_X, m_measurement.pixelDx);
    DDX_Text(dx, IDC_PIXEL_Y, m_measurement.pixelDy);
    DDX_Text(dx, IDC_PIXEL_DIST, m_measurement.pixelDist);
    DDX_Text(dx, IDC_USER_DIST, m_measurement.userDist);
    DDX_Text(dx, IDC_USER_X, m_measurement.userDx);
    DDX_Text(dx, IDC_USER_Y, m_measurement.userDy);
    DDX_Text(dx, IDC_USER_UNIT, m_measurement.userUnit);
}

bool CMainDlg::DestroyWindow()
{
    // The overlay and the zoom window go first: the zoom window's place is
    // among the settings saved below.
    if (m_pPseudoDesktop)
        m_pPseudoDesktop->Close();
    // Told once when the file is not written; the program still ends as usual.
    if (m_hWnd && !SaveSettings()) {
        if (const CWinApp* app = GetApp())
            ReportUnsavedSettings(m_hWnd, app->ProfileName());
    }
    return CDialog::DestroyWindow();
}

bool CMainDlg::SaveSettings()
{
    CWinApp* app = GetApp();
    if (!app)
        return true;
    AppProfileStore profile(*app);
    m_settings.userUnit = m_measurement.userUnit;
    // A minimized window's rectangle is the icon's parking place, not where
    // the dialog should come back.
    const std::optional<Rect> window =
        IsIconic() ? std::nullopt : std::optional<Rect>(WindowEdges(*this));
    return app->SaveProfile([&] { return m_settings.save(profile, window); });
}

void CMainDlg::OnSessionEnding()
{
    // The process ends once this returns, so a failed save is not told: not
    // now, with no time for a message box, and not at the next start either,
    // as the one file the program writes is the one that could not be
    // written. The next exit tells if the trouble lasts.
    if (m_pPseudoDesktop)
        m_pPseudoDesktop->Close();
    if (m_hWnd)
        SaveSettings();
}

bool CMainDlg::ContinueModal()
{
    m_toolBar.UpdateButtons(*this);
    return CDialog::ContinueModal();
}

// ---------------------------------------------------------------------------
// The measurement's view

void CMainDlg::ShowValues()
{
    UpdateData(false);
}

void CMainDlg::ReportInvalidUnit()
{
    MessageBox(LoadResourceString(IDS_SET_OVER_ZERO).c_str(), nullptr, MB_OK);
}

// ---------------------------------------------------------------------------
// Window messages

void CMainDlg::OnSysCommand(UINT command, POINT)
{
    switch (command & kSystemCommandMask) {
    case IDM_ABOUTBOX: {
        CAboutDlg about;
        about.DoModal();
        break;
    }
    case IDM_SETUP:
        DoSetup();
        break;
    case IDM_COPY_MEASUREMENT:
        CopyMeasurement();
        break;
    case SC_MINIMIZE:
        if (m_notifyIcon.IsShown())
            HideInNotificationArea();
        else
            Default();
        break;
    default:
        Default();
        break;
    }
}

void CMainDlg::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(m_hWnd);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int iconWidth = ::GetSystemMetrics(SM_CXICON);
    const int iconHeight = ::GetSystemMetrics(SM_CYICON);
    RECT client{};
    GetClientRect(&client);
    const int x = (client.right - client.left - iconWidth + 1) / 2;
    const int y = (client.bottom - client.top - iconHeight + 1) / 2;
    ::DrawIcon(dc, x, y, m_hIcon);
}

HICON CMainDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

LRESULT CMainDlg::OnNcHitTest(POINT)
{
    // The background outside the controls moves the dialog like its caption.
    const LRESULT hit = Default();
    return hit == HTCLIENT ? HTCAPTION : hit;
}

void CMainDlg::OnDpiChanged(UINT dpi, const RECT* suggested)
{
    // The layout scaled from is the template's: the room made for the toolbar is made anew
    // for its buttons at the new scale.
    m_toolBarRoom.UndoToolBarGrowth();
    CDialog::OnDpiChanged(dpi, suggested);
    // The toolbar's images at the new scale; its frame has been scaled with the other controls.
    if (m_toolBar.ReloadForDpi(GetDpi())) {
        m_toolBarRoom.FitToolBar(LayoutClientSize());
        m_toolBar.UpdateButtons(*this);
    }
}

void CMainDlg::OnInitMenu(HMENU menu)
{
    ::EnableMenuItem(menu, IDM_SETUP, MF_BYCOMMAND | (m_pPseudoDesktop ? MF_GRAYED : MF_ENABLED));
}

void CMainDlg::OnDisplayChange(UINT, int, int)
{
    // During measurement mode the dialog lies on the overlay, which hears of
    // the change and ends the mode; the check then follows in OnOverlayClosing.
    Default();
    if (!m_pPseudoDesktop)
        KeepReachable();
}

bool CMainDlg::OnToolTipNeedText(UINT_PTR, TOOLTIPTEXTW* request, LRESULT*)
{
    // A toolbar button asks by its command, whose string is its tip. Named by
    // its resource, the tooltip loads it whole, however long it is.
    const UINT_PTR id = request->hdr.idFrom;
    if (id > 0xFFFF || LoadResourceString(static_cast<UINT>(id)).empty())
        return false;
    request->hinst = GetResourceHandle();
    request->lpszText = MAKEINTRESOURCEW(id);
    return true;
}

// ---------------------------------------------------------------------------
// Buttons

void CMainDlg::OnStart()
{
    if (!m_pPseudoDesktop)
        EnterMeasureMode();
    else
        m_pPseudoDesktop->Close();
}

void CMainDlg::OnUnitFromX()
{
    m_measurement.calibrateFromDx();
}

void CMainDlg::OnUnitFromY()
{
    m_measurement.calibrateFromDy();
}

void CMainDlg::OnUnitFromDist()
{
    m_measurement.calibrateFromDist();
}

void CMainDlg::OnUserUnitSet()
{
    // A text that cannot be read has been reported; the unit then keeps its value.
    UpdateData(true);
    m_measurement.applyTypedUnit();
}
