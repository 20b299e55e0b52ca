// Fuzz target: picture files through the one picture decoder, as the simulators (BMP, GIF, JPEG, then WBMP from a
// stream) and the design view (PNG, GIF, JPEG, WBMP) read them, and with every format and small limits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "ImageLoader.h"
#include "canvas/PictureDecode.h"
#include "com/Stream.h"
#include "simcommon/PictureLoader.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
namespace canvas = tellmar::canvas;

namespace {

void DecodeEverything(std::string_view bytes) {
  using canvas::PictureFormat;
  constexpr unsigned kAll = canvas::FormatSet(
      {PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Jpeg, PictureFormat::Png, PictureFormat::Wbmp});
  // 512 by 512 would be 262144 pixels, four times 1 << 16, so a picture can keep the side limit
  // and still break the pixel limit. That is why the two are checked separately below.
  const canvas::PictureLimits limits{512, 1L << 16, 1u << 20};
  auto picture = canvas::DecodeRgba(bytes, kAll, limits);
  if (!picture) return;
  Check(picture->width > 0 && picture->height > 0, "a decoded picture has a size");
  Check(picture->width <= limits.maxSide && picture->height <= limits.maxSide,
        "a decoded picture keeps the side limit");
  // The cast comes before the multiplication, so the product is worked out as a long and not as
  // the type of width.
  Check(static_cast<long>(picture->width) * picture->height <= limits.maxPixels,
        "a decoded picture keeps the pixel limit");
  // Four bytes go to each pixel: a picture 2 wide and 3 high must hold exactly 24.
  Check(picture->rgba.size() == static_cast<std::size_t>(picture->width) * picture->height * 4,
        "a decoded picture holds every pixel");
  // WBMP is the one format accepted when sniffing finds no signature; for any other format the
  // sniffed and decoded formats must be equal.
  Check(picture->format == canvas::SniffPictureFormat(bytes) ||
            (picture->format == PictureFormat::Wbmp && canvas::SniffPictureFormat(bytes) == PictureFormat::None),
        "a picture is decoded as the format its signature names");
}

void DecodeAsSimulator(std::string_view bytes) {
  tellmar::com::ComPtr<IStream> stream;
  if (FAILED(tellmar::com::CreateMemoryStream(bytes.data(), bytes.size(), stream.GetAddressOf()))) return;
  tellmar::com::ComPtr<IPicture> picture;
  if (LoadPictureFromStream(stream.Get(), picture.GetAddressOf()) != S_OK) {
    Check(!picture, "a failed load leaves no picture");
    return;
  }
  const canvas::Canvas* bitmap = nullptr;
  Check(picture->get_Bitmap(&bitmap) == S_OK && bitmap, "a picture has a bitmap");
  // Check aborts on a null bitmap above, so the pointer can be used from here on.
  Check(bitmap->Width() > 0 && bitmap->Width() <= kMaxPictureSide && bitmap->Height() > 0 &&
            bitmap->Height() <= kMaxPictureSide,
        "a simulator picture keeps the side limit");
  canvas::Canvas dc(16, 16);
  // The target runs from -3 to 17 on a canvas of 16 by 16, so drawing overhangs all four edges and
  // has to be clipped.
  Check(picture->Render(&dc, -3, -3, 20, 20) == S_OK, "a picture draws");
}

void DecodeAsDesignView(std::string_view bytes) {
  auto image = tellmar::htmledit::DecodeImage(bytes);
  if (!image) return;
  using tellmar::htmledit::ImageLoader;
  Check(image->width > 0 && image->width <= ImageLoader::kMaxSide && image->height > 0 &&
            image->height <= ImageLoader::kMaxSide,
        "a page picture keeps the side limit");
  // Here one element stands for a whole pixel, unlike the four bytes in DecodeEverything.
  Check(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height,
        "a page picture holds every pixel");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = AsText(data, size);
  // A refusal ends only the reader that gave it, so each of the three sees every input.
  DecodeEverything(bytes);
  DecodeAsSimulator(bytes);
  DecodeAsDesignView(bytes);
  return 0;
}
