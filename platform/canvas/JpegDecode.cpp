// JPEG pictures with libjpeg-turbo: grey, colour and Adobe CMYK files, with the size checked from the header and
// the memory and the number of progressive scans the decoder may spend bounded.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "PictureCodecs.h"

namespace tellmar::canvas::codecs {

namespace {

// More scans than any real progressive file has; past it a file only burns time.
constexpr int kMaxScans = 100;
// Corrupt-data warnings tolerated before the file counts as unreadable.
constexpr long kMaxWarnings = 32;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && ++cinfo->err->num_warnings > kMaxWarnings) ErrorExit(cinfo);
}

void OutputNothing(j_common_ptr) {}

void LimitScans(j_common_ptr cinfo) {
  const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->is_decompressor && d->input_scan_number > kMaxScans) ErrorExit(cinfo);
}

// The decoder's state; plain data only, so that a jump out of libjpeg leaves nothing undestroyed.
struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorManager error;
  jpeg_progress_mgr progress;
};

bool Create(Decoder& d) {
  if (setjmp(d.error.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  return true;
}

// Reads the header. False when the data is no JPEG libjpeg can read.
bool ReadHeader(Decoder& d, std::string_view bytes, long maxMemory) {
  if (setjmp(d.error.jump)) return false;
  jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  d.cinfo.mem->max_memory_to_use = maxMemory;
  if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) return false;
  switch (d.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE: d.cinfo.out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: d.cinfo.out_color_space = JCS_CMYK; break;
    default: d.cinfo.out_color_space = JCS_RGB; break;
  }
  return true;
}

// Decodes into `out` (width x height RGBA). False on an error; rows decoded before it are kept.
bool ReadPixels(Decoder& d, std::uint8_t* out, JSAMPLE* row) {
  if (setjmp(d.error.jump)) return false;
  if (!jpeg_start_decompress(&d.cinfo)) return false;
  const JDIMENSION width = d.cinfo.output_width;
  const int components = d.cinfo.output_components;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    std::uint8_t* p = out + static_cast<std::size_t>(d.cinfo.output_scanline) * width * 4;
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&d.cinfo, rows, 1) != 1) return false;
    for (JDIMENSION x = 0; x < width; ++x, p += 4) {
      const JSAMPLE* s = row + static_cast<std::size_t>(x) * components;
      if (components == 1) {
        p[0] = p[1] = p[2] = s[0];
      } else if (components == 3) {
        p[0] = s[0], p[1] = s[1], p[2] = s[2];
      } else {
        // Adobe files store CMYK inverted: each channel times K is the colour.
        auto times = [](unsigned a, unsigned k) {
          const unsigned t = a * k + 128;
          return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
        };
        p[0] = times(s[0], s[3]), p[1] = times(s[1], s[3]), p[2] = times(s[2], s[3]);
      }
      p[3] = 255;
    }
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

}  // namespace

Result<RgbaPicture> DecodeJpeg(std::string_view bytes, const PictureLimits& limits) {
  Decoder d{};
  d.cinfo.err = jpeg_std_error(&d.error.base);
  d.error.base.error_exit = ErrorExit;
  d.error.base.emit_message = EmitMessage;
  d.error.base.output_message = OutputNothing;
  d.progress.progress_monitor = LimitScans;
  struct Destroy {
    Decoder& d;
    ~Destroy() { jpeg_destroy_decompress(&d.cinfo); }
  } destroy{d};
  if (!Create(d)) return Status::Error(ErrorKind::Internal, "libjpeg cannot be started.");
  d.cinfo.progress = &d.progress;

  // Whole-image coefficient buffers of a progressive file take 2 bytes a sample; allow that and some room.
  const long maxMemory = limits.maxPixels * 8 + (8L << 20);
  if (!ReadHeader(d, bytes, maxMemory)) return Unreadable();
  if (Status size = CheckSize(d.cinfo.image_width, d.cinfo.image_height, limits); !size.ok()) return size;

  RgbaPicture picture =
      MakePicture(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height), PictureFormat::Jpeg);
  picture.sourceBitsPerPixel = d.cinfo.num_components == 1 ? 8 : 24;
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * 4);
  if (!ReadPixels(d, picture.rgba.data(), row.data())) return Unreadable();
  return picture;
}

}  // namespace tellmar::canvas::codecs
