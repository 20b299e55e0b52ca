// BMP pictures: the Windows headers (and the OS/2 one), 1, 4, 8, 16, 24 and 32 bits a pixel, no compression
// or bit fields. Bytes the file lacks read as 0, as before; run-length compressed files are refused.
#include <cstdint>

#include "PictureCodecs.h"

namespace tellmar::canvas::codecs {

namespace {

// Little-endian reads that give 0 past the end of the data.
class Bytes {
 public:
  explicit Bytes(std::string_view b) : b_(b) {}
  // The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended, so U16 and
  // U32 can join them with plain ORs.
  std::uint32_t U8(std::size_t at) const { return at < b_.size() ? static_cast<unsigned char>(b_[at]) : 0u; }
  std::uint32_t U16(std::size_t at) const { return U8(at) | (U8(at + 1) << 8); }
  std::uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
  std::size_t Size() const { return b_.size(); }

 private:
  std::string_view b_;
};

// Position of the highest set bit, counted from 0, or -1 when none is set; 0x7C00 gives 14.
int HighBit(std::uint32_t z) {
  int n = -1;
  while (z) {
    ++n;
    z >>= 1;
  }
  return n;
}

int BitCount(std::uint32_t z) {
  int n = 0;
  // Each step clears the lowest set bit, so the loop runs once per set bit.
  for (; z; z &= z - 1) ++n;
  return n;
}

// One channel of a bit-field pixel: the mask's bits, widened to 8 by repeating them.
struct Channel {
  std::uint32_t mask = 0;
  int high = -1;
  int bits = 0;

