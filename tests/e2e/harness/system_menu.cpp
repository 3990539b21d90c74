/*
 * Reads the system menu of a window of the program and opens that menu from the keyboard. To read
 * it, the driver creates a shared block named after its own process id, sends the probe a message,
 * and turns the report left in the block into SystemMenuItem values.
 */
#include "harness/system_menu.h"

#include "harness/input.h"
#include "harness/probe.h"
#include "harness/text.h"
#include "harness/wait.h"
#include "harness/window_readers.h"
#include "probe/probe_protocol.h"

namespace e2e {

std::ostream& operator<<(std::ostream& out, const SystemMenuItem& item)
{
    if (item.separator)
        return out << "{separator}";
    // The stream keeps its number base, so it is set back to decimal for whatever is printed next.
    out << "{0x" << std::hex << item.id << std::dec << " \"" << item.text << "\"";
    if (item.grayed)
        out << " grayed";
    return out << "}";
}

std::optional<std::vector<SystemMenuItem>> ReadSystemMenu(HWND window)
{
    SharedBlock shared(probe::ReportMappingName(GetCurrentProcessId()), sizeof(probe::MenuReport));
    auto* report = static_cast<probe::MenuReport*>(shared.Get());
    if (!report)
        return std::nullopt;
    // Cleared before the request, so a set flag afterwards means that this request was answered.
    report->ready = 0;
    if (!SendToProbe(window, probe::kReadSystemMenuMessage))
        return std::nullopt;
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
    // Alt+Space goes to the foreground window, which is why the window is activated first.
    PressKeys({VK_MENU, VK_SPACE});
    const DWORD process = ProcessOf(window);
    // "#32768" is the system's window class for menus; the search keeps to the window's own
    // process.
    return WaitForValue([&] { return FindTopLevel(process, "#32768"); });
}

}  // namespace e2e
