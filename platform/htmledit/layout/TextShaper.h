// Fonts by number and a cache of character advances per text run, over a text backend.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "htmledit/TextBackend.h"

namespace tellmar::htmledit {

/// Hands out small numbers for fonts and keeps the advances of every run
/// measured, so that laying a paragraph out again only measures the runs
/// that changed.
class TextShaper {
 public:
  explicit TextShaper(ITextBackend& backend) : backend_(backend) {}

  int FontId(const FontSpec& font);
  const FontSpec& Font(int id) const { return fonts_[static_cast<std::size_t>(id)].spec; }
  /// Ascent and descent, rounded up to whole pixels.
  const FontMetrics& Metrics(int id);
  /// The advance of each character of `text` (one entry per character).
  /// Tabs advance four blanks and line feeds nothing.
  const std::vector<float>& Advances(int id, std::u32string_view text);
  ITextBackend& Backend() { return backend_; }

  /// Runs measured by the backend since the start (the cache's misses).
  long Measured() const { return measured_; }

 private:
  struct FontEntry {
    FontSpec spec;
    bool haveMetrics = false;
    FontMetrics metrics;
    float blank = -1;
  };
  ITextBackend& backend_;
  std::vector<FontEntry> fonts_;
  std::unordered_map<std::string, std::vector<float>> runs_;
  std::size_t cachedChars_ = 0;
  long measured_ = 0;
};

}  // namespace tellmar::htmledit
