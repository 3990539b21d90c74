// A dialog's layout as the program itself sees it, read by the probe DLL inside the
// process: the window, every control's place and font, and what each control's text
// needs with that font. And WM_DPICHANGED, sent from inside, as Windows sends it when a
// window moves to a monitor of another scale; Wine never sends it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct ControlLayout {
    int id = 0;
    DWORD style = 0;
    std::string className;
    std::string text;
    RECT rect{};    // in the dialog's client area
    RECT client{};  // its own client rectangle
    LONG fontHeight = 0;
    SIZE textSize{};  // its text on one line with its font; 0 x 0 without text
    // Its text as the control draws it: a static text that wraps its words wrapped at
    // its width (wider when a word is), any other on one line.
    SIZE textNeed{};
};

struct DialogLayout {
    RECT window{};
    RECT client{};
    LONG fontHeight = 0;
    // The pixels of 4 x 8 dialog units: the dialog manager's base units of the
    // dialog's font, in which it laid the template out.
    SIZE baseUnits{};
    std::vector<ControlLayout> controls;

    // The control with that id; the first one for -1 (labels); nothing if there is none.
    const ControlLayout* Find(int id) const;
};

// Nothing if the probe could not read it.
std::optional<DialogLayout> ReadLayout(HWND dialog);

// Sends `dialog` WM_DPICHANGED for `dpi` with `suggested` from inside the program; true
// once the dialog has handled it.
bool SendDpiChanged(HWND dialog, UINT dpi, const RECT& suggested);

// What a text needs with its control's font and the room the control gives it.
struct TextFit {
    std::string text;
    SIZE need{};
    SIZE room{};
    SIZE line{};  // the text on one line

    bool Clipped() const { return need.cx > room.cx || need.cy > room.cy; }
    // "\"text\" needs WxH, has WxH".
    std::string Describe() const;
};

// The fit of every visible static text, check box, radio button, group box and push
// button with a text, measured as the control draws it (TextNeed) against its client
// area. A check box's or radio button's room leaves out its box and the gap after it, a
// push button's its edges, a group box's its corners.
std::vector<TextFit> TextFits(const DialogLayout& layout, UINT dpi);
// The texts of those that are clipped.
std::vector<std::string> ClippedTexts(const DialogLayout& layout, UINT dpi);

// "left,top-right,bottom".
std::string Corners(const RECT& rect);
LONG Width(const RECT& rect);
LONG Height(const RECT& rect);

}  // namespace e2e
