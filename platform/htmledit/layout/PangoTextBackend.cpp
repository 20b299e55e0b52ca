// Text measured and drawn with Pango on Cairo.
#include <pango/pangocairo.h>

#include <cstdio>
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
    // Letting go of the layouts lets go of fonts the map holds.
    std::lock_guard<std::mutex> hold(fonts_->lock);
    shaped_.clear();
    layout_.reset();
    context_.reset();
  }

  FontMetrics Metrics(const FontSpec& font) override {
    std::lock_guard<std::mutex> hold(fonts_->lock);
    MakeContext();
    PangoFontMetrics* m = pango_context_get_metrics(context_.get(), Describe(font), nullptr);
    FontMetrics out{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                    pango_font_metrics_get_descent(m) / double(PANGO_SCALE)};
    pango_font_metrics_unref(m);
    return out;
  }

  void Advances(const FontSpec& font, std::string_view text, std::vector<float>& out) override {
    out.assign(static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size()))), 0.0f);
    if (text.empty()) return;
    std::lock_guard<std::mutex> hold(fonts_->lock);
    MakeContext();
    Prepare(layout_.get(), font, text);
    for (GSList* l = pango_layout_get_lines_readonly(layout_.get()); l; l = l->next) {
      auto* line = static_cast<PangoLayoutLine*>(l->data);
      for (GSList* r = line->runs; r; r = r->next) {
        auto* run = static_cast<PangoGlyphItem*>(r->data);
        const int chars = run->item->num_chars;
        if (chars <= 0) continue;
        std::vector<int> widths(static_cast<std::size_t>(chars));
        pango_glyph_item_get_logical_widths(run, text.data(), widths.data());
        const long first = g_utf8_pointer_to_offset(text.data(), text.data() + run->item->offset);
        for (int k = 0; k < chars; ++k) {
          const auto at = static_cast<std::size_t>(first + k);
          if (at < out.size()) out[at] = static_cast<float>(widths[static_cast<std::size_t>(k)] / double(PANGO_SCALE));
        }
      }
    }
  }

  void Draw(cairo_t* cr, const FontSpec& font, std::string_view text, double x, double baseline,
            const Rgba& color) override {
    if (text.empty()) return;
    std::lock_guard<std::mutex> hold(fonts_->lock);
    MakeContext();
    const Shaped& shaped = ShapedPiece(font, text);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_move_to(cr, x, baseline - shaped.baseline);
    pango_cairo_show_layout(cr, shaped.layout.get());
  }

 private:
  // With the map's lock held.
  void MakeContext() {
    if (context_) return;
    context_.reset(fonts_->NewContext());
    layout_.reset(pango_layout_new(context_.get()));
    pango_layout_set_single_paragraph_mode(layout_.get(), TRUE);
  }

  void Prepare(PangoLayout* layout, const FontSpec& font, std::string_view text) {
    pango_layout_set_font_description(layout, Describe(font));
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  }

  // A piece of text laid out once and drawn as often as it is painted: a
  // caret's blink repaints the same few words twice a second.
  struct Shaped {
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
    Shaped piece{std::unique_ptr<PangoLayout, GObjectUnref>(pango_layout_new(context_.get())), 0};
    pango_layout_set_single_paragraph_mode(piece.layout.get(), TRUE);
    Prepare(piece.layout.get(), font, text);
    piece.baseline = pango_layout_get_baseline(piece.layout.get()) / double(PANGO_SCALE);
    return shaped_.emplace(std::move(key), std::move(piece)).first->second;
  }

  static std::string FontKey(const FontSpec& font) {
    char size[32];
    std::snprintf(size, sizeof size, "%.3f", font.sizePx);
    return font.family + "|" + size + (font.bold ? "|b" : "|") + (font.italic ? "i" : "");
  }

  const PangoFontDescription* Describe(const FontSpec& font) {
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
  static constexpr std::size_t kShapedPieces = 1024;
  std::unordered_map<std::string, Shaped> shaped_;
};

}  // namespace

std::unique_ptr<ITextBackend> MakePangoTextBackend(std::shared_ptr<PangoFonts> fonts) {
  return std::make_unique<PangoTextBackend>(std::move(fonts));
}

std::unique_ptr<ITextBackend> MakePangoTextBackend() { return MakePangoTextBackend(SharedPangoFonts()); }

}  // namespace tellmar::htmledit
