/*
 * Reads and empties the clipboard through Win32 calls, handing back copies that stay valid once
 * the clipboard is closed. Whatever empties it or fetches data first constructs an
 * OpenedClipboard, checks IsOpen and leaves the closing to its destructor on every return path.
 * The readers lock the data handle, copy and unlock while the clipboard is still open. A failed
 * open and an absent format both come back as nothing.
 */
#include "harness/clipboard.h"

#include <cstring>

#include "harness/pxtape_app.h"
#include "harness/text.h"
#include "harness/wait.h"

namespace e2e {

namespace {

// Another program may hold the clipboard open for a moment.
class OpenedClipboard {
public:
    OpenedClipboard() : m_open(WaitFor([] { return OpenClipboard(nullptr) != FALSE; })) {}
    ~OpenedClipboard()
    {
        // Closes only what this object opened; after a failed wait there is nothing of its own to
        // close.
        if (m_open)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

}  // namespace

void EmptyTheClipboard()
{
    OpenedClipboard clipboard;
    if (!clipboard.IsOpen() || !EmptyClipboard())
        throw HarnessError("the clipboard cannot be emptied");
}

std::optional<std::string> ClipboardText()
{
    OpenedClipboard clipboard;
    if (!clipboard.IsOpen())
        return std::nullopt;
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text)
        return std::nullopt;
    // The handle still belongs to the clipboard, so it is not freed here, and the text is copied
    // before the unlock.
    std::string utf8 = ToUtf8(text);
    GlobalUnlock(data);
    return utf8;
}

bool ClipboardHasPicture()
{
    return IsClipboardFormatAvailable(CF_DIB) != FALSE;
}

std::optional<ClipboardPicture> ClipboardDib()
{
    OpenedClipboard clipboard;
    if (!clipboard.IsOpen())
        return std::nullopt;
    const HANDLE data = GetClipboardData(CF_DIB);
    if (!data)
        return std::nullopt;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(data));
    if (!bytes)
        return std::nullopt;
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    std::optional<ClipboardPicture> picture;
    const WORD bits = header.biBitCount;
    if (header.biCompression == BI_RGB && (bits == 24 || bits == 32) && header.biWidth > 0) {
        picture.emplace();
        picture->width = header.biWidth;
        const bool bottomUp = header.biHeight > 0;
        picture->height = bottomUp ? header.biHeight : -header.biHeight;
        // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4, so
        // 16 bytes for 15 of colour.
        const size_t stride = ((static_cast<size_t>(header.biWidth) * bits + 31) / 32) * 4;
        const BYTE* pixels = bytes + header.biSize;
        picture->pixels.resize(static_cast<size_t>(picture->width * picture->height));
        picture->alphas.resize(picture->pixels.size(), 0xFF);
        for (LONG y = 0; y < picture->height; ++y) {
            // A positive biHeight means the lowest row is stored first: with a height of 80, y = 0
            // reads stored row 79.
            const BYTE* row =
                pixels + stride * static_cast<size_t>(bottomUp ? picture->height - 1 - y : y);
            for (LONG x = 0; x < picture->width; ++x) {
                const BYTE* p = row + static_cast<size_t>(x) * (bits / 8);
                picture->pixels[static_cast<size_t>(y * picture->width + x)] =
                    RGB(p[2], p[1], p[0]);
                if (bits == 32)
                    picture->alphas[static_cast<size_t>(y * picture->width + x)] = p[3];
            }
        }
    }
    GlobalUnlock(data);
    return picture;
}

}  // namespace e2e
