#include "harness/system_menu.h"

#include <filesystem>

#include "harness/input.h"
#include "harness/text.h"
#include "harness/wait.h"
#include "harness/window_readers.h"
#include "probe/probe_protocol.h"

namespace e2e {

namespace {

constexpr UINT kSendTimeout = 5000;

std::filesystem::path ProbePath()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path() / L"pxprobe.dll";
}

class SharedReport {
public:
    SharedReport()
        : m_mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       sizeof(probe::MenuReport),
                                       probe::ReportMappingName(GetCurrentProcessId()).c_str()))
    {
        if (m_mapping) {
            m_report = static_cast<probe::MenuReport*>(
                MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(probe::MenuReport)));
        }
    }
    ~SharedReport()
    {
        if (m_report)
            UnmapViewOfFile(m_report);
        if (m_mapping)
            CloseHandle(m_mapping);
    }
    SharedReport(const SharedReport&) = delete;
    SharedReport& operator=(const SharedReport&) = delete;

    probe::MenuReport* Get() const { return m_report; }

private:
    HANDLE m_mapping;
    probe::MenuReport* m_report = nullptr;
};

class ThreadHook {
public:
    ThreadHook(HMODULE module, HOOKPROC procedure, DWORD thread)
        : m_hook(module && procedure ? SetWindowsHookExW(WH_CALLWNDPROC, procedure, module, thread)
                                     : nullptr)
    {
    }
    ~ThreadHook()
    {
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
    }
    ThreadHook(const ThreadHook&) = delete;
    ThreadHook& operator=(const ThreadHook&) = delete;

    explicit operator bool() const { return m_hook != nullptr; }

private:
    HHOOK m_hook;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const SystemMenuItem& item)
{
    if (item.separator)
        return out << "{separator}";
    out << "{0x" << std::hex << item.id << std::dec << " \"" << item.text << "\"";
    if (item.grayed)
        out << " grayed";
    return out << "}";
}

std::optional<std::vector<SystemMenuItem>> ReadSystemMenu(HWND window)
{
    static HMODULE probeModule = LoadLibraryW(ProbePath().c_str());
    if (!probeModule)
        return std::nullopt;
    // Through the generic function type: GetProcAddress knows no signatures.
    auto procedure = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(probeModule, probe::kHookProcName)));

    SharedReport shared;
    probe::MenuReport* report = shared.Get();
    if (!report)
        return std::nullopt;
    report->ready = 0;

    {
        ThreadHook hook(probeModule, procedure, GetWindowThreadProcessId(window, nullptr));
        if (!hook)
            return std::nullopt;
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, RegisterWindowMessageW(probe::kReadSystemMenuMessage),
                            GetCurrentProcessId(), 0, SMTO_ABORTIFHUNG, kSendTimeout, &ignored);
    }
    if (!report->ready || report->count < 0)
        return std::nullopt;

    std::vector<SystemMenuItem> items;
    for (LONG i = 0; i < report->count; ++i) {
        const probe::MenuItem& raw = report->items[i];
        SystemMenuItem item;
        item.separator = (raw.type & MFT_SEPARATOR) != 0;
        // A separator's id and state say nothing; keep them out of comparisons.
        if (!item.separator) {
            item.id = raw.id;
            item.grayed = (raw.state & MFS_GRAYED) != 0;
            item.text = ToUtf8(raw.text);
        }
        items.push_back(std::move(item));
    }
    return items;
}

HWND OpenSystemMenu(HWND window)
{
    if (!BringToForeground(window))
        return nullptr;
    PressKeys({VK_MENU, VK_SPACE});
    const DWORD process = ProcessOf(window);
    return WaitForValue([&] { return FindTopLevel(process, "#32768"); });
}

}  // namespace e2e
