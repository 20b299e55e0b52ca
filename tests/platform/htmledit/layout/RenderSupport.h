// Pictures of laid-out pages for tests: fixed fonts, painting into an image, comparing with a reference PNG.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "TempDir.h"
#include "htmledit/HtmlLayout.h"

namespace layout_test {

// Points fontconfig at the DejaVu files alone (fonts-dejavu-core), before
// anything asks Pango for a font, so that pictures do not depend on the fonts
// a machine has. A test program registers it once:
//   const auto* const kFonts = ::testing::AddGlobalTestEnvironment(new TestFonts);
class TestFonts : public ::testing::Environment {
 public:
  void SetUp() override {
    namespace fs = std::filesystem;
    const char* const fonts[] = {"DejaVuSans.ttf",          "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                 "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf",     "DejaVuSerif-Bold.ttf"};
    dir_ = std::make_unique<tellmar::testing::TempDir>("fonts");
    fs::create_directories(dir_->path() / "fonts");
    for (const char* font : fonts) {
      const fs::path source = fs::path("/usr/share/fonts/truetype/dejavu") / font;
      if (fs::exists(source)) fs::create_symlink(source, dir_->path() / "fonts" / font);
    }
    std::string conf =
        "<?xml version=\"1.0\"?>\n<fontconfig>\n"
        "<dir>" +
        (dir_->path() / "fonts").string() +
        "</dir>\n"
        "<cachedir>" +
        (dir_->path() / "cache").string() + "</cachedir>\n";
    for (const auto& [generic, family] :
         {std::pair{"sans-serif", "DejaVu Sans"}, {"serif", "DejaVu Serif"}, {"monospace", "DejaVu Sans Mono"}}) {
      conf += std::string("<alias binding=\"strong\"><family>") + generic + "</family><prefer><family>" + family +
              "</family></prefer></alias>\n";
    }
    conf += "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", dir_->Write("fonts.conf", conf).c_str(), 1);
  }
  void TearDown() override { dir_.reset(); }

 private:
  std::unique_ptr<tellmar::testing::TempDir> dir_;
};

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// The layout painted into a new picture of the viewport's size.
inline Surface Paint(tellmar::htmledit::HtmlLayout& layout, int width, int height,
                     const tellmar::htmledit::PaintOptions& options = {}) {
  layout.SetViewportSize(width, height);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(surface.get());
  layout.Paint(cr, {0, 0, width, height}, options);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return surface;
}

// Compares with the reference picture `reference` (a PNG): at most 1 % of the
// pixels may differ by more than a quarter of the range in some channel
// (antialiasing and font versions move edges, not shapes). A picture that
// differs is written beside the test's temporary files for a look.
// TELLMAR_UPDATE_RENDER_REFERENCES=1 writes the references anew.
inline void ExpectLooksLike(cairo_surface_t* actual, const std::string& reference) {
  const char* update = std::getenv("TELLMAR_UPDATE_RENDER_REFERENCES");
  if (update && std::string(update) == "1") {
    ASSERT_EQ(cairo_surface_write_to_png(actual, reference.c_str()), CAIRO_STATUS_SUCCESS);
    return;
  }
  Surface expected(cairo_image_surface_create_from_png(reference.c_str()));
  ASSERT_EQ(cairo_surface_status(expected.get()), CAIRO_STATUS_SUCCESS) << "no reference " << reference;
  const int w = cairo_image_surface_get_width(actual), h = cairo_image_surface_get_height(actual);
  ASSERT_EQ(cairo_image_surface_get_width(expected.get()), w);
  ASSERT_EQ(cairo_image_surface_get_height(expected.get()), h);
  const unsigned char* a = cairo_image_surface_get_data(actual);
  const unsigned char* e = cairo_image_surface_get_data(expected.get());
  const int sa = cairo_image_surface_get_stride(actual), se = cairo_image_surface_get_stride(expected.get());
  long differing = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w * 4; ++x) {
      if (std::abs(a[y * sa + x] - e[y * se + x]) > 64) {
        ++differing;
        x = (x / 4 + 1) * 4 - 1;  // count the pixel once
      }
    }
  }
  if (differing * 100 > static_cast<long>(w) * h) {
    const char* tmp = std::getenv("TELLMAR_TEST_TMP");
    const std::string name = std::filesystem::path(reference).stem().string();
    const std::string out = std::string(tmp ? tmp : "/tmp") + "/" + name + ".actual.png";
    cairo_surface_write_to_png(actual, out.c_str());
    ADD_FAILURE() << name << ": " << differing << " of " << w * h << " pixels differ; see " << out;
  }
}

}  // namespace layout_test
