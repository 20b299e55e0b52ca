// The Pango text backend shapes and draws without a PangoLayout: the metrics, the advances and the pixels are
// those of Pango's own layout and metrics, each font is looked up in fontconfig once, and words of plain ASCII
// are shaped without being itemized.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LayoutSupport.h"
#include "RenderSupport.h"

namespace {

// Fontconfig lookups Pango starts: one thread matches each new search
// pattern (and one sorts it when a fallback font is asked for).
int g_fontMatches = 0;

// Texts Pango itemized.
int g_itemized = 0;

}  // namespace

// Counts the texts given to Pango's itemizer, then itemizes them.
extern "C" GList* pango_itemize_with_base_dir(PangoContext* context, PangoDirection direction, const char* text,
                                              int start, int length, PangoAttrList* attrs, PangoAttrIterator* cached) {
  using Itemize = GList* (*)(PangoContext*, PangoDirection, const char*, int, int, PangoAttrList*, PangoAttrIterator*);
  static const auto real = reinterpret_cast<Itemize>(dlsym(RTLD_NEXT, "pango_itemize_with_base_dir"));
  ++g_itemized;
  return real(context, direction, text, start, length, attrs, cached);
}

// Counts the threads Pango's fontconfig font map starts, then starts them.
extern "C" GThread* g_thread_new(const gchar* name, GThreadFunc func, gpointer data) {
  using ThreadNew = GThread* (*)(const gchar*, GThreadFunc, gpointer);
  static const auto real = reinterpret_cast<ThreadNew>(dlsym(RTLD_NEXT, "g_thread_new"));
  if (name != nullptr && std::strcmp(name, "[pango] FcFontSetMatch") == 0) ++g_fontMatches;
  return real(name, func, data);
}

namespace layout_test {
namespace {

// Pango as the design view set it up before: a context of the shared font
// map at 96 dpi with the backend's options, text laid out by PangoLayout.
class LayoutReference {
 public:
  LayoutReference() : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    pango_cairo_context_set_resolution(context_, 96);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
  }
  ~LayoutReference() { g_object_unref(context_); }

  FontMetrics Metrics(const FontSpec& font) {
    PangoFontDescription* desc = Describe(font);
    PangoFontMetrics* m = pango_context_get_metrics(context_, desc, nullptr);
    const FontMetrics out{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                          pango_font_metrics_get_descent(m) / double(PANGO_SCALE)};
    pango_font_metrics_unref(m);
    pango_font_description_free(desc);
    return out;
  }

  std::vector<float> Advances(const FontSpec& font, std::string_view text) {
    std::vector<float> out(static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size()))));
    PangoLayout* layout = Layout(font, text);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
      for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
        auto* run = static_cast<PangoGlyphItem*>(r->data);
        std::vector<int> widths(static_cast<std::size_t>(run->item->num_chars));
        pango_glyph_item_get_logical_widths(run, text.data(), widths.data());
        const long first = g_utf8_pointer_to_offset(text.data(), text.data() + run->item->offset);
        for (std::size_t k = 0; k < widths.size(); ++k) out[first + k] = float(widths[k] / double(PANGO_SCALE));
      }
    }
    g_object_unref(layout);
    return out;
  }

  void Draw(cairo_t* cr, const FontSpec& font, std::string_view text, double x, double baseline) {
    PangoLayout* layout = Layout(font, text);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.6, 1);
    cairo_move_to(cr, x, baseline - pango_layout_get_baseline(layout) / double(PANGO_SCALE));
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
  }

 private:
  static PangoFontDescription* Describe(const FontSpec& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.family.c_str());
    pango_font_description_set_absolute_size(d, font.sizePx * PANGO_SCALE);
    pango_font_description_set_weight(d, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
  }
  PangoLayout* Layout(const FontSpec& font, std::string_view text) {
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    PangoFontDescription* desc = Describe(font);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
  }

  PangoContext* context_;
};

std::vector<FontSpec> Fonts() {
  std::vector<FontSpec> fonts;
  for (const char* family : {"sans-serif", "serif", "monospace"}) {
    for (double size : {8.0, 10.0 * 4 / 3, 16.0, 23.5}) {
      for (int style = 0; style < 4; ++style) fonts.push_back({family, size, (style & 1) != 0, (style & 2) != 0});
    }
  }
  return fonts;
}

