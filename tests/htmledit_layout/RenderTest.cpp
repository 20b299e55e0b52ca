// Small pages painted with Pango and Cairo, compared with reference pictures pixel by pixel (with a tolerance).
// The fonts are DejaVu (fonts-dejavu-core), named to fontconfig by path, so the pictures do not depend on the
// fonts a machine has. TELLMAR_UPDATE_RENDER_REFERENCES=1 writes the references anew.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LayoutSupport.h"
#include "TempDir.h"

namespace layout_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kFonts[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                  "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"};

// Points fontconfig at the DejaVu files alone, before anything asks Pango for a font.
class FontEnvironment : public ::testing::Environment {
 public:
  // Builds a private font folder of links and a configuration naming only that folder. Linking the
  // listed files, rather than naming kFontFolder itself, keeps its other fonts out of the choice.
  void SetUp() override {
    dir_ = std::make_unique<tellmar::testing::TempDir>("fonts");
    fs::create_directories(dir_->path() / "fonts");
    for (const char* font : kFonts) {
      const fs::path source = fs::path(kFontFolder) / font;
      // A font that is not installed is skipped, so no dangling link is left in the folder.
      if (fs::exists(source)) fs::create_symlink(source, dir_->path() / "fonts" / font);
    }
    std::string conf =
        "<?xml version=\"1.0\"?>\n<fontconfig>\n"
        "<dir>" + (dir_->path() / "fonts").string() + "</dir>\n"
        "<cachedir>" + (dir_->path() / "cache").string() + "</cachedir>\n";
    // Maps the generic CSS families to fixed fonts, so "sans-serif" in kDesignCss gives DejaVu
    // Sans. The strong binding makes the family name outweigh other properties, such as language,
    // when fontconfig matches.
    for (const auto& [generic, family] : {std::pair{"sans-serif", "DejaVu Sans"}, {"serif", "DejaVu Serif"},
                                         {"monospace", "DejaVu Sans Mono"}}) {
      conf += std::string("<alias binding=\"strong\"><family>") + generic + "</family><prefer><family>" + family +
              "</family></prefer></alias>\n";
    }
    conf += "</fontconfig>\n";
    // Fontconfig reads this variable when it initialises, so it has to be set before the first
    // font is looked up. The final 1 replaces a value already in the environment.
    setenv("FONTCONFIG_FILE", dir_->Write("fonts.conf", conf).c_str(), 1);
  }
  // The folder has to outlast the tests, because the linked fonts and the cache are reached
  // through it while pages are drawn.
  void TearDown() override { dir_.reset(); }

 private:
  std::unique_ptr<tellmar::testing::TempDir> dir_;
};

// Registered during static initialisation, so SetUp runs before the first test. GoogleTest takes
// ownership of the object and deletes it; the constant exists only to make the call happen.
const auto* const kFontEnvironment = ::testing::AddGlobalTestEnvironment(new FontEnvironment);

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// Lays the page out for the given size and paints it onto a new, fully transparent picture of that
// size. The caller owns the returned surface.
Surface Render(LayoutFixture& f, int width, int height, const PaintOptions& options) {
  f.layout.SetViewportSize(width, height);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(surface.get());
  f.layout.Paint(cr, {0, 0, width, height}, options);
  cairo_destroy(cr);
  // Completes pending drawing, which cairo requires before the pixel bytes are read directly, as
  // ExpectLooksLike does.
  cairo_surface_flush(surface.get());
  return surface;
}

// Compares with fixtures/<name>.png: at most 1 % of the pixels may differ by
// more than a quarter of the range in some channel (antialiasing and font
// versions move edges, not shapes).
void ExpectLooksLike(cairo_surface_t* actual, const std::string& name) {
  const std::string reference = std::string(TELLMAR_FIXTURES_DIR) + "/" + name + ".png";
  const char* update = std::getenv("TELLMAR_UPDATE_RENDER_REFERENCES");
  // Only the exact value "1" writes a new reference. Nothing is compared in that case, so such a
  // run says nothing about whether the drawing is right.
  if (update && std::string(update) == "1") {
    ASSERT_EQ(cairo_surface_write_to_png(actual, reference.c_str()), CAIRO_STATUS_SUCCESS);
    return;
  }
  // Cairo returns an error surface rather than null when the file cannot be read, hence the status
  // check.
  Surface expected(cairo_image_surface_create_from_png(reference.c_str()));
  ASSERT_EQ(cairo_surface_status(expected.get()), CAIRO_STATUS_SUCCESS) << "no reference " << reference;
  const int w = cairo_image_surface_get_width(actual), h = cairo_image_surface_get_height(actual);
  // Both sizes must match before the loops run, since they use the actual picture's bounds to
  // index the expected one's bytes.
  ASSERT_EQ(cairo_image_surface_get_width(expected.get()), w);
  ASSERT_EQ(cairo_image_surface_get_height(expected.get()), h);
  const unsigned char* a = cairo_image_surface_get_data(actual);
  const unsigned char* e = cairo_image_surface_get_data(expected.get());
  // Rows may be padded, so each picture is walked with its own stride.
  const int sa = cairo_image_surface_get_stride(actual), se = cairo_image_surface_get_stride(expected.get());
  long differing = 0;
  for (int y = 0; y < h; ++y) {
    // Steps through bytes, four to a pixel, so alpha is compared as well as the colours.
    for (int x = 0; x < w * 4; ++x) {
      if (std::abs(a[y * sa + x] - e[y * se + x]) > 64) {
        ++differing;
        // Moves to the pixel's last byte, and the loop's increment then enters the next pixel. A
        // difference at x = 5, in pixel 1, sets x to 7, and the loop goes on at 8.
        x = (x / 4 + 1) * 4 - 1;  // count the pixel once
      }
    }
  }
  const char* tmp = std::getenv("TELLMAR_TEST_TMP");
  // Whole-number form of the 1 % limit. A 320 x 150 picture has 48000 pixels, so 480 differing
  // ones pass and 481 fail.
  if (differing * 100 > static_cast<long>(w) * h) {
    const std::string out = std::string(tmp ? tmp : "/tmp") + "/" + name + ".actual.png";
    cairo_surface_write_to_png(actual, out.c_str());
    ADD_FAILURE() << name << ": " << differing << " of " << w * h << " pixels differ; see " << out;
  }
}

