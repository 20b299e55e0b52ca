// Small pages painted with Pango and Cairo, compared with reference pictures pixel by pixel (with a tolerance).
// The fonts are DejaVu (fonts-dejavu-core), named to fontconfig by path, so the pictures do not depend on the
// fonts a machine has. TELLMAR_UPDATE_RENDER_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LayoutSupport.h"
#include "RenderSupport.h"

namespace layout_test {
namespace {

// Paints small pages into ARGB pictures and judges the pixels. The first three tests compare with
// stored PNGs through ExpectLooksLike, which allows a tolerance; the later ones compare two
// pictures made in the same run and must match byte for byte where they are compared. The last two
// tests follow a repaint: paint, empty the layout's changed area, edit, take the area again, paint
// again, and look for differing pixels outside it. The fonts are registered here, at namespace
// scope, so that TestFonts::SetUp names the fontconfig file before the first test runs; the test
// framework owns the object.
const auto* const kFontEnvironment = ::testing::AddGlobalTestEnvironment(new TestFonts);

// The height counts as well as the width: Paint makes both the viewport's size before it paints,
// so two calls with the same numbers give pictures of one size and stride, which the byte
// comparisons below rely on.
Surface Render(LayoutFixture& f, int width, int height, const PaintOptions& options) {
  return Paint(f.layout, width, height, options);
}

// Has the same parameters as the function in the enclosing namespace and hides it, so the call
// inside must be qualified; without that it would find itself and recurse without end.
void ExpectLooksLike(cairo_surface_t* actual, const std::string& name) {
  layout_test::ExpectLooksLike(actual, std::string(TELLMAR_FIXTURES_DIR) + "/" + name + ".png");
}

// Makes a new backend at each call. The fixture it is passed to takes it over, so two fixtures in
// one test do not share a backend object.
std::unique_ptr<ITextBackend> Pango() { return MakePangoTextBackend(); }

// The order of the rules matters. The card head has both w-lbl and w-cardhead, whose selectors
// weigh the same, so the later rule makes it white and bold while the 8pt of the earlier one
// stays. A changed value here changes the reference pictures and can move the band heights checked
// further down.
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

// One card with the inline looks a design page uses: centred text, bold, italic, underline, boxed
// spans, a hidden span and three font changes. The picture has 320 * 150 = 48000 pixels, so the
// comparison fails once more than 480 of them differ clearly.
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

// Two pictures from one page: first a selected range together with a highlight, then a caret in
// the second paragraph. The test does not take the highlight away in between.
TEST(Render, SelectionHighlightAndCaret) {
  LayoutFixture f("<body contenteditable='true'><p>Select these words, then mark these.</p><p>caret</p></body>",
                  kDesignCss, 240, Pango());
  // The bar marks the place within the quoted text. "these" stands twice in the line, so the words
  // around the bar tell which one is meant.
  f.editor.GetSelection().SetRange(f.Cp("<p>Select |these"), f.Cp("these| words"));
  MarkupPointer start(f.doc()), end(f.doc());
  start.MoveToPosition(f.doc(), f.Cp("mark |these."));
  end.MoveToPosition(f.doc(), f.Cp("mark these|."));
  f.layout.AddHighlight(start, end, {ParseCssColor("#ffffff"), ParseCssColor("#c03030")});
  ExpectLooksLike(Render(f, 240, 64, {}).get(), "render-selection");
  // Setting the caret replaces the selected range, so the second picture must no longer show the
  // selection.
  f.editor.GetSelection().SetCaret(f.Cp("car|et"));
  ExpectLooksLike(Render(f, 240, 64, {true, true}).get(), "render-caret");
}

// Puts sizing cases side by side in 200 pixels: an image without a size, one with only a width,
// one with alternative text, a line too long for the page that must not wrap, and a right-aligned
// line.
TEST(Render, TablesPicturesAndWrapping) {
  LayoutFixture f(
      "<body><div class='w-table'><div class='w-tr'><div class='w-td'>one</div><div class='w-td'>two words"
      "</div></div><div class='w-tr'><div class='w-td'><img src='red.png'/> <img src='blue.gif' width='16'/>"
      "</div><div class='w-td'><img src='none.png' alt='alt text'/></div></div></div>"
      "<p style='white-space:nowrap'>a line that does not wrap at all, however long it is</p>"
      "<p style='text-align:right'>right</p></body>",
      kDesignCss, 200, Pango());
  // Must come before the first paint, since the page names its images by bare file names and they
  // are looked up in these folders.
  f.layout.SetImageFolders({TELLMAR_FIXTURES_DIR});
  ExpectLooksLike(Render(f, 200, 120, {}).get(), "render-table");
}

// Pango's text, with the strings drawn written down.
class DrawLog final : public ITextBackend {
 public:
  // Metrics and advances go to Pango unchanged, so a page is laid out with the same measures as
  // without the log.
  FontMetrics Metrics(const FontSpec& font) override { return pango_->Metrics(font); }
  void Advances(const FontSpec& font, std::string_view text, std::vector<float>& out) override {
    pango_->Advances(font, text, out);
  }
  void Draw(cairo_t* cr, const FontSpec& font, std::string_view text, double x, double baseline,
            const Rgba& color) override {
    // Copies the text into a string of its own, because the view is good only for the length of
    // the call.
    drawn.emplace_back(text);
    pango_->Draw(cr, font, text, x, baseline, color);
  }
  // Grows over the paints until a test clears it.
  std::vector<std::string> drawn;

