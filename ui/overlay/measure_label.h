#pragma once
// The label beside the pointer while a shape is in progress: a small child
// window of the overlay, which keeps its XOR band off it and paints what it
// uncovers. It shows its window text, which assistive tools read. It never
// takes the focus or the pointer's clicks.

#include <windows.h>

#include <optional>
#include <string>

#include "measure/geometry.h"

class CMeasureLabel {
public:
    CMeasureLabel() = default;
    ~CMeasureLabel();
    CMeasureLabel(const CMeasureLabel&) = delete;
    CMeasureLabel& operator=(const CMeasureLabel&) = delete;

    // Shows `text` (UTF-8) beside the pointer at `client` (in `owner`'s client
    // area, whose (0, 0) is `origin` on the screen), on the monitor it is on;
    // the window is made, a child of `owner`, the first time.
    void Show(HWND owner, const std::string& text, Point client, Point origin);
    void Hide();
    // Where the label lies in its owner's client area, while it is shown.
    std::optional<RECT> Area() const;
    // Destroys the window while its owner still exists.
    void Destroy();

private:
    // The window's size for its text, with a frame and some air around it.
    SIZE SizeFor(const std::wstring& text) const;
    // The screen rectangle of the monitor the pointer is on, or the nearest.
    Rect MonitorAround(Point pointer);

    HWND m_hWnd = nullptr;
    std::wstring m_text;
    // Where Show last put the window, while it is shown: on the screen, and in
    // the owner's client area.
    Rect m_place{};
    RECT m_area{};
    bool m_shown = false;
    // The monitor MonitorAround found last.
    RECT m_monitor{};
};
