#include "harness/pxtape_app.h"

#include <atomic>

#include "harness/ini_text.h"
#include "harness/text.h"
#include "harness/window_readers.h"

namespace e2e {

namespace {

constexpr char kMainDialogCaption[] = "Pixtape";
constexpr char kDialogClass[] = "#32770";
constexpr char kMenuClass[] = "#32768";
constexpr Millis kCloseTimeout{2000};
constexpr DWORD kKillTimeout = 5000;

std::filesystem::path& SourceExe() {
  static std::filesystem::path exe;
  return exe;
}

std::filesystem::path NewRunFolder() {
  static std::atomic<unsigned> sequence{0};
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  return std::filesystem::path(temp) /
         (L"pxtape-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(++sequence));
}

// The driver's environment block with `settings` (NAME=value) put over it; empty when
// there is nothing to change.
std::wstring EnvironmentWith(const std::vector<std::wstring>& settings) {
  if (settings.empty()) return {};
  auto name = [](const std::wstring& entry) {
    const size_t equals = entry.find(L'=', 1);
    std::wstring upper = entry.substr(0, equals);
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
  };
  std::vector<std::wstring> entries;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; entry && *entry; entry += wcslen(entry) + 1) {
    bool replaced = false;
    for (const std::wstring& setting : settings) replaced = replaced || name(setting) == name(entry);
    if (!replaced) entries.emplace_back(entry);
  }
  if (block) FreeEnvironmentStringsW(block);
  entries.insert(entries.end(), settings.begin(), settings.end());
  std::wstring environment;
  for (const std::wstring& entry : entries) environment += entry + L'\0';
  return environment + L'\0';
}

}  // namespace

void PxtapeApp::SetSourceExecutable(std::filesystem::path exe) { SourceExe() = std::move(exe); }

const std::filesystem::path& PxtapeApp::SourceExecutable() { return SourceExe(); }

PxtapeApp::PxtapeApp(LaunchOptions options)
    : m_options(std::move(options)),
      m_root(NewRunFolder()),
      m_exeFolder(m_root / L"app"),
      m_workingDirectory(m_options.otherWorkingDirectory ? m_root / L"elsewhere" : m_exeFolder) {
  std::error_code error;
  std::filesystem::remove_all(m_root, error);
  std::filesystem::create_directories(m_exeFolder);
  std::filesystem::create_directories(m_workingDirectory);
  std::filesystem::copy_file(SourceExecutable(), exePath(), error);
  if (error) {
    throw HarnessError("cannot copy " + ToUtf8(SourceExecutable().wstring()) + " to " +
                       ToUtf8(exePath().wstring()) + ": " + error.message());
  }
  if (m_options.ini && !WriteFileText(iniPath(), *m_options.ini)) {
    throw HarnessError("cannot write " + ToUtf8(iniPath().wstring()));
  }
  if (m_options.decoyIniInWorkingDirectory) {
    if (m_workingDirectory == m_exeFolder) throw HarnessError("a decoy needs another folder");
    if (!WriteFileText(m_workingDirectory / iniName(), *m_options.decoyIniInWorkingDirectory)) {
      throw HarnessError("cannot write the decoy settings file");
    }
  }
}

PxtapeApp::~PxtapeApp() {
  if (m_process.hProcess) {
    // Close it as the user would; a test that failed half-way may have left a message
    // box or a menu open, which would keep the close from coming through: then kill it.
    if (IsRunning() && m_mainDialog && Popups().empty() &&
        !FindTopLevel(processId(), kMenuClass)) {
      PostMessageW(m_mainDialog, WM_CLOSE, 0, 0);
      WaitForExit(kCloseTimeout);
    }
    if (IsRunning()) {
      TerminateProcess(m_process.hProcess, 1);
      WaitForSingleObject(m_process.hProcess, kKillTimeout);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
  }
  // The image file can stay locked for a moment after the process has gone.
  WaitFor([&] {
    std::error_code error;
    std::filesystem::remove_all(m_root, error);
    return !error;
  });
}

std::filesystem::path PxtapeApp::iniName() const {
  return std::filesystem::path(m_options.exeName).stem().wstring() + L".ini";
}

std::filesystem::path PxtapeApp::iniPath() const { return m_exeFolder / iniName(); }

std::optional<std::string> PxtapeApp::ReadIni() const { return ReadFileText(iniPath()); }

void PxtapeApp::Start() {
  std::wstring commandLine = L"\"" + exePath().wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  const std::wstring environment = EnvironmentWith(m_options.environment);
  if (!CreateProcessW(exePath().c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT,
                      environment.empty() ? nullptr : const_cast<wchar_t*>(environment.data()),
                      m_workingDirectory.c_str(), &startup, &m_process)) {
    throw HarnessError("cannot start " + ToUtf8(exePath().wstring()) + ": error " +
                       std::to_string(GetLastError()));
  }
  const DWORD process = m_process.dwProcessId;
  bool exited = false;
  m_mainDialog = WaitForValue(
      [&]() -> HWND {
        exited = !IsRunning();
        return exited ? HWND{} : FindTopLevel(process, kDialogClass, kMainDialogCaption);
      },
      kStartTimeout);
  if (!m_mainDialog) {
    throw HarnessError(exited ? "the program ended without showing its main dialog"
                              : "no main dialog \"Pixtape\" within the start timeout");
  }
}

bool PxtapeApp::IsRunning() const {
  return m_process.hProcess && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

bool PxtapeApp::WaitForExit(Millis timeout) const {
  return m_process.hProcess &&
         WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(timeout.count())) ==
             WAIT_OBJECT_0;
}

std::vector<HWND> PxtapeApp::Popups() const {
  std::vector<HWND> popups;
  for (HWND window : VisibleTopLevelWindows(processId(), kDialogClass)) {
    if (window != m_mainDialog) popups.push_back(window);
  }
  return popups;
}

HWND PxtapeApp::WaitForPopup(std::optional<std::string_view> caption, Millis timeout) const {
  return WaitForValue(
      [&]() -> HWND {
        for (HWND popup : Popups()) {
          if (!caption || WindowText(popup) == *caption) return popup;
        }
        return nullptr;
      },
      timeout);
}

}  // namespace e2e
