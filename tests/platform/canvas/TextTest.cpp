// Monochrome text: the face-name map, extents and metrics, alignment, background and clipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "canvas/Canvas.h"
#include "canvas/FontLibrary.h"

namespace tellmar::canvas {
namespace {

// The bitmap face of the test skins: 6 x 10 cells, 8 rows above the baseline.
std::unique_ptr<Font> Fixed(int weight = FW_NORMAL, bool italic = false, bool underline = false) {
  return FontLibrary::Shared().CreateFont(FontDesc{"TestBitmap", -10, weight, italic, underline});
}

// The box around every pixel of `ink` colour, or an empty rectangle.
Rect InkBox(const Canvas& c, Color ink) {
  Rect box{c.Width(), c.Height(), 0, 0};
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      if (c.GetPixel(x, y) != ink) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box.IsEmpty() ? Rect{} : box;
}

TEST(Fonts, FaceNamesMapToTheBundledFiles) {
  FontLibrary& fonts = FontLibrary::Shared();
  ASSERT_TRUE(fonts.Load()) << fonts.Load().message();
  EXPECT_EQ(fonts.FileFor("", false, false), "DejaVuSans.ttf");
  EXPECT_EQ(fonts.FileFor("arial", true, false), "DejaVuSans-Bold.ttf");  // any case
  EXPECT_EQ(fonts.FileFor("No Such Face", false, true), "DejaVuSans-Oblique.ttf");
  EXPECT_EQ(fonts.FileFor("Courier New", true, false), "");  // bold is made from the regular face
  EXPECT_EQ(fonts.FileFor("TestBitmap", false, false), "misc-fixed-6x10.pcf.gz");
}

TEST(Fonts, BitmapFaceExtentsAndMetrics) {
  auto font = Fixed();
  ASSERT_TRUE(font);
  const TextMetrics& m = font->Metrics();
  EXPECT_EQ(m.height, 10);
  EXPECT_EQ(m.ascent, 8);
  EXPECT_EQ(m.descent, 2);
  EXPECT_EQ(m.aveCharWidth, 6);
  EXPECT_EQ(font->Extent("8"), (Size{6, 10}));
  EXPECT_EQ(font->Extent("Test"), (Size{24, 10}));
  EXPECT_EQ(font->Extent(""), (Size{0, 10}));
  // Latin-1 bytes that are no UTF-8 stand for their own character.
  EXPECT_EQ(font->Extent("caf\xE9"), font->Extent("caf\xC3\xA9"));
  // A size the bitmap face lacks takes its nearest size.
  EXPECT_EQ(FontLibrary::Shared().CreateFont(FontDesc{"Fixed", -13})->Extent("ab"), (Size{12, 10}));
}

TEST(Fonts, MadeUpStylesWidenAndSlant) {
  auto bold = Fixed(FW_BOLD);
  ASSERT_TRUE(bold);
  EXPECT_EQ(bold->Extent("Test").cx, 28);  // one pixel more per character
  auto italic = Fixed(FW_NORMAL, true);
  EXPECT_EQ(italic->Extent("Test").cx, 24);
  // The slant moves the top of an "l" right of its foot.
  Canvas c(20, 12);
  c.FillRect(c.Bounds(), kWhite);
  c.SelectFont(italic.get());
  c.SetBkMode(TRANSPARENT);
  c.TextOut(2, 0, "l");
  int topInk = -1, bottomInk = -1;
  for (int x = 0; x < 20; ++x) {
    if (c.GetPixel(x, 1) == kBlack && topInk < 0) topInk = x;
    if (c.GetPixel(x, 7) == kBlack && bottomInk < 0) bottomInk = x;
  }
  EXPECT_GT(topInk, bottomInk);
}

TEST(Fonts, FontsOfOneFaceKeepTheirOwnStyles) {
  // Fonts of one file and size share the face and its glyphs; a made-up
  // style stays the font's own, before and after the library let the face go.
  auto plain = Fixed();
  auto bold = Fixed(FW_BOLD);
  ASSERT_TRUE(plain && bold);
  EXPECT_EQ(bold->Extent("Test").cx, 28);
  EXPECT_EQ(plain->Extent("Test").cx, 24);
  for (int height = 30; height < 60; ++height) ASSERT_TRUE(FontLibrary::Shared().CreateFont(FontDesc{"", -height}));
  EXPECT_EQ(Fixed()->Extent("Test").cx, 24);
  EXPECT_EQ(Fixed(FW_BOLD)->Extent("Test").cx, 28);
  EXPECT_EQ(Fixed()->GetGlyph(U'T').ink, plain->GetGlyph(U'T').ink);
  EXPECT_NE(bold->GetGlyph(U'T').ink, plain->GetGlyph(U'T').ink);
}

TEST(Fonts, OutlineFacesScaleAndStyle) {
  FontLibrary& fonts = FontLibrary::Shared();
  auto small = fonts.CreateFont(FontDesc{"", -12});
  auto large = fonts.CreateFont(FontDesc{"", -24});
  auto bold = fonts.CreateFont(FontDesc{"", -12, FW_BOLD});
  ASSERT_TRUE(small && large && bold);
  EXPECT_GE(small->Metrics().height, 12);  // a character height: the cell is taller
  EXPECT_GT(small->Metrics().internalLeading, 0);
  EXPECT_GT(large->Extent("Test").cx, small->Extent("Test").cx * 3 / 2);
  EXPECT_GT(bold->Extent("Test").cx, small->Extent("Test").cx);
  // A positive height asks for the cell height.
  auto cell = fonts.CreateFont(FontDesc{"", 20});
  EXPECT_NEAR(cell->Metrics().height, 20, 1);
  // Fonts of one description measure the same, whatever else exists.
  EXPECT_EQ(fonts.CreateFont(FontDesc{"Verdana", -12})->Extent("Hello"), small->Extent("Hello"));
}

TEST(Text, AlignmentPlacesTheCell) {
  auto font = Fixed();
  struct Case {
    UINT align;
    Rect cell;  // where the opaque background lands for "ab" at (30, 20)
  } cases[] = {
      {TA_LEFT | TA_TOP, {30, 20, 42, 30}},        {TA_RIGHT | TA_TOP, {18, 20, 30, 30}},
      {TA_CENTER | TA_TOP, {24, 20, 36, 30}},      {TA_LEFT | TA_BASELINE, {30, 12, 42, 22}},
      {TA_CENTER | TA_BASELINE, {24, 12, 36, 22}}, {TA_LEFT | TA_BOTTOM, {30, 10, 42, 20}},
  };
  for (const Case& k : cases) {
    Canvas c(60, 40);
    c.SelectFont(font.get());
    c.SetBkColor(Rgb(0, 255, 0));
    c.SetTextColor(Rgb(255, 0, 0));
    c.SetTextAlign(k.align);
    c.TextOut(30, 20, "ab");
    EXPECT_EQ(InkBox(c, Rgb(0, 255, 0)), k.cell) << "align " << k.align;
    const Rect ink = InkBox(c, Rgb(255, 0, 0));
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_EQ(ink.Intersect(k.cell), ink) << "align " << k.align;
  }
}

TEST(Text, TransparentOpaqueAndClipped) {
  auto font = Fixed();
  Canvas c(40, 12);
  c.FillRect(c.Bounds(), Rgb(0, 0, 255));
  c.SelectFont(font.get());
  c.SetBkMode(TRANSPARENT);
  c.TextOut(0, 0, "Menu");
  EXPECT_TRUE(InkBox(c, kWhite).IsEmpty());  // no background drawn
  EXPECT_FALSE(InkBox(c, kBlack).IsEmpty());

  // A label clipped to its key: nothing beyond 10 pixels, the key's rectangle filled.
  Canvas key(40, 12);
  key.FillRect(key.Bounds(), kWhite);
  key.SelectFont(font.get());
  key.SetBkColor(Rgb(0, 255, 0));
  const Rect box{0, 0, 10, 10};
  key.ExtTextOut(0, 0, ETO_CLIPPED | ETO_OPAQUE, &box, "Options");
  EXPECT_EQ(InkBox(key, Rgb(0, 255, 0)).Intersect({10, 0, 40, 12}), Rect{});
  const Rect ink = InkBox(key, kBlack);
  EXPECT_FALSE(ink.IsEmpty());
  EXPECT_EQ(ink.Intersect(box), ink);
  EXPECT_EQ(key.GetPixel(9, 9), Rgb(0, 255, 0));
}

// Glyphs cut by each edge of the clip box, and partly off the canvas, set
// the pixels that setting each pixel of their ink sets, in colour and in
// black and white; a byte that is no UTF-8 draws its Latin-1 character.
TEST(Text, GlyphsCutByTheClipBoxSetTheirInkPixelByPixel) {
  auto font = Fixed(FW_BOLD, true);
  const std::string text = "Wg\xE9y";
  const Color ink = Rgb(200, 0, 0);
  const struct { int x, y; } places[] = {{-4, -3}, {0, 0}, {4, 3}, {12, -5}, {-2, 6}, {14, 5}};
  for (const int bits : {32, 1}) {
    for (const auto& at : places) {
      SCOPED_TRACE(std::to_string(bits) + " bits at " + std::to_string(at.x) + ", " + std::to_string(at.y));
      Canvas drawn(24, 14, bits), expected(24, 14, bits);
      for (Canvas* c : {&drawn, &expected}) {
        c->FillRect(c->Bounds(), kWhite);
        c->SelectClipRect({3, 2, 19, 11});
      }
      drawn.SelectFont(font.get());
      drawn.SetBkMode(TRANSPARENT);
      drawn.SetTextColor(ink);
      drawn.TextOut(at.x, at.y, text);
      int pen = at.x;
      const int baseline = at.y + font->Metrics().ascent;
      for (const char32_t ch : DecodeText(text)) {
        const Glyph& g = font->GetGlyph(ch);
        for (int row = 0; row < g.rows; ++row) {
          for (int col = 0; col < g.width; ++col) {
            if (g.Ink(col, row)) expected.SetPixel(pen + g.left + col, baseline - g.top + row, ink);
          }
        }
        pen += g.advance;
      }
      if (at.x == 4) {
        EXPECT_FALSE(InkBox(drawn, bits == 1 ? kBlack : ink).IsEmpty()) << "inside the box, ink shows";
      }
      EXPECT_TRUE(drawn.SamePixels(expected));
    }
  }
}

// A layout measures and draws the same words again and again: their ASCII
// glyphs are looked up once per font, whatever measures or draws them.
TEST(Text, AsciiGlyphsAreLookedUpOncePerFont) {
  for (const bool bold : {false, true}) {
    auto font = Fixed(bold ? FW_BOLD : FW_NORMAL);
    Canvas c(80, 12);
    c.SelectFont(font.get());
    c.TextOut(0, 0, "Hello, world");
    const std::size_t first = font->GlyphLookups();
    EXPECT_GT(first, 0u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(font->Extent("world, Hello").cx, c.GetTextExtent("Hello, world").cx);
      c.TextOut(0, 0, "Hello, world");
    }
    EXPECT_EQ(font->GlyphLookups(), first) << (bold ? "bold" : "regular");
  }
}

TEST(Text, UnderlineRunsUnderTheWholeText) {
  auto font = Fixed(FW_NORMAL, false, true);
  Canvas c(30, 12);
  c.FillRect(c.Bounds(), kWhite);
  c.SelectFont(font.get());
  c.TextOut(0, 0, "a b");
  const int row = 8 + font->UnderlineOffset();
  for (int x = 0; x < 18; ++x) EXPECT_EQ(c.GetPixel(x, row), kBlack) << x;
  EXPECT_EQ(c.GetPixel(18, row), kWhite);
}

TEST(Text, ASelectedFontIsKeptUntilReplaced) {
  auto font = Fixed();
  Canvas c(10, 10);
  EXPECT_EQ(c.SelectedFont(), FontLibrary::Shared().StockFont());  // the default until one is selected
  EXPECT_EQ(c.SelectFont(font.get()), nullptr);
  EXPECT_EQ(c.GetTextExtent("8"), (Size{6, 10}));
  EXPECT_EQ(c.SelectFont(nullptr), font.get());
  EXPECT_NE(c.GetTextExtent("8"), (Size{6, 10}));
}

TEST(Fonts, ABrokenMapDrawsNoTextAndBreaksNothing) {
  tellmar::testing::TempDir dir("fonts");
  dir.Write("fonts.map", "Arial = Arial.ttf\n");  // no default face
  FontLibrary noDefault(dir.Str());
  EXPECT_FALSE(noDefault.Load());
  EXPECT_EQ(noDefault.CreateFont(FontDesc{}), nullptr);

  tellmar::testing::TempDir other("fonts");
  const std::string real = std::string(std::getenv("TELLMAR_INSTALL_DIR")) + "/fonts/DejaVuSans.ttf";
  ASSERT_TRUE(std::filesystem::exists(real));
  other.Write("fonts.map", "* = missing.ttf\nElsewhere = " + real + "\n");
  FontLibrary missing(other.Str());
  EXPECT_TRUE(missing.Load());
  EXPECT_EQ(missing.CreateFont(FontDesc{"Elsewhere", -10}), nullptr);  // no file outside the folder is read
  EXPECT_EQ(missing.StockFont(), nullptr);

  FontLibrary none(other / "nothing-here");
  EXPECT_FALSE(none.Load());
}

}  // namespace
}  // namespace tellmar::canvas
