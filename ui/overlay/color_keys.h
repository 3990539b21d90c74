#pragma once
// The colour keys on the frozen picture: K copies the colour of the pixel
// under the pointer as "#RRGGBB", 1 and 2 take it as the text's and the
// background's colour of a contrast check. What is taken stays while the
// overlay lives, until measurement mode ends.

#include <windows.h>

#include <optional>

#include "measure/color_info.h"
#include "ui/overlay/overlay_host.h"

class CColorKeys {
public:
    explicit CColorKeys(OverlayHost& host) : m_host(host) {}

    static bool IsColorKey(UINT virtualKey);
    // Acts on one of the keys for the colour under the pointer; without one
    // (the picture's pixels could not be read) nothing is copied or taken,
    // and the user hears so.
    void Press(UINT virtualKey, std::optional<Rgb> underPointer);

    const TakenColors& Taken() const { return m_taken; }

private:
    OverlayHost& m_host;
    TakenColors m_taken;
};
