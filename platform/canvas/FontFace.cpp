// FreeType faces: sizing, metrics and monochrome glyph rendering.
#include "FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tellmar::canvas {

namespace {

// 26.6 fixed point to whole pixels, rounded up (ascent, descent).
int CeilPixels(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }
// Adding 32, half a pixel in 26.6, rounds to the nearest: 95 gives 1, 96 gives 2.
int RoundPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

}  // namespace

FontEngine::FontEngine() {
  // A failed start leaves a null library, which ok() reports and FontFace::Open answers with null.
  if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FontEngine::~FontEngine() {
  if (library_) FT_Done_FreeType(library_);
}

std::shared_ptr<FontFace> FontFace::Open(std::shared_ptr<FontEngine> engine, std::shared_ptr<const std::string> bytes,
                                         int pixelHeight, bool cellHeight) {
  if (!engine || !engine->ok() || !bytes || bytes->empty()) return nullptr;
  std::lock_guard lock(engine->mutex());
  FT_Face face = nullptr;
  // FreeType reads from this memory for as long as the face is open and does not copy it, so the
  // FontFace made below holds on to the bytes.
  if (FT_New_Memory_Face(engine->library(), reinterpret_cast<const FT_Byte*>(bytes->data()),
                         static_cast<FT_Long>(bytes->size()), 0, &face) != 0) {
    return nullptr;
  }
  int em = 0;
  if (FT_IS_SCALABLE(face)) {
    em = pixelHeight;
    if (cellHeight) {
      // A cell height asks for ascent plus descent; find the em size that gives it.
      const long cellUnits = static_cast<long>(face->ascender) - face->descender;
      if (cellUnits > 0) {
        // Adding half the divisor rounds to the nearest. With 2048 units per em, ascender 1900 and
        // descender -500, a cell of 16 gives (32768 + 1200) / 2400 = 14.
        em = static_cast<int>((static_cast<long>(pixelHeight) * face->units_per_EM + cellUnits / 2) / cellUnits);
      }
    }
    em = std::max(1, em);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) em = 0;
  } else if (face->num_fixed_sizes > 0) {
    // The nearest size the face has; ties go to the smaller one.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
      const int d = std::abs(face->available_sizes[i].height - pixelHeight);
      const int bestD = std::abs(face->available_sizes[best].height - pixelHeight);
      // Asked for 13 with sizes 12 and 14, both are 1 away and 12 is chosen.
      if (d < bestD || (d == bestD && face->available_sizes[i].height < face->available_sizes[best].height)) best = i;
    }
    if (FT_Select_Size(face, best) == 0) em = face->available_sizes[best].height;
  }
  // An em of 0 means that no size could be set. The face is closed directly under the lock already
  // held; a FontFace destructor would try to take the same lock again.
  if (em <= 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  std::shared_ptr<FontFace> result(new FontFace(std::move(engine), std::move(bytes), face));
  result->emPixels_ = em;
  return result;
}

FontFace::~FontFace() {
  // The destructor body runs before the members are released, so the engine and the bytes are
  // still there while the face closes.
  std::lock_guard lock(engine_->mutex());
  FT_Done_Face(face_);
}

TextMetrics FontFace::BaseMetrics() const {
  std::lock_guard lock(engine_->mutex());
  const FT_Size_Metrics& m = face_->size->metrics;
  TextMetrics t;
  t.ascent = CeilPixels(m.ascender);
  // FreeType gives the descender as negative below the baseline, so it is negated before rounding
  // up.
  t.descent = CeilPixels(-m.descender);
  t.height = t.ascent + t.descent;
  t.internalLeading = std::max(0, t.height - emPixels_);
  t.maxCharWidth = RoundPixels(m.max_advance);
  return t;
}

void FontFace::Underline(int& offset, int& thickness) const {
  std::lock_guard lock(engine_->mutex());
  // These defaults stand for bitmap faces and for faces that give no underline thickness.
  offset = 1;
  thickness = 1;
  if (!FT_IS_SCALABLE(face_) || face_->underline_thickness <= 0) return;
  const FT_Fixed scale = face_->size->metrics.y_scale;
  const double position = FT_MulFix(face_->underline_position, scale) / 64.0;  // negative: below
  const double thick = FT_MulFix(face_->underline_thickness, scale) / 64.0;
  thickness = std::max(1, static_cast<int>(std::lround(thick)));
  // The font's position is the middle of the line, so half the thickness is taken off to reach its
  // top edge. Position -2.5 and thickness 1 give 2. The result is at least 1, which keeps the line
  // below the baseline.
  offset = std::max(1, static_cast<int>(std::lround(-position - thick / 2)));
}

const Glyph& FontFace::Rendered(char32_t ch) {
  // Held while rendering, so two threads cannot render the same character twice. Render takes the
  // engine lock inside this one; taking them in the opposite order elsewhere could deadlock.
  std::lock_guard lock(glyphsMutex_);
  auto it = glyphs_.find(ch);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  Render(ch, g);
  return glyphs_.emplace(ch, std::move(g)).first->second;
}

void FontFace::Render(char32_t ch, Glyph& glyph) {
  std::lock_guard lock(engine_->mutex());
  glyph = Glyph{};
  const FT_UInt index = FT_Get_Char_Index(face_, ch);
  // A character the face lacks has index 0 and gets the face's missing-glyph shape. If loading
  // fails, the glyph stays empty with no advance, and Rendered keeps that result.
  if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return;
  const FT_GlyphSlot slot = face_->glyph;
  glyph.advance = RoundPixels(slot->advance.x);
  const FT_Bitmap& bm = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bm.width);
  glyph.rows = static_cast<int>(bm.rows);
  glyph.ink.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
  for (int y = 0; y < glyph.rows; ++y) {
    // Rows are pitch bytes apart, which can be more than the pixels need.
    const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
    for (int x = 0; x < glyph.width; ++x) {
      bool ink = false;
      // Monochrome rows pack 8 pixels a byte, leftmost in the highest bit: x = 10 is byte 1,
      // shifted by 5. Grey bitmaps count as ink from 128 up, and other pixel modes leave the glyph
      // blank.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) ink = (row[x >> 3] >> (7 - (x & 7))) & 1;
      else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) ink = row[x] >= 128;
      glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] = ink ? 1 : 0;
    }
  }
}

}  // namespace tellmar::canvas
