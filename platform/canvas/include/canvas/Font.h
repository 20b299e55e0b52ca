// Fonts for the canvas: what a caller asks for, the metrics it reads, and monochrome glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Utf8.h"
#include "canvas/Geometry.h"

namespace tellmar::canvas {

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

/// What a font is made from, as the callers describe it.
struct FontDesc {
  /// Face name; "" for the default face. Names the face-name map does not
  /// list also get the default face.
  std::string face;
  /// Negative: the character (em) height in pixels. Positive: the cell
  /// height (ascent plus descent). 0: a default of 12 pixels character height.
  int height = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
};

/// The measures of a font in pixels.
struct TextMetrics {
  int height = 0;           ///< ascent + descent: the height of a line of text
  int ascent = 0;           ///< baseline to the top of the cell
  int descent = 0;          ///< baseline to the bottom of the cell
  int internalLeading = 0;  ///< height minus the character height
  int aveCharWidth = 0;     ///< advance of "x"
  int maxCharWidth = 0;
};

/// One character drawn in black and white: set pixels are ink.
struct Glyph {
  int advance = 0;  ///< pen movement in pixels
  int left = 0;     ///< from the pen to the bitmap's left column
  int top = 0;      ///< from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> ink;  ///< width x rows, 1 where the glyph is drawn

  bool Ink(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
};

class FontFace;

/// A font made by FontLibrary::CreateFont: one face at one pixel size with
/// its style. Glyphs are rendered monochrome (no anti-aliasing) and without
/// kerning, so widths and pixels are exact and repeatable. Bold or italic
/// faces that the map gives no file for are made from the regular one.
class Font {
 public:
  Font(std::shared_ptr<FontFace> face, FontDesc desc, bool emboldened, bool slanted);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  const FontDesc& Desc() const { return desc_; }
  const TextMetrics& Metrics() const { return metrics_; }
  /// Width (sum of advances) and height (the metrics' height) of UTF-8 text;
  /// bytes that are no UTF-8 stand for the Latin-1 character of that code.
  Size Extent(std::string_view text) const;
  /// The character's glyph; a character the face lacks gives its "missing" glyph.
  const Glyph& GetGlyph(char32_t ch) const;
  /// Calls `f(glyph)` for each character of UTF-8 `text` in order, read as
  /// DecodeText reads it.
  template <class F>
  void ForEachGlyph(std::string_view text, F&& f) const {
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte < 0x80) {
        ++i;
        f(GetGlyph(byte));
        continue;
      }
      const std::int32_t cp = utf8::Next(text, i);
      // A byte that starts no UTF-8 sequence stands for itself.
      f(GetGlyph(cp >= 0 ? static_cast<char32_t>(cp) : static_cast<unsigned char>(text[i++])));
    }
  }
  /// How many times a glyph was looked up in the face or among the made-up
  /// ones; an ASCII character is looked up once, then found without a lock.
  std::size_t GlyphLookups() const;
  /// Underline: rows below the baseline to its top, and its thickness.
  int UnderlineOffset() const { return underlineOffset_; }
  int UnderlineThickness() const { return underlineThickness_; }

 private:
  struct Cache;
  std::shared_ptr<FontFace> face_;
  FontDesc desc_;
  bool emboldened_ = false;
  bool slanted_ = false;
  TextMetrics metrics_;
  int underlineOffset_ = 1;
  int underlineThickness_ = 1;
  const Glyph& Made(char32_t ch) const;

  std::unique_ptr<Cache> cache_;
};

/// Decodes UTF-8 to characters; a byte that starts no valid sequence stands
/// for the Latin-1 character of its code.
std::u32string DecodeText(std::string_view text);

}  // namespace tellmar::canvas
