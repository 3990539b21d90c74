/*
 * Exchanges requests and answers with the probe through a shared block, and works out from a
 * dialog's layout which texts do not fit their controls. ReadLayout and SendDpiChanged follow the
 * same order: open the block, clear its ready flag, send the message, and accept the answer only
 * if the flag has been set again. ReadLayout copies the answer into a DialogLayout of its own, so
 * TextFits and ClippedTexts need neither the block nor the window.
 */
#include "harness/layout.h"

#include <cctype>

#include "harness/probe.h"
#include "harness/text.h"
#include "probe/probe_protocol.h"

namespace e2e {

namespace {

// The name is built from the calling process's id, not from that of the program owning the dialog,
// so both requests below open the same block.
SharedBlock LayoutBlock()
{
    return SharedBlock(probe::LayoutMappingName(GetCurrentProcessId()),
                       sizeof(probe::LayoutReport));
}

// Window class names ignore case, so "Button" and "BUTTON" must both match the "button" that
// TextFits compares with.
std::string Lowercase(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, and a UTF-8 byte above 0x7F
    // may be negative as a plain char; hence the cast.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A static control of a kind that shows its text (not an icon, a frame or a picture).
bool ShowsText(DWORD style)
{
    // The type is a number in the low bits, not a set of flags: SS_LEFT is 0, so only an equality
    // test can recognise it.
    const DWORD type = style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
           type == SS_LEFTNOWORDWRAP;
}

}  // namespace

// The pointer goes into `controls` and holds only as long as this layout lives and the vector is
// not changed.
const ControlLayout* DialogLayout::Find(int id) const
{
    for (const ControlLayout& control : controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

std::optional<DialogLayout> ReadLayout(HWND dialog)
{
    const SharedBlock shared = LayoutBlock();
    auto* report = static_cast<probe::LayoutReport*>(shared.Get());
    if (!report)
        return std::nullopt;
    // Cleared before the message goes, or the flag left by an earlier request would pass for an
    // answer to this one.
    report->ready = 0;
    if (!SendToProbe(dialog, probe::kReadLayoutMessage) || !report->ready)
        return std::nullopt;
    DialogLayout layout;
    layout.window = report->window;
    layout.client = report->client;
    layout.fontHeight = report->fontHeight;
    layout.baseUnits = report->baseUnits;
    for (LONG i = 0; i < report->count; ++i) {
        const probe::ControlLayout& raw = report->controls[i];
        layout.controls.push_back(ControlLayout{
            .id = raw.id,
            .style = raw.style,
            .className = Lowercase(ToUtf8(raw.className)),
            .text = ToUtf8(raw.text),
            .rect = raw.rect,
            .client = raw.client,
            .fontHeight = raw.fontHeight,
            .textSize = raw.textSize,
            .textNeed = raw.textNeed,
        });
    }
    return layout;
}

bool SendDpiChanged(HWND dialog, UINT dpi, const RECT& suggested)
{
    const SharedBlock shared = LayoutBlock();
    auto* report = static_cast<probe::LayoutReport*>(shared.Get());
    if (!report)
        return false;
    report->ready = 0;
    // The message carries neither value, so both must be in the block before it is sent.
    report->requestDpi = dpi;
    report->requestRect = suggested;
    return SendToProbe(dialog, probe::kSendDpiChangedMessage) && report->ready;
}

std::string TextFit::Describe() const
{
    return "\"" + text + "\" needs " + std::to_string(need.cx) + "x" + std::to_string(need.cy) +
           ", has " + std::to_string(room.cx) + "x" + std::to_string(room.cy) + " (one line " +
           std::to_string(line.cx) + "x" + std::to_string(line.cy) + ")";
}

std::vector<TextFit> TextFits(const DialogLayout& layout, UINT dpi)
{
    const int scale = static_cast<int>(dpi);
    std::vector<TextFit> fits;
    for (const ControlLayout& control : layout.controls) {
        if (control.text.empty() || !(control.style & WS_VISIBLE))
            continue;
        // The room may fall below zero for a very narrow control; the text then still counts as
        // clipped.
        LONG width = Width(control.client);
        LONG height = Height(control.client);
        if (control.className == "button") {
            const DWORD type = control.style & BS_TYPEMASK;
            if (type == BS_GROUPBOX) {
                // The caption runs in the top border, between the corners.
                width -= MulDiv(16, scale, 96);
                // The room is as high as the text's line, so in practice a caption is judged by
                // its width. The corners take 16 pixels at 96 DPI and 24 at 144.
                height = control.textSize.cy;
            } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                       type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE) {
                // The box, as high as a line of the text (13 pixels for the 13 pixels
                // of MS Sans Serif at 96 DPI), and the gap after it.
                const LONG line = control.textSize.cy;
                width -= line + line / 4;
            } else {
                width -= 4;
                height -= 4;
            }
        } else if (control.className != "static" || !ShowsText(control.style)) {
            continue;
        }
        fits.push_back(
            TextFit{control.text, control.textNeed, SIZE{width, height}, control.textSize});
    }
    return fits;
}

std::vector<std::string> ClippedTexts(const DialogLayout& layout, UINT dpi)
{
    std::vector<std::string> clipped;
    for (const TextFit& fit : TextFits(layout, dpi)) {
        if (fit.Clipped())
            clipped.push_back(fit.Describe());
    }
    return clipped;
}

std::string Corners(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "-" +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

LONG Width(const RECT& rect)
{
    // The right edge is exclusive, so a rectangle from 10 to 30 is 20 pixels wide.
    return rect.right - rect.left;
}

LONG Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

}  // namespace e2e
