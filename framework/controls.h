#pragma once
// Thin wrappers of the standard controls the program binds through data
// exchange. They attach to the dialog's controls without hooking them.

#include <windows.h>
// Image lists are also names of <commctrl.h> macros (ImageList_AddIcon): every
// user of this header must see the same names.
#include <commctrl.h>

#include <utility>

#include "framework/wnd.h"

// ImageList_Create/ImageList_Destroy. Move-only, as the GDI owners are.
class CImageList {
public:
    CImageList() = default;
    ~CImageList() { Destroy(); }

    CImageList(CImageList&& other) noexcept : m_list(std::exchange(other.m_list, nullptr)) {}
    CImageList& operator=(CImageList&& other) noexcept
    {
        if (this != &other) {
            Destroy();
            m_list = std::exchange(other.m_list, nullptr);
        }
        return *this;
    }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST GetSafeHandle() const { return m_list; }
    operator HIMAGELIST() const { return m_list; }
    explicit operator bool() const { return m_list != nullptr; }

    bool Create(int width, int height, UINT flags)
    {
        Destroy();
        m_list = ::ImageList_Create(width, height, flags, 1, 0);
        return m_list != nullptr;
    }
    void Destroy()
    {
        if (m_list)
            ::ImageList_Destroy(m_list);
        m_list = nullptr;
    }

private:
    HIMAGELIST m_list = nullptr;
};

// A push button that shows one image instead of a text (BS_ICON or BS_BITMAP).
// Common Controls 6 under Wine keeps a copy of every image given with
// BM_SETIMAGE and frees only the last one, with the button: a button whose
// image changes would grow by an icon or a bitmap every time. So the button
// draws from image lists of its own: one for bitmaps, which holds one image,
// overwritten in place on every change, and one for each of the last two icons
// shown, made the first time (drawing an icon into a list takes milliseconds
// under Wine, and the start button swaps its two icons on every entry into
// measurement mode). The lists go with the object, after the window.
class CButton : public CWnd {
public:
    CButton() = default;
    ~CButton() override;

    // Shows `icon`, which stays the caller's and must live as long as the
    // button (a shared icon from LoadIcon does).
    void SetIcon(HICON icon);
    // Shows the picture `bitmap` holds now, which stays the caller's: after
    // changing it, show it again.
    void SetBitmap(HBITMAP bitmap);

private:
    // Gives the button an empty list of that image size unless it has one.
    bool PrepareImage(SIZE size, UINT flags);
    // Hands `list` to the button (again) and repaints it.
    void ShowImage(HIMAGELIST list);

    CImageList m_image;
    SIZE m_imageSize{};
    UINT m_imageFlags = 0;
    // The last two icons shown, with the lists that hold their images; a third
    // takes the place of the one made first.
    struct IconImage {
        HICON icon = nullptr;
        CImageList list;
    };
    IconImage m_iconImages[2];
    size_t m_nextIconImage = 0;
};

class CStatic : public CWnd {};
