#include "harness/x_server.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>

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

std::optional<std::string> XWindowInfo(HWND window) {
  const auto result = RunUnix(L"/usr/bin/xwininfo -id " + std::to_wstring(XWindowOf(window)));
  if (!result || result->status != 0) return std::nullopt;
  return result->output;
}

// The number after `label` in xwininfo's report.
std::optional<long> InfoNumber(const std::string& info, const std::string& label) {
  const size_t at = info.find(label);
  if (at == std::string::npos) return std::nullopt;
  return std::strtol(info.c_str() + at + label.size(), nullptr, 10);
}

bool Viewable(const std::string& info) {
  return info.find("Map State: IsViewable") != std::string::npos;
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
  // Once X has shown a window it stays shown until Wine hides it, and a window that
  // becomes top-level again (the main dialog after measurement mode) gets a new X
  // window: what was seen is kept per X window, which spares a Unix process a check.
  static std::mutex lock;
  static std::set<std::pair<HWND, uintptr_t>> shown;
  const std::pair<HWND, uintptr_t> key{window, XWindowOf(window)};
  const std::lock_guard<std::mutex> guard(lock);
  if (!IsWindowVisible(window)) {
    shown.erase(key);
    return false;
  }
  if (shown.contains(key)) return true;
  const auto info = XWindowInfo(window);
  if (!info || !Viewable(*info)) return false;
  shown.insert(key);
  return true;
}

bool IsPlacedAsXHasIt(HWND window) {
  if (!UnderWine()) return true;
  const auto info = XWindowInfo(window);
  if (!info || !Viewable(*info)) return false;
  // Wine's X window leaves out the caption and the frame that the window manager
  // draws: the window's rectangle less what those styles alone add to it.
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style & (WS_CAPTION | WS_THICKFRAME), FALSE,
                     exStyle & WS_EX_DLGMODALFRAME);
  const RECT outer = WindowRect(window);
  return InfoNumber(*info, "Absolute upper-left X:") == outer.left - frame.left &&
         InfoNumber(*info, "Absolute upper-left Y:") == outer.top - frame.top;
}

}  // namespace e2e
