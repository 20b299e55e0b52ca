// Text measured and drawn with Pango on Cairo.
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "htmledit/PangoFonts.h"

namespace tellmar::htmledit {

namespace {

struct GObjectUnref {
  void operator()(void* p) const {
    if (p) g_object_unref(p);
  }
};
struct FontDescFree {
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};

class PangoTextBackend final : public ITextBackend {
 public:
  // The context is made at the first measure: a window made while fonts
  // are being loaded into the map does not wait for them.
  explicit PangoTextBackend(std::shared_ptr<PangoFonts> fonts) : fonts_(std::move(fonts)) {}

  ~PangoTextBackend() override {
    // Letting go of the shapes and layouts lets go of fonts the map holds.
    std::lock_guard<std::mutex> hold(fonts_->lock);
    shaped_.clear();
    ascii_.clear();
    layout_.reset();
    context_.reset();
  }

  // The ascent and descent pango_context_get_metrics gives, taken from the
  // fonts themselves: asking Pango for a font's metrics (as a PangoLayout's
  // line extents also do) lays out sample text in a context of its own, for
  // which fontconfig looks every font up and loads it a second time, with two
  // threads for each lookup.
  FontMetrics Metrics(const FontSpec& font) override {
    std::lock_guard<std::mutex> hold(fonts_->lock);
    MakeContext();
    const PangoFontDescription* desc = Describe(font);
    PangoLanguage* language = pango_context_get_language(context_.get());
    int ascent = 0, descent = 0;
    // Every font the language's sample text is set in (the first of them the
    // fontset's first, as pango_context_get_metrics starts from).
    const char* sample = pango_language_get_sample_string(language);
    Items items(context_.get(), pango_context_get_base_dir(context_.get()), sample, std::strlen(sample), desc);
    for (GList* l = items.list; l; l = l->next) {
      auto* item = static_cast<PangoItem*>(l->data);
      if (item->analysis.font == nullptr) continue;
      int a = 0, d = 0;
      FaceExtents(item->analysis.font, a, d);
      ascent = std::max(ascent, a);
      descent = std::max(descent, d);
    }
    return {ascent / double(PANGO_SCALE), descent / double(PANGO_SCALE)};
  }

