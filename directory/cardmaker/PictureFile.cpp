#include "directory/cardmaker/PictureFile.h"
#include "platform/ComRef.h"
#include "platform/Exception.h"
#include "card/PictureDecoder.h"
#include "platform/Utf16.h"
#include <windows.h>
#include <wincodec.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace cardmaker {
namespace {

using platform::ComRef;
using cardfile::CardPictureHeight;
using cardfile::CardPictureWidth;

// COM on this thread for the length of one reading; the directory's own thread may have it already.
class ComScope {
public:
    // A thread that already has COM in this mode still reports success and must be balanced by an
    // uninitialize. One that has it in another mode reports failure, and COM must then be left
    // alone.
    ComScope() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (initialized_)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialized_;
};

std::string Size(UINT width, UINT height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

CardBitmap ReadCardPicture(const std::string& path, PictureFit fit) {
    auto refuse = [&](const std::string& why) {
        return platform::Exception("The picture \"" + path + "\" " + why);
    };
    ComScope com;
    ComRef<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()))))
        throw refuse("cannot be read: the system's imaging is not available.");
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    const std::wstring file = platform::Utf16FromUtf8(path);
    if (FAILED(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
        FAILED(decoder->GetFrame(0, frame.Out())))
        throw refuse("cannot be read: it is not a BMP or PNG picture the system can open.");
    UINT width = 0, height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0)
        throw refuse("cannot be read: it has no size.");
    if (std::uint64_t{width} * height > MaxPicturePixels)
        throw refuse("is " + Size(width, height) + ", more than a card can take (64 megapixels).");

    IWICBitmapSource* source = frame.Get();
    UINT left = 0, top = 0;
    ComRef<IWICBitmapScaler> scaler;
    if (fit == PictureFit::Corner) {
        if (width < CardPictureWidth || height < CardPictureHeight)
            throw refuse("is " + Size(width, height) + ", a card needs at least " +
                         Size(CardPictureWidth, CardPictureHeight) + ": scale it to the card instead.");
    } else {
        const double scale = std::max(double{CardPictureWidth} / width, double{CardPictureHeight} / height);
        const auto scaledWidth =
            std::max<UINT>(CardPictureWidth, static_cast<UINT>(std::lround(width * scale)));
        const auto scaledHeight =
            std::max<UINT>(CardPictureHeight, static_cast<UINT>(std::lround(height * scale)));
        if (scaledWidth != width || scaledHeight != height) {
            if (FAILED(factory->CreateBitmapScaler(scaler.Out())) ||
                FAILED(scaler->Initialize(source, scaledWidth, scaledHeight, WICBitmapInterpolationModeFant)))
                throw refuse("cannot be scaled by the system's imaging.");
            source = scaler.Get();
        }
        left = (scaledWidth - CardPictureWidth) / 2;
        top = (scaledHeight - CardPictureHeight) / 2;
    }
    ComRef<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)))
        throw refuse("cannot be read: its colours cannot be converted.");
    std::vector<BYTE> bgra(std::size_t{CardPictureWidth} * CardPictureHeight * 4);
    const WICRect card{static_cast<INT>(left), static_cast<INT>(top), CardPictureWidth, CardPictureHeight};
    if (FAILED(
            converter->CopyPixels(&card, CardPictureWidth * 4, static_cast<UINT>(bgra.size()), bgra.data())))
        throw refuse("cannot be read: the file is damaged.");

    CardBitmap bitmap{CardPictureWidth, CardPictureHeight, {}};
    bitmap.pixels.reserve(std::size_t{CardPictureWidth} * CardPictureHeight);
    for (std::size_t p = 0; p < bgra.size(); p += 4) {
        const unsigned alpha = bgra[p + 3];
        // Over white: what a transparent part of the picture shows on paper.
        auto channel = [&](std::size_t i) { return (bgra[p + i] * alpha + 255 * (255 - alpha) + 127) / 255; };
        bitmap.pixels.push_back(channel(2) | channel(1) << 8 | channel(0) << 16);
    }
    return bitmap;
}

} // namespace cardmaker
