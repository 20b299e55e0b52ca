// The bundled font files, the map from face names to them, and making fonts.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "canvas/Font.h"

namespace tellmar::canvas {

class FontEngine;

/// The fonts of one folder, described by its "fonts.map":
///
///     # comment
///     Face Name = regular.ttf | bold.ttf | italic.ttf | bolditalic.ttf
///
/// Face names compare without regard to case; the face "*" stands for the
/// empty name and for every name not listed. Files after the regular one may
/// be left out (or given as "-"); that style is then made from the regular
/// file. Lines that name no usable file (paths are not allowed) are passed
/// over. No system font is ever used, so text looks the same on every machine.
class FontLibrary {
 public:
  /// The library of the install folder's "fonts" folder, made on first use.
  static FontLibrary& Shared();

  explicit FontLibrary(std::string folder);
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

  /// Reads the map; also done by the first CreateFont. Fails when the map is
  /// missing or gives no default face.
  Status Load();
  /// A font for `desc`; null only when no font file can be read at all.
  std::unique_ptr<Font> CreateFont(const FontDesc& desc);
  /// The font a canvas draws with until another is selected: the default
  /// face at 12 pixels. Null when no font file can be read.
  const Font* StockFont();
  /// The file the map gives for a face and style ("" when none, before the
  /// regular fallback). For tests and diagnostics.
  std::string FileFor(std::string_view face, bool bold, bool italic);

 private:
  struct Entry {
    std::string files[4];  // regular, bold, italic, bold italic
  };
  const Entry* Find(std::string_view face) const;
  /// A kept face, else one read anew and kept.
  std::shared_ptr<FontFace> OpenFace(const std::string& file, int pixelHeight, bool cellHeight);
  std::shared_ptr<FontFace> ReadFace(const std::string& file, int pixelHeight, bool cellHeight);

  std::string folder_;
  bool loaded_ = false;
  Status loadStatus_;
  std::map<std::string, Entry> faces_;  // lower-case name
  std::shared_ptr<FontEngine> engine_;
  std::map<std::string, std::shared_ptr<const std::string>> fileBytes_;
  /// The faces asked for last, the latest at the back: a simulator's screen
  /// and layouts ask for the same few sizes again for every deck and skin.
  struct KeptFace {
    std::string file;
    int pixelHeight = 0;
    bool cellHeight = false;
    std::shared_ptr<FontFace> face;
  };
  static constexpr std::size_t kKeptFaces = 16;
  std::vector<KeptFace> keptFaces_;
  std::unique_ptr<Font> stock_;
  std::once_flag stockOnce_;
  std::mutex mutex_;
};

}  // namespace tellmar::canvas
