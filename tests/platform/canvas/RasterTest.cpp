// Raster operations, clipping, copies between depths and stretching on small bitmaps.
#include "canvas/Canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tellmar::canvas {
namespace {

// A canvas drawn from rows of characters: '#' black, '.' white, 'r' red, 'g' green, 'b' blue.
Canvas FromArt(std::initializer_list<std::string> rows, int bits = 32) {
  const int width = static_cast<int>(rows.begin()->size());
  Canvas c(width, static_cast<int>(rows.size()), bits);
  int y = 0;
  for (const std::string& row : rows) {
    for (int x = 0; x < width; ++x) {
      const char ch = row[static_cast<std::size_t>(x)];
      c.SetPixel(x, y,
                 ch == '#'   ? kBlack
                 : ch == 'r' ? Rgb(255, 0, 0)
                 : ch == 'g' ? Rgb(0, 255, 0)
                 : ch == 'b' ? Rgb(0, 0, 255)
                             : kWhite);
    }
    ++y;
  }
  return c;
}

std::string Art(const Canvas& c) {
  std::string out;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      const Color p = c.GetPixel(x, y);
      out += p == kBlack           ? '#'
             : p == kWhite         ? '.'
             : p == Rgb(255, 0, 0) ? 'r'
             : p == Rgb(0, 255, 0) ? 'g'
             : p == Rgb(0, 0, 255) ? 'b'
                                   : '?';
    }
    out += '\n';
  }
  return out;
}

TEST(RasterOp, EveryTruthTableMatchesItsBits) {
  // For all 256 operations: each output bit is the table's entry for that bit's P, S and D.
  const std::uint32_t p = 0xF0F0F0F0u, s = 0xCCCCCCCCu, d = 0xAAAAAAAAu;
  for (unsigned table = 0; table < 256; ++table) {
    const std::uint32_t got = ApplyRop3(table << 16, p, s, d);
    for (int bit = 0; bit < 32; ++bit) {
      const unsigned index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
      ASSERT_EQ((got >> bit) & 1, (table >> index) & 1) << "table " << table << " bit " << bit;
    }
  }
  EXPECT_TRUE(RopUsesSource(SRCAND));
  EXPECT_TRUE(RopUsesSource(PSNA));
  EXPECT_FALSE(RopUsesSource(PATCOPY));
  EXPECT_FALSE(RopUsesSource(DSTINVERT));
  EXPECT_TRUE(RopUsesPattern(PSNA));
  EXPECT_FALSE(RopUsesPattern(SRCAND));
}

TEST(Canvas, NewCanvasIsBlackAndReadsOutsideAsInvalid) {
  Canvas c(3, 2);
  EXPECT_EQ(Art(c), "###\n###\n");
  EXPECT_EQ(c.GetPixel(3, 0), kInvalidColor);
  EXPECT_EQ(c.GetPixel(-1, 0), kInvalidColor);
  EXPECT_TRUE(Canvas(-4, 5).IsEmpty());
}

TEST(Canvas, BlitOperationsOnSmallBitmaps) {
  struct Case {
    const char* name;
    RasterOp rop;
    Color brush;
    const char* expected;
  } cases[] = {
      // destination ".#.#", source "..##"
      {"copy", SRCCOPY, kWhite, "..##\n"},
      {"and", SRCAND, kWhite, ".###\n"},
      {"or", SRCPAINT, kWhite, "...#\n"},
      {"xor", SRCINVERT, kWhite, "#..#\n"},
      {"not source", NOTSRCCOPY, kWhite, "##..\n"},
      {"invert destination", DSTINVERT, kWhite, "#.#.\n"},
      {"black", BLACKNESS, kWhite, "####\n"},
      {"white", WHITENESS, kWhite, "....\n"},
      {"brush", PATCOPY, Rgb(255, 0, 0), "rrrr\n"},
      // PSna: the brush where the source is black, black where it is white.
      {"brush and not source", PSNA, Rgb(255, 0, 0), "##rr\n"},
  };
  const Canvas source = FromArt({"..##"});
  for (const Case& c : cases) {
    Canvas dest = FromArt({".#.#"});
    dest.SelectBrush(c.brush);
    ASSERT_TRUE(dest.BitBlt(0, 0, 4, 1, source, 0, 0, c.rop));
    EXPECT_EQ(Art(dest), c.expected) << c.name;
  }
}