 private:
  std::unique_ptr<ITextBackend> pango_ = MakePangoTextBackend();
};

// A paint limited to a small area must give the same pixels there as a paint of the whole page,
// and must not draw words far from it.
TEST(Render, ACaretsAreaDrawsOnlyTheTextBesideItAsTheWholePageShowsIt) {
  auto owned = std::make_unique<DrawLog>();
  // The reference is taken before the backend is moved into the fixture. The object itself stays
  // where it is, so the log can be read as long as the fixture lives.
  DrawLog& log = *owned;
  LayoutFixture f("<body contenteditable='true'><p>first <b>second</b> third <i>fourth</i> fifth</p></body>",
                  kDesignCss, 400, std::move(owned));
  const Surface whole = Render(f, 400, 40, {});
  const ClientRect caret = f.Caret("fou|rth");
  ASSERT_GE(caret.left, 0);
  // The caret's box with two pixels more at each side and one above and below: a caret 1 wide and
  // 12 high gives an area of 5 by 14.
  const ClientRect area{caret.left - 2, caret.top - 1, caret.width + 4, caret.height + 2};
  // Painting the whole page has logged its words; without this they would be counted for the area
  // too.
  log.drawn.clear();
  // The area painted over a picture of the whole page painted in another colour.
  Surface part(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 40));
  cairo_t* cr = cairo_create(part.get());
  // Magenta does not occur on the page, so a pixel of the area that the paint leaves out shows up
  // as a difference.
  cairo_set_source_rgb(cr, 1, 0, 1);
  cairo_paint(cr);
  f.layout.Paint(cr, area, {});
  cairo_destroy(cr);
  cairo_surface_flush(part.get());

  // Exactly one: drawing the word twice would also darken its antialiased edges.
  EXPECT_EQ(std::count(log.drawn.begin(), log.drawn.end(), "fourth"), 1);
  // Only runs that do not adjoin the italic word are checked. Whether " third " and " fifth" are
  // drawn is left open, as they lie next to it.
  for (const char* far : {"first ", "second"}) {
    EXPECT_EQ(std::count(log.drawn.begin(), log.drawn.end(), far), 0) << far << " is drawn for the caret's area";
  }
  const auto* a = cairo_image_surface_get_data(whole.get());
  const auto* b = cairo_image_surface_get_data(part.get());
  // One stride serves both pictures, which have the same format and width.
  const int stride = cairo_image_surface_get_stride(whole.get());
  int differing = 0;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      // Counts differing bytes, not pixels, and allows none: both pictures come from the same
      // fonts in the same run.
      for (int c = 0; c < 4; ++c) differing += a[y * stride + x * 4 + c] != b[y * stride + x * 4 + c] ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0) << "the caret's area looks otherwise than in the whole page";
}

