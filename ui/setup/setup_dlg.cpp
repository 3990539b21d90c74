#include "ui/setup/setup_dlg.h"

#include "framework/data_exchange.h"
#include "framework/win_app.h"
#include "res/resource.h"
#include "ui/setup/hot_key_field.h"

constinit const MessageEntry CSetupDlg::kMessageEntries[] = {
    OnControl<IDC_ZOOM_WIDTH, EN_SETFOCUS, &CSetupDlg::OnSetFocusZoomSize>(),
    OnControl<IDC_ZOOM_HEIGHT, EN_SETFOCUS, &CSetupDlg::OnSetFocusZoomSize>(),
    OnControl<IDC_ZOOM_RATIO, EN_SETFOCUS, &CSetupDlg::OnSetFocusZoomSize>(),
    OnControl<IDC_PEN_SIZE, EN_SETFOCUS, &CSetupDlg::OnSetFocusPenSize>(),
    OnControl<IDC_WAIT_TIME, EN_SETFOCUS, &CSetupDlg::OnSetFocusWaitTime>(),
    OnControl<IDC_GUIDE_COLOR, BN_CLICKED, &CSetupDlg::OnGuideColor>(),
    OnControl<IDC_GUIDE_XOR, BN_CLICKED, &CSetupDlg::OnGuideXor>(),
    OnControl<IDC_PEN_COLOR, BN_CLICKED, &CSetupDlg::OnPenColor>(),
    OnControl<IDC_EDGE_TOLERANCE, EN_SETFOCUS, &CSetupDlg::OnSetFocusEdgeTolerance>(),
};

constinit const MessageMap CSetupDlg::kMessageMap{&CDialog::kMessageMap, kMessageEntries};

CSetupDlg::CSetupDlg(const Settings& settings) : CDialog(IDD_SETUP), m_settings(settings)
{
    // The buttons have no windows yet: their colours go straight into them.
    m_penColorButton.m_color = settings.penColor;
    m_guideColorButton.m_color = settings.guideColor;
}

CSetupDlg::~CSetupDlg() = default;

Settings CSetupDlg::Edited() const
{
    Settings edited = m_settings;
    edited.penColor = m_penColorButton.GetColor();
    edited.guideColor = m_guideColorButton.GetColor();
    return edited;
}

void CSetupDlg::DoDataExchange(CDataExchange& dx)
{
    CDialog::DoDataExchange(dx);
    if (m_quietRepeats)
        dx.SetReportedFailure(m_reportedControl, m_reportedText);

    DDX_Control(dx, IDC_PEN_COLOR, m_penColorButton);
    DDX_Control(dx, IDC_GUIDE_COLOR, m_guideColorButton);
    DDX_Text(dx, IDC_PEN_SIZE, m_settings.penSize);
    DDV_MinMaxInt(dx, m_settings.penSize, 1, 255);
    DDX_Text(dx, IDC_WAIT_TIME, m_settings.waitTime);
    DDV_MinMaxInt(dx, m_settings.waitTime, 0, 65535);
    DDX_Text(dx, IDC_ZOOM_HEIGHT, m_settings.zoomHeight);
    DDV_MinMaxInt(dx, m_settings.zoomHeight, 3, 1023);
    DDX_Text(dx, IDC_ZOOM_RATIO, m_settings.zoomRatio);
    DDV_MinMaxInt(dx, m_settings.zoomRatio, 2, 255);
    DDX_Text(dx, IDC_ZOOM_WIDTH, m_settings.zoomWidth);
    DDV_MinMaxInt(dx, m_settings.zoomWidth, 3, 1023);
    DDX_Text(dx, IDC_HELP_TEXT, m_helpText);
    DDX_Check(dx, IDC_GUIDE_XOR, m_settings.guideXor);
    DDX_Check(dx, IDC_LABEL, m_settings.label);
    DDX_Check(dx, IDC_ALL_MONITORS, m_settings.allMonitors);
    DDX_Check(dx, IDC_COLOR_INFO, m_settings.colorInfo);
    DDX_Text(dx, IDC_EDGE_TOLERANCE, m_settings.edgeTolerance);
    DDV_MinMaxInt(dx, m_settings.edgeTolerance, 0, kMaxEdgeTolerance);
    DDX_HotKey(dx, IDC_HOT_KEY, m_settings.hotKey);
    DDX_Check(dx, IDC_TRAY, m_settings.tray);

    if (dx.Saving())
        NoteOutcome(dx);
}

BOOL CSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_helpText.clear();
    m_guideColorButton.CreateSwatch();
    m_penColorButton.CreateSwatch();
    // A stored value outside its range is reported as the dialog opens.
    UpdateData(true);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Help texts and colours

void CSetupDlg::OnSetFocusZoomSize()
{
    ShowHelp(IDS_HELP_ZOOM_SIZE);
}

void CSetupDlg::OnSetFocusPenSize()
{
    ShowHelp(IDS_HELP_PEN_SIZE);
}

void CSetupDlg::OnSetFocusWaitTime()
{
    ShowHelp(IDS_HELP_WAIT_TIME);
}

void CSetupDlg::OnGuideColor()
{
    ShowHelp(IDS_HELP_GUIDE, &m_guideColorButton);
}

void CSetupDlg::OnGuideXor()
{
    ShowHelp(IDS_HELP_GUIDE);
}

void CSetupDlg::OnPenColor()
{
    ShowHelp(IDS_HELP_PEN_COLOR, &m_penColorButton);
}

void CSetupDlg::OnSetFocusEdgeTolerance()
{
    ShowHelp(IDS_HELP_EDGE_TOLERANCE);
}

void CSetupDlg::ShowHelp(UINT helpTextId, CColorButton* chooseColorOf)
{
    // A focus change while the colour dialog closes would start a handler
    // inside this one; the help text is this handler's to show.
    if (m_inHandler)
        return;
    m_inHandler = true;
    const bool showMembers = TakeOverTypedValues();
    m_helpText = LoadResourceString(helpTextId);
    if (chooseColorOf)
        chooseColorOf->ChooseColor();
    if (showMembers) {
        UpdateData(false);
    } else {
        // The exchange stopped at the failing field: the members of the
        // fields after it are stale, and showing them would undo the typing.
        ::SetDlgItemTextW(m_hWnd, IDC_HELP_TEXT, m_helpText.c_str());
    }
    m_inHandler = false;
}

// ---------------------------------------------------------------------------
// Reporting each failure once

// A failed exchange moves the focus, and every focus change into an edit
// starts a handler with its save exchange again. So a handler does not report
// the failure the user was shown last while its field still holds the same
// text; OK and every other failure are reported as usual.
bool CSetupDlg::TakeOverTypedValues()
{
    m_quietRepeats = true;
    const bool passed = UpdateData(true);
    m_quietRepeats = false;
    return passed || m_lastFailureShown;
}

void CSetupDlg::NoteOutcome(const CDataExchange& dx)
{
    m_lastFailureShown = dx.FailureShown();
    if (!dx.Failed()) {
        m_reportedControl = nullptr;
        m_reportedText.clear();
    } else if (dx.FailureShown()) {
        m_reportedControl = dx.FailedControl();
        m_reportedText = ControlText(m_reportedControl);
    }
}
