// Image decoding, depth and encoding over Magick++, with ImageMagick's limits set once.
#include "ImageCodec.h"

#include <Magick++.h>

#include <algorithm>
#include <mutex>
#include <new>

#include "BlackAndWhite.h"

namespace tellmar::components {

namespace {

constexpr LONG kErrorInvalidData = 13;
constexpr long kFullColour = 16777216;

// Limits for every image the process decodes; ImageMagick only ever lowers its policy's.
constexpr MagickCore::MagickSizeType kMaxSide = 16384;
constexpr MagickCore::MagickSizeType kMaxPixels = 32ull * 1024 * 1024;  // 256 MiB of 16-bit RGBA
constexpr MagickCore::MagickSizeType kMaxMemory = 256ull * 1024 * 1024;
constexpr MagickCore::MagickSizeType kMaxMap = 512ull * 1024 * 1024;

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    Magick::InitializeMagick(nullptr);
    Magick::ResourceLimits::width(kMaxSide);
    Magick::ResourceLimits::height(kMaxSide);
    Magick::ResourceLimits::area(kMaxPixels);
    Magick::ResourceLimits::memory(kMaxMemory);
    Magick::ResourceLimits::map(kMaxMap);
    Magick::ResourceLimits::disk(0);  // an image too big for memory fails, it does not spill to disk
    Magick::ResourceLimits::listLength(16);
  });
}

long NextPowerOfTwo(std::size_t n) {
  long p = 2;
  while (static_cast<std::size_t>(p) < n && p < kFullColour) p *= 2;
  return p;
}

bool IsGrey(Magick::ColorspaceType space) {
  return space == Magick::GRAYColorspace || space == Magick::Rec601LumaColorspace ||
         space == Magick::Rec709LumaColorspace;
}

void ReduceToColours(Magick::Image& image, long colours) {
  image.quantizeColors(static_cast<std::size_t>(std::min<long>(colours, MaxColormapSize)));
  image.quantizeDither(true);
  image.quantizeDitherMethod(Magick::FloydSteinbergDitherMethod);
  image.quantize();
}

}  // namespace

struct DecodedImage::Impl {
  Magick::Image image;
};

DecodedImage::DecodedImage(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DecodedImage::~DecodedImage() = default;

HRESULT DecodedImage::Decode(std::string_view bytes, ImageFormat format, std::unique_ptr<DecodedImage>* image) {
  if (!image) return E_POINTER;
  image->reset();
  try {
    InitOnce();
    auto impl = std::make_unique<Impl>();
    impl->image.quiet(true);  // warnings (a missing end marker, say) are no failure
    impl->image.subRange(1);  // the first frame of an animation only
    Magick::Blob blob(bytes.data(), bytes.size());
    // The coder is named: ImageMagick then neither guesses from the content nor reads a
    // file name, so only the five coders ever see the bytes.
    impl->image.read(blob, Magick::Geometry(), std::string(CoderName(format)));
    if (impl->image.columns() == 0 || impl->image.rows() == 0) return HRESULT_FROM_WIN32(kErrorInvalidData);
    image->reset(new DecodedImage(std::move(impl)));
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return HRESULT_FROM_WIN32(kErrorInvalidData);
  }
}

long DecodedImage::Colours() const {
  const Magick::Image& image = impl_->image;
  std::size_t paletteSize = image.constImage()->colors;
  if (image.classType() == Magick::PseudoClass && paletteSize > 0) return NextPowerOfTwo(paletteSize);
  std::size_t bits = image.depth() * (IsGrey(image.colorSpace()) ? 1 : 3);
  return bits >= 24 ? kFullColour : NextPowerOfTwo(std::size_t{1} << bits);
}

HRESULT DecodedImage::Encode(ImageFormat format, long colours, std::string* bytes) const {
  if (!bytes) return E_POINTER;
  bytes->clear();
  if (format == ImageFormat::Wbmp) colours = 2;
  try {
    Magick::Image image = impl_->image;  // shares the pixels until the first change
    image.strip();                       // no profiles, comments or dates: the same image gives the same file
    bool opaque = format == ImageFormat::Wbmp || format == ImageFormat::Jpeg || colours == 2;
    if (opaque && image.matte()) {
      image.backgroundColor(Magick::ColorGray(1.0));
      image.alphaChannel(Magick::RemoveAlphaChannel);
    }
    if (colours == 2) {
      // Dithered from the image's brightness. The writers of WBMP and GIF
      // would quantize the result once more; the WBMP is written here and
      // the GIF gets the palette that quantize would give it.
      image.colorSpace(Magick::GRAYColorspace);
      const BlackAndWhitePixels pixels = DitherToBlackAndWhite(image);
      if (format == ImageFormat::Wbmp) {
        *bytes = EncodeWbmp(pixels);
        return S_OK;
      }
      if (format == ImageFormat::Gif) KeepOnlyTheColoursShown(image, pixels);
    } else if (colours > 2 && colours < kFullColour) {
      ReduceToColours(image, colours);
    }
    std::string coder = CoderName(format);
    if (format == ImageFormat::Png && colours >= 2 && colours <= 256) {
      image.depth(8);
      coder = "PNG8";  // a palette PNG, not 16-bit direct colour
    }
    Magick::Blob blob;
    image.write(&blob, coder);
    if (blob.length() == 0) return E_FAIL;
    bytes->assign(static_cast<const char*>(blob.data()), blob.length());
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace tellmar::components