// Text is laid out once and drawn again at each paint: the same words in
// another font or colour must not come out as they were first drawn.
TEST(Render, TheSameWordsInAnotherStyleLookAsAFreshPaintShowsThem) {
  const std::string before = "<body><p>Same words</p><p><i>Same words</i></p></body>";
  const std::string after =
      "<body><p><b>Same words</b></p><p style='font-size:20pt;color:#c00000'>Same words</p>"
      "<p style='font-family:monospace'>Same words</p></body>";
  // This page is painted first with the old words, so that whatever the layout and its backend
  // keep from that paint is there when the new page is loaded into the same fixture.
  LayoutFixture reused(before, kDesignCss, 300, Pango());
  (void)Render(reused, 300, 120, {});
  reused.Load(after, kDesignCss);
  const Surface again = Render(reused, 300, 120, {});
  // The measure of what is right: a fixture that has not painted these words before.
  LayoutFixture fresh(after, kDesignCss, 300, Pango());
  const Surface first = Render(fresh, 300, 120, {});
  const auto* a = cairo_image_surface_get_data(again.get());
  const auto* b = cairo_image_surface_get_data(first.get());
  // Whole rows are compared. A row of 300 ARGB32 pixels takes 1200 bytes, so this is 144000.
  const int bytes = cairo_image_surface_get_stride(first.get()) * 120;
  EXPECT_TRUE(std::equal(a, a + bytes, b)) << "the words keep the looks of an earlier paint";
  int inked = 0;
  // Two empty pictures would be equal too, so this counts pixels that carry letters. In
  // little-endian order byte 0 is blue, 2 red and 3 alpha: black text is low in both colours, the
  // #c00000 text has no blue, and white paper is 255 in both and not counted.
  for (int k = 0; k < bytes; k += 4) inked += b[k + 3] != 0 && (b[k] < 128 || b[k + 2] < 128) ? 1 : 0;
  EXPECT_GT(inked, 100) << "nothing was drawn";
}

// How many pixels differ between two pictures of one size outside `inside`.
int DifferingOutside(cairo_surface_t* a, cairo_surface_t* b, const ClientRect& inside) {
  // Size and stride are taken from the first picture and used for both, so the second must have
  // the same. An empty `inside` makes the whole picture count.
  const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  const int stride = cairo_image_surface_get_stride(a);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The right and bottom edges are outside: a box at 0 with width 10 covers x from 0 to 9.
      const bool in =
          x >= inside.left && x < inside.left + inside.width && y >= inside.top && y < inside.top + inside.height;
      const std::size_t at = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
      // The four bytes are compared together, so a pixel counts once however many channels differ,
      // and the smallest difference counts.
      if (!in && std::memcmp(pa + at, pb + at, 4) != 0) ++differing;
    }
  }
  return differing;
}

