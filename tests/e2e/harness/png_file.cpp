/*
 * Decodes the first frame of a PNG through the Windows Imaging Component and converts it to 32-bit
 * pixels. Each step of the chain feeds the next, and the first one to fail leaves the result
 * empty. COM is set up and left again inside the one call, and Ref releases the interfaces in
 * between.
 */
#include "harness/png_file.h"

#include <objbase.h>
#include <wincodec.h>

namespace e2e {

namespace {

template <class Interface>
class Ref {
public:
    ~Ref()
    {
        if (m_p)
            m_p->Release();
    }
    Interface* operator->() const { return m_p; }
    Interface* get() const { return m_p; }
    // For out parameters: the pointer is overwritten without a release, so the Ref must still be
    // empty.
    Interface** put() { return &m_p; }

private:
    Interface* m_p = nullptr;
};

}  // namespace

std::optional<ReadPicture> DecodePng(const std::filesystem::path& file)
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<ReadPicture> picture;
    {
        // These live in an inner block so that they are released before CoUninitialize.
        Ref<IWICImagingFactory> factory;
        Ref<IWICBitmapDecoder> decoder;
        Ref<IWICBitmapFrameDecode> frame;
        Ref<IWICFormatConverter> converter;
        GUID container{};
        UINT width = 0, height = 0;
        // The container check turns away other formats the component can decode, such as a JPEG
        // named .png.
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IWICImagingFactory,
                                       reinterpret_cast<void**>(factory.put()))) &&
            SUCCEEDED(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ,
                                                         WICDecodeMetadataCacheOnDemand,
                                                         decoder.put())) &&
            SUCCEEDED(decoder->GetContainerFormat(&container)) &&
            IsEqualGUID(container, GUID_ContainerFormatPng) &&
            SUCCEEDED(decoder->GetFrame(0, frame.put())) &&
            SUCCEEDED(frame->GetSize(&width, &height)) &&
            SUCCEEDED(factory->CreateFormatConverter(converter.put())) &&
            SUCCEEDED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR,
                                            WICBitmapDitherTypeNone, nullptr, 0.0,
                                            WICBitmapPaletteTypeCustom))) {
            std::vector<uint32_t> bits(static_cast<size_t>(width) * height);
            // Rows are packed at four bytes a pixel: 10 by 5 pixels give a stride of 40 and a
            // buffer of 200 bytes.
            if (SUCCEEDED(converter->CopyPixels(nullptr, width * 4,
                                                static_cast<UINT>(bits.size() * 4),
                                                reinterpret_cast<BYTE*>(bits.data())))) {
                picture.emplace();
                picture->width = static_cast<LONG>(width);
                picture->height = static_cast<LONG>(height);
                picture->pixels.reserve(bits.size());
                for (const uint32_t pixel : bits)
                    picture->pixels.push_back(FromDib(pixel));
            }
        }
    }
    // Balances a CoInitializeEx that succeeded, S_FALSE included; one that failed, as on a thread
    // with another apartment model, must not be balanced.
    if (SUCCEEDED(com))
        CoUninitialize();
    return picture;
}

}  // namespace e2e