std::unique_ptr<ITextBackend> Pango() { return MakePangoTextBackend(); }

// Rule order matters here: a card heading has both w-lbl and w-cardhead, which are equally
// specific, so the later w-cardhead makes it white and bold.
constexpr const char* kDesignCss =
    "body{margin:6px;font-family:sans-serif;font-size:10pt;color:#000000;background-color:#ffffff}"
    "p{margin:0px 0px 4px 0px} .w-hide{display:none}"
    ".w-lbl{color:#505050;font-size:8pt;font-weight:normal;font-style:normal;text-decoration:none}"
    "#i-wml-template{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px dashed #6070b0;"
    "background-color:#f4f5ff}"
    ".i-wml-card{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px solid #3a5a9a}"
    ".w-cardhead{display:block;margin:0px 0px 3px 0px;padding:1px 4px;background-color:#3a5a9a;color:#ffffff;"
    "font-weight:bold}"
    "span.w-do{display:inline-block;padding:0px 3px;border:1px solid #a0a0a0} .w-do{background-color:#fff3d0}"
    ".w-a{color:#0000cc;text-decoration:underline}"
    ".w-table{display:table;border:1px dotted #a0a0a0} .w-tr{display:table-row}"
    ".w-td{display:table-cell;padding:1px 3px;border:1px dotted #c0c0c0}"
    ".w-input{display:inline-block;padding:0px 2px;border:1px solid #808080;background-color:#ffffff}";

TEST(Render, DesignCard) {
  LayoutFixture f(
      "<body contenteditable='true'><div id='i-wml-template'><div class='w-lbl'>Template</div></div>"
      "<div class='i-wml-card'><div class='w-lbl w-cardhead'>Card c1 - Hello</div>"
      "<p align='center'>Hello <b>bold</b> <i>italic</i> <u>under</u> <span class='w-a'>link</span></p>"
      "<p>Do <span class='w-do'>go home</span><span class='w-hide'>hidden</span> and "
      "<span class='w-input'>name</span></p><p><big>big</big> <small>small</small> <tt>mono</tt></p></div></body>",
      kDesignCss, 320, Pango());
  ExpectLooksLike(Render(f, 320, 150, {}).get(), "render-card");
}

TEST(Render, SelectionHighlightAndCaret) {
  LayoutFixture f("<body contenteditable='true'><p>Select these words, then mark these.</p><p>caret</p></body>",
                  kDesignCss, 240, Pango());
  // The bar in each pattern marks the position wanted, so these two select the first "these". The
  // patterns below include "mark" to reach the second one instead.
  f.editor.GetSelection().SetRange(f.Cp("<p>Select |these"), f.Cp("these| words"));
  MarkupPointer start(f.doc()), end(f.doc());
  start.MoveToPosition(f.doc(), f.Cp("mark |these."));
  end.MoveToPosition(f.doc(), f.Cp("mark these|."));
  f.layout.AddHighlight(start, end, {ParseCssColor("#ffffff"), ParseCssColor("#c03030")});
  ExpectLooksLike(Render(f, 240, 64, {}).get(), "render-selection");
  // The caret replaces the selected range, so the selection picture has to be taken first. The
  // highlight is not removed in between.
  f.editor.GetSelection().SetCaret(f.Cp("car|et"));
  ExpectLooksLike(Render(f, 240, 64, {true, true}).get(), "render-caret");
}

TEST(Render, TablesPicturesAndWrapping) {
  LayoutFixture f(
      "<body><div class='w-table'><div class='w-tr'><div class='w-td'>one</div><div class='w-td'>two words"
      "</div></div><div class='w-tr'><div class='w-td'><img src='red.png'/> <img src='blue.gif' width='16'/>"
      "</div><div class='w-td'><img src='none.png' alt='alt text'/></div></div></div>"
      "<p style='white-space:nowrap'>a line that does not wrap at all, however long it is</p>"
      "<p style='text-align:right'>right</p></body>",
      kDesignCss, 200, Pango());
  // The pictures have relative names, so their folder must be set before Render paints the page.
  f.layout.SetImageFolders({TELLMAR_FIXTURES_DIR});
  ExpectLooksLike(Render(f, 200, 120, {}).get(), "render-table");
}

}  // namespace
}  // namespace layout_test
