#include "framework/data_exchange.h"

#include <iterator>
#include <string_view>
#include <utility>

#include "framework/dialog.h"
#include "framework/framework_res.h"
#include "framework/text_rules.h"
#include "framework/win_app.h"

std::wstring ControlText(HWND control)
{
    const int length = ::GetWindowTextLengthW(control);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    const int read = ::GetWindowTextW(control, text.data(), length + 1);
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return text;
}

namespace {

// Rewrites the control only when its text differs: every rewrite repaints
// the field, and the main dialog shows its values on every mouse move. A
// short text is compared in a buffer on the stack.
void ShowText(HWND control, std::wstring_view text)
{
    wchar_t current[256];
    if (text.size() + 2 <= std::size(current)) {
        // Room for one character more than `text`, so a longer text differs.
        const int read = ::GetWindowTextW(control, current, static_cast<int>(text.size() + 2));
        if (read >= 0 && std::wstring_view(current, static_cast<size_t>(read)) == text)
            return;
    } else if (ControlText(control) == text) {
        return;
    }
    // NUL-terminated: the views shown are whole strings and number texts.
    ::SetWindowTextW(control, text.data());
}

}  // namespace

HWND CDataExchange::PrepareControl(int id)
{
    return Prepare(id, false);
}

HWND CDataExchange::PrepareEditControl(int id)
{
    return Prepare(id, true);
}

HWND CDataExchange::Prepare(int id, bool edit)
{
    if (m_failed)
        return nullptr;
    const HWND control = m_dialog.GetDlgItem(id);
    if (control) {
        m_lastControl = control;
        m_lastIsEdit = edit;
    }
    return control;
}

void CDataExchange::SetReportedFailure(HWND control, std::wstring text)
{
    m_reportedControl = control;
    m_reportedText = std::move(text);
}

void CDataExchange::Fail(const std::wstring& message)
{
    m_failed = true;
    if (m_lastControl && m_lastControl == m_reportedControl &&
        ControlText(m_lastControl) == m_reportedText)
        return;
    m_failureShown = true;
    m_dialog.MessageBox(message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    if (m_lastControl) {
        m_dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_lastControl), TRUE);
        if (m_lastIsEdit)
            ::SendMessageW(m_lastControl, EM_SETSEL, 0, -1);
    }
}

void DDX_Control(CDataExchange& dx, int id, CWnd& control)
{
    const HWND window = dx.Dialog().GetDlgItem(id);
    if (window && control.m_hWnd != window)
        control.Attach(window);
}

void DDX_Text(CDataExchange& dx, int id, int32_t& value)
{
    const HWND control = dx.PrepareEditControl(id);
    if (!control)
        return;
    if (!dx.Saving()) {
        ShowText(control, FormatInt(value).view());
    } else if (const auto read = ParseInt(ControlText(control))) {
        value = *read;
    } else {
        dx.Fail(LoadResourceString(IDS_FRAMEWORK_PARSE_INT));
    }
}

void DDX_Text(CDataExchange& dx, int id, double& value)
{
    const HWND control = dx.PrepareEditControl(id);
    if (!control)
        return;
    if (!dx.Saving()) {
        ShowText(control, FormatDouble(value).view());
    } else if (const auto read = ParseDouble(ControlText(control))) {
        value = *read;
    } else {
        dx.Fail(LoadResourceString(IDS_FRAMEWORK_PARSE_NUMBER));
    }
}

void DDX_Text(CDataExchange& dx, int id, std::wstring& value)
{
    const HWND control = dx.PrepareEditControl(id);
    if (!control)
        return;
    if (!dx.Saving())
        ShowText(control, value);
    else
        value = ControlText(control);
}

void DDX_Check(CDataExchange& dx, int id, int32_t& value)
{
    const HWND control = dx.PrepareControl(id);
    if (!control)
        return;
    const LRESULT state = ::SendMessageW(control, BM_GETCHECK, 0, 0);
    if (dx.Saving()) {
        value = static_cast<int32_t>(state);
        return;
    }
    const LRESULT wanted = value != 0 ? BST_CHECKED : BST_UNCHECKED;
    if (state != wanted)
        ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(wanted), 0);
}

void DDV_MinMaxInt(CDataExchange& dx, int32_t value, int32_t minValue, int32_t maxValue)
{
    if (!dx.Saving() || dx.Failed() || (value >= minValue && value <= maxValue))
        return;
    const std::wstring pattern = LoadResourceString(IDS_FRAMEWORK_PARSE_INT_RANGE);
    dx.Fail(ReplacePlaceholders(pattern, FormatInt(minValue).view(), FormatInt(maxValue).view()));
}