TEST(Canvas, CopiesBetweenColourBitmapsKeepOnlyTheColourBits) {
  // Whole-row copies and masks: a source pixel's top byte never reaches the destination.
  Canvas source = FromArt({"r.#b"});
  source.Row(0)[1] |= 0xFF000000u;
  for (const RasterOp rop : {SRCCOPY, SRCAND}) {
    Canvas dest = FromArt({"....", "...."});
    ASSERT_TRUE(dest.BitBlt(1, 1, 3, 1, source, 1, 0, rop));
    EXPECT_EQ(Art(dest), "....\n..#b\n") << rop;
    EXPECT_EQ(dest.Row(1)[1], kWhite) << rop;
  }
  // Rows combined four pixels a step, with every length of tail, top bytes
  // set on both sides: the pixels beside the row stay, none gets a top byte.
  for (int width = 1; width <= 11; ++width) {
    Canvas from(width, 1);
    for (int x = 0; x < width; ++x) from.Row(0)[x] = 0xFF000000u | (0x0A1B2Cu * static_cast<std::uint32_t>(x + 1));
    for (const RasterOp rop : {SRCCOPY, SRCAND}) {
      Canvas dest(width + 2, 1);
      std::vector<std::uint32_t> before;
      for (int x = 0; x < width + 2; ++x) before.push_back(dest.Row(0)[x] = 0x5A000000u | (0xF0E1D2u >> (x % 5)));
      ASSERT_TRUE(dest.BitBlt(1, 0, width, 1, from, 0, 0, rop));
      for (int x = 0; x < width + 2; ++x) {
        const bool inside = x >= 1 && x <= width;
        const std::uint32_t s = inside ? from.Row(0)[x - 1] : 0;
        const std::uint32_t expected = !inside ? before[x] : (rop == SRCCOPY ? s : s & before[x]) & 0x00FFFFFFu;
        EXPECT_EQ(dest.Row(0)[x], expected) << "width " << width << ", rop " << rop << ", pixel " << x;
      }
    }
  }
}

TEST(Canvas, ExtendRowsKeepsPixelsStateAndClip) {
  Canvas c = FromArt({"#.", ".#"});
  c.SetTextColor(Rgb(0, 0, 255));
  c.SelectClipRect({0, 0, 1, 2});
  c.ExtendRows(4, Rgb(255, 0, 0));
  EXPECT_EQ(Art(c), "#.\n.#\nrr\nrr\n");
  EXPECT_EQ(c.TextColor(), Rgb(0, 0, 255));
  EXPECT_EQ(c.ClipBox(), (Rect{0, 0, 1, 2}));
  c.ExtendRows(1, kBlack);  // never shrinks
  EXPECT_EQ(c.Height(), 4);

  Canvas mono(2, 1, 1);
  mono.ExtendRows(2, Rgb(250, 250, 250));
  EXPECT_EQ(Art(mono), "##\n..\n");
}

TEST(Canvas, LargeBitmapsMadeAgainStartBlackAndStayApart) {
  // Large pixel blocks are kept for the next bitmap; none may bring old
  // pixels along or be shared by two bitmaps.
  constexpr int kWide = 400, kTall = 300;
  const Rect all{0, 0, kWide, kTall};
  const auto black = [](const Canvas& c) {
    for (int y = 0; y < c.Height(); ++y) {
      for (int x = 0; x < c.Width(); ++x) {
        if (c.GetPixel(x, y) != kBlack) return false;
      }
    }
    return true;
  };
  for (int round = 0; round < 3; ++round) {
    Canvas first(kWide, kTall);
    EXPECT_TRUE(black(first));
    first.FillRect(all, kWhite);
    Canvas grown(kWide, kTall / 3);
    grown.FillRect(all, Rgb(0, 255, 0));
    grown.ExtendRows(kTall, Rgb(255, 0, 0));
    Canvas copy = first;
    copy.FillRect(all, Rgb(0, 0, 255));
    EXPECT_EQ(first.GetPixel(kWide - 1, kTall - 1), kWhite);
    EXPECT_EQ(grown.GetPixel(0, kTall / 3 - 1), Rgb(0, 255, 0));
    EXPECT_EQ(grown.GetPixel(0, kTall / 3), Rgb(255, 0, 0));
    first = Canvas(kWide, kTall);
    EXPECT_TRUE(black(first));
    EXPECT_EQ(copy.GetPixel(kWide - 1, kTall - 1), Rgb(0, 0, 255));
  }
}

TEST(Canvas, HighlightInversionWithPSna) {
  // Black text on white, inverted into a coloured highlight: text takes the
  // brush colour, paper becomes black.
  const Canvas text = FromArt({"#.", ".#"});
  Canvas highlight(2, 2);
  highlight.SelectBrush(Rgb(0, 0, 255));
  highlight.BitBlt(0, 0, 2, 2, text, 0, 0, PSNA);
  EXPECT_EQ(Art(highlight), "b#\n#b\n");
}