// After an edit the window repaints only the area the layout names: every
// pixel the edit changed must be in it, and a key typed in a line names that
// line's block, not the page. Where it cannot tell, it names none (all).
TEST(Render, TheChangedAreaHoldsEveryPixelAnEditChanged) {
  // The three answers of TakeChangedArea: Band is a strip across the full width, All is no value,
  // and Nothing is a value whose area is zero.
  enum class Expect { Band, All, Nothing };
  struct Case {
    const char* what;
    std::function<void(LayoutFixture&)> edit;
    Expect expect;
    int tallest;         // the band's greatest height (0: any)
    bool below = false;  // the band leaves the first card out
  };
  // The strings are captured by value because the closure runs later, when the arguments are gone.
  // The place is looked up at the edit, in the page of that case. The keys go in one by one and
  // the area is taken once after them, so it must cover what they changed together.
  const auto type = [](const std::string& at, const std::string& text) {
    return [at, text](LayoutFixture& f) {
      f.editor.GetSelection().SetCaret(f.Cp(at));
      for (char c : text) f.editor.KeyPress(static_cast<char32_t>(c), {});
    };
  };
  const Case cases[] = {
      {"a letter typed in a line", type("<p>Hello |<b>bold", "x"), Expect::Band, 32},
      {"a paragraph grows a line", type("<p>Hello |<b>bold", "many more words that wrap onto a new line "),
       Expect::Band, 0},
      {"a card removed",
       [](LayoutFixture& f) {
         // Children may be text as well as elements, so the first element is searched for. The
         // loop is left right after the removal, which shifts the indexes.
         Element& body = *f.doc().Body();
         for (std::size_t i = 0; i < body.Children().size(); ++i) {
           if (body.Children()[i]->IsElement()) {
             f.doc().RemoveNode(body, i);
             return;
           }
         }
       },
       Expect::Band, 0},
      {"the last card made again with other words",
       [](LayoutFixture& f) {
         Element& body = *f.doc().Body();
         // Taken before the removal. With two cards it is 1; after the removal one child is left,
         // and inserting at 1 puts the new card at the end again.
         const std::size_t last = body.Children().size() - 1;
         auto made = f.doc().ParseFragment(
             "<div class='i-wml-card'><div class='w-table'><div class='w-tr'><div class='w-td'>cell one</div>"
             "<div class='w-td'>cell two</div></div></div><p>Other words</p></div>");
         // Leaves only this lambda when it fails; the checks after the edit still run.
         ASSERT_TRUE(made.ok());
         f.doc().RemoveNode(body, last);
         f.doc().InsertNode(body, last, made.value().front());
       },
       Expect::Band, 0, true},
      {"a card's background",
       [](LayoutFixture& f) { f.doc().AllNamed("c2").front()->SetStyleProperty("background-color", "#ffe0e0"); },
       Expect::Band, 0, true},
      {"a letter typed in a table cell", type("cell |one", "x"), Expect::All, 0},
      {"a selection over text",
       [](LayoutFixture& f) { f.editor.GetSelection().SetRange(f.Cp("<p>Hello |<b>bold"), f.Cp("Second| line")); },
       Expect::All, 0},
      {"the caret moved", [](LayoutFixture& f) { f.editor.GetSelection().SetCaret(f.Cp("Second| line")); },
       Expect::Nothing, 0},
      {"the style sheet changed",
       [](LayoutFixture& f) {
         // The fixture's style sheet is a text node in the page. The rule is added at its end, so
         // its 9px wins over the 4px of the earlier rule for p, and it can move paragraphs
         // anywhere.
         Text* sheet = f.doc().ElementsByTagName("style").front()->FirstChild()->AsText();
         f.doc().InsertChars(*sheet, sheet->Length(), " p{margin:0px 0px 9px 0px}");
       },
       Expect::All, 0},
      {"the body's font", [](LayoutFixture& f) { f.doc().Body()->SetStyleProperty("font-size", "14px"); }, Expect::Band,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new page for each case, so no edit or selection carries over to the next.
    LayoutFixture f(
        "<body contenteditable='true'><div class='i-wml-card'><div class='w-lbl w-cardhead'>Card c1</div>"
        "<p>Hello <b>bold</b> words</p><p>Second line</p></div>"
        "<div class='i-wml-card' id='c2'><div class='w-table'><div class='w-tr'><div class='w-td'>cell one</div>"
        "<div class='w-td'>cell two</div></div></div><p>Last words</p></div></body>",
        kDesignCss, 320, Pango());
    // Lays out and paints the page before the edit. The area is then taken and dropped, so that
    // the next one taken tells of the edit alone.
    const Surface before = Render(f, 320, 240, {});
    (void)f.layout.TakeChangedArea();
    c.edit(f);
    const std::optional<ClientRect> area = f.layout.TakeChangedArea();
    const Surface after = Render(f, 320, 240, {});
    const ClientRect whole{0, 0, 320, 240};
    // No value stands for the whole picture, which leaves nothing outside. An empty area, as for
    // the moved caret, asks for two pictures that are the same everywhere.
    EXPECT_EQ(DifferingOutside(before.get(), after.get(), area.value_or(whole)), 0);
    switch (c.expect) {
      case Expect::All: EXPECT_FALSE(area.has_value()); break;
      case Expect::Nothing:
        ASSERT_TRUE(area.has_value());
        EXPECT_EQ(area->width * area->height, 0);
        break;
      case Expect::Band:
        ASSERT_TRUE(area.has_value());
        // Even one typed letter names the full width; only the height is kept small.
        EXPECT_EQ(area->width, 320);
        EXPECT_GT(area->height, 0);
        if (c.tallest > 0) {
          EXPECT_LE(area->height, c.tallest);
        }
        if (c.below) {
          // The cases that set `below` leave the first card in its place, so its bottom edge after
          // the edit is also where it was before.
          const ClientRect first = f.layout.ElementClientRect(*f.doc().Body()->Children().front()->AsElement());
          EXPECT_GE(area->top, first.top + first.height) << "the first card, which did not change, was repainted";
        }
        // Something changed, and the picture is not the one before.
        EXPECT_GT(DifferingOutside(before.get(), after.get(), ClientRect{}), 0);
        break;
    }
    // Asked again with nothing new: nothing (a selection still shown is all again).
    if (c.expect != Expect::All) {
      const std::optional<ClientRect> again = f.layout.TakeChangedArea();
      ASSERT_TRUE(again.has_value());
      EXPECT_EQ(again->width * again->height, 0);
    }
  }
}

// A block of a fixed height shows the lines that overflow it below its box:
// an edit there, or in a block that holds it, changes pixels outside the
// box, and the area must hold them; also where the height came with an edit
// after the page was first laid out.
TEST(Render, TheChangedAreaHoldsTheLinesThatOverflowABlockOfFixedHeight) {
  // Long enough to wrap at 320 pixels, so that lines run out of the 12 pixel box.
  const std::string words = "Hello words that wrap onto more lines than the box holds, and then some more";
  const auto type = [](LayoutFixture& f) {
    f.editor.GetSelection().SetCaret(f.Cp("Hello |words"));
    // Words put near the start push the later ones on, so the lines below the box change as well.
    for (char c : std::string("many more ")) f.editor.KeyPress(static_cast<char32_t>(c), {});
  };
  // The block of a fixed height made again with other words by the block
  // that holds it, which keeps its height.
  const auto otherWords = [](LayoutFixture& f) {
    auto made = f.doc().ParseFragment(
        "<div style='height:12px'><p>Other words, and more lines below the box "
        "than it holds, and then some more</p></div>");
    ASSERT_TRUE(made.ok());
    Element& outer = *f.doc().AllNamed("outer").front();
    // The outer block is written without blanks inside, so child 0 is the block of fixed height.
    // Its replacement brings the height in its own style.
    f.doc().RemoveNode(outer, 0);
    f.doc().InsertNode(outer, 0, made.value().front());
  };
  // Gives the height to a block that was already laid out without one.
  const auto heightNow = [](LayoutFixture& f) {
    f.doc().AllNamed("fixed").front()->SetStyleProperty("height", "12px");
  };
  struct Case {
    std::string page;
    std::function<void(LayoutFixture&)> before;  // once the page was laid out
    std::function<void(LayoutFixture&)> edit;
  };
  // In turn: typing in a paragraph within the box, typing in text directly in the box, the box
  // replaced within its parent, and the same where the height came later.
  const Case cases[] = {
      {"<div style='height:12px'><p>" + words + "</p></div>", nullptr, type},
      {"<div style='height:12px'>" + words + "</div>", nullptr, type},
      {"<div id='outer'><div style='height:12px'><p>" + words + "</p></div></div>", nullptr, otherWords},
      {"<div id='outer'><div id='fixed'><p>" + words + "</p></div></div>", heightNow, otherWords},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    LayoutFixture f("<body contenteditable='true'>" + c.page + "<p>After</p></body>", kDesignCss, 320, Pango());
    // The extra paint lays the page out without the height first; otherwise the last case would be
    // the same as the third. An empty function must not be called, hence the test.
    if (c.before) {
      (void)Render(f, 320, 240, {});
      c.before(f);
    }
    const Surface before = Render(f, 320, 240, {});
    (void)f.layout.TakeChangedArea();
    c.edit(f);
    const std::optional<ClientRect> area = f.layout.TakeChangedArea();
    const Surface after = Render(f, 320, 240, {});
    // Makes sure the edit is visible; with two equal pictures the next check would hold for any
    // area.
    EXPECT_GT(DifferingOutside(before.get(), after.get(), ClientRect{}), 0) << "nothing changed";
    EXPECT_EQ(DifferingOutside(before.get(), after.get(), area.value_or(ClientRect{0, 0, 320, 240})), 0);
  }
}

}  // namespace
}  // namespace layout_test
