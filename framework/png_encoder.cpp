#include "framework/png_encoder.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/system_library.h"

namespace {

// The encoder's class and the pixel format it is given, as the platform
// registers them.
constexpr CLSID kPngEncoder{
    0x27949969, 0x876a, 0x41d7, {0x94, 0x47, 0x56, 0x8f, 0x6a, 0x35, 0xa4, 0xdc}};
constexpr GUID kBgr24{0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0c}};

// Rows handed to the encoder at a time: a band, not a second copy of the picture.
constexpr int kBandRows = 64;

// An interface pointer released at scope end.
template <class Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef()
    {
        if (m_p)
            m_p->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* operator->() const { return m_p; }
    Interface* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For a function that hands out a new reference.
    Interface** put() { return &m_p; }
    void** putVoid() { return reinterpret_cast<void**>(&m_p); }

private:
    Interface* m_p = nullptr;
};

struct Ole32 {
    decltype(::CoInitializeEx)* coInitializeEx =
        SystemFunction<decltype(::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    decltype(::CoUninitialize)* coUninitialize =
        SystemFunction<decltype(::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    decltype(::CoCreateInstance)* coCreateInstance =
        SystemFunction<decltype(::CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
    decltype(::CreateStreamOnHGlobal)* createStreamOnHGlobal =
        SystemFunction<decltype(::CreateStreamOnHGlobal)>(L"ole32.dll", "CreateStreamOnHGlobal");
    decltype(::GetHGlobalFromStream)* getHGlobalFromStream =
        SystemFunction<decltype(::GetHGlobalFromStream)>(L"ole32.dll", "GetHGlobalFromStream");

    bool Loaded() const
    {
        return coInitializeEx && coUninitialize && coCreateInstance && createStreamOnHGlobal &&
               getHGlobalFromStream;
    }
};

// COM on this thread while it lives, unless it was on already.
class ComApartment {
public:
    explicit ComApartment(const Ole32& ole32)
        : m_ole32(ole32),
          m_result(ole32.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    ~ComApartment()
    {
        // S_FALSE too: every successful call is paired.
        if (SUCCEEDED(m_result))
            m_ole32.coUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // A thread in a multithreaded apartment can use the encoder as well.
    bool Usable() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

private:
    const Ole32& m_ole32;
    const HRESULT m_result;
};

// The rows from `top` on, at most kBandRows, as 24-bit pixels in rows of
// `rowBytes`.
void PackBand(const uint32_t* pixels, int width, int stride, int top, int rows, size_t rowBytes,
              std::vector<uint8_t>& band)
{
    for (int y = 0; y < rows; ++y) {
        const uint32_t* source =
            pixels + static_cast<size_t>(top + y) * static_cast<size_t>(stride);
        uint8_t* target = band.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = source[x];
            target[3 * x] = static_cast<uint8_t>(pixel);
            target[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            target[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
        }
    }
}

bool Encode(const Ole32& ole32, IStream* stream, const uint32_t* pixels, int width, int height,
            int stride)
{
    ComRef<IWICBitmapEncoder> encoder;
    if (FAILED(ole32.coCreateInstance(kPngEncoder, nullptr, CLSCTX_INPROC_SERVER,
                                      __uuidof(IWICBitmapEncoder), encoder.putVoid())) ||
        FAILED(encoder->Initialize(stream, WICBitmapEncoderNoCache)))
        return false;
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> options;
    if (FAILED(encoder->CreateNewFrame(frame.put(), options.put())) ||
        FAILED(frame->Initialize(options.get())) ||
        FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))))
        return false;
    // The encoder says which format it takes instead when it cannot take this one.
    WICPixelFormatGUID format = kBgr24;
    if (FAILED(frame->SetPixelFormat(&format)) || !::IsEqualGUID(format, kBgr24))
        return false;
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> band(rowBytes * kBandRows);
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        PackBand(pixels, width, stride, top, rows, rowBytes, band);
        if (FAILED(frame->WritePixels(static_cast<UINT>(rows), static_cast<UINT>(rowBytes),
                                      static_cast<UINT>(rowBytes * static_cast<size_t>(rows)),
                                      band.data())))
            return false;
    }
    return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint32_t* pixels, int width, int height, int stride)
{
    static const Ole32 ole32;
    if (!pixels || width <= 0 || height <= 0 || stride < width || !ole32.Loaded())
        return {};
    const ComApartment apartment(ole32);
    if (!apartment.Usable())
        return {};
    ComRef<IStream> stream;
    if (FAILED(ole32.createStreamOnHGlobal(nullptr, TRUE, stream.put())) ||
        !Encode(ole32, stream.get(), pixels, width, height, stride))
        return {};
    STATSTG stat{};
    HGLOBAL memory = nullptr;
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
        FAILED(ole32.getHGlobalFromStream(stream.get(), &memory)))
        return {};
    const void* bytes = ::GlobalLock(memory);
    if (!bytes)
        return {};
    std::vector<uint8_t> png(static_cast<size_t>(stat.cbSize.QuadPart));
    std::memcpy(png.data(), bytes, png.size());
    ::GlobalUnlock(memory);
    return png;
}
