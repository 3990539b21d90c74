#pragma once
// Owning wrappers of device contexts and GDI objects, one per acquire/release
// pair, and guards that put back what was selected. The owners are move-only:
// a copy would release its handle twice. Plain HDC, HPEN, HBRUSH and HBITMAP
// are the non-owning handles.

#include <windows.h>

#include <utility>

// ---------------------------------------------------------------------------
// Device contexts

// BeginPaint/EndPaint for one WM_PAINT.
class CPaintDC {
public:
    explicit CPaintDC(HWND window) : m_window(window), m_dc(::BeginPaint(window, &m_paint)) {}
    ~CPaintDC() { Release(); }

    CPaintDC(CPaintDC&& other) noexcept
        : m_window(std::exchange(other.m_window, nullptr)),
          m_paint(other.m_paint),
          m_dc(std::exchange(other.m_dc, nullptr))
    {
    }
    CPaintDC& operator=(CPaintDC&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_window = std::exchange(other.m_window, nullptr);
            m_paint = other.m_paint;
            m_dc = std::exchange(other.m_dc, nullptr);
        }
        return *this;
    }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_dc; }
    operator HDC() const { return m_dc; }
    const PAINTSTRUCT& GetPaintStruct() const { return m_paint; }

private:
    void Release()
    {
        if (m_window)
            ::EndPaint(m_window, &m_paint);
        m_window = nullptr;
        m_dc = nullptr;
    }

    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

// A device context of a window released to that same window: GetDC for the
// client area (CClientDC), GetWindowDC for the whole window (CWindowDC).
template <HDC(WINAPI* Acquire)(HWND)>
class WindowDeviceContext {
public:
    explicit WindowDeviceContext(HWND window) : m_window(window), m_dc(Acquire(window)) {}
    ~WindowDeviceContext() { Release(); }

    WindowDeviceContext(WindowDeviceContext&& other) noexcept
        : m_window(std::exchange(other.m_window, nullptr)),
          m_dc(std::exchange(other.m_dc, nullptr))
    {
    }
    WindowDeviceContext& operator=(WindowDeviceContext&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_window = std::exchange(other.m_window, nullptr);
            m_dc = std::exchange(other.m_dc, nullptr);
        }
        return *this;
    }
    WindowDeviceContext(const WindowDeviceContext&) = delete;
    WindowDeviceContext& operator=(const WindowDeviceContext&) = delete;

    HDC GetSafeHdc() const { return m_dc; }
    operator HDC() const { return m_dc; }

private:
    void Release()
    {
        if (m_dc)
            ::ReleaseDC(m_window, m_dc);
        m_window = nullptr;
        m_dc = nullptr;
    }

    HWND m_window;
    HDC m_dc;
};

using CClientDC = WindowDeviceContext<::GetDC>;

inline HDC WINAPI GetDCWithoutChildren(HWND window)
{
    return ::GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPCHILDREN);
}
// The client area less the child windows lying on it, whatever the window's style.
using CClientDCWithoutChildren = WindowDeviceContext<GetDCWithoutChildren>;
using CWindowDC = WindowDeviceContext<::GetWindowDC>;

// CreateCompatibleDC/DeleteDC.
class CMemoryDC {
public:
    explicit CMemoryDC(HDC compatibleWith) : m_dc(::CreateCompatibleDC(compatibleWith)) {}
    ~CMemoryDC() { Release(); }

    CMemoryDC(CMemoryDC&& other) noexcept : m_dc(std::exchange(other.m_dc, nullptr)) {}
    CMemoryDC& operator=(CMemoryDC&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_dc = std::exchange(other.m_dc, nullptr);
        }
        return *this;
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    HDC GetSafeHdc() const { return m_dc; }
    operator HDC() const { return m_dc; }

private:
    void Release()
    {
        if (m_dc)
            ::DeleteDC(m_dc);
        m_dc = nullptr;
    }

    HDC m_dc;
};

// ---------------------------------------------------------------------------
// GDI objects, released with DeleteObject

