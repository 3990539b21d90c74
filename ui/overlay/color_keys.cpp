/*
 * Turns three keys into actions on one colour: K hands it to the host as text, the digits store
 * it, each overwriting its own earlier choice.
 */
#include "ui/overlay/color_keys.h"

namespace {

constexpr UINT kCopyKey = 'K';

bool IsTextKey(UINT virtualKey)
{
    // The numeric keypad's digits have key codes of their own.
    return virtualKey == '1' || virtualKey == VK_NUMPAD1;
}

bool IsBackgroundKey(UINT virtualKey)
{
    return virtualKey == '2' || virtualKey == VK_NUMPAD2;
}

}  // namespace

bool CColorKeys::IsColorKey(UINT virtualKey)
{
    return virtualKey == kCopyKey || IsTextKey(virtualKey) || IsBackgroundKey(virtualKey);
}

void CColorKeys::Press(UINT virtualKey, std::optional<Rgb> underPointer)
{
    // Returning here keeps the colours taken earlier.
    if (!underPointer) {
        ::MessageBeep(MB_ICONWARNING);
        return;
    }
    if (virtualKey == kCopyKey)
        m_host.CopyText(HexText(*underPointer));
    else if (IsTextKey(virtualKey))
        m_taken.text = underPointer;
    else if (IsBackgroundKey(virtualKey))
        m_taken.background = underPointer;
}
