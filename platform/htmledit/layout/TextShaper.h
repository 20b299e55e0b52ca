// Fonts by number and a cache of character advances per text run, over a text backend.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "htmledit/TextBackend.h"

namespace tellmar::htmledit {

/// Hands out small numbers for fonts and keeps the advances of every word
/// measured (a word with the blanks after it), so that a page measures each
/// word it repeats once and laying a paragraph out again measures only the
/// words that changed. A font that kerns across blanks is measured a whole
/// run at a time, as its words alone would measure differently.
class TextShaper {
 public:
  explicit TextShaper(ITextBackend& backend) : backend_(backend) {}

  int FontId(const FontSpec& font);
  const FontSpec& Font(int id) const { return fonts_[static_cast<std::size_t>(id)].face; }
  /// Ascent and descent, rounded up to whole pixels.
  const FontMetrics& Metrics(int id);
  /// The advance of each character of `text` (one entry per character),
  /// valid until the next call. Tabs advance four blanks and line feeds
  /// nothing.
  const std::vector<float>& Advances(int id, std::u32string_view text);
  ITextBackend& Backend() { return backend_; }

  /// Pieces of text measured by the backend since the start (the cache's misses).
  long Measured() const { return measured_; }

 private:
  struct FontEntry {
    FontSpec face;
    bool haveMetrics = false;
    FontMetrics metrics;
    float blank = -1;
    enum class Words { Unknown, Apart, Whole } words = Words::Unknown;
  };
  // The advances of one piece of text, from the cache or measured.
  const std::vector<float>& Piece(int id, std::u32string_view text);
  // Whether the font's words measure alike alone and in a run.
  bool WordsApart(int id);

  ITextBackend& backend_;
  std::vector<FontEntry> fonts_;
  std::unordered_map<std::string, std::vector<float>> runs_;
  std::vector<float> joined_;
  std::size_t cachedChars_ = 0;
  long measured_ = 0;
};

}  // namespace tellmar::htmledit
