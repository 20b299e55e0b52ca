// One font file opened by FreeType at one pixel size: metrics and monochrome glyph rendering.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "canvas/Font.h"

namespace tellmar::canvas {

/// The FreeType library instance; every FreeType call goes through its lock.
class FontEngine {
 public:
  FontEngine();
  FontEngine(const FontEngine&) = delete;
  FontEngine& operator=(const FontEngine&) = delete;
  ~FontEngine();

  bool ok() const { return library_ != nullptr; }
  FT_Library library() const { return library_; }
  std::mutex& mutex() { return mutex_; }

 private:
  FT_Library library_ = nullptr;
  std::mutex mutex_;
};

/// A face at one size. Keeps the engine and the file's bytes alive. Fonts
/// of the same file and size share it, and with it its rendered glyphs.
class FontFace {
 public:
  /// Opens `bytes` at `pixelHeight`: the em height, or with `cellHeight` the
  /// ascent plus descent. Bitmap-only faces take their nearest size. Null when
  /// FreeType cannot read the file.
  static std::shared_ptr<FontFace> Open(std::shared_ptr<FontEngine> engine, std::shared_ptr<const std::string> bytes,
                                        int pixelHeight, bool cellHeight);
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  /// Ascent, descent, height, internal leading and maximum width.
  TextMetrics BaseMetrics() const;
  /// Underline offset below the baseline and thickness, in pixels.
  void Underline(int& offset, int& thickness) const;
  /// The character rendered without anti-aliasing, rendered once for the face.
  const Glyph& Rendered(char32_t ch);

 private:
  FontFace(std::shared_ptr<FontEngine> engine, std::shared_ptr<const std::string> bytes, FT_Face face)
      : engine_(std::move(engine)), bytes_(std::move(bytes)), face_(face) {}
  void Render(char32_t ch, Glyph& glyph);

  std::shared_ptr<FontEngine> engine_;
  std::shared_ptr<const std::string> bytes_;
  FT_Face face_ = nullptr;
  int emPixels_ = 0;
  std::mutex glyphsMutex_;
  std::unordered_map<char32_t, Glyph> glyphs_;  // node-based: references stay valid
};

}  // namespace tellmar::canvas