template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : m_handle(handle) {}
    ~GdiObject() { DeleteObject(); }

    GdiObject(GdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other) {
            DeleteObject();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle GetSafeHandle() const { return m_handle; }
    operator Handle() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

    // Takes ownership of `handle`, releasing the one held before.
    void Attach(Handle handle)
    {
        DeleteObject();
        m_handle = handle;
    }
    Handle Detach() { return std::exchange(m_handle, nullptr); }

    void DeleteObject()
    {
        if (m_handle)
            ::DeleteObject(m_handle);
        m_handle = nullptr;
    }

private:
    Handle m_handle = nullptr;
};

class CPen : public GdiObject<HPEN> {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) : GdiObject(::CreatePen(style, width, color)) {}
};

class CBrush : public GdiObject<HBRUSH> {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) : GdiObject(::CreateSolidBrush(color)) {}
};

class CFont : public GdiObject<HFONT> {
public:
    CFont() = default;
    explicit CFont(const LOGFONTW& logFont) : GdiObject(::CreateFontIndirectW(&logFont)) {}
};

class CBitmap : public GdiObject<HBITMAP> {
public:
    bool CreateCompatibleBitmap(HDC dc, int width, int height)
    {
        Attach(::CreateCompatibleBitmap(dc, width, height));
        return GetSafeHandle() != nullptr;
    }
};

// ---------------------------------------------------------------------------
// Guards of a device context's state

// Selects a pen, brush or bitmap and selects the previous one back at scope end.
class SelectionGuard {
public:
    SelectionGuard(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(::SelectObject(dc, object)) {}
    ~SelectionGuard()
    {
        if (m_previous && m_previous != HGDI_ERROR)
            ::SelectObject(m_dc, m_previous);
    }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// A memory device context holding one bitmap for its whole life, for a picture copied
// from or into again and again: making a device context and selecting a screen-sized
// bitmap into it costs more than a small copy. The bitmap goes back out before the
// device context goes.
class CBitmapDC {
public:
    CBitmapDC(HDC compatibleWith, HBITMAP bitmap) : m_dc(compatibleWith), m_bitmap(m_dc, bitmap) {}

    HDC GetSafeHdc() const { return m_dc; }
    operator HDC() const { return m_dc; }

private:
    CMemoryDC m_dc;
    SelectionGuard m_bitmap;
};

// Sets a mode of the device context and sets the previous one back at scope
// end: the raster operation (RasterOpGuard), the stretching mode
// (StretchModeGuard), the background mode (BkModeGuard).
template <int(WINAPI* Set)(HDC, int)>
class ModeGuard {
public:
    ModeGuard(HDC dc, int mode) : m_dc(dc), m_previous(Set(dc, mode)) {}
    ~ModeGuard()
    {
        if (m_previous)
            Set(m_dc, m_previous);
    }
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

private:
    HDC m_dc;
    int m_previous;
};

using RasterOpGuard = ModeGuard<::SetROP2>;
using StretchModeGuard = ModeGuard<::SetStretchBltMode>;
using BkModeGuard = ModeGuard<::SetBkMode>;

// Sets the text colour of the device context and sets the previous one back at
// scope end.
class TextColorGuard {
public:
    TextColorGuard(HDC dc, COLORREF color) : m_dc(dc), m_previous(::SetTextColor(dc, color)) {}
    ~TextColorGuard()
    {
        if (m_previous != CLR_INVALID)
            ::SetTextColor(m_dc, m_previous);
    }
    TextColorGuard(const TextColorGuard&) = delete;
    TextColorGuard& operator=(const TextColorGuard&) = delete;

private:
    HDC m_dc;
    COLORREF m_previous;
};

// SaveDC now, RestoreDC at scope end: for a batch of selections and modes.
class SavedDCState {
public:
    explicit SavedDCState(HDC dc) : m_dc(dc), m_saved(::SaveDC(dc)) {}
    ~SavedDCState()
    {
        if (m_saved)
            ::RestoreDC(m_dc, m_saved);
    }
    SavedDCState(const SavedDCState&) = delete;
    SavedDCState& operator=(const SavedDCState&) = delete;

private:
    HDC m_dc;
    int m_saved;
};
