// Raster operations: how a brush (P), a source (S) and the destination (D) combine, bit by bit.
#pragma once

#include <cstdint>

namespace tellmar::canvas {

/// A raster operation code with the values callers compare against. Bits 16
/// to 23 hold the truth table: bit (P << 2 | S << 1 | D) is the result for
/// those three input bits.
using RasterOp = std::uint32_t;

inline constexpr RasterOp BLACKNESS = 0x00000042;
inline constexpr RasterOp NOTSRCERASE = 0x001100A6;
inline constexpr RasterOp NOTSRCCOPY = 0x00330008;
inline constexpr RasterOp SRCERASE = 0x00440328;
inline constexpr RasterOp DSTINVERT = 0x00550009;
inline constexpr RasterOp PATINVERT = 0x005A0049;
inline constexpr RasterOp SRCINVERT = 0x00660046;
inline constexpr RasterOp SRCAND = 0x008800C6;
inline constexpr RasterOp MERGEPAINT = 0x00BB0226;
inline constexpr RasterOp MERGECOPY = 0x00C000CA;
inline constexpr RasterOp SRCCOPY = 0x00CC0020;
inline constexpr RasterOp SRCPAINT = 0x00EE0086;
inline constexpr RasterOp PATCOPY = 0x00F00021;
inline constexpr RasterOp PATPAINT = 0x00FB0A09;
inline constexpr RasterOp WHITENESS = 0x00FF0062;
/// The brush where the source is 0, 0 where it is 1 (pattern and not source).
inline constexpr RasterOp PSNA = 0x0030032A;

/// Applies `rop` to 32 bits of brush, source and destination at once.
constexpr std::uint32_t ApplyRop3(RasterOp rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  const unsigned table = (rop >> 16) & 0xFF;
  // Fast paths for what the simulators use on every row.
  switch (table) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0x30: return p & ~s;
    case 0xF0: return p;
    default: break;
  }
  std::uint32_t result = 0;
  for (unsigned index = 0; index < 8; ++index) {
    if (!((table >> index) & 1)) continue;
    const std::uint32_t pm = (index & 4) ? p : ~p;
    const std::uint32_t sm = (index & 2) ? s : ~s;
    const std::uint32_t dm = (index & 1) ? d : ~d;
    result |= pm & sm & dm;
  }
  return result;
}

/// True when the operation reads the source; false for PATCOPY, BLACKNESS and the like.
constexpr bool RopUsesSource(RasterOp rop) {
  const unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}
/// True when the operation reads the brush.
constexpr bool RopUsesPattern(RasterOp rop) {
  const unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

}  // namespace tellmar::canvas
