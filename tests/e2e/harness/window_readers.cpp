/*
 * Reads texts, classes, styles, geometry, focus and dialog contents of windows that belong to
 * another process. Texts and icons are asked for by message with a deadline, the rest through
 * window functions. Class names and texts are turned into UTF-8 here, so the searches for
 * top-level and child windows, DescribeWindow and ReadDialog all build on the same small readers.
 * The handles may go stale at any time, as the other process owns the windows.
 */
#include "harness/window_readers.h"

#include <cmath>
#include <sstream>

#include "harness/text.h"
#include "harness/wait.h"
#include "harness/x_server.h"

namespace e2e {

namespace {

// A hung target must not hang the driver: every message to it has a deadline.
constexpr UINT kSendTimeout = 5000;

// Passed through EnumWindows as its LPARAM: the callback reads the first two fields as the filter
// and appends matches to `found`. It must outlive the enumeration, which it does as a local of the
// caller.
struct TopLevelSearch {
    DWORD processId;
    std::wstring className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    if (ProcessOf(window) == search->processId && IsWindowVisible(window) &&
        FromUtf8(ClassName(window)) == search->className) {
        search->found.push_back(window);
    }
    // Returning TRUE even after a match collects all matching windows, not just the first.
    return TRUE;
}

}  // namespace

// WM_GETTEXT is a system message, so Windows carries the text across processes and a local buffer
// will do. At most 1023 characters fit beside the terminator, and longer text is cut. A failed
// send gives an empty string, just like a window without text.
std::string WindowText(HWND window)
{
    wchar_t buffer[1024] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer),
                             reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, kSendTimeout,
                             &copied)) {
        return {};
    }
    return ToUtf8(std::wstring_view(buffer, copied));
}

int TextLength(HWND window)
{
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeout, &length);
    return static_cast<int>(length);
}

std::string ClassName(HWND window)
{
    wchar_t buffer[256] = {};
    const int length = GetClassNameW(window, buffer, static_cast<int>(std::size(buffer)));
    // A failed call returns 0, which becomes an empty class name.
    return ToUtf8(std::wstring_view(buffer, static_cast<size_t>(length > 0 ? length : 0)));
}

std::string ControlText(HWND dialog, int controlId)
{
    HWND control = GetDlgItem(dialog, controlId);
    // A missing control gives a text that names its id, so a failed comparison shows the
    // difference between no control and an empty one.
    return control ? WindowText(control)
                   : std::string("<no control ") + std::to_string(controlId) + ">";
}

RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

POINT Center(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool Inside(const RECT& rect, LONG x, LONG y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Projects the point onto the line through `a` and `b` and clamps the position t to the segment.
// From (0, 0) to (10, 0), the point (13, 4) has t = 1.3, clamped to 1, so the distance to (10, 0)
// is 5.
double SegmentDistance(double x, double y, POINT a, POINT b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // When both ends coincide, t stays 0 and the distance is that to `a`; dividing by the zero
    // length is avoided.
    double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

LONG_PTR Style(HWND window)
{
    return GetWindowLongPtrW(window, GWL_STYLE);
}

LONG_PTR ExStyle(HWND window)
{
    return GetWindowLongPtrW(window, GWL_EXSTYLE);
}

bool IsTopMost(HWND window)
{
    return (ExStyle(window) & WS_EX_TOPMOST) != 0;
}

DWORD ProcessOf(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

std::vector<HWND> VisibleTopLevelWindows(DWORD processId, std::string_view className)
{
    TopLevelSearch search{processId, FromUtf8(className), {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindTopLevel(DWORD processId, std::string_view className,
                  std::optional<std::string_view> caption)
{
    // The caption is asked for only if the caller gave one, which spares a message that may take
    // up to its deadline for each window.
    for (HWND window : VisibleTopLevelWindows(processId, className)) {
        if (!caption || WindowText(window) == *caption)
            return window;
    }
    return nullptr;
}

std::vector<HWND> ChildWindows(HWND parent, std::string_view className)
{
    std::vector<HWND> children;
    // Walks the siblings from the first child on, hidden ones included; callers that want only
    // visible windows must filter.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (className.empty() || ClassName(child) == className)
            children.push_back(child);
    }
    return children;
}

std::string DescribeWindow(HWND window)
{
    if (!window)
        return "no window";
    std::ostringstream text;
    text << ClassName(window);
    // Only a child window has a control id, so it is left out for other windows.
    if (Style(window) & WS_CHILD)
        text << " " << GetDlgCtrlID(window);
    text << " \"" << WindowText(window) << "\"";
    const HWND root = GetAncestor(window, GA_ROOT);
    if (root && root != window)
        text << " in \"" << WindowText(root) << "\"";
    return text.str();
}

// Gives false if the window has not settled within the default timeout.
bool WaitUntilSteady(HWND window)
{
    return WaitFor([&] { return IsPlacedAsXHasIt(window); });
}

HWND FocusedWindow(HWND anyWindowOfThread)
{
    // The size field must be filled in before GetGUIThreadInfo is called. The result is null if
    // the call fails or no window of the thread has the focus.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(anyWindowOfThread, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

DialogContent ReadDialog(HWND dialog)
{
    DialogContent content;
    content.caption = WindowText(dialog);
    for (HWND child : ChildWindows(dialog)) {
        if (!IsWindowVisible(child))
            continue;
        const std::string kind = ClassName(child);
        const LONG_PTR style = Style(child);
        if (kind == "Static") {
            // The type is a number within the masked bits, not a flag of its own: SS_ICON is 3 and
            // SS_RIGHT is 2, so testing for common bits would take right-aligned text for an icon.
            if ((style & SS_TYPEMASK) == SS_ICON) {
                // Wine's message box keeps its icon static visible, only empty, when there is no
                // icon.
                DWORD_PTR icon = 0;
                SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kSendTimeout,
                                    &icon);
                // Once one icon has been found, a later empty icon static does not reset the flag.
                content.hasIcon = content.hasIcon || icon != 0;
            } else if (std::string text = WindowText(child); !text.empty()) {
                content.texts.push_back(std::move(text));
            }
        } else if (kind == "Button") {
            const LONG_PTR type = style & BS_TYPEMASK;
            // Check boxes, radio buttons and group boxes have the class Button too; the type keeps
            // them out of the list.
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
                content.buttons.push_back(WindowText(child));
            }
        }
    }
    return content;
}

}  // namespace e2e
