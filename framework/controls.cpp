#include "framework/controls.h"

#include <iterator>

#include "framework/gdi.h"

namespace {

// The icon's image size: that of its colour bitmap, or half the mask's height
// for a monochrome icon, whose mask holds both halves.
SIZE IconSize(HICON icon)
{
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info))
        return {};
    const GdiObject<HBITMAP> mask(info.hbmMask);
    const GdiObject<HBITMAP> color(info.hbmColor);
    BITMAP bits{};
    if (color && ::GetObjectW(color, sizeof bits, &bits))
        return {bits.bmWidth, bits.bmHeight};
    if (mask && ::GetObjectW(mask, sizeof bits, &bits))
        return {bits.bmWidth, bits.bmHeight / 2};
    return {};
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP bits{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof bits, &bits))
        return {};
    return {bits.bmWidth, bits.bmHeight};
}

}  // namespace

CButton::~CButton()
{
    // A button that outlives its object must not draw from a destroyed list.
    if ((m_image || m_iconImages[0].list) && ::IsWindow(m_hWnd)) {
        BUTTON_IMAGELIST none{};
        SendMessage(BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&none));
    }
}

void CButton::SetIcon(HICON icon)
{
    if (!icon)
        return;
    for (const IconImage& shown : m_iconImages) {
        if (shown.icon == icon && shown.list) {
            ShowImage(shown.list);
            return;
        }
    }
    const SIZE size = IconSize(icon);
    CImageList list;
    // 24-bit colour and a mask: the 16-colour icons keep their transparent
    // pixels, and no alpha channel is guessed from bits that have none.
    if (size.cx <= 0 || size.cy <= 0 || !list.Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK) ||
        ::ImageList_ReplaceIcon(list, -1, icon) < 0)
        return;
    // The button draws from the new list before the one it replaces goes.
    ShowImage(list);
    IconImage& slot = m_iconImages[m_nextIconImage];
    m_nextIconImage = (m_nextIconImage + 1) % std::size(m_iconImages);
    slot.icon = icon;
    slot.list = std::move(list);
}

void CButton::SetBitmap(HBITMAP bitmap)
{
    if (!PrepareImage(BitmapSize(bitmap), ILC_COLOR24))
        return;
    if (::ImageList_GetImageCount(m_image) > 0)
        ::ImageList_Replace(m_image, 0, bitmap, nullptr);
    else
        ::ImageList_Add(m_image, bitmap, nullptr);
    ShowImage(m_image);
}

bool CButton::PrepareImage(SIZE size, UINT flags)
{
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    if (m_image && size.cx == m_imageSize.cx && size.cy == m_imageSize.cy && flags == m_imageFlags)
        return true;
    // The button still names the list it draws from: it gets the new one below.
    CImageList image;
    if (!image.Create(size.cx, size.cy, flags))
        return false;
    m_image = std::move(image);
    m_imageSize = size;
    m_imageFlags = flags;
    return true;
}

void CButton::ShowImage(HIMAGELIST list)
{
    // The image only, where BS_ICON and BS_BITMAP put theirs: in the middle.
    BUTTON_IMAGELIST image{};
    image.himl = list;
    image.uAlign = BUTTON_IMAGELIST_ALIGN_CENTER;
    SendMessage(BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&image));
    InvalidateRect(nullptr, false);
}
