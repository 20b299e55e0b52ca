// A long page is laid out down to what is shown; the blocks below follow when they are needed, and every answer is
// the one a layout of the whole page gives.
#include <gtest/gtest.h>

#include <string>

#include "LayoutSupport.h"
#include "RenderSupport.h"

namespace layout_test {
// Named: the tests of this folder may be built as one unit.
namespace shown {
namespace {

constexpr int kCards = 200;
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// Cards of one to four lines, as a long deck shows them.
std::string LongPage() {
  std::string body = "<body contenteditable='true'>";
  for (int i = 0; i < kCards; ++i) {
    body += "<div class='card'><p>card" + std::to_string(i);
    for (int word = 0; word < (i * 7) % 23; ++word) body += " word";
    body += "</p></div>";
  }
  return body + "</body>";
}

constexpr const char* kCss =
    "body{margin:6px;font-size:10px} p{margin:0px 0px 4px 0px}"
    " .card{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px solid #3a5a9a}";

struct Page : LayoutFixture {
  Page() : LayoutFixture(LongPage(), kCss, kWidth) { layout.SetViewportSize(kWidth, kHeight); }

  // The viewport painted at the scroll position, as the window paints it.
  std::string Pixels() {
    const Surface surface = Paint(layout, kWidth, kHeight);
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface.get()));
    return std::string(data, static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) * kHeight);
  }

  // Just after "cardN" in card N's paragraph.
  long CardCp(int card) {
    const NodePtr& box = doc().Body()->Children().at(static_cast<std::size_t>(card));
    const NodePtr paragraph = box->AsElement()->FirstChild();
    const NodePtr text = paragraph->AsElement()->FirstChild();
    return doc().BeginCp(*text) + static_cast<long>(("card" + std::to_string(card)).size());
  }
};

// A page laid out whole before anything is asked: what the answers must be.
struct WholePage : Page {
  WholePage() { layout.Update(); }
};

TEST(ShownLayout, APageOpensWithOnlyItsFirstScreensLaidOut) {
  Page page;
  ASSERT_EQ(page.CardCp(3), page.Cp("<p>card3|"));
  (void)page.Pixels();
  EXPECT_LT(page.layout.Stats().paragraphsBroken, kCards / 4);
  // The rest has a height, guessed: the page scrolls.
  EXPECT_GT(page.layout.ContentHeight(), 10 * kHeight);
  EXPECT_LT(page.layout.Stats().paragraphsBroken, kCards / 4);
}

TEST(ShownLayout, AFarPlaceIsWhereTheWholeLayoutPutsIt) {
  WholePage whole;
  for (const int card : {kCards / 2, kCards - 1}) {
    Page page;
    (void)page.Pixels();
    const long cp = page.CardCp(card);
    ASSERT_EQ(cp, whole.CardCp(card));
    EXPECT_EQ(page.layout.PositionRect(cp)->top, whole.layout.PositionRect(cp)->top) << card;
    EXPECT_EQ(page.layout.GetLineInfo(cp)->lineTop, whole.layout.GetLineInfo(cp)->lineTop) << card;
    EXPECT_EQ(page.layout.ContentHeight(), whole.layout.ContentHeight()) << card;
  }
}

TEST(ShownLayout, ACaretFarDownIsDrawnWhereItIs) {
  WholePage whole;
  Page page;
  (void)page.Pixels();
  const long cp = page.CardCp(kCards - 3);
  page.editor.GetSelection().SetCaret(cp);
  whole.editor.GetSelection().SetCaret(cp);
  const auto place = page.layout.CaretPlace();
  const auto expected = whole.layout.CaretPlace();
  ASSERT_TRUE(place && expected);
  EXPECT_EQ(place->top, expected->top);
  EXPECT_EQ(place->x, expected->x);
}

TEST(ShownLayout, ScrollingToTheEndShowsWhatTheWholeLayoutShows) {
  WholePage whole;
  Page page;
  (void)page.Pixels();
  // A screen at a time, as the scroll bar's page steps go, until the page
  // ends: the heights found on the way move the end further down.
  int y = 0;
  for (int steps = 0; steps < 10 * kCards && page.layout.ScrollY() + kHeight < page.layout.ContentHeight(); ++steps) {
    y += kHeight;
    page.layout.SetScrollPosition(0, y);
    (void)page.Pixels();
  }
  EXPECT_EQ(page.layout.ContentHeight(), whole.layout.ContentHeight());
  whole.layout.SetScrollPosition(0, page.layout.ScrollY());
  EXPECT_EQ(page.layout.ScrollY(), whole.layout.ScrollY());
  EXPECT_TRUE(page.Pixels() == whole.Pixels());
  EXPECT_EQ(page.layout.Dump(), whole.layout.Dump());
}

TEST(ShownLayout, AnEditAboveLeavesTheFarPlacesRight) {
  WholePage whole;
  Page page;
  (void)page.Pixels();
  // The first card grows by lines in both.
  for (Page* each : {static_cast<Page*>(&whole), &page}) {
    each->editor.GetSelection().SetCaret(each->CardCp(0));
    for (const char c : std::string(" more words to wrap the first card")) each->editor.KeyPress(c, {});
    (void)each->Pixels();
  }
  const long cp = page.CardCp(kCards - 1);
  ASSERT_EQ(cp, whole.CardCp(kCards - 1));
  EXPECT_EQ(page.layout.PositionRect(cp)->top, whole.layout.PositionRect(cp)->top);
  EXPECT_EQ(page.layout.ContentHeight(), whole.layout.ContentHeight());
}

}  // namespace
}  // namespace shown
}  // namespace layout_test
