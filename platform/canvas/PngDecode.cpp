// PNG pictures with libpng: every colour type and depth as 8-bit RGBA, without gamma correction; the size is
// checked from the header, and chunks and their memory are bounded.
#include <png.h>

#include <cstring>
#include <vector>

#include "PictureCodecs.h"

namespace tellmar::canvas::codecs {

namespace {

// Far above what any picture of ours carries in text or profile chunks.
constexpr png_alloc_size_t kMaxChunkBytes = 4u << 20;
constexpr png_uint_32 kMaxAncillaryChunks = 256;

struct Cursor {
  std::string_view bytes;
  std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* cursor = static_cast<Cursor*>(png_get_io_ptr(png));
  if (cursor->bytes.size() - cursor->at < length) png_error(png, "the data ends early");
  std::memcpy(out, cursor->bytes.data() + cursor->at, length);
  cursor->at += length;
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Errors end the read without a word on the terminal: the caller says what failed.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Reads the header and sets the transforms to 8-bit RGBA; `sourceBits` gets the file's own bits a pixel.
// False when libpng refuses the data.
bool ReadHeader(png_structp png, png_infop info, Cursor& cursor, const PictureLimits& limits, int& sourceBits) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &cursor, ReadFromMemory);
  // Checksums are not what makes a picture safe to show; other readers show such files too.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxAncillaryChunks);
  png_read_info(png, info);
  sourceBits = png_get_bit_depth(png, info) * png_get_channels(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<std::size_t>(png_get_image_width(png, info)) * 4;
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

}  // namespace

Result<RgbaPicture> DecodePng(std::string_view bytes, const PictureLimits& limits) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  struct Destroy {
    png_structp& png;
    png_infop& info;
    ~Destroy() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
  } destroy{png, info};
  if (!info) return Status::Error(ErrorKind::Internal, "libpng cannot be started.");

  Cursor cursor{bytes, 0};
  int sourceBits = 0;
  if (!ReadHeader(png, info, cursor, limits, sourceBits)) return Unreadable();
  if (Status size = CheckSize(png_get_image_width(png, info), png_get_image_height(png, info), limits); !size.ok()) {
    return size;
  }
  RgbaPicture picture = MakePicture(static_cast<int>(png_get_image_width(png, info)),
                                    static_cast<int>(png_get_image_height(png, info)), PictureFormat::Png);
  picture.sourceBitsPerPixel = sourceBits;
  std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    rows[static_cast<std::size_t>(y)] = picture.rgba.data() + static_cast<std::size_t>(y) * picture.width * 4;
  }
  if (!ReadRows(png, rows.data())) return Unreadable();
  return picture;
}

}  // namespace tellmar::canvas::codecs
