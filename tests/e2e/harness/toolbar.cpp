/*
 * Queries a toolbar in another process with messages, and finds the toolbar's button images in a
 * screenshot. ToolbarReader sends its questions through Ask, and borrows memory in the toolbar's
 * process where the answer is a structure. Independently of a running window, ReadToolbarImages
 * loads the executable as data, takes the button order and image size from one resource and cuts
 * the bitmap of another into one image per button. FindImage then looks for such an image at every
 * position of a screenshot.
 */
#include "harness/toolbar.h"

#include <commctrl.h>

#include <algorithm>

#include "harness/window_readers.h"

namespace e2e {

namespace {

constexpr int kControlBarId = 0xE800;
constexpr UINT kSendTimeout = 5000;

// Sends with a deadline so that a hung toolbar cannot block the driver. A failed send gives 0, the
// same as an answer of 0, so the state queries report false in both cases.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeout,
                             &result)) {
        return 0;
    }
    return static_cast<LRESULT>(result);
}

// Memory inside another process: TB_GETITEMRECT writes through its pointer in the
// toolbar's own address space.
class RemoteBuffer {
public:
    // Opening the process or reserving the memory may fail. Either failure leaves m_address null,
    // so callers need to test only Address().
    RemoteBuffer(DWORD processId, size_t size)
        : m_process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                processId)),
          m_size(size)
    {
        if (m_process) {
            m_address =
                VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        }
    }
    ~RemoteBuffer()
    {
        // The memory is released before the handle is closed, because releasing it needs the
        // handle. MEM_RELEASE demands a size of 0 and frees the whole reservation.
        if (m_address)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
        if (m_process)
            CloseHandle(m_process);
    }
    // A copy would release the same memory and close the same handle a second time.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    void* Address() const { return m_address; }
    bool Read(void* target) const
    {
        // `target` must have room for the m_size bytes given at construction. A partial read
        // counts as a failure, though `target` may have been written to by then.
        SIZE_T read = 0;
        return m_address && ReadProcessMemory(m_process, m_address, target, m_size, &read) &&
               read == m_size;
    }

private:
    HANDLE m_process;
    size_t m_size;
    void* m_address = nullptr;
};

// The executable's resources, read as data: nothing of it runs in the driver.
class ResourceModule {
public:
    explicit ResourceModule(const std::filesystem::path& exe)
        : m_module(LoadLibraryExW(exe.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~ResourceModule()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HMODULE Get() const { return m_module; }

private:
    HMODULE m_module;
};

constexpr int kToolbarResource = 141;
constexpr WORD kToolbarResourceType = 241;

// The commands of the buttons (0 for a separator) and the images' size at 96 DPI.
struct ToolbarLayout {
    SIZE image{};
    std::vector<int> commands;
};

std::optional<ToolbarLayout> ReadToolbarLayout(HMODULE module)
{
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kToolbarResource),
                                      MAKEINTRESOURCEW(kToolbarResourceType));
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* words = loaded ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
    // The test for four words comes first because words[3] may be read only once the header is
    // known to be there. With a count of 3 the resource must hold at least (4 + 3) * 2 = 14 bytes.
    const DWORD size = found ? SizeofResource(module, found) : 0;
    // Version, image width and height, count, then the commands.
    if (!words || size < 4 * sizeof(WORD) || size < (4u + words[3]) * sizeof(WORD))
        return std::nullopt;
    ToolbarLayout layout{SIZE{words[1], words[2]}, {}};
    for (WORD i = 0; i < words[3]; ++i)
        layout.commands.push_back(words[4 + i]);
    return layout;
}

}  // namespace

