/*
 * Starts Notepad, finds its window through the process id and gives it the focus through the X
 * server; the destructor ends the process. The constructor finishes with Activate, which a test
 * can call again once another window has taken the focus.
 */
#include "harness/other_program.h"

#include <string>

#include "harness/pxtape_app.h"
#include "harness/wait.h"
#include "harness/window_readers.h"
#include "harness/x_server.h"

namespace e2e {

OtherProgram::OtherProgram()
{
    // CreateProcessW may write into the command line, so it gets a writable buffer, not a literal.
    std::wstring commandLine = L"notepad.exe";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &m_process)) {
        throw HarnessError("Notepad does not start (error " + std::to_string(GetLastError()) + ")");
    }
    m_window =
        WaitForValue([&] { return FindTopLevel(m_process.dwProcessId, "Notepad"); }, kStartTimeout);
    if (!m_window || !WaitFor([&] { return IsOnXScreen(m_window); }))
        throw HarnessError("Notepad's window does not come onto the screen");
    Activate();
}

OtherProgram::~OtherProgram()
{
    if (m_process.hProcess) {
        TerminateProcess(m_process.hProcess, 0);
        // TerminateProcess returns before the process is gone; the wait, bounded by kStateTimeout,
        // gives it time to end.
        WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(kStateTimeout.count()));
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
}

void OtherProgram::Activate() const
{
    if (!XActivate(m_window))
        throw HarnessError("Notepad does not take the focus\n" + DescribeXStacking());
}

}  // namespace e2e
