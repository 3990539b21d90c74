// The probe DLL beside the driver (tests/e2e/probe), hooked into a thread of the
// program to read or do there what another process cannot, and the shared block it
// answers in.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Installs the probe's window hook on `thread` for the object's lifetime; false when the
// probe could not be loaded or hooked.
class ProbeHook {
public:
    explicit ProbeHook(DWORD thread);
    ~ProbeHook();
    ProbeHook(const ProbeHook&) = delete;
    ProbeHook& operator=(const ProbeHook&) = delete;

    explicit operator bool() const { return m_hook != nullptr; }

private:
    HHOOK m_hook;
};

// A block of shared memory of `size` bytes under `name`, mapped while the object lives.
class SharedBlock {
public:
    SharedBlock(const std::wstring& name, size_t size);
    ~SharedBlock();
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    void* Get() const { return m_view; }

private:
    HANDLE m_mapping;
    void* m_view = nullptr;
};

// Sends the registered message `name` to `window` with the driver's process id as
// wParam, while the probe watches the window's thread; false if the probe could not be
// hooked. The probe's answer in its block tells whether it was handled.
bool SendToProbe(HWND window, const wchar_t* name);

}  // namespace e2e
