// Picture decoding: the format from the signature, the limits, and the canvas form the simulators draw.
#include "canvas/PictureDecode.h"

#include "PictureCodecs.h"

namespace tellmar::canvas {

namespace codecs {

// Recognises a picture by its leading bytes, decodes it to RGBA within the given limits, and turns
// that into a canvas with an optional mask. DecodePicture builds on DecodeRgba, which sniffs the
// format, checks it against the allowed set and the byte limit, and hands over to one decoder.
// WbmpPicture makes the same result straight from a WBMP image. CheckSize rejects bad sides before
// it multiplies them, and has to pass before MakePicture allocates.
Status CheckSize(long width, long height, const PictureLimits& limits) {
  if (width <= 0 || height <= 0) return Status::Error(ErrorKind::Parse, "The picture has no size.");
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels) {
    return Status::Error(ErrorKind::Invalid, "The picture is too large.");
  }
  return Status::Ok();
}

// The zero fill makes each pixel transparent black, so a decoder must set alpha on whatever it
// paints.
RgbaPicture MakePicture(int width, int height, PictureFormat format) {
  RgbaPicture picture;
  picture.width = width;
  picture.height = height;
  picture.format = format;
  picture.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  return picture;
}

Status Unreadable() { return Status::Error(ErrorKind::Parse, "The picture cannot be read."); }

// The limits go into DecodeWbmp itself, so the size is not checked again before MakePicture.
Result<RgbaPicture> DecodeWbmpBytes(std::string_view bytes, const PictureLimits& limits) {
  MemoryByteSource source(bytes);
  WbmpImage wbmp;
  if (DecodeWbmp(source, WbmpLimits{limits.maxSide, limits.maxPixels, false}, wbmp) != WbmpError::None) {
    return Unreadable();
  }
  RgbaPicture picture = MakePicture(wbmp.width, wbmp.height, PictureFormat::Wbmp);
  picture.sourceBitsPerPixel = 1;
  std::uint8_t* p = picture.rgba.data();
  for (int y = 0; y < wbmp.height; ++y) {
    for (int x = 0; x < wbmp.width; ++x, p += 4) {
      const std::uint8_t v = wbmp.IsWhite(x, y) ? 255 : 0;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
  return picture;
}

}  // namespace codecs

namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && bytes.compare(0, magic.size(), magic) == 0;
}

Color NearestMonoPixel(const std::uint8_t* p) {
  // The weights add up to 100, hence the scaled threshold: grey 128 gives 12800 and turns white,
  // grey 127 gives 12700 and turns black.
  return p[0] * 30 + p[1] * 59 + p[2] * 11 >= 128 * 100 ? kWhite : kBlack;
}

}  // namespace

PictureFormat SniffPictureFormat(std::string_view bytes) {
  if (StartsWith(bytes, "BM")) return PictureFormat::Bmp;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return PictureFormat::Gif;
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return PictureFormat::Jpeg;
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
  return PictureFormat::None;
}

Result<RgbaPicture> DecodeRgba(std::string_view bytes, unsigned formats, const PictureLimits& limits) {
  PictureFormat format = SniffPictureFormat(bytes);
  // WBMP has no signature, so unrecognised data is tried as WBMP, provided that the caller allows
  // that format; otherwise it is reported as unsupported.
  if (format == PictureFormat::None) format = PictureFormat::Wbmp;
  if (!(formats & static_cast<unsigned>(format))) {
    return Status::Error(ErrorKind::Unsupported, "The data is no picture of a known kind.");
  }
  if (bytes.size() > limits.maxBytes) return Status::Error(ErrorKind::Invalid, "The picture file is too large.");
  switch (format) {
    case PictureFormat::Bmp: return codecs::DecodeBmp(bytes, limits);
    case PictureFormat::Gif: return codecs::DecodeGif(bytes, limits);
    case PictureFormat::Jpeg: return codecs::DecodeJpeg(bytes, limits);
    case PictureFormat::Png: return codecs::DecodePng(bytes, limits);
    default: return codecs::DecodeWbmpBytes(bytes, limits);
  }
}

Result<DecodedPicture> DecodePicture(std::string_view bytes, unsigned formats, const PictureLimits& limits) {
  // Taking the WBMP bit out makes data without a known signature fail here instead of being
  // guessed at.
  Result<RgbaPicture> rgba = DecodeRgba(bytes, formats & ~static_cast<unsigned>(PictureFormat::Wbmp), limits);
  if (!rgba) return rgba.status();
  const int w = rgba->width;
  const int h = rgba->height;
  DecodedPicture picture;
  picture.format = rgba->format;
  picture.sourceBitsPerPixel = rgba->sourceBitsPerPixel;
  const bool mono = picture.format == PictureFormat::Bmp && picture.sourceBitsPerPixel == 1;
  // Only a 1-bit BMP gets a 1-bit canvas, and its colours are then reduced to black or white.
  picture.bitmap = Canvas(w, h, mono ? 1 : 32);
  const bool maskable = picture.format == PictureFormat::Gif || picture.format == PictureFormat::Png;
  bool anyClear = false;
  std::vector<std::uint8_t> mask(maskable ? static_cast<std::size_t>(w) * h : 0, 1);
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = picture.bitmap.Row(y);
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = rgba->Pixel(x, y);
      row[x] = mono ? NearestMonoPixel(p) : Rgb(p[0], p[1], p[2]);
      // Transparency is all or nothing: alpha 127 hides the pixel, 128 draws it in full colour
      // with no blending.
      if (maskable && p[3] < 128) {
        mask[static_cast<std::size_t>(y) * w + x] = 0;
        anyClear = true;
      }
    }
  }
  // The mask is kept only if it hides something; CPicture::Render takes an empty one as fully
  // drawn and copies the bitmap in one go.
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