// Any failure gives an empty list, never a partial one. The bitmap is a strip with the images side
// by side, and `left` walks along it in step with the button commands.
std::vector<ToolbarImage> ReadToolbarImages(const std::filesystem::path& exe, int factor)
{
    const ResourceModule module(exe);
    if (!module.Get())
        return {};
    const std::optional<ToolbarLayout> layout = ReadToolbarLayout(module.Get());
    const HBITMAP bitmap =
        layout ? CreateMappedBitmap(module.Get(), kToolbarResource, 0, nullptr, 0) : nullptr;
    if (!bitmap)
        return {};
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    std::vector<uint32_t> bits(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    BITMAPINFO format = TopDownInfo(info.bmWidth, info.bmHeight);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), bits.data(),
                               &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // Released before the row count is checked, so that the early return does not leak the bitmap.
    DeleteObject(bitmap);
    if (rows != info.bmHeight)
        return {};

    // Without a colour map of its own, CreateMappedBitmap turns the standard button greys into the
    // system's current colours, so the background is recognised by the current face colour and not
    // by a fixed grey.
    const Colour face = GetSysColor(COLOR_BTNFACE);
    std::vector<ToolbarImage> images;
    LONG left = 0;
    for (const int command : layout->commands) {
        // A separator has no image in the strip, so `left` must not advance for it; otherwise
        // every later button would get its neighbour's picture.
        if (command == 0)
            continue;
        if (left + layout->image.cx > info.bmWidth || layout->image.cy > info.bmHeight)
            return {};
        ToolbarImage image{command, layout->image.cx * factor, layout->image.cy * factor, {}};
        for (LONG y = 0; y < image.height; ++y) {
            for (LONG x = 0; x < image.width; ++x) {
                // Dividing by the factor repeats each source pixel as a square. With factor 2, the
                // target pixel x = 5, y = 3 comes from column left + 2 of row 1.
                const Colour colour = FromDib(
                    bits[static_cast<size_t>(y / factor) * info.bmWidth + left + x / factor]);
                image.pixels.push_back(colour == face ? std::nullopt
                                                      : std::optional<Colour>(colour));
            }
        }
        images.push_back(std::move(image));
        left += layout->image.cx;
    }
    return images;
}

std::vector<POINT> FindImage(const ScreenShot& shot, const ToolbarImage& image)
{
    struct Pixel {
        LONG x;
        LONG y;
        Colour colour;
    };
    // Gathered once up front, so that the search over all positions compares only the pixels that
    // count.
    std::vector<Pixel> opaque;
    for (LONG y = 0; y < image.height; ++y) {
        for (LONG x = 0; x < image.width; ++x) {
            if (const std::optional<Colour>& colour = image.pixels[y * image.width + x])
                opaque.push_back({x, y, *colour});
        }
    }
    std::vector<POINT> places;
    // With nothing to compare, all_of would be true everywhere and each position would be reported
    // as a match.
    if (opaque.empty())
        return places;
    const RECT& area = shot.Area();
    // The limits are inclusive so that an image touching the far edge is still found. In an area
    // from 0 to 100, an image 16 wide is tried at left = 0 up to 84. Overlapping matches are all
    // reported.
    for (LONG top = area.top; top + image.height <= area.bottom; ++top) {
        for (LONG left = area.left; left + image.width <= area.right; ++left) {
            const bool shown = std::all_of(opaque.begin(), opaque.end(), [&](const Pixel& p) {
                return shot.At(left + p.x, top + p.y) == p.colour;
            });
            if (shown)
                places.push_back(POINT{left, top});
        }
    }
    return places;
}

bool ToolbarReader::IsChecked(int command) const
{
    return Ask(m_toolbar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(command), 0) != 0;
}

bool ToolbarReader::IsEnabled(int command) const
{
    return Ask(m_toolbar, TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0) != 0;
}

// Turns the command into a button index, has the toolbar write that button's rectangle into memory
// of its own process, and copies it back from there.
std::optional<RECT> ToolbarReader::ButtonRect(int command) const
{
    const LRESULT index = Ask(m_toolbar, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
    // The toolbar answers -1 for a command that none of its buttons has.
    if (index < 0)
        return std::nullopt;
    RemoteBuffer buffer(ProcessOf(m_toolbar), sizeof(RECT));
    if (!buffer.Address())
        return std::nullopt;
    if (!Ask(m_toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index),
             reinterpret_cast<LPARAM>(buffer.Address()))) {
        return std::nullopt;
    }
    RECT rect{};
    if (!buffer.Read(&rect))
        return std::nullopt;
    // The toolbar reports client coordinates. The RECT is handed over as two points, its top-left
    // and bottom-right corners, and both are moved to screen coordinates.
    MapWindowPoints(m_toolbar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND FindToolbar(HWND dialog)
{
    // The id alone is not enough: the class is checked too, and a control of another class with
    // this id leads on to the search below.
    HWND byId = GetDlgItem(dialog, kControlBarId);
    if (byId && ClassName(byId) == "ToolbarWindow32")
        return byId;
    for (HWND child : ChildWindows(dialog)) {
        if (ClassName(child) == "ToolbarWindow32")
            return child;
        // Returns on its first pass, so this takes the first toolbar inside `child` or falls
        // through to the next child. Nothing deeper than grandchildren is searched.
        for (HWND grandChild : ChildWindows(child, "ToolbarWindow32"))
            return grandChild;
    }
    return nullptr;
}

}  // namespace e2e