  void Advances(const FontSpec& font, std::string_view text, std::vector<float>& out) override {
    out.assign(static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size()))), 0.0f);
    if (text.empty()) return;
    std::lock_guard<std::mutex> hold(fonts_->lock);
    MakeContext();
    if (NeedsLayout(text)) return LayoutAdvances(font, text, out);
    Runs runs = Shape(font, text);
    for (const GlyphItemPtr& run : runs.items) AddWidths(run.get(), text, out);
  }

  void Draw(cairo_t* cr, const FontSpec& font, std::string_view text, double x, double baseline,
            const Rgba& color) override {
    if (text.empty()) return;
    std::lock_guard<std::mutex> hold(fonts_->lock);
    MakeContext();
    const Shaped& shaped = ShapedPiece(font, text);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_move_to(cr, x, baseline - shaped.baseline);
    if (shaped.layout) {
      pango_cairo_show_layout(cr, shaped.layout.get());
      return;
    }
    // As Pango's own renderer draws a layout's one line: each run's glyphs
    // from the point moved to, the runs side by side, the baseline below.
    double originX = 0, originY = 0;
    cairo_get_current_point(cr, &originX, &originY);
    const double baseY = originY + double(shaped.runs.baseline) / PANGO_SCALE;
    int runX = 0;
    std::vector<cairo_glyph_t> glyphs;
    for (const GlyphItemPtr& run : shaped.runs.items) {
      const PangoGlyphString* string = run->glyphs;
      const double baseX = originX + double(runX) / PANGO_SCALE;
      glyphs.clear();
      int position = 0;
      for (int i = 0; i < string->num_glyphs; ++i) {
        const PangoGlyphInfo& gi = string->glyphs[i];
        if (gi.glyph != PANGO_GLYPH_EMPTY && !(gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) {
          const double cx = baseX + double(position + gi.geometry.x_offset) / PANGO_SCALE;
          const double cy = gi.geometry.y_offset == 0 ? baseY : baseY + double(gi.geometry.y_offset) / PANGO_SCALE;
          glyphs.push_back({gi.glyph, cx, cy});
        }
        position += gi.geometry.width;
      }
      cairo_save(cr);
      cairo_set_scaled_font(cr, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)));
      cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
      cairo_restore(cr);
      runX += pango_glyph_string_get_width(run->glyphs);
    }
  }

 private:
  // With the map's lock held.
  void MakeContext() {
    if (!context_) context_.reset(fonts_->NewContext());
  }

  struct GlyphItemFree {
    void operator()(PangoGlyphItem* p) const { pango_glyph_item_free(p); }
  };
  using GlyphItemPtr = std::unique_ptr<PangoGlyphItem, GlyphItemFree>;

  // The items of a piece of text as a PangoLayout of one paragraph makes
  // them: the font given over the context's.
  struct Items {
    Items(PangoContext* context, PangoDirection direction, const char* text, std::size_t length,
          const PangoFontDescription* desc) {
      PangoAttrList* attrs = pango_attr_list_new();
      pango_attr_list_insert(attrs, pango_attr_font_desc_new(desc));
      list = pango_itemize_with_base_dir(context, direction, text, 0, static_cast<int>(length), attrs, nullptr);
      pango_attr_list_unref(attrs);
    }
    ~Items() { g_list_free_full(list, reinterpret_cast<GDestroyNotify>(pango_item_free)); }
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;
    GList* list = nullptr;
  };

  // A piece shaped: its runs in visual order and, once drawn, the ascent of its line, in Pango units.
  struct Runs {
    std::vector<GlyphItemPtr> items;
    int baseline = 0;
  };

  Runs Shape(const FontSpec& font, std::string_view text) {
    const char* data = text.data();
    const int length = static_cast<int>(text.size());
    const PangoFontDescription* desc = Describe(font);
    if (const PangoItem* like = AsciiItem(desc, text)) {
      // A word of plain ASCII is one item with the analysis its class always gets.
      Runs runs;
      GlyphItemPtr run(g_slice_new0(PangoGlyphItem));
      run->item = pango_item_copy(const_cast<PangoItem*>(like));
      run->item->offset = 0;
      run->item->length = length;
      run->item->num_chars = length;
      run->glyphs = pango_glyph_string_new();
      pango_shape_item(run->item, data, length, nullptr, run->glyphs, PANGO_SHAPE_NONE);
      runs.items.push_back(std::move(run));
      return runs;
    }
    Items logical(context_.get(), BaseDirection(text), data, text.size(), desc);
    GList* visual = pango_reorder_items(logical.list);
    Runs runs;
    for (GList* l = visual; l; l = l->next) {
      auto* item = static_cast<PangoItem*>(l->data);
      GlyphItemPtr run(g_slice_new0(PangoGlyphItem));
      run->item = item;
      run->glyphs = pango_glyph_string_new();
      pango_shape_item(run->item, data, length, nullptr, run->glyphs, PANGO_SHAPE_NONE);
      runs.items.push_back(std::move(run));
    }
    g_list_free(visual);
    // The runs own the items now.
    g_list_free(logical.list);
    logical.list = nullptr;
    return runs;
  }

  // Pango itemizes printable ASCII by the character's class: letters set
  // the run's script, the rest (digits, signs, the blank) take it from them
  // or stay common; every such character left to right, each in the first
  // font that has it. When all of a class fall in one item for a font, that
  // item's analysis is the one every word of the class gets, and a word is
  // shaped without being itemized. Null for other text.
  struct ItemFree {
    void operator()(PangoItem* p) const { pango_item_free(p); }
  };
  struct AsciiClasses {
    std::unique_ptr<PangoItem, ItemFree> letters, signs;
  };

  const PangoItem* AsciiItem(const PangoFontDescription* desc, std::string_view text) {
    bool letters = false;
    for (char c : text) {
      if (c < 0x20 || c > 0x7e) return nullptr;
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letters = true;
    }
    auto [it, added] = ascii_.try_emplace(desc);
    if (added) {
      std::string withLetters, signs;
      for (char c = 0x20; c <= 0x7e; ++c) {
        withLetters += c;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) signs += c;
      }
      it->second.letters = OneItem(desc, withLetters);
      it->second.signs = OneItem(desc, signs);
    }
    return letters ? it->second.letters.get() : it->second.signs.get();
  }

  // A paragraph's own direction, else the context's, as the layout takes it.
  PangoDirection BaseDirection(std::string_view text) {
    // The call the layout makes itself (deprecated to callers, not gone).
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const PangoDirection direction = pango_find_base_dir(text.data(), static_cast<int>(text.size()));
    G_GNUC_END_IGNORE_DEPRECATIONS
    return direction == PANGO_DIRECTION_NEUTRAL ? pango_context_get_base_dir(context_.get()) : direction;
  }

  // The one item Pango makes of `text`, or null when it makes more.
  std::unique_ptr<PangoItem, ItemFree> OneItem(const PangoFontDescription* desc, const std::string& text) {
    Items items(context_.get(), BaseDirection(text), text.data(), text.size(), desc);
    if (items.list == nullptr || items.list->next != nullptr) return nullptr;
    std::unique_ptr<PangoItem, ItemFree> item(static_cast<PangoItem*>(items.list->data));
    g_list_free(items.list);
    items.list = nullptr;
    return item;
  }

  // Text Pango's layout treats apart from a plain line: tabs (set on tab
  // stops), line and paragraph separators (shown as a single paragraph shows
  // them), and glyphs a font lacks (drawn as boxes of hex digits).
  static bool NeedsLayout(std::string_view text) {
    for (char c : text) {
      if (c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\t') return true;
    }
    for (std::string_view separator : {"\u0085", "\u2028", "\u2029"}) {
      if (text.find(separator) != std::string_view::npos) return true;
    }
    return false;
  }
  static bool HasUnknownGlyphs(const Runs& runs) {
    for (const GlyphItemPtr& run : runs.items) {
      if (pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)) == nullptr) return true;
      for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
        const PangoGlyph glyph = run->glyphs->glyphs[i].glyph;
        if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) && glyph != (0x20 | PANGO_GLYPH_UNKNOWN_FLAG)) return true;
      }
    }
    return false;
  }

  static void AddWidths(PangoGlyphItem* run, std::string_view text, std::vector<float>& out) {
    const int chars = run->item->num_chars;
    if (chars <= 0) return;
    std::vector<int> widths(static_cast<std::size_t>(chars));
    pango_glyph_item_get_logical_widths(run, text.data(), widths.data());
    const long first = g_utf8_pointer_to_offset(text.data(), text.data() + run->item->offset);
    for (int k = 0; k < chars; ++k) {
      const auto at = static_cast<std::size_t>(first + k);
      if (at < out.size()) out[at] = static_cast<float>(widths[static_cast<std::size_t>(k)] / double(PANGO_SCALE));
    }
  }

  // A font's ascent and descent as Pango's font metrics give them.
  static void FaceExtents(PangoFont* font, int& ascent, int& descent) {
    hb_font_extents_t extents{};
    hb_font_get_extents_for_direction(pango_font_get_hb_font(font), HB_DIRECTION_LTR, &extents);
    double scale = 1;
    if (PANGO_IS_FC_FONT(font)) {
      FcMatrix* matrix = nullptr;
      if (FcPatternGetMatrix(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_MATRIX, 0, &matrix) == FcResultMatch &&
          (matrix->xx != 1 || matrix->xy != 0 || matrix->yx != 0 || matrix->yy != 1)) {
        scale = matrix->yy;
      }
    }
    ascent = static_cast<int>(extents.ascender * scale);
    descent = static_cast<int>(-extents.descender * scale);
  }

  void LayoutAdvances(const FontSpec& font, std::string_view text, std::vector<float>& out) {
    if (!layout_) {
      layout_.reset(pango_layout_new(context_.get()));
      pango_layout_set_single_paragraph_mode(layout_.get(), TRUE);
    }
    Prepare(layout_.get(), font, text);
    for (GSList* l = pango_layout_get_lines_readonly(layout_.get()); l; l = l->next) {
      for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
        AddWidths(static_cast<PangoGlyphItem*>(r->data), text, out);
      }
    }
  }

  void Prepare(PangoLayout* layout, const FontSpec& font, std::string_view text) {
    pango_layout_set_font_description(layout, Describe(font));
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  }

  // A piece of text shaped once and drawn as often as it is painted: a
  // caret's blink repaints the same few words twice a second. Text the
  // plain line does not serve keeps a layout of its own.
  struct Shaped {
    Runs runs;
    std::unique_ptr<PangoLayout, GObjectUnref> layout;
    double baseline = 0;
  };

  const Shaped& ShapedPiece(const FontSpec& font, std::string_view text) {
    std::string key = FontKey(font);
    key += '\n';
    key += text;
    if (auto it = shaped_.find(key); it != shaped_.end()) return it->second;
    // Bounded: a page painted whole lays out a few hundred pieces.
    if (shaped_.size() >= kShapedPieces) shaped_.clear();
    Shaped piece;
    const bool plain = !NeedsLayout(text);
    if (plain) piece.runs = Shape(font, text);
    if (!plain || HasUnknownGlyphs(piece.runs)) {
      piece.runs = {};
      piece.layout.reset(pango_layout_new(context_.get()));
      pango_layout_set_single_paragraph_mode(piece.layout.get(), TRUE);
      Prepare(piece.layout.get(), font, text);
      piece.baseline = pango_layout_get_baseline(piece.layout.get()) / double(PANGO_SCALE);
    } else {
      // The line's ascent: the tallest run's (measuring alone does not need it).
      for (const GlyphItemPtr& run : piece.runs.items) {
        PangoRectangle logical{};
        pango_glyph_string_extents(run->glyphs, run->item->analysis.font, nullptr, &logical);
        piece.runs.baseline = std::max(piece.runs.baseline, -logical.y);
      }
      piece.baseline = piece.runs.baseline / double(PANGO_SCALE);
    }
    return shaped_.emplace(std::move(key), std::move(piece)).first->second;
  }

  static std::string FontKey(const FontSpec& font) {
    char size[32];
    std::snprintf(size, sizeof size, "%.3f", font.sizePx);
    return font.family + "|" + size + (font.bold ? "|b" : "|") + (font.italic ? "i" : "");
  }

  const PangoFontDescription* Describe(const FontSpec& font) {
    // The layout asks for one font many times over: its words one by one.
    if (lastDescription_ != nullptr && font == lastFont_) return lastDescription_;
    lastFont_ = font;
    lastDescription_ = FindDescription(font);
    return lastDescription_;
  }

  const PangoFontDescription* FindDescription(const FontSpec& font) {
    const std::string key = FontKey(font);
    auto it = descriptions_.find(key);
    if (it != descriptions_.end()) return it->second.get();
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.family.c_str());
    pango_font_description_set_absolute_size(d, font.sizePx * PANGO_SCALE);
    pango_font_description_set_weight(d, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return descriptions_.emplace(key, std::unique_ptr<PangoFontDescription, FontDescFree>(d)).first->second.get();
  }

  std::shared_ptr<PangoFonts> fonts_;
  std::unique_ptr<PangoContext, GObjectUnref> context_;
  std::unique_ptr<PangoLayout, GObjectUnref> layout_;
  std::unordered_map<std::string, std::unique_ptr<PangoFontDescription, FontDescFree>> descriptions_;
  std::unordered_map<const PangoFontDescription*, AsciiClasses> ascii_;
  FontSpec lastFont_;
  const PangoFontDescription* lastDescription_ = nullptr;
  static constexpr std::size_t kShapedPieces = 1024;
  std::unordered_map<std::string, Shaped> shaped_;
};

}  // namespace

std::unique_ptr<ITextBackend> MakePangoTextBackend(std::shared_ptr<PangoFonts> fonts) {
  return std::make_unique<PangoTextBackend>(std::move(fonts));
}

std::unique_ptr<ITextBackend> MakePangoTextBackend() { return MakePangoTextBackend(SharedPangoFonts()); }

}  // namespace tellmar::htmledit
