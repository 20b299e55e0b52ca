// PNG files of canvases: encoded with libpng, read through the picture decoder.
#include "canvas/Png.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "base/File.h"
#include "canvas/PictureDecode.h"

namespace tellmar::canvas {

namespace {

// Converts canvases to PNG and back, in memory or through files. EncodePng drives libpng and
// collects its output in a string, which WritePng saves. ReadPng loads a file for DecodePng, which
// goes through DecodeRgba with PNG as the sole allowed format and blends the result onto white, as
// the returned canvas gets no mask.
constexpr int kMaxPngSide = 16384;

void WriteToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Given to libpng because its default flush would treat the string pointer as a FILE.
void FlushNothing(png_structp) {}

}  // namespace

Result<std::string> EncodePng(const Canvas& canvas) {
  if (canvas.IsEmpty()) return Status::Error(ErrorKind::Invalid, "An empty canvas has no picture.");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Also covers a failed png, since info is then null too.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return Status::Error(ErrorKind::Internal, "libpng cannot be started.");
  }
  // out and row are built before setjmp, so a jump back from libpng skips no constructor and both
  // are destroyed on return.
  std::string out;
  std::vector<png_byte> row(static_cast<std::size_t>(canvas.Width()) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Status::Error(ErrorKind::Internal, "The picture cannot be encoded as PNG.");
  }
  png_set_write_fn(png, &out, WriteToString, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.Width()), static_cast<png_uint_32>(canvas.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < canvas.Height(); ++y) {
    const std::uint32_t* pixels = canvas.Row(y);
    for (int x = 0; x < canvas.Width(); ++x) {
      row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(RedOf(pixels[x]));
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(GreenOf(pixels[x]));
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(BlueOf(pixels[x]));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Status WritePng(const Canvas& canvas, const std::string& path) {
  Result<std::string> bytes = EncodePng(canvas);
  if (!bytes) return bytes.status();
  // Reached only with a complete encoding, so a failed one leaves the existing file alone.
  if (!ReplaceFile(path, *bytes).ok()) return Status::Error(ErrorKind::Io, "Error saving " + path + ".");
  return Status::Ok();
}

Result<Canvas> DecodePng(std::string_view bytes) {
  // The byte limit is the data's own size and so rejects nothing; the side and pixel limits do the
  // bounding.
  const PictureLimits limits{kMaxPngSide, static_cast<long>(kMaxPngSide) * kMaxPngSide, bytes.size()};
  Result<RgbaPicture> rgba = DecodeRgba(bytes, FormatSet({PictureFormat::Png}), limits);
  if (!rgba) return Status::Error(ErrorKind::Parse, "The data is no readable PNG picture.");
  Canvas canvas(rgba->width, rgba->height);
  for (int y = 0; y < rgba->height; ++y) {
    std::uint32_t* out = canvas.Row(y);
    for (int x = 0; x < rgba->width; ++x) {
      const std::uint8_t* p = rgba->Pixel(x, y);
      const int a = p[3];
      // Blends over white, with 127 added to round to nearest: alpha 255 returns c, alpha 0
      // returns 255, and black at alpha 128 gives (0 + 32385 + 127) / 255 = 127.
      auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
      out[x] = Rgb(over(p[0]), over(p[1]), over(p[2]));
    }
  }
  return canvas;
}

Result<Canvas> ReadPng(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes.ok()) return Status::Error(ErrorKind::NotFound, "Error opening " + path + ".");
  return DecodePng(*bytes);
}

}  // namespace tellmar::canvas
