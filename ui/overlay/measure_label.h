#pragma once
// The label beside the pointer while a shape is in progress: a framed box
// saying what is measured, which the overlay paints into its own client area.
// Moving it is a few pixels copied and drawn, never a window moved. Its text is
// also the overlay's window text while it shows, for assistive tools: Windows
// raises the name-change event that screen readers follow. The name follows the
// text at most every kNameDelay, not at every move (a window text is a trip to
// the window system, and no listener follows a hundred names a second); it is
// empty while no label shows. It speaks in the message font of the monitor it
// is on, at that monitor's DPI, and keeps as far from the pointer as the cursor
// there is tall.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "framework/gdi.h"
#include "framework/wnd.h"
#include "measure/geometry.h"
#include "measure/readout.h"

class CMeasureLabel {
public:
    // `overlay` is the window the label lies on, whose text it sets. It hands
    // the label its WM_TIMER of kNameTimer (OnNameTimer).
    explicit CMeasureLabel(const CWnd& overlay);

    static constexpr UINT_PTR kNameTimer = 1;
    static constexpr UINT kNameDelay = 100;  // ms

    // Places the label for `text` beside the pointer at `client` (in the
    // overlay's client area, whose (0, 0) is `origin` on the screen), on the
    // monitor the pointer is on. False when it is where it was with the text it
    // had: there is nothing to paint.
    bool Place(std::u16string_view text, Point client, Point origin);
    void Hide();
    // Where the label lies in the overlay's client area, while it is shown.
    const std::optional<RECT>& Area() const { return m_area; }
    // Paints the label where it lies; nothing while it is hidden.
    void Paint(HDC dc) const;
    // Takes the label's place out of what `dc` draws on: the label is painted
    // over what lies under it.
    void ExcludeFrom(HDC dc) const;
    // The name's delay is over: the overlay's window text becomes the label's.
    void OnNameTimer();

private:
    // The screen rectangle of the monitor the pointer is on, or the nearest;
    // a monitor of another DPI than the last brings the font and the
    // clearance for its own.
    Rect MonitorAround(Point pointer);

    // The text the label says: empty while it is hidden. The overlay's window
    // text follows it, at once when it empties.
    void SetText(std::wstring text);
    // Sets the overlay's window text, when it changes.
    void SetName(const std::wstring& name);

    const CWnd& m_overlay;
    std::wstring m_text;
    CFont m_font;
    // Measures the text in the label's font, selected when the font changes:
    // under Wine every selection of a font into a device context asks the X
    // server's resources (Xlib's database, or its files where the display has
    // none), and the text changes on every move. Declared after the font, so
    // that the selection ends before the font goes.
    CMemoryDC m_measuring;
    std::optional<SelectionGuard> m_measuringFont;
    UINT m_fontDpi = 0;
    PointerClearance m_clearance;
    // Set when the font has changed since the text was last measured.
    bool m_fontChanged = false;
    // The overlay's window text as the label set it last.
    std::wstring m_name;
    // The name timer runs: the name follows when it ends.
    bool m_nameDue = false;
    // The size of the box for m_text, with a frame and some air around it.
    SIZE m_size{};
    std::optional<RECT> m_area;
    // The monitor MonitorAround found last.
    RECT m_monitor{};
};