  explicit Channel(std::uint32_t m) : mask(m), high(HighBit(m)), bits(BitCount(m)) {}
  // Moves the masked bits down to a plain number, then repeats them until 8 bits are filled, so
  // that full strength becomes 255. With mask 0x7C00 a stored 16 gives 16 << 3 = 128, then 16 >> 2
  // = 4, together 132; a stored 31 gives 248 | 7 = 255. An empty mask returns `none`. The mask may
  // have at most 8 bits, or the shift by 8 - bits would be negative; DecodeBmp refuses wider ones.
  std::uint32_t Of(std::uint32_t v, std::uint32_t none) const {
    if (!mask) return none;
    v &= mask;
    v = high >= 7 ? v >> (high - 7) : v << (7 - high);  // top bit at bit 7
    v >>= 8 - bits;
    std::uint32_t out = 0;
    for (int filled = 0; filled < 8; filled += bits)
      out |= filled + bits <= 8 ? v << (8 - filled - bits) : v >> (filled + bits - 8);
    return out & 0xFF;
  }
};

}  // namespace

Result<RgbaPicture> DecodeBmp(std::string_view data, const PictureLimits& limits) {
  const Bytes b(data);
  // 26 bytes are the 14-byte file header plus the smallest, 12-byte picture header. Fields of the
  // longer headers may still lie past the end and then read as 0.
  if (b.Size() < 26) return Unreadable();
  const std::uint32_t offset = b.U32(10);
  const std::uint32_t hsz = b.U32(14);
  if (hsz != 12 && hsz != 40 && hsz != 56 && hsz != 108 && hsz != 124) {
    return Status::Error(ErrorKind::Unsupported, "This kind of BMP picture is not read.");
  }
  long long width = 0, height = 0;
  std::uint32_t planes = 0, bpp = 0, compression = 0;
  if (hsz == 12) {
    width = b.U16(18);
    height = b.U16(20);
    planes = b.U16(22);
    bpp = b.U16(24);
  } else {
    // The longer headers store signed sizes, and a negative height marks rows stored from the top
    // down. The 12-byte header has unsigned 16-bit sizes.
    width = static_cast<std::int32_t>(b.U32(18));
    height = static_cast<std::int32_t>(b.U32(22));
    planes = b.U16(26);
    bpp = b.U16(28);
    compression = b.U32(30);
  }
  if (planes != 1) return Unreadable();
  if (compression != 0 && compression != 3) {
    return Status::Error(ErrorKind::Unsupported, "Compressed BMP pictures are not read.");
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return Unreadable();
  if (compression == 3 && bpp != 16 && bpp != 32) return Unreadable();
  // The row order must be noted before the sign of the height is dropped.
  const bool bottomUp = height > 0;
  if (height < 0) height = -height;
  if (Status size = CheckSize(static_cast<long>(width), static_cast<long>(height), limits); !size.ok()) return size;

  // Bit fields: after a 40-byte header, in the larger ones; by default 5-5-5 or 8-8-8 with alpha.
  std::uint32_t mr = 0, mg = 0, mb = 0, ma = 0;
  std::size_t headerEnd = 14 + hsz;
  if (compression == 3) {
    // Both cases come to byte 54. After a 40-byte header the masks are extra data, so the headers
    // then end 12 bytes later, at 66; in the larger headers they are already counted.
    const std::size_t at = hsz == 40 ? headerEnd : 54;
    mr = b.U32(at);
    mg = b.U32(at + 4);
    mb = b.U32(at + 8);
    ma = hsz >= 56 ? b.U32(at + 12) : 0;
    if (hsz == 40) headerEnd += 12;
    if (mr == mg && mg == mb) return Unreadable();
  } else if (bpp == 16) {
    mr = 31u << 10, mg = 31u << 5, mb = 31u;
  } else if (bpp == 32) {
    mr = 0xFFu << 16, mg = 0xFFu << 8, mb = 0xFFu, ma = 0xFFu << 24;
  }
  if (bpp >= 16 && bpp != 24) {
    if (!mr || !mg || !mb) return Unreadable();
    // Channel can only widen masks of up to 8 bits.
    if (BitCount(mr) > 8 || BitCount(mg) > 8 || BitCount(mb) > 8 || BitCount(ma) > 8) return Unreadable();
  }
  // This also keeps the subtraction that sizes the colour table from wrapping below zero.
  if (offset < headerEnd) return Unreadable();

  // The colour table lies between the headers and the pixels.
  std::uint8_t palette[256][3] = {};
  if (bpp <= 8) {
    const std::size_t entry = hsz == 12 ? 3 : 4;
    // The number of colours comes from the gap before the pixels, not from a header field: with a
    // 40-byte header and pixels at 1078, (1078 - 54) / 4 = 256. Colours the table does not reach
    // stay black.
    const std::size_t count = (offset - headerEnd) / entry;
    if (count == 0 || count > 256) return Unreadable();
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = headerEnd + i * entry;
      // Colours are stored blue first, while the picture wants red first.
      palette[i][0] = static_cast<std::uint8_t>(b.U8(at + 2));
      palette[i][1] = static_cast<std::uint8_t>(b.U8(at + 1));
      palette[i][2] = static_cast<std::uint8_t>(b.U8(at));
    }
  }

  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  RgbaPicture picture = MakePicture(w, h, PictureFormat::Bmp);
  picture.sourceBitsPerPixel = static_cast<int>(bpp);
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 =
  // 16 bytes.
  const std::size_t stride = (static_cast<std::size_t>(w) * bpp + 31) / 32 * 4;
  const Channel red(mr), green(mg), blue(mb), alpha(ma);
  // A 32-bit picture whose alpha is 0 everywhere was written without one.
  const bool opaqueWhenClear = bpp == 32 && compression != 3;
  std::uint32_t anyAlpha = 0;
  for (int row = 0; row < h; ++row) {
    const std::size_t at = offset + static_cast<std::size_t>(row) * stride;
    std::uint8_t* out = picture.rgba.data() + static_cast<std::size_t>(bottomUp ? h - 1 - row : row) * w * 4;
    for (int x = 0; x < w; ++x, out += 4) {
      out[3] = 255;
      if (bpp <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bpp;
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 starts at bit
        // 12: byte 1, shifted by 8 - 4 - 4 = 0, which is the low half.
        const std::uint32_t index = (b.U8(at + bit / 8) >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        out[0] = palette[index][0];
        out[1] = palette[index][1];
        out[2] = palette[index][2];
      } else if (bpp == 24) {
        const std::size_t p = at + static_cast<std::size_t>(x) * 3;
        out[0] = static_cast<std::uint8_t>(b.U8(p + 2));
        out[1] = static_cast<std::uint8_t>(b.U8(p + 1));
        out[2] = static_cast<std::uint8_t>(b.U8(p));
      } else {
        const std::uint32_t v =
            bpp == 16 ? b.U16(at + static_cast<std::size_t>(x) * 2) : b.U32(at + static_cast<std::size_t>(x) * 4);
        out[0] = static_cast<std::uint8_t>(red.Of(v, 0));
        out[1] = static_cast<std::uint8_t>(green.Of(v, 0));
        out[2] = static_cast<std::uint8_t>(blue.Of(v, 0));
        // Without an alpha mask the pixel comes out opaque.
        out[3] = static_cast<std::uint8_t>(alpha.Of(v, 255));
        anyAlpha |= out[3];
      }
    }
  }
  // This can only be decided after the last row, since a single non-zero alpha means the clear
  // pixels are to stay clear. Pictures with bit fields keep their alpha as stored.
  if (opaqueWhenClear && anyAlpha == 0) {
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  }
  return picture;
}

}  // namespace tellmar::canvas::codecs