TEST(Canvas, ClippingKeepsEveryOperationInside) {
  Canvas c = FromArt({"....", "....", "....", "...."});
  c.SelectClipRect({1, 1, 3, 3});
  c.FillRect({0, 0, 4, 4}, kBlack);
  EXPECT_EQ(Art(c), "....\n.##.\n.##.\n....\n");
  c.RemoveClip();
  Canvas framed = FromArt({"....", "....", "...."});
  framed.FrameRect({0, 0, 4, 3}, kBlack);
  EXPECT_EQ(Art(framed), "####\n#..#\n####\n");
  c.SelectClipRect({-5, -5, 2, 1});  // clipped to the canvas
  EXPECT_EQ(c.ClipBox(), (Rect{0, 0, 2, 1}));
  c.BitBlt(0, 0, 4, 4, FromArt({"rrrr", "rrrr", "rrrr", "rrrr"}), 0, 0, SRCCOPY);
  c.SetPixel(3, 3, Rgb(0, 255, 0));  // outside the clip: ignored
  EXPECT_EQ(Art(c), "rr..\n.##.\n.##.\n....\n");
}

TEST(Canvas, SourceOutsideItsBitmapLeavesTheDestination) {
  Canvas dest = FromArt({"....", "...."});
  const Canvas source = FromArt({"##", "##"});
  EXPECT_TRUE(dest.BitBlt(0, 0, 4, 2, source, 1, 1, SRCCOPY));  // only one source pixel exists
  EXPECT_EQ(Art(dest), "#...\n....\n");
  EXPECT_TRUE(dest.BitBlt(2, 0, 2, 2, source, -1, 0, SRCCOPY));  // source column -1 is missing
  EXPECT_EQ(Art(dest), "#..#\n...#\n");
  EXPECT_FALSE(dest.BitBlt(0, 0, -1, 2, source, 0, 0, SRCCOPY));
}

TEST(Canvas, OverlappingCopyInsideOneCanvasReadsTheOldPixels) {
  Canvas c = FromArt({"r...", "g...", "b...", "#..."});
  c.BitBlt(0, 0, 4, 3, c, 0, 1, SRCCOPY);  // scroll up by one row
  EXPECT_EQ(Art(c), "g...\nb...\n#...\n#...\n");
  c.BitBlt(1, 0, 3, 4, c, 0, 0, SRCCOPY);  // shift right by one column
  EXPECT_EQ(Art(c), "gg..\nbb..\n##..\n##..\n");
}

TEST(Canvas, MonochromeBitmapsDrawInTheDestinationColours) {
  const Canvas mono = FromArt({"#.", ".#"}, 1);
  Canvas dest(2, 2);
  dest.SetTextColor(Rgb(255, 0, 0));
  dest.SetBkColor(Rgb(0, 255, 0));
  dest.BitBlt(0, 0, 2, 2, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(Art(dest), "rg\ngr\n");

  // Into a monochrome bitmap: the source's background colour turns white, all else black.
  Canvas colour = FromArt({"rg", "bg"});
  colour.SetBkColor(Rgb(0, 255, 0));
  Canvas toMono(2, 2, 1);
  toMono.BitBlt(0, 0, 2, 2, colour, 0, 0, SRCCOPY);
  EXPECT_EQ(Art(toMono), "#.\n#.\n");
  toMono.FillRect({0, 0, 1, 1}, Rgb(200, 200, 200));  // light colours become white
  EXPECT_EQ(toMono.GetPixel(0, 0), kWhite);
}

TEST(Canvas, StretchGrowsAndShrinksByTheStretchMode) {
  Canvas big(4, 2);
  big.StretchBlt(0, 0, 4, 2, FromArt({"#."}), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(Art(big), "##..\n##..\n");

  // A one-pixel black line survives a halving with the default mode, not with COLORONCOLOR.
  const Canvas lines = FromArt({".#..", "....", "....", "...."});
  Canvas keep = FromArt({"..", ".."});
  keep.StretchBlt(0, 0, 2, 2, lines, 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(Art(keep), "#.\n..\n");
  Canvas drop = FromArt({"..", ".."});
  drop.SetStretchBltMode(COLORONCOLOR);
  drop.StretchBlt(0, 0, 2, 2, lines, 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(Art(drop), "..\n..\n");

  // Stretched and combined by AND, as pictures go onto a card.
  Canvas card = FromArt({"r...", "r..."});
  card.StretchBlt(0, 0, 4, 2, FromArt({".#"}), 0, 0, 2, 1, SRCAND);
  EXPECT_EQ(Art(card), "r.##\nr.##\n");
  EXPECT_FALSE(card.StretchBlt(0, 0, -2, 2, lines, 0, 0, 4, 4, SRCCOPY));
}

TEST(Canvas, PatBltCombinesTheBrush) {
  Canvas c = FromArt({".#"});
  c.SelectBrush(kWhite);
  c.PatBlt(0, 0, 2, 1, PATINVERT);
  EXPECT_EQ(Art(c), "#.\n");
  EXPECT_TRUE(c.SamePixels(FromArt({"#."})));
  EXPECT_FALSE(c.SamePixels(FromArt({"##"})));
}

}  // namespace
}  // namespace tellmar::canvas
