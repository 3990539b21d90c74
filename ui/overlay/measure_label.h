#pragma once
// The label beside the pointer while a shape is in progress: a small window
// of its own above the overlay, so the frozen picture and the XOR band under
// it stay as they are. It shows its window text, which assistive tools read.
// It never takes the activation or the pointer's clicks.

#include <windows.h>

#include <string>

#include "measure/geometry.h"

class CMeasureLabel {
public:
    CMeasureLabel() = default;
    ~CMeasureLabel();
    CMeasureLabel(const CMeasureLabel&) = delete;
    CMeasureLabel& operator=(const CMeasureLabel&) = delete;

    // Shows `text` (UTF-8) beside the pointer at `pointer` (screen), on the
    // monitor it is on; the window is made, owned by `owner`, the first time.
    void Show(HWND owner, const std::string& text, Point pointer);
    void Hide();
    // Destroys the window while its owner still exists.
    void Destroy();

private:
    // The window's size for its text, with a frame and some air around it.
    SIZE SizeFor(const std::wstring& text) const;
    // The screen rectangle of the monitor the pointer is on, or the nearest.
    Rect MonitorAround(Point pointer);

    HWND m_hWnd = nullptr;
    std::wstring m_text;
    // Where Show last put the window, while it is shown.
    Rect m_place{};
    bool m_shown = false;
    // The monitor MonitorAround found last.
    RECT m_monitor{};
};
