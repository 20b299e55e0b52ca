// Fonts loaded ahead on a thread of their own: the same layout and the same pixels as fonts loaded when first asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LayoutSupport.h"
#include "RenderSupport.h"
#include "htmledit/PangoFonts.h"

namespace layout_test {
namespace {

// The fonts come from the rendering tests' environment (DejaVu named by path).

constexpr const char* kPreloadCss =
    "body{margin:6px;font-family:sans-serif;font-size:10pt;color:#000000;background-color:#ffffff}"
    "p{margin:0px 0px 4px 0px} .w-lbl{color:#505050;font-size:8pt}"
    ".w-cardhead{display:block;padding:1px 4px;background-color:#3a5a9a;color:#ffffff;font-weight:bold}";

// The design sheet's first fonts: the body's text, bold and italic, and the labels.
std::vector<FontSpec> FirstFonts() {
  const double body = 10 * 96.0 / 72.0, label = 8 * 96.0 / 72.0;
  return {{"sans-serif", body, false, false},
          {"sans-serif", label, false, false},
          {"sans-serif", label, true, false},
          {"sans-serif", body, true, false},
          {"sans-serif", body, false, true}};
}

struct Result {
  std::string dump;
  std::vector<unsigned char> pixels;
};

Result LayOut(const std::string& body, std::shared_ptr<PangoFonts> fonts) {
  LayoutFixture f(body, kPreloadCss, 300, MakePangoTextBackend(std::move(fonts)));
  Result r;
  r.dump = f.layout.Dump();
  Surface surface = Paint(f.layout, 300, 120);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  r.pixels.assign(data, data + cairo_image_surface_get_stride(surface.get()) * 120);
  return r;
}

enum class Route { Serial, AlongsideTheLayout, LoadedBeforeTheLayout };

// Each page laid out and painted on a font map of its own, so that every
// route starts with no font loaded.
Result LayOutBy(Route route, const std::string& body) {
  auto fonts = std::make_shared<PangoFonts>();
  if (route == Route::Serial) return LayOut(body, fonts);
  if (route == Route::AlongsideTheLayout) {
    FontPreload preload(fonts);
    preload.Load(FirstFonts());
    return LayOut(body, fonts);
  }
  FontPreload preload(fonts);
  preload.Load(FirstFonts());
  preload.Finish();
  return LayOut(body, fonts);
}

TEST(FontPreload, LaysOutAndPaintsAsFontsLoadedWhenFirstAskedFor) {
  const char* const pages[] = {
      // A card with its label head, bold, italic and a label.
      "<body contenteditable='true'><div class='w-lbl w-cardhead'>Card c1 - Hello</div>"
      "<p>Hello <b>bold</b> <i>italic</i> <span class='w-lbl'>label</span></p></body>",
      // Text in a font nobody loaded ahead, beside one that was.
      "<body contenteditable='true'><p>Plain <tt>mono</tt> <b><i>both</i></b> <big>big</big></p></body>",
      // Nothing to measure at all.
      "<body contenteditable='true'></body>",
  };
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    const Result serial = LayOutBy(Route::Serial, page);
    for (Route route : {Route::AlongsideTheLayout, Route::LoadedBeforeTheLayout}) {
      SCOPED_TRACE(static_cast<int>(route));
      const Result preloaded = LayOutBy(route, page);
      EXPECT_EQ(preloaded.dump, serial.dump);
      EXPECT_TRUE(preloaded.pixels == serial.pixels) << "the pictures differ";
    }
  }
}

TEST(FontPreload, GoesAtOnceWhateverIsLeftToLoad) {
  // A page whose load fails early drops the preload with its fonts not yet
  // loaded, or with none asked for; the map serves a layout after it as
  // before.
  auto fonts = std::make_shared<PangoFonts>();
  { FontPreload idle(fonts); }
  {
    FontPreload dropped(fonts);
    for (int size = 8; size < 40; ++size) dropped.Load({{"sans-serif", double(size), size % 2 == 0, false}});
  }
  const std::string page = "<body contenteditable='true'><p>Hello <b>bold</b></p></body>";
  EXPECT_EQ(LayOut(page, fonts).dump, LayOutBy(Route::Serial, page).dump);
}

}  // namespace
}  // namespace layout_test