// Plain ASCII words with and without letters, Latin with kerning, accents and
// combining marks, right-to-left and mixed runs, joined Arabic, signs; a line
// separator, a tab and a character no font here has (which the layout draws
// as a box of hex digits).
const char* const kTexts[] = {"Hello, world",
                              "AVAWAY To Ty LT",
                              "12 ",
                              "(1) [x] {~} ",
                              "12abc-d_e.",
                              "'\"` ",
                              "na\u00efve caf\u00e9 e\u0301",
                              "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd",
                              "abc \u05e9\u05dc\u05d5\u05dd 12 def",
                              "\u0645\u0631\u062d\u0628\u0627 world",
                              "\u2192 \u2014 \u00a9 \u201cq\u201d",
                              "one\u2028two",
                              "a\tb",
                              "x\U0001F600y"};

TEST(PangoText, MetricsAreThoseOfPangosContext) {
  LayoutReference reference;
  const auto backend = MakePangoTextBackend();
  for (const FontSpec& font : Fonts()) {
    const FontMetrics expected = reference.Metrics(font), actual = backend->Metrics(font);
    EXPECT_EQ(actual.ascent, expected.ascent) << font.family << " " << font.sizePx << font.bold << font.italic;
    EXPECT_EQ(actual.descent, expected.descent) << font.family << " " << font.sizePx << font.bold << font.italic;
  }
}

TEST(PangoText, AdvancesAreThoseOfPangosLayout) {
  LayoutReference reference;
  const auto backend = MakePangoTextBackend();
  for (const FontSpec& font : Fonts()) {
    for (const char* text : kTexts) {
      std::vector<float> actual;
      backend->Advances(font, text, actual);
      EXPECT_EQ(actual, reference.Advances(font, text)) << font.family << " " << font.sizePx << ": " << text;
    }
  }
}

TEST(PangoText, DrawnPixelsAreThoseOfPangosLayout) {
  LayoutReference reference;
  const auto backend = MakePangoTextBackend();
  constexpr int kWidth = 260, kHeight = 40;
  const auto paint = [&](auto&& draw) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
  };
  const auto same = [&](cairo_surface_t* a, cairo_surface_t* b) {
    const int stride = cairo_image_surface_get_stride(a);
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       static_cast<std::size_t>(stride) * kHeight) == 0;
  };
  for (const FontSpec& font :
       {FontSpec{"sans-serif", 10.0 * 4 / 3, false, false}, FontSpec{"sans-serif", 10.0 * 4 / 3, true, false},
        FontSpec{"serif", 16, false, true}, FontSpec{"monospace", 13, false, false}}) {
    for (const char* text : kTexts) {
      // Places between pixels too, where rounding shows.
      for (const auto& [x, baseline] : {std::pair{4.0, 24.0}, {7.37, 25.61}, {10.5, 20.25}}) {
        const Surface expected = paint([&](cairo_t* cr) { reference.Draw(cr, font, text, x, baseline); });
        const Surface actual = paint([&](cairo_t* cr) {
          backend->Draw(cr, font, text, x, baseline, {0.1, 0.2, 0.6, 1});
        });
        EXPECT_TRUE(same(actual.get(), expected.get())) << font.family << " " << text << " at " << x;
      }
    }
  }
}

TEST(PangoText, EachFontIsLookedUpOnce) {
  // Sizes no other test asks for, so that every font here is new to the shared font map.
  const FontSpec fonts[] = {
      {"sans-serif", 17.25, false, false}, {"sans-serif", 17.25, true, false}, {"serif", 19.75, false, true}};
  const auto backend = MakePangoTextBackend();
  const int before = g_fontMatches;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 40));
  cairo_t* cr = cairo_create(surface.get());
  for (const FontSpec& font : fonts) {
    // What a layout and its first paint ask of each font.
    backend->Metrics(font);
    std::vector<float> advances;
    backend->Advances(font, "Hello ", advances);
    backend->Advances(font, "AVAWAY To", advances);
    backend->Draw(cr, font, "Hello world", 2, 30, {0, 0, 0, 1});
  }
  cairo_destroy(cr);
  EXPECT_EQ(g_fontMatches - before, 3);
}

TEST(PangoText, PlainAsciiWordsAreShapedWithoutBeingItemized) {
  const FontSpec font{"sans-serif", 15.5, false, false};
  const auto backend = MakePangoTextBackend();
  const int before = g_itemized;
  std::vector<float> advances;
  for (const char* word : {"Abc ", "def", "g-h ", "12 ", "(3) ", "Abc ", "xyz.", "4,5"})
    backend->Advances(font, word, advances);
  // Once for the class with letters, once for the class without.
  EXPECT_EQ(g_itemized - before, 2);
  backend->Advances(font, "na\u00efve ", advances);
  EXPECT_EQ(g_itemized - before, 3);
}

}  // namespace
}  // namespace layout_test
