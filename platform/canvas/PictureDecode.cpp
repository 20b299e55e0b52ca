// Picture decoding: stb_image for BMP, GIF, JPEG and PNG, with the source depth read from the header.
#include "canvas/PictureDecode.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

#include <climits>
#include <memory>

namespace tellmar::canvas {

namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && bytes.compare(0, magic.size(), magic) == 0;
}

unsigned ReadLe16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8);
}

// Bits a pixel of the file's own data.
int SourceDepth(PictureFormat format, std::string_view bytes, int channels) {
  switch (format) {
    case PictureFormat::Bmp: {
      // BITMAPCOREHEADER (12 bytes) keeps its count at 24, the later headers at 28.
      if (bytes.size() < 30) return 0;
      const unsigned headerSize = ReadLe16(bytes, 14);
      return static_cast<int>(ReadLe16(bytes, headerSize == 12 ? 24 : 28));
    }
    case PictureFormat::Gif: return 8;
    case PictureFormat::Jpeg: return channels == 1 ? 8 : 24;
    case PictureFormat::Png: {
      const int bitDepth = bytes.size() > 24 ? static_cast<unsigned char>(bytes[24]) : 8;
      return bitDepth * channels;
    }
    default: return 0;
  }
}

Color NearestMonoPixel(const stbi_uc* p) {
  return p[0] * 30 + p[1] * 59 + p[2] * 11 >= 128 * 100 ? kWhite : kBlack;
}

struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

PictureFormat SniffPictureFormat(std::string_view bytes) {
  if (StartsWith(bytes, "BM")) return PictureFormat::Bmp;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return PictureFormat::Gif;
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return PictureFormat::Jpeg;
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
  return PictureFormat::None;
}

Result<DecodedPicture> DecodePicture(std::string_view bytes, unsigned formats, const PictureLimits& limits) {
  const PictureFormat format = SniffPictureFormat(bytes);
  if (format == PictureFormat::None || !(formats & static_cast<unsigned>(format))) {
    return Status::Error(ErrorKind::Unsupported, "The data is no picture of a known kind.");
  }
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    return Status::Error(ErrorKind::Invalid, "The picture file is too large.");
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The size first, from the header, so that no large picture is decoded.
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    return Status::Error(ErrorKind::Parse, "The picture cannot be read.");
  }
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide || static_cast<long>(w) * h > limits.maxPixels) {
    return Status::Error(ErrorKind::Invalid, "The picture is too large.");
  }
  std::unique_ptr<stbi_uc, StbFree> rgba(stbi_load_from_memory(data, length, &w, &h, &channels, 4));
  if (!rgba) return Status::Error(ErrorKind::Parse, "The picture cannot be decoded.");

  DecodedPicture picture;
  picture.format = format;
  picture.sourceBitsPerPixel = SourceDepth(format, bytes, channels);
  const bool mono = format == PictureFormat::Bmp && picture.sourceBitsPerPixel == 1;
  picture.bitmap = Canvas(w, h, mono ? 1 : 32);
  const bool maskable = format == PictureFormat::Gif || format == PictureFormat::Png;
  bool anyClear = false;
  std::vector<std::uint8_t> mask(maskable ? static_cast<std::size_t>(w) * h : 0, 1);
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = picture.bitmap.Row(y);
    for (int x = 0; x < w; ++x) {
      const stbi_uc* p = rgba.get() + (static_cast<std::size_t>(y) * w + x) * 4;
      row[x] = mono ? NearestMonoPixel(p) : Rgb(p[0], p[1], p[2]);
      if (maskable && p[3] < 128) {
        mask[static_cast<std::size_t>(y) * w + x] = 0;
        anyClear = true;
      }
    }
  }
  if (anyClear) picture.mask = std::move(mask);
  return picture;
}

DecodedPicture WbmpPicture(const WbmpImage& image) {
  DecodedPicture picture;
  picture.format = PictureFormat::Wbmp;
  picture.sourceBitsPerPixel = 1;
  picture.bitmap = Canvas(image.width, image.height, 1);
  for (int y = 0; y < image.height; ++y) {
    std::uint32_t* row = picture.bitmap.Row(y);
    for (int x = 0; x < image.width; ++x) row[x] = image.IsWhite(x, y) ? kWhite : kBlack;
  }
  return picture;
}

}  // namespace tellmar::canvas
