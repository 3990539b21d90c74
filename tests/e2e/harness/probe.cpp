/*
 * Loads the probe DLL from the folder of the driver's own executable, hooks it into the sent
 * messages of another thread and maps named shared memory. SendToProbe keeps its hook only for the
 * length of one send.
 */
#include "harness/probe.h"

#include <filesystem>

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

HHOOK HookThread(DWORD thread)
{
    // The static keeps the first result for the whole process, so a failed load is not tried again
    // and later hooks come back null.
    static HMODULE probeModule = LoadLibraryW(ProbePath().c_str());
    if (!probeModule)
        return nullptr;
    // Through the generic function type: GetProcAddress knows no signatures.
    auto procedure = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(probeModule, probe::kHookProcName)));
    return procedure ? SetWindowsHookExW(WH_CALLWNDPROC, procedure, probeModule, thread) : nullptr;
}

}  // namespace

ProbeHook::ProbeHook(DWORD thread) : m_hook(HookThread(thread)) {}

ProbeHook::~ProbeHook()
{
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
}

SharedBlock::SharedBlock(const std::wstring& name, size_t size)
    : m_mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                   static_cast<DWORD>(size), name.c_str()))
{
    // If the mapping or the view fails, m_view is null and Get() returns null.
    if (m_mapping)
        m_view = MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, size);
}

SharedBlock::~SharedBlock()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
}

bool SendToProbe(HWND window, const wchar_t* name)
{
    const ProbeHook hook(GetWindowThreadProcessId(window, nullptr));
    if (!hook)
        return false;
    DWORD_PTR ignored = 0;
    // The outcome is dropped: true means the hook was installed, even when the send timed out.
    SendMessageTimeoutW(window, RegisterWindowMessageW(name), GetCurrentProcessId(), 0,
                        SMTO_ABORTIFHUNG, kSendTimeout, &ignored);
    return true;
}

}  // namespace e2e
