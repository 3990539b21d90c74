/*
 * Reads the items of a system menu or an open popup in another process through a report that the
 * probe writes into a shared block, and opens the system menu with Alt+Space. The list readers and
 * the rectangle lookup all go through ReadMenu, which sends the probe message and copies the
 * report into items of its own. An empty optional means the read failed, while an empty vector
 * means a menu without items.
 */
#include "harness/system_menu.h"

#include <utility>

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
    out << "{0x" << std::hex << item.id << std::dec << " \"" << item.text << "\"";
    if (item.grayed)
        out << " grayed";
    return out << "}";
}

namespace {

// The menu of `window` as the probe reads it inside the window's process, with the
// items' places on the screen.
std::optional<std::vector<std::pair<SystemMenuItem, RECT>>> ReadMenu(HWND window)
{
    // The id in the name is the driver's own, not that of the process that owns `window`.
    SharedBlock shared(probe::ReportMappingName(GetCurrentProcessId()), sizeof(probe::MenuReport));
    auto* report = static_cast<probe::MenuReport*>(shared.Get());
    if (!report)
        return std::nullopt;
    // Cleared before the message goes out, so that a flag left by an earlier read cannot pass for
    // the answer to this one.
    report->ready = 0;
    if (!SendToProbe(window, probe::kReadSystemMenuMessage))
        return std::nullopt;
    if (!report->ready || report->count < 0)
        return std::nullopt;

    std::vector<std::pair<SystemMenuItem, RECT>> items;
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
        items.emplace_back(std::move(item), raw.rect);
    }
    return items;
}

std::optional<std::vector<SystemMenuItem>> ItemsOf(HWND window)
{
    auto read = ReadMenu(window);
    if (!read)
        return std::nullopt;
    std::vector<SystemMenuItem> items;
    for (auto& [item, rect] : *read)
        items.push_back(std::move(item));
    return items;
}

}  // namespace

std::optional<std::vector<SystemMenuItem>> ReadSystemMenu(HWND window)
{
    return ItemsOf(window);
}

std::optional<std::vector<SystemMenuItem>> ReadPopupMenu(HWND menuWindow)
{
    return ItemsOf(menuWindow);
}

std::optional<RECT> PopupMenuItemRect(HWND menuWindow, UINT id)
{
    const auto read = ReadMenu(menuWindow);
    if (!read)
        return std::nullopt;
    for (const auto& [item, rect] : *read) {
        // Separators keep the default id 0, so without the separator test a lookup of id 0 would
        // match one. An item with an empty rectangle is passed over and the search goes on.
        if (!item.separator && item.id == id && rect.right > rect.left && rect.bottom > rect.top)
            return rect;
    }
    return std::nullopt;
}

HWND OpenSystemMenu(HWND window)
{
    if (!BringToForeground(window))
        return nullptr;
    // The keys go to whichever window has the foreground, so `window` must have been brought there
    // first.
    PressKeys({VK_MENU, VK_SPACE});
    const DWORD process = ProcessOf(window);
    // Menus of every process share this window class, so the search is bound to the process of
    // `window`. If no popup shows before the timeout, the result is null.
    return WaitForValue([&] { return FindTopLevel(process, "#32768"); });
}

}  // namespace e2e
