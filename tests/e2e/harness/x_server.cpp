#include "harness/x_server.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "harness/ini_text.h"
#include "harness/pxtape_app.h"
#include "harness/text.h"
#include "harness/wait.h"
#include "harness/window_readers.h"

namespace e2e {

namespace {

constexpr Millis kUnixTimeout{10000};

// What a Unix command printed, and the status it ended with.
struct UnixResult {
  std::string output;
  int status = -1;
};

// Runs `command` through /bin/sh and waits until it has ended; nothing if it does not
// end in time. Wine's start /unix returns at once, before the Unix program has even
// run, and with status 0 whatever it does: left alone, a move could overtake the click
// sent before it. So the command leaves its output and then its exit status in files
// of their own, the status renamed into place once written, and the wait is for that
// file. The Unix /tmp is shared with every other Wine prefix, where a driver may run
// at the same time under the same small process id: the names carry a random token
// of this run's.
std::optional<UnixResult> RunUnix(const std::wstring& command) {
  static const std::wstring run = [] {
    std::random_device random;
    const uint64_t token = (uint64_t{random()} << 32) | random();
    wchar_t text[17];
    swprintf(text, std::size(text), L"%016llx", static_cast<unsigned long long>(token));
    return std::wstring(text);
  }();
  static std::atomic<unsigned> sequence{0};
  const std::wstring name = L"pxtape-e2e-unix-" + run + L"-" + std::to_wstring(++sequence);
  const std::wstring unixName = L"/tmp/" + name;
  // Wine maps the root of the Unix file system to drive Z:.
  const std::filesystem::path status = L"Z:\\tmp\\" + name;
  const std::filesystem::path output = L"Z:\\tmp\\" + name + L".out";
  std::wstring commandLine = L"start.exe /unix /bin/sh -c \"" + command + L" >" + unixName +
                             L".out 2>/dev/null; echo $? >" + unixName + L".part && mv " +
                             unixName + L".part " + unixName + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &process)) {
    throw HarnessError("cannot start " + ToUtf8(command) + ": error " +
                       std::to_string(GetLastError()));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::optional<std::string> statusText;
  WaitFor([&] { return (statusText = ReadFileText(status)).has_value(); }, kUnixTimeout);
  std::optional<UnixResult> result;
  if (statusText) {
    result = UnixResult{ReadFileText(output).value_or(""), std::atoi(statusText->c_str())};
  }
  std::error_code ignored;
  std::filesystem::remove(status, ignored);
  std::filesystem::remove(output, ignored);
  return result;
}

bool UnderWine() {
  static const bool wine = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
  }();
  return wine;
}

// The X window Wine made for a top-level window (a property of Wine's own).
uintptr_t XWindowOf(HWND window) {
  const auto id = reinterpret_cast<uintptr_t>(GetPropW(window, L"__wine_x11_whole_window"));
  if (!id) throw HarnessError("no X window for " + DescribeWindow(window));
  return id;
}

}  // namespace

void RunXdotool(const std::wstring& arguments) {
  const auto result = RunUnix(L"/usr/bin/xdotool " + arguments);
  if (!result) throw HarnessError("xdotool " + ToUtf8(arguments) + " did not end");
  if (result->status != 0) {
    throw HarnessError("xdotool " + ToUtf8(arguments) + " failed with status " +
                       std::to_string(result->status));
  }
}

bool IsOnXScreen(HWND window) {
  if (!UnderWine()) return true;
  const auto result = RunUnix(L"/usr/bin/xwininfo -id " + std::to_wstring(XWindowOf(window)));
  return result && result->status == 0 &&
         result->output.find("Map State: IsViewable") != std::string::npos;
}

}  // namespace e2e
