// One run of the program under test: a copy of Pxtape.exe in a fresh folder of its own
// (so each test has its own settings file), started, found, and stopped again.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "harness/wait.h"

namespace e2e {

// The harness could not do its part (copy, start, find the main dialog): the test
// cannot go on. GoogleTest reports the message as the test's failure.
struct HarnessError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file copied into the run's folders before the start, under a name of its own.
struct CopiedFile {
    std::filesystem::path source;
    std::wstring name;
};

struct LaunchOptions {
    std::wstring exeName = L"Pxtape.exe";
    // Written beside the executable, named after it, before the start.
    std::optional<std::string> ini = std::nullopt;
    // Start in another folder than the executable's.
    bool otherWorkingDirectory = false;
    // Written into that other folder under the settings file's name, to show which of
    // the two the program reads.
    std::optional<std::string> decoyIniInWorkingDirectory = std::nullopt;
    // Copied beside the executable, and into the working folder (which may be the same).
    std::vector<CopiedFile> filesBesideExe = {};
    std::vector<CopiedFile> filesInWorkingDirectory = {};
    // The executable's folder inside the run's own folder; may be several levels deep.
    std::wstring folder = L"app";
    // Called with the executable's folder once the copies are made, before the start.
    std::function<void(const std::filesystem::path& exeFolder)> beforeStart = nullptr;
    // Under Wine: start the program from a Unix shell in its folder. Wine's CreateProcess
    // cannot start an image whose path is longer than MAX_PATH (it corrupts the caller's
    // heap), while the loader started in the folder runs it there with its full path.
    bool fromUnixShell = false;
    // Set for the program on top of the driver's environment, as NAME=value.
    std::vector<std::wstring> environment = {};
};

// The Unix path of a Windows one (Wine's own conversion); empty when there is none.
std::string UnixPath(const std::filesystem::path& path);

class PxtapeApp {
public:
    static void SetSourceExecutable(std::filesystem::path exe);
    static const std::filesystem::path& SourceExecutable();

    // Copies the executable (and the INI file) into a new folder; starts nothing yet.
    explicit PxtapeApp(LaunchOptions options);
    // Kills the program if it still runs and removes the folder.
    ~PxtapeApp();
    PxtapeApp(const PxtapeApp&) = delete;
    PxtapeApp& operator=(const PxtapeApp&) = delete;

    // Starts the program and waits for its main dialog; throws HarnessError if either fails.
    void Start();

    HWND MainDialog() const { return m_mainDialog; }
    DWORD ProcessId() const { return m_process.dwProcessId; }
    // The process's id on the Unix side, for Unix tools (strace, kill); only for a
    // program started from a Unix shell.
    std::optional<int> UnixProcessId() const;

    const std::filesystem::path& ExeFolder() const { return m_exeFolder; }
    const std::filesystem::path& WorkingDirectory() const { return m_workingDirectory; }
    std::filesystem::path ExePath() const { return m_exeFolder / m_options.exeName; }
    // The settings file the program should use: beside the executable, named after it.
    std::filesystem::path IniPath() const;
    std::filesystem::path IniName() const;
    std::optional<std::string> ReadIni() const;

    bool IsRunning() const;
    bool WaitForExit(Millis timeout = kStateTimeout) const;
    // The exit code once the program has ended; nothing while it runs.
    std::optional<DWORD> ExitCode() const;

    // Visible top-level dialogs of the process other than the main dialog (message
    // boxes, the About box), topmost first.
    std::vector<HWND> Popups() const;
    // Waits for such a dialog, with that caption when one is given.
    HWND WaitForPopup(std::optional<std::string_view> caption = std::nullopt,
                      Millis timeout = kStateTimeout) const;

private:
    void StartFromUnixShell();
    // Removes the run's folder, also a leftover of an earlier run; true when it is gone.
    bool RemoveRunFolder() const;

    LaunchOptions m_options;
    std::filesystem::path m_root;
    std::filesystem::path m_exeFolder;
    std::filesystem::path m_workingDirectory;
    PROCESS_INFORMATION m_process{};
    HWND m_mainDialog = nullptr;
};

}  // namespace e2e
