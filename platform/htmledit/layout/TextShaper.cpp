// Fonts by number and the advance cache.
#include "TextShaper.h"

#include <cmath>

#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// Past this many cached characters the cache starts again (a 500 KB page
// holds far fewer distinct runs).
constexpr std::size_t kMaxCachedChars = 8u << 20;

}  // namespace

int TextShaper::FontId(const FontSpec& font) {
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].spec == font) return static_cast<int>(i);
  }
  fonts_.push_back(FontEntry{font, false, {}, -1});
  return static_cast<int>(fonts_.size() - 1);
}

const FontMetrics& TextShaper::Metrics(int id) {
  FontEntry& f = fonts_[static_cast<std::size_t>(id)];
  if (!f.haveMetrics) {
    const FontMetrics m = backend_.Metrics(f.spec);
    f.metrics = {std::ceil(m.ascent - 0.01), std::ceil(m.descent - 0.01)};
    f.haveMetrics = true;
  }
  return f.metrics;
}

const std::vector<float>& TextShaper::Advances(int id, std::u32string_view text) {
  std::string key(reinterpret_cast<const char*>(&id), sizeof id);
  std::string utf8;
  utf8.reserve(text.size());
  for (char32_t c : text) utf8::Append(utf8, c == U'\t' || c == U'\n' ? U' ' : c);
  key += utf8;
  if (auto it = runs_.find(key); it != runs_.end()) return it->second;
  if (cachedChars_ > kMaxCachedChars) {
    runs_.clear();
    cachedChars_ = 0;
  }
  std::vector<float> advances;
  backend_.Advances(Font(id), utf8, advances);
  ++measured_;
  advances.resize(text.size(), 0.0f);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\n') advances[i] = 0;
    if (text[i] == U'\t') {
      FontEntry& f = fonts_[static_cast<std::size_t>(id)];
      if (f.blank < 0) {
        std::vector<float> one;
        backend_.Advances(f.spec, " ", one);
        f.blank = one.empty() ? 0 : one[0];
      }
      advances[i] = 4 * f.blank;
    }
  }
  cachedChars_ += text.size();
  return runs_.emplace(std::move(key), std::move(advances)).first->second;
}

}  // namespace tellmar::htmledit
