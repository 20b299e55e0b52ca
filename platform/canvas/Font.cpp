// Fonts: metrics, text extents and glyphs with made-up bold and italic where the face has none.
#include "canvas/Font.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "FontFace.h"
#include "base/Utf8.h"

namespace tellmar::canvas {

namespace {

// Made-up bold, as a desktop does it for a face without a bold file: the
// glyph drawn twice, one pixel apart, one pixel wider.
void Embolden(Glyph& g) {
  if (g.width > 0) {
    Glyph bold = g;
    bold.width = g.width + 1;
    bold.ink.assign(static_cast<std::size_t>(bold.width) * bold.rows, 0);
    for (int y = 0; y < g.rows; ++y) {
      for (int x = 0; x < g.width; ++x) {
        if (!g.Ink(x, y)) continue;
        bold.ink[static_cast<std::size_t>(y) * bold.width + x] = 1;
        bold.ink[static_cast<std::size_t>(y) * bold.width + x + 1] = 1;
      }
    }
    g = std::move(bold);
  }
  g.advance += 1;
}

// Rows above the baseline move right by a quarter of their height.
int SlantShift(int heightAboveBaseline) {
  return heightAboveBaseline >= 0 ? heightAboveBaseline / 4 : -((-heightAboveBaseline + 3) / 4);
}

void Slant(Glyph& g) {
  if (g.width == 0 || g.rows == 0) return;
  const int topShift = SlantShift(g.top);
  const int bottomShift = SlantShift(g.top - (g.rows - 1));
  Glyph slanted = g;
  slanted.width = g.width + topShift - bottomShift;
  slanted.left = g.left + bottomShift;
  slanted.ink.assign(static_cast<std::size_t>(slanted.width) * slanted.rows, 0);
  for (int y = 0; y < g.rows; ++y) {
    const int shift = SlantShift(g.top - y) - bottomShift;
    for (int x = 0; x < g.width; ++x) {
      if (g.Ink(x, y)) slanted.ink[static_cast<std::size_t>(y) * slanted.width + x + shift] = 1;
    }
  }
  g = std::move(slanted);
}

}  // namespace

// Made-up bold and italic glyphs; plain ones are the face's own. The ASCII
// characters' glyphs, once looked up, are found again without a lock: a
// text is measured and drawn glyph by glyph at every layout.
struct Font::Cache {
  std::mutex mutex;
  std::unordered_map<char32_t, Glyph> glyphs;  // node-based: references stay valid
  std::array<std::atomic<const Glyph*>, 128> ascii{};
  std::atomic<std::size_t> lookups{0};
};

Font::Font(std::shared_ptr<FontFace> face, FontDesc desc, bool emboldened, bool slanted)
    : face_(std::move(face)),
      desc_(std::move(desc)),
      emboldened_(emboldened),
      slanted_(slanted),
      cache_(std::make_unique<Cache>()) {
  metrics_ = face_->BaseMetrics();
  if (emboldened_) metrics_.maxCharWidth += 1;
  face_->Underline(underlineOffset_, underlineThickness_);
  // Keep the underline inside the cell.
  underlineOffset_ = std::min(underlineOffset_, std::max(0, metrics_.descent - underlineThickness_));
  metrics_.aveCharWidth = GetGlyph(U'x').advance;
}

Font::~Font() = default;

const Glyph& Font::GetGlyph(char32_t ch) const {
  if (ch >= cache_->ascii.size()) return Made(ch);
  std::atomic<const Glyph*>& known = cache_->ascii[ch];
  if (const Glyph* glyph = known.load(std::memory_order_acquire)) return *glyph;
  const Glyph& glyph = Made(ch);
  known.store(&glyph, std::memory_order_release);
  return glyph;
}

std::size_t Font::GlyphLookups() const { return cache_->lookups.load(std::memory_order_relaxed); }

const Glyph& Font::Made(char32_t ch) const {
  cache_->lookups.fetch_add(1, std::memory_order_relaxed);
  if (!emboldened_ && !slanted_) return face_->Rendered(ch);
  std::lock_guard lock(cache_->mutex);
  auto it = cache_->glyphs.find(ch);
  if (it != cache_->glyphs.end()) return it->second;
  Glyph g = face_->Rendered(ch);
  if (emboldened_) Embolden(g);
  if (slanted_) Slant(g);
  return cache_->glyphs.emplace(ch, std::move(g)).first->second;
}

Size Font::Extent(std::string_view text) const {
  int width = 0;
  ForEachGlyph(text, [&](const Glyph& glyph) { width += glyph.advance; });
  return {width, metrics_.height};
}

std::u32string DecodeText(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::int32_t cp = utf8::Next(text, i);
    if (cp >= 0) {
      out.push_back(static_cast<char32_t>(cp));
    } else {
      // A byte that starts no UTF-8 sequence stands for itself.
      out.push_back(static_cast<unsigned char>(text[i++]));
    }
  }
  return out;
}

}  // namespace tellmar::canvas
