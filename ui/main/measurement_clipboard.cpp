#include "ui/main/measurement_clipboard.h"

#include <cstring>

namespace {

// A movable global block holding `size` bytes from `data`; the clipboard takes
// it over when SetClipboardData succeeds.
HGLOBAL GlobalCopy(const void* data, size_t size)
{
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    void* target = ::GlobalLock(block);
    if (!target) {
        ::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, data, size);
    ::GlobalUnlock(block);
    return block;
}

bool SetData(UINT format, const void* data, size_t size)
{
    const HGLOBAL block = GlobalCopy(data, size);
    if (!block)
        return false;
    if (::SetClipboardData(format, block))
        return true;
    ::GlobalFree(block);
    return false;
}

// Another program may hold the clipboard open for a moment (a viewer reading
// what was just put there): it is tried again for a short while, not given up.
bool OpenClipboardSoon(HWND owner)
{
    constexpr int kAttempts = 40;
    constexpr DWORD kPauseMs = 25;
    for (int attempt = 1; attempt < kAttempts; ++attempt) {
        if (::OpenClipboard(owner))
            return true;
        ::Sleep(kPauseMs);
    }
    return ::OpenClipboard(owner) != FALSE;
}

}  // namespace

bool PutOnClipboard(HWND owner, const std::wstring& text, const std::vector<uint8_t>& packedDib)
{
    if (!OpenClipboardSoon(owner))
        return false;
    ::EmptyClipboard();
    bool put = SetData(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    if (!packedDib.empty())
        put = SetData(CF_DIB, packedDib.data(), packedDib.size()) && put;
    ::CloseClipboard();
    return put;
}
