#pragma once
// The strip below the zoom window's image while the colour information is on:
// a swatch of the pixel under the pointer with its "#RRGGBB" and
// "rgb(r, g, b)", and the two colours taken for a contrast check with their
// ratio and its pass marks. Static controls of the zoom window, so that their
// texts read as any dialog's do; a swatch is an empty one that paints its
// background in its colour, through the zoom window's WM_CTLCOLORSTATIC.

#include <windows.h>

#include <optional>
#include <string>

#include "framework/gdi.h"
#include "measure/color_info.h"
#include "measure/geometry.h"

class CColorStrip {
public:
    // Makes the controls in the zoom window `zoom`, in its font, below its
    // image of `imageSize` client pixels at the client area's top left corner.
    CColorStrip(HWND zoom, Size imageSize);
    CColorStrip(const CColorStrip&) = delete;
    CColorStrip& operator=(const CColorStrip&) = delete;

    // Lays the controls out again in the font they have now: a change of DPI
    // scales the fonts and leaves the image its size.
    void Layout();
    // The client area the zoom window needs for its image and the strip below
    // it: at least the image's width, more where the strip needs more.
    Size ClientSize() const { return m_client; }

    // Shows the colour of the pixel under the pointer (none before the first
    // move) and the colours taken so far; what is shown already is left alone.
    void Show(std::optional<Rgb> pointer, const TakenColors& taken);

    // The brush of a swatch that has a colour; null for every other control.
    HBRUSH SwatchBrush(HWND control) const;

private:
    struct Swatch {
        HWND control = nullptr;
        std::optional<Rgb> color;
        CBrush brush;
    };
    struct Text {
        HWND control = nullptr;
        std::wstring shown;
    };

    HWND MakeControl(int id, DWORD style) const;
    static void SetColor(Swatch& swatch, std::optional<Rgb> color);
    static void SetText(Text& text, const std::wstring& shown);
    // The pass marks' line from a pattern of the string table ("%1", "%2").
    std::wstring ChecksLine(const std::wstring& pattern, bool first, bool second) const;

    HWND m_zoom;
    Size m_image;
    Size m_client;
    Swatch m_pointer;
    Swatch m_text;
    Swatch m_background;
    Text m_hex;
    Text m_rgb;
    Text m_ratio;
    Text m_textChecks;
    Text m_largeTextChecks;
    Text m_nonTextChecks;
    // The string table's texts of the pass marks' lines.
    std::wstring m_textPattern;
    std::wstring m_largeTextPattern;
    std::wstring m_nonTextPattern;
    std::wstring m_pass;
    std::wstring m_fail;
};
