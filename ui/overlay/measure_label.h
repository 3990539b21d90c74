#pragma once
// The label beside the pointer while a shape is in progress: a framed box
// saying what is measured, which the overlay paints into its own client area.
// Moving it is a few pixels copied and drawn, never a window moved: the
// numbers it says are the main dialog's, whose fields assistive tools read.
// It speaks in the message font of the monitor it is on, at that monitor's
// DPI, and keeps as far from the pointer as the cursor there is tall.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "framework/gdi.h"
#include "measure/geometry.h"
#include "measure/readout.h"

class CMeasureLabel {
public:
    // Places the label for `text` beside the pointer at `client` (in the
    // overlay's client area, whose (0, 0) is `origin` on the screen), on the
    // monitor the pointer is on; `dc` is the overlay's. False when it is where
    // it was with the text it had: there is nothing to paint.
    bool Place(HDC dc, std::u16string_view text, Point client, Point origin);
    void Hide() { m_area.reset(); }
    // Where the label lies in the overlay's client area, while it is shown.
    const std::optional<RECT>& Area() const { return m_area; }
    // Paints the label where it lies; nothing while it is hidden.
    void Paint(HDC dc) const;

private:
    // The screen rectangle of the monitor the pointer is on, or the nearest;
    // a monitor of another DPI than the last brings the font and the
    // clearance for its own.
    Rect MonitorAround(Point pointer);

    std::wstring m_text;
    CFont m_font;
    UINT m_fontDpi = 0;
    PointerClearance m_clearance;
    // Set when the font has changed since the text was last measured.
    bool m_fontChanged = false;
    // The size of the box for m_text, with a frame and some air around it.
    SIZE m_size{};
    std::optional<RECT> m_area;
    // The monitor MonitorAround found last.
    RECT m_monitor{};
};
