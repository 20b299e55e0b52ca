// Fonts by number and the advance cache.
#include "TextShaper.h"

#include <cmath>

#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// Past this many cached characters the cache starts again (a 500 KB page
// holds far fewer distinct runs).
constexpr std::size_t kMaxCachedChars = 8u << 20;

// Blanks end a word; tabs and line feeds measure as blanks.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n'; }

}  // namespace

// Numbers are positions in fonts_, from which nothing is removed, so they stay valid for the
// shaper's lifetime. Adding a font may move the entries, so a reference from Font or Metrics
// should not be held across this call.
int TextShaper::FontId(const FontSpec& font) {
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].face == font) return static_cast<int>(i);
  }
  fonts_.push_back(FontEntry{font, false, {}, -1});
  return static_cast<int>(fonts_.size() - 1);
}

const FontMetrics& TextShaper::Metrics(int id) {
  FontEntry& f = fonts_[static_cast<std::size_t>(id)];
  if (!f.haveMetrics) {
    const FontMetrics m = backend_.Metrics(f.face);
    // The 0.01 absorbs rounding noise: 12.005 stays 12, while 12.3 becomes 13.
    f.metrics = {std::ceil(m.ascent - 0.01), std::ceil(m.descent - 0.01)};
    f.haveMetrics = true;
  }
  return f.metrics;
}

// The key is the font number's raw bytes followed by the text, with tabs and line feeds turned
// into blanks, so "a" plus tab shares an entry with "a" plus blank. The returned reference lasts
// only until a later call clears the cache.
const std::vector<float>& TextShaper::Piece(int id, std::u32string_view text) {
  std::string key(reinterpret_cast<const char*>(&id), sizeof id);
  std::string utf8;
  utf8.reserve(text.size());
  for (char32_t c : text) utf8::Append(utf8, IsBlank(c) ? U' ' : c);
  key += utf8;
  if (auto it = runs_.find(key); it != runs_.end()) return it->second;
  if (cachedChars_ > kMaxCachedChars) {
    runs_.clear();
    cachedChars_ = 0;
  }
  std::vector<float> advances;
  backend_.Advances(Font(id), utf8, advances);
  ++measured_;
  // Forces one entry per character whatever the backend returned, since Advances indexes by
  // character.
  advances.resize(text.size(), 0.0f);
  cachedChars_ += text.size();
  return runs_.emplace(std::move(key), std::move(advances)).first->second;
}

// Decided once per font, or taken over from another size of the same face. The probe is measured
// whole and again word by word, each word with its blank; only exactly equal advances allow
// measuring words apart.
bool TextShaper::WordsApart(int id) {
  FontEntry& f = fonts_[static_cast<std::size_t>(id)];
  // Kerning is the face's: its other sizes answer alike.
  for (const FontEntry& other : fonts_) {
    if (f.words != FontEntry::Words::Unknown) break;
    if (other.face.family == f.face.family && other.face.bold == f.face.bold && other.face.italic == f.face.italic)
      f.words = other.words;
  }
  if (f.words == FontEntry::Words::Unknown) {
    // Letters that fonts kern against a blank, each between blanks.
    const std::string probe = "A T V W Y \u201c \" 1 A";
    std::vector<float> whole, word, apart;
    backend_.Advances(f.face, probe, whole);
    std::size_t start = 0;
    while (start < probe.size()) {
      const std::size_t blank = probe.find(' ', start);
      const std::size_t end = blank == std::string::npos ? probe.size() : blank + 1;
      backend_.Advances(f.face, std::string_view(probe).substr(start, end - start), word);
      apart.insert(apart.end(), word.begin(), word.end());
      start = end;
    }
    f.words = whole == apart ? FontEntry::Words::Apart : FontEntry::Words::Whole;
  }
  return f.words == FontEntry::Words::Apart;
}

// Splits "ab  cd" into "ab  " and "cd"; leading blanks form a piece of their own. Pieces are
// copied into joined_ at once, as the next Piece call may empty the cache.
const std::vector<float>& TextShaper::Advances(int id, std::u32string_view text) {
  joined_.clear();
  if (!WordsApart(id)) {
    joined_ = Piece(id, text);
  } else {
    joined_.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = start;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      while (end < text.size() && IsBlank(text[end])) ++end;
      const std::vector<float>& piece = Piece(id, text.substr(start, end - start));
      joined_.insert(joined_.end(), piece.begin(), piece.end());
      start = end;
    }
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Tabs and line feeds are corrected in joined_, not in the cache, where they are stored as
    // blanks.
    if (text[i] == U'\n') joined_[i] = 0;
    if (text[i] == U'\t') {
      FontEntry& f = fonts_[static_cast<std::size_t>(id)];
      // A negative width means not measured yet. With a blank of 4.5, a tab advances 18.
      if (f.blank < 0) {
        std::vector<float> one;
        backend_.Advances(f.face, " ", one);
        f.blank = one.empty() ? 0 : one[0];
      }
      joined_[i] = 4 * f.blank;
    }
  }
  return joined_;
}

}  // namespace tellmar::htmledit
