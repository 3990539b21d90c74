/*
 * Queries a toolbar owned by another process through messages with a deadline. Button states come
 * back as the message result itself, while a button's rectangle takes a detour: the toolbar writes
 * it into memory allocated in its own process, from where it is copied back and mapped to the
 * screen. The toolbar is looked up by control id first and by window class after that.
 */
#include "harness/toolbar.h"

#include <commctrl.h>

#include "harness/window_readers.h"

namespace e2e {

namespace {

constexpr int kControlBarId = 0xE800;
constexpr UINT kSendTimeout = 5000;

// A send that fails or times out yields 0, which the state queries read as false and ButtonRect
// reads as a failed TB_GETITEMRECT.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeout,
                             &result)) {
        return 0;
    }
    return static_cast<LRESULT>(result);
}

// Memory inside another process: TB_GETITEMRECT writes through its pointer in the
// toolbar's own address space.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD processId, size_t size)
        : m_process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                processId)),
          m_size(size)
    {
        if (m_process) {
            m_address =
                VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        }
    }
    ~RemoteBuffer()
    {
        // MEM_RELEASE requires a size of 0 and frees the whole region. It still needs the process
        // handle, so that is closed last.
        if (m_address)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
        if (m_process)
            CloseHandle(m_process);
    }
    // A copy would free the same remote region and close the same handle twice.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    void* Address() const { return m_address; }
    bool Read(void* target) const
    {
        SIZE_T read = 0;
        // The target must hold m_size bytes; a partial read counts as a failure.
        return m_address && ReadProcessMemory(m_process, m_address, target, m_size, &read) &&
               read == m_size;
    }

private:
    HANDLE m_process;
    size_t m_size;
    void* m_address = nullptr;
};

}  // namespace

bool ToolbarReader::IsChecked(int command) const
{
    return Ask(m_toolbar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(command), 0) != 0;
}

bool ToolbarReader::IsEnabled(int command) const
{
    return Ask(m_toolbar, TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0) != 0;
}

std::optional<RECT> ToolbarReader::ButtonRect(int command) const
{
    const LRESULT index = Ask(m_toolbar, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
    // TB_COMMANDTOINDEX answers -1 for an unknown command. The index is needed because
    // TB_GETITEMRECT takes a position, not a command id.
    if (index < 0)
        return std::nullopt;
    RemoteBuffer buffer(ProcessOf(m_toolbar), sizeof(RECT));
    if (!buffer.Address())
        return std::nullopt;
    if (!Ask(m_toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index),
             reinterpret_cast<LPARAM>(buffer.Address()))) {
        return std::nullopt;
    }
    RECT rect{};
    if (!buffer.Read(&rect))
        return std::nullopt;
    // A RECT is laid out as two POINTs, so a count of 2 maps both corners from toolbar to screen
    // coordinates.
    MapWindowPoints(m_toolbar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND FindToolbar(HWND dialog)
{
    HWND byId = GetDlgItem(dialog, kControlBarId);
    if (byId && ClassName(byId) == "ToolbarWindow32")
        return byId;
    for (HWND child : ChildWindows(dialog)) {
        if (ClassName(child) == "ToolbarWindow32")
            return child;
        // Returns on its first pass, so the loop merely skips a child without a toolbar directly
        // below it; nothing deeper is searched.
        for (HWND grandChild : ChildWindows(child, "ToolbarWindow32"))
            return grandChild;
    }
    return nullptr;
}

}  // namespace e2e
