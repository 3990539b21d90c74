#pragma once
// Dialog data exchange. A dialog's DoDataExchange lists each field once as
// {control, member, rule}; the list runs in both directions:
//
//   void CSomeDlg::DoDataExchange(CDataExchange& dx)
//   {
//       DDX_Control(dx, IDC_START, m_startButton);
//       DDX_Text(dx, IDC_PEN_SIZE, m_penSize);
//       DDV_MinMaxInt(dx, m_penSize, 1, 255);
//   }
//
// Showing writes each member into its control. Saving reads each control
// into its member and validates it; the first field that fails shows the
// standard message, takes the focus with its text selected and ends the
// exchange, so it and the fields after it keep their members (an integer
// out of range has been stored before its range check fails).

#include <windows.h>

#include <cstdint>
#include <string>

class CDialog;
class CWnd;

class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate)
        : m_dialog(dialog),
          m_saving(saveAndValidate)
    {
    }
    CDataExchange(const CDataExchange&) = delete;
    CDataExchange& operator=(const CDataExchange&) = delete;

    bool Saving() const { return m_saving; }
    bool Failed() const { return m_failed; }
    CDialog& Dialog() const { return m_dialog; }

    // The control of the next field, remembered as the one a failure
    // focuses; null when the dialog has no such control or the exchange has
    // already failed.
    HWND PrepareControl(int id);
    HWND PrepareEditControl(int id);

    // Shows `message`, puts the focus into the last prepared control (an
    // edit with its text selected) and ends the exchange.
    void Fail(const std::wstring& message);

    // A failure the user has been shown already: should `control` fail again
    // while it still holds `text`, the exchange ends as failed without a
    // message and without moving the focus.
    void SetReportedFailure(HWND control, std::wstring text);
    // The control of the field that failed (null while none has), and
    // whether its message was shown.
    HWND FailedControl() const { return m_failed ? m_lastControl : nullptr; }
    bool FailureShown() const { return m_failureShown; }

private:
    HWND Prepare(int id, bool edit);

    CDialog& m_dialog;
    const bool m_saving;
    bool m_failed = false;
    bool m_failureShown = false;
    HWND m_lastControl = nullptr;
    bool m_lastIsEdit = false;
    HWND m_reportedControl = nullptr;
    std::wstring m_reportedText;
};

// Binds `control` to the dialog's control `id` (on the first exchange, and
// again when the dialog has been created anew).
void DDX_Control(CDataExchange& dx, int id, CWnd& control);

// The text of a control, as the exchange reads it.
std::wstring ControlText(HWND control);

// Signed decimal text.
void DDX_Text(CDataExchange& dx, int id, int32_t& value);
// "%.15g" text; read back as a decimal number.
void DDX_Text(CDataExchange& dx, int id, double& value);
void DDX_Text(CDataExchange& dx, int id, std::wstring& value);
// A check box: shown ticked for any non-zero value, read as its state (0 or 1).
void DDX_Check(CDataExchange& dx, int id, int32_t& value);

// Saving only: `value`, just read from the last field, lies in [minValue, maxValue].
void DDV_MinMaxInt(CDataExchange& dx, int32_t value, int32_t minValue, int32_t maxValue);
