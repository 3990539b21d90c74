/*
 * Gives each run a folder of its own, starts the program there and clears both away at the end.
 * The constructor settles everything on disk, so files can still be inspected or changed before
 * Start. Start takes one of two routes, CreateProcessW or a Unix shell, and both must leave
 * m_process and m_mainDialog set, because the waits, the popup search and the destructor work from
 * these two. Failures on the way are thrown as HarnessError.
 */
#include "harness/pxtape_app.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "harness/ini_text.h"
#include "harness/text.h"
#include "harness/x_server.h"
#include "harness/window_readers.h"

namespace e2e {

namespace {

constexpr char kMainDialogCaption[] = "Pixtape";
constexpr char kDialogClass[] = "#32770";
constexpr char kMenuClass[] = "#32768";
constexpr Millis kCloseTimeout{2000};
constexpr DWORD kKillTimeout = 5000;

// One path shared by all runs, empty until SetSourceExecutable fills it; that has to happen before
// the first PxtapeApp is built.
std::filesystem::path& SourceExe()
{
    static std::filesystem::path exe;
    return exe;
}

// Wine's loader, by which a Unix shell starts a Windows program.
constexpr char kWineLoader[] = "/usr/lib/wine/wine64";

// Single-quoted for the shell.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Makes up a name but creates nothing. The process id keeps drivers that run side by side apart,
// the counter the runs of one driver: the second run of process 1234 gets pxtape-e2e-1234-2.
std::filesystem::path NewRunFolder()
{
    static std::atomic<unsigned> sequence{0};
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    return std::filesystem::path(temp) / (L"pxtape-e2e-" + std::to_wstring(GetCurrentProcessId()) +
                                          L"-" + std::to_wstring(++sequence));
}

void CopyFiles(const std::vector<CopiedFile>& files, const std::filesystem::path& folder)
{
    for (const CopiedFile& file : files) {
        // The error code form does not throw by itself, so the message can name both files.
        std::error_code error;
        std::filesystem::copy_file(file.source, folder / file.name,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            throw HarnessError("cannot copy " + ToUtf8(file.source.wstring()) + " to " +
                               ToUtf8((folder / file.name).wstring()) + ": " + error.message());
        }
    }
}

// The driver's environment block with `settings` (NAME=value) put over it; empty when
// there is nothing to change.
std::wstring EnvironmentWith(const std::vector<std::wstring>& settings)
{
    if (settings.empty())
        return {};
    auto name = [](const std::wstring& entry) {
        // The search starts at the second character because Windows keeps entries whose names
        // begin with an equals sign, such as =C:=C:\work; its name is =C:, not an empty string.
        const size_t equals = entry.find(L'=', 1);
        std::wstring upper = entry.substr(0, equals);
        // Variable names do not depend on case, so Path and PATH must count as the same one.
        CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
        return upper;
    };
    std::vector<std::wstring> entries;
    wchar_t* block = GetEnvironmentStringsW();
    // The block is a row of null-terminated strings that ends with an empty one.
    for (const wchar_t* entry = block; entry && *entry; entry += wcslen(entry) + 1) {
        bool replaced = false;
        for (const std::wstring& setting : settings)
            replaced = replaced || name(setting) == name(entry);
        if (!replaced)
            entries.emplace_back(entry);
    }
    if (block)
        FreeEnvironmentStringsW(block);
    // The settings come last and the entries they replace were left out above, so each replaced
    // name stands in the block once, with the new value.
    entries.insert(entries.end(), settings.begin(), settings.end());
    std::wstring environment;
    for (const std::wstring& entry : entries)
        environment += entry + L'\0';
    // The second null ends the block: A=1 and B=2 become A=1, null, B=2, null, null.
    return environment + L'\0';
}

// Where a program started from a Unix shell leaves its Unix process id.
constexpr wchar_t kUnixPidFile[] = L"unix-pid";

}  // namespace

std::string UnixPath(const std::filesystem::path& path)
{
    using ToUnix = char*(CDECL*)(const wchar_t*);
    // Wine's kernel32 exports this function and Windows' own does not; there the lookup gives null
    // and the result is an empty string.
    const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = toUnix ? toUnix(path.c_str()) : nullptr;
    if (!unixPath)
        return {};
    std::string result = unixPath;
    // Wine allocates the string on the process heap and leaves it to the caller to free.
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

void PxtapeApp::SetSourceExecutable(std::filesystem::path exe)
{
    SourceExe() = std::move(exe);
}

const std::filesystem::path& PxtapeApp::SourceExecutable()
{
    return SourceExe();
}

// The initializers build on each other in the order the members are declared: the options, then
// the root, the executable's folder inside it, and the working folder, which is the same one
// unless the options ask for another.
PxtapeApp::PxtapeApp(LaunchOptions options)
    : m_options(std::move(options)),
      m_root(NewRunFolder()),
      m_exeFolder(m_root / m_options.folder),
      m_workingDirectory(m_options.otherWorkingDirectory ? m_root / L"elsewhere" : m_exeFolder)
{
    std::error_code error;
    // Process ids are used again, so an earlier run may have left a folder of the same name. It
    // has to go first, as the copy of the executable below does not overwrite.
    RemoveRunFolder();
    std::filesystem::create_directories(m_exeFolder);
    std::filesystem::create_directories(m_workingDirectory);
    std::filesystem::copy_file(SourceExecutable(), ExePath(), error);
    if (error) {
        throw HarnessError("cannot copy " + ToUtf8(SourceExecutable().wstring()) + " to " +
                           ToUtf8(ExePath().wstring()) + ": " + error.message());
    }
    if (m_options.ini && !WriteFileText(IniPath(), *m_options.ini)) {
        throw HarnessError("cannot write " + ToUtf8(IniPath().wstring()));
    }
    if (m_options.decoyIniInWorkingDirectory) {
        // In the same folder the decoy would overwrite the real settings file, as both have the
        // same name.
        if (m_workingDirectory == m_exeFolder)
            throw HarnessError("a decoy needs another folder");
        if (!WriteFileText(m_workingDirectory / IniName(), *m_options.decoyIniInWorkingDirectory)) {
            throw HarnessError("cannot write the decoy settings file");
        }
    }
    CopyFiles(m_options.filesBesideExe, m_exeFolder);
    CopyFiles(m_options.filesInWorkingDirectory, m_workingDirectory);
    // Called here and not in Start, with the folders, settings and copied files in place.
    if (m_options.beforeStart)
        m_options.beforeStart(m_exeFolder);
}

PxtapeApp::~PxtapeApp()
{
    if (m_process.hProcess) {
        // Close it as the user would; a test that failed half-way may have left a message
        // box or a menu open, which would keep the close from coming through: then kill it.
        if (IsRunning() && m_mainDialog && Popups().empty() &&
            !FindTopLevel(ProcessId(), kMenuClass)) {
            // Posted, so that a program that no longer answers cannot hold up the driver; the wait
            // below is bounded by kCloseTimeout.
            PostMessageW(m_mainDialog, WM_CLOSE, 0, 0);
            WaitForExit(kCloseTimeout);
        }
        if (IsRunning()) {
            TerminateProcess(m_process.hProcess, 1);
            // Termination is not immediate, and the executable cannot be deleted while its process
            // still lives.
            WaitForSingleObject(m_process.hProcess, kKillTimeout);
        }
        // A program started through the Unix shell has no thread handle here, only the process
        // handle from OpenProcess.
        if (m_process.hThread)
            CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    // The image file can stay locked for a moment after the process has gone.
    WaitFor([&] { return RemoveRunFolder(); });
}

bool PxtapeApp::RemoveRunFolder() const
{
    // Windows' own file functions cannot reach below a path beyond MAX_PATH here.
    // The shell's rm runs on its own time: only where there is something to remove.
    if (m_options.fromUnixShell && GetFileAttributesW(m_root.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::string root = UnixPath(m_root);
        if (!root.empty() && RunUnixShell("rm -rf " + ShellQuoted(root))) {
            // RunUnixShell's success does not mean that rm has finished, so wait until the folder
            // is out of sight.
            WaitFor([&] { return GetFileAttributesW(m_root.c_str()) == INVALID_FILE_ATTRIBUTES; });
        }
    }
    std::error_code error;
    // A folder that does not exist is no error for remove_all, so a second call, or one after rm,
    // still returns true.
    std::filesystem::remove_all(m_root, error);
    return !error;
}

std::filesystem::path PxtapeApp::IniName() const
{
    // The name follows the executable: Pxtape.exe gives Pxtape.ini, and a run with another exeName
    // gets its own.
    return std::filesystem::path(m_options.exeName).stem().wstring() + L".ini";
}

std::filesystem::path PxtapeApp::IniPath() const
{
    return m_exeFolder / IniName();
}

std::optional<std::string> PxtapeApp::ReadIni() const
{
    return ReadFileText(IniPath());
}

void PxtapeApp::Start()
{
    if (m_options.fromUnixShell)
        return StartFromUnixShell();
    // Quoted because the path may contain spaces, which would otherwise split it into several
    // arguments.
    std::wstring commandLine = L"\"" + ExePath().wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Must outlive the call below, which gets a pointer into it. When it is empty, a null pointer
    // is passed and the program inherits the driver's environment.
    const std::wstring environment = EnvironmentWith(m_options.environment);
    if (!CreateProcessW(ExePath().c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT,
                        environment.empty() ? nullptr : const_cast<wchar_t*>(environment.data()),
                        m_workingDirectory.c_str(), &startup, &m_process)) {
        throw HarnessError("cannot start " + ToUtf8(ExePath().wstring()) + ": error " +
                           std::to_string(GetLastError()));
    }
    const DWORD process = m_process.dwProcessId;
    const ULONGLONG started = GetTickCount64();
    bool exited = false;
    // What the program had on the screen before it ended, if it ends: a program that
    // never made a window ended inside Wine or the C runtime; one that made its dialog
    // was closed by something.
    std::string windows;
    WaitFor(
        [&] {
            // Checked first, so that a program that ends early stops the wait at once instead of
            // using up the start timeout.
            exited = !IsRunning();
            if (exited)
                return true;
            m_mainDialog = FindTopLevel(process, kDialogClass, kMainDialogCaption);
            // The class names are gathered over the polls, so a window that has gone by the time
            // the program ends is still reported. The walk stops as soon as the main dialog is
            // found.
            for (HWND window = GetTopWindow(nullptr); window && !m_mainDialog;
                 window = GetWindow(window, GW_HWNDNEXT)) {
                if (ProcessOf(window) == process &&
                    windows.find(ClassName(window)) == std::string::npos)
                    windows += (windows.empty() ? "" : ", ") + ClassName(window);
            }
            return m_mainDialog != nullptr;
        },
        kStartTimeout);
    if (exited) {
        char text[96];
        std::snprintf(text, sizeof text, " (exit code 0x%08lX, %llu ms after it was started; ",
                      static_cast<unsigned long>(ExitCode().value_or(0)),
                      static_cast<unsigned long long>(GetTickCount64() - started));
        throw HarnessError(std::string("the program ended without showing its main dialog") + text +
                           "windows it had: " + (windows.empty() ? "none" : windows) + ")");
    }
    if (!m_mainDialog)
        throw HarnessError("no main dialog \"Pixtape\" within the start timeout");
}

void PxtapeApp::StartFromUnixShell()
{
    const std::string folder = UnixPath(m_exeFolder);
    if (folder.empty())
        throw HarnessError("no Unix path for " + ToUtf8(m_exeFolder.wstring()));
    // The program is the Pixtape dialog that was not there before.
    const auto dialogs = [] {
        std::vector<HWND> found;
        for (HWND w = FindWindowA(kDialogClass, kMainDialogCaption); w;
             w = FindWindowExA(nullptr, w, kDialogClass, kMainDialogCaption)) {
            found.push_back(w);
        }
        return found;
    };
    const std::vector<HWND> before = dialogs();
    // The shell's process id is the program's: it becomes Wine's loader, which
    // becomes the program.
    const std::string pidFile = UnixPath(m_root / kUnixPidFile);
    // The inner sh is needed because $$ in a background part of the outer shell would still give
    // the outer shell's id. The pid file is the first argument after the script, which sh -c takes
    // as $0. As exec keeps the process id, the number written before it stays valid for the
    // loader. The streams are cut off from the driver's.
    const std::string command = "cd " + ShellQuoted(folder) +
                                " && exec sh -c 'echo $$ >\"$0\" && exec " + kWineLoader + " ./" +
                                ToUtf8(m_options.exeName) + "' " + ShellQuoted(pidFile) +
                                " >/dev/null 2>&1 </dev/null &";
    RunUnixCommand(command);
    // Dialogs seen before the command are skipped, and a new one counts once it is visible.
    m_mainDialog = WaitForValue(
        [&]() -> HWND {
            for (HWND window : dialogs()) {
                if (std::find(before.begin(), before.end(), window) == before.end() &&
                    IsWindowVisible(window)) {
                    return window;
                }
            }
            return nullptr;
        },
        kStartTimeout);
    if (!m_mainDialog)
        throw HarnessError("no main dialog \"Pixtape\" within the start timeout");
    // The shell gives back no process handle, so the process is traced from its dialog. The rights
    // cover what the other methods do: wait, read the exit code and terminate.
    m_process.dwProcessId = ProcessOf(m_mainDialog);
    m_process.hProcess =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                    m_process.dwProcessId);
    if (!m_process.hProcess)
        throw HarnessError("cannot open the started program's process");
}

std::optional<int> PxtapeApp::UnixProcessId() const
{
    const std::optional<std::string> text = ReadFileText(m_root / kUnixPidFile);
    if (!m_options.fromUnixShell || !text)
        return std::nullopt;
    // The file holds the number and a line feed, so "1234\n" gives 1234. Text without a number
    // gives 0, which counts as no id.
    const int pid = std::atoi(text->c_str());
    return pid > 0 ? std::optional<int>(pid) : std::nullopt;
}

bool PxtapeApp::IsRunning() const
{
    // A wait of zero only asks for the state: a timeout means that the process has not ended.
    // Before Start there is no handle, and the answer is false.
    return m_process.hProcess && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

bool PxtapeApp::WaitForExit(Millis timeout) const
{
    return m_process.hProcess &&
           WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(timeout.count())) ==
               WAIT_OBJECT_0;
}

std::optional<DWORD> PxtapeApp::ExitCode() const
{
    DWORD code = 0;
    // GetExitCodeProcess also succeeds for a running process and then gives STILL_ACTIVE (259),
    // hence the check with IsRunning first.
    if (!m_process.hProcess || IsRunning() || !GetExitCodeProcess(m_process.hProcess, &code)) {
        return std::nullopt;
    }
    return code;
}

std::vector<HWND> PxtapeApp::Popups() const
{
    std::vector<HWND> popups;
    for (HWND window : VisibleTopLevelWindows(ProcessId(), kDialogClass)) {
        if (window != m_mainDialog)
            popups.push_back(window);
    }
    return popups;
}

HWND PxtapeApp::WaitForPopup(std::optional<std::string_view> caption, Millis timeout) const
{
    // The popups are listed afresh on each poll, since a dialog may appear or get its caption
    // while waiting. Without a caption the first one listed is taken.
    return WaitForValue(
        [&]() -> HWND {
            for (HWND popup : Popups()) {
                if (!caption || WindowText(popup) == *caption)
                    return popup;
            }
            return nullptr;
        },
        timeout);
}

}  // namespace e2e
