// Positions on the page with fixed metrics (10px text: characters 5px wide, lines 10px high):
// caret rectangles, hit testing, line ends and line moves, element boxes, scrolling.
#include <gtest/gtest.h>

#include "LayoutSupport.h"
#include "htmledit/DisplayPointer.h"

namespace layout_test {
namespace {

constexpr const char* kCss = "body{margin:0px;font-size:10px} p{margin:0px} .w-hide{display:none}";

TEST(Position, CaretRectangles) {
  LayoutFixture f(
      "<body contenteditable='true'><p>ab <b>cd</b></p><p></p><p>x<br/>y<br/></p>"
      "<div><p>in</p></div><p align='center'></p></body>",
      kCss, 100);
  struct Case {
    const char* at;
    int left, top, height;
  } cases[] = {
      {"<p>|ab", 0, 0, 10},           {"<p>a|b", 5, 0, 10},
      {"ab |<b>cd", 15, 0, 10},  // before an inline tag: the next character's edge
      {"ab <b>|cd", 15, 0, 10},       {"<b>cd|</b>", 25, 0, 10},
      {"cd</b>|</p>", 25, 0, 10},     {"<p>|</p><p>x", 0, 10, 10},  // an empty paragraph's line
      {"<p>x|<br>", 5, 20, 10},       {"<p>x<br>|y", 0, 30, 10},    // after a line break: the next line
      {"y<br>|</p>", 0, 40, 10},                                    // the line a closing break opens
      {"<div>|<p>in", 0, 50, 10},                                   // between blocks: at the top of the next one
      {"</div><p>|</p>", 50, 60, 10},                               // an empty centred paragraph
  };
  for (const Case& c : cases) {
    const ClientRect r = f.Caret(c.at);
    EXPECT_EQ(r.left, c.left) << c.at;
    EXPECT_EQ(r.top, c.top) << c.at;
    EXPECT_EQ(r.height, c.height) << c.at;
  }
}

TEST(Position, HitTesting) {
  LayoutFixture f("<body><p>abc def</p><p>gh<img src='none' alt='' width='20' height='20'/>ij</p></body>", kCss, 100);
  struct Case {
    int x, y;
    const char* at;
  } cases[] = {
      {0, 5, "<p>|abc"},
      {7, 5, "<p>a|bc"},  // past the middle of "a"
      {6, 5, "<p>a|bc"},
      {2, 5, "<p>|abc"},
      {4, 5, "<p>a|bc"},
      {90, 5, "def|</p>"},  // right of the line: its end
      {-5, 5, "<p>|abc"},
      {2, -30, "<p>|abc"},  // above the page: the first line
      {12, 22, "<p>gh|<img>"},
      {19, 22, "<p>gh|<img>ij"},
      {21, 22, "<p>gh<img>|ij"},  // the right half of the picture
      {28, 22, "<p>gh<img>|ij"},
      {40, 25, "ij|</p>"},
      {12, 500, "<p>gh|<img>ij</p>"},  // below the page: the last line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.Mark(f.layout.PositionAtPoint(c.x, c.y)), f.Mark(f.Cp(c.at))) << c.x << "," << c.y;
  }
}

TEST(Position, HiddenMarkersTakeNoRoomAndHoldNoCaret) {
  LayoutFixture f("<body><p>ab<span class='w-hide'>HIDDEN</span><span style='display: none;'></span>cd</p></body>",
                  kCss, 100);
  EXPECT_EQ(f.Caret("ab|<span>HIDDEN").left, 10);
  EXPECT_EQ(f.Caret("<span></span>|cd").left, 10);
  for (int x = 0; x < 30; ++x) {
    const long cp = f.layout.PositionAtPoint(x, 5);
    const Element* scope = f.doc().ScopeAt(cp);
    ASSERT_TRUE(scope != nullptr);
    EXPECT_EQ(scope->LocalName(), "p") << "x " << x << ": " << f.Mark(cp);
  }
}

TEST(Position, HomeEndAndLineMovesThroughTheEditor) {
  // 50px wide: ten characters a line.
  LayoutFixture f("<body contenteditable='true'><p>aaaa bbbb cccc</p><p>dd</p></body>", kCss, 50);
  Selection& sel = f.editor.GetSelection();
  auto press = [&](int key, bool shift = false) { f.editor.KeyDown(key, {shift, false, false}); };
  sel.SetCaret(f.Cp("aa|aa bbbb"));
  press(keys::kEnd);  // stops before the blank the line wraps at
  EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp("bbbb| cccc")));
  EXPECT_EQ(f.layout.CaretRect()->top, 0);
  press(keys::kHome);
  EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp("<p>|aaaa")));
  sel.SetCaret(f.Cp("aaa|a bbbb"));
  press(keys::kDown);  // keeps the horizontal place
  EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp("ccc|c</p>")));
  press(keys::kDown);  // a shorter line: its end; the place is kept for the next move
  EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp("dd|</p>")));
  press(keys::kUp);
  EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp("ccc|c</p>")));
  press(keys::kUp, true);
  EXPECT_EQ(sel.TypeName(), "Text");
  EXPECT_EQ(f.Mark(sel.Active().Position()), f.Mark(f.Cp("aaa|a bbbb")));
  EXPECT_EQ(f.layout.LinesPerPage(), 9);  // 100px of 10px lines, less one
}

TEST(Position, LineMovesGoThroughNestedAndEmptyBlocksInDocumentOrder) {
  LayoutFixture f(
      "<body contenteditable='true'><div><p>one</p><div><p>two</p><p>three</p></div></div><div></div>"
      "<div>loose<p>four</p></div><p>five <span style='display:inline-block'>in<br/>side</span></p>"
      "<p>six</p></body>",
      kCss, 100);
  const char* lines[] = {"<p>|one", "<p>|two", "<p>|three", "<div>|loose", "<p>|four", "<p>|five", "<p>|six"};
  Selection& sel = f.editor.GetSelection();
  sel.SetCaret(f.Cp(lines[0]));
  for (std::size_t i = 1; i < std::size(lines); ++i) {
    f.editor.KeyDown(keys::kDown, {});
    EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp(lines[i])));
  }
  f.editor.KeyDown(keys::kDown, {});  // the last line: its end
  EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp("six|</p>")));
  sel.SetCaret(f.Cp(lines[std::size(lines) - 1]));
  for (std::size_t i = std::size(lines) - 1; i-- > 0;) {
    f.editor.KeyDown(keys::kUp, {});
    EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp(lines[i])));
  }
  sel.SetCaret(f.Cp("o|ne"));
  f.editor.KeyDown(keys::kUp, {});  // the first line: its start
  EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp(lines[0])));
  sel.SetCaret(f.Cp("t|wo"));
  f.editor.KeyDown(keys::kPageDown, {});  // nine lines down: past the end, so the last line
  EXPECT_EQ(f.Mark(sel.CaretPosition()), f.Mark(f.Cp("s|ix")));
}

TEST(Position, KeysAndClicksPutTheCaretBesideAUnitNeverInIt) {
  // Links as design pages show them: text that cannot be edited, at a line's
  // end and at its start; a title block between paragraphs. Characters are
  // 5px wide, lines 10px high: "ab link" is the first line, "home cd" the
  // second, "title" the third, "efghijklmn" the fourth.
  const std::string kPage =
      "<body contenteditable='true'><p>ab <span contenteditable='false'>link</span></p>"
      "<p><span contenteditable='false'>home</span> cd</p><div contenteditable='false'>title</div>"
      "<p>efghijklmn</p></body>";
  const struct {
    const char* name;
    const char* from;
    int key;
    bool shift;
    const char* to;  // the caret, or the active end of the selection
  } moves[] = {
      {"End on a line that ends in a unit", "<p>a|b", keys::kEnd, false, "link</span>|</p>"},
      {"Home on a line that starts with one", "home</span> c|d", keys::kHome, false, "<p>|<span>home"},
      {"Shift+End takes the unit in", "<p>a|b", keys::kEnd, true, "link</span>|</p>"},
      {"Down into a unit's start: before it", "<p>a|b", keys::kDown, false, "<p>|<span>home"},
      {"Up into a unit's end: after it", "home</span> cd|", keys::kUp, false, "link</span>|</p>"},
      {"Down passes a title block", "home</span> c|d", keys::kDown, false, "efghij|klmn"},
      {"Up passes a title block", "efghij|klmn", keys::kUp, false, "home</span> c|d"},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    LayoutFixture f(kPage, kCss, 100);
    Selection& sel = f.editor.GetSelection();
    sel.SetCaret(f.Cp(m.from));
    EXPECT_TRUE(f.editor.KeyDown(m.key, {m.shift, false, false}));
    const long at = m.shift ? sel.Active().Position() : sel.CaretPosition();
    EXPECT_EQ(f.Mark(at), f.Mark(f.Cp(m.to)));
    if (m.shift) {
      EXPECT_EQ(f.Mark(sel.Anchor().Position()), f.Mark(f.Cp(m.from)));
    }
  }

  const struct {
    const char* name;
    int x, y;
    const char* to;
  } clicks[] = {
      {"right of a line that ends in a unit", 90, 5, "link</span>|</p>"},
      {"left of a line that starts with one", -3, 15, "<p>|<span>home"},
      {"on the right half of a unit", 33, 5, "link</span>|</p>"},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    LayoutFixture f(kPage, kCss, 100);
    MouseInput input;
    input.clientX = c.x;
    input.clientY = c.y;
    EXPECT_TRUE(f.editor.MouseDown(input));
    f.editor.MouseUp(input);
    EXPECT_EQ(f.Mark(f.editor.GetSelection().CaretPosition()), f.Mark(f.Cp(c.to)));
  }

  // A drag past such a line takes the unit in; a drop there lands after it.
  LayoutFixture drag(kPage, kCss, 100);
  MouseInput press;
  press.clientX = 5;
  press.clientY = 5;
  drag.editor.MouseDown(press);
  MouseInput past = press;
  past.clientX = 90;
  drag.editor.MouseMove(past);
  drag.editor.MouseUp(past);
  EXPECT_EQ(drag.Mark(drag.editor.GetSelection().Active().Position()), drag.Mark(drag.Cp("link</span>|</p>")));
  DataTransfer dropped;
  dropped.SetData("Text", "Zq");
  EXPECT_TRUE(drag.editor.Drop(dropped, past));
  EXPECT_NE(Show(drag.doc()).find("link</span>Zq</p>"), std::string::npos) << Show(drag.doc());

  // Up from the first line under a title block: nowhere above, so its start.
  LayoutFixture top("<body contenteditable='true'><div contenteditable='false'>title</div><p>abc</p></body>", kCss,
                    100);
  top.editor.GetSelection().SetCaret(top.Cp("a|bc"));
  top.editor.KeyDown(keys::kUp, {});
  EXPECT_EQ(top.Mark(top.editor.GetSelection().CaretPosition()), top.Mark(top.Cp("<p>|abc")));
}

TEST(Position, ALineEndsBeforeTheBlanksThatHangAtIt) {
  // Hand-written pages end a paragraph's last line with its indentation; it
  // collapses to a blank that shows nothing. End and a click past the line
  // stand before it, so that what is typed there follows the line's text.
  const struct {
    const char* body;
    const char* end;
  } cases[] = {
      {"<p>ab\n    </p>", "<p>ab|\n"},
      {"<p>ab <span contenteditable='false'>link</span>\n    </p>", "link</span>|\n"},
      {"<pre>ab  </pre>", "ab  |</pre>"},  // preformatted blanks are text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    LayoutFixture f(std::string("<body contenteditable='true'>") + c.body + "</body>", kCss, 100);
    f.editor.GetSelection().SetCaret(f.Cp("a|b"));
    f.editor.KeyDown(keys::kEnd, {});
    EXPECT_EQ(f.Mark(f.editor.GetSelection().CaretPosition()), f.Mark(f.Cp(c.end)));
    EXPECT_EQ(f.Mark(f.layout.PositionAtPoint(95, 5)), f.Mark(f.Cp(c.end)));
  }
}

TEST(Position, LineInfoElementsAndBoxes) {
  LayoutFixture f(
      "<body><div style='padding:3px;border:2px solid #000000'><p>ab <b>cd</b></p></div>"
      "<p><img src='x' alt='' width='30' height='12'/></p></body>",
      kCss, 100);
  const auto info = f.layout.GetLineInfo(f.Cp("<b>c|d"));
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->x, 5 + 20);
  EXPECT_EQ(info->baseLine, 5 + 8);
  EXPECT_EQ(info->textHeight, 10);
  EXPECT_EQ(info->textDescent, 2);
  EXPECT_EQ(f.layout.ElementAtPoint(27, 8)->TagName(), "B");
  EXPECT_EQ(f.layout.ElementAtPoint(8, 8)->TagName(), "P");
  EXPECT_EQ(f.layout.ElementAtPoint(1, 1)->TagName(), "DIV");
  EXPECT_EQ(f.layout.ElementAtPoint(90, 90)->TagName(), "BODY");
  const auto div = f.doc().ElementsByTagName("div").front();
  const ClientRect box = f.layout.ElementClientRect(*div);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.width, 96);
  EXPECT_EQ(box.height, 16);
  const ClientRect img = f.layout.ElementClientRect(*f.doc().ElementsByTagName("img").front());
  EXPECT_EQ(img.width, 30);
  EXPECT_EQ(img.height, 12);
  EXPECT_EQ(f.editor.ElementClientRect(*div).width, 96);  // the editor asks its layout
}

TEST(Position, ScrollingMovesClientCoordinates) {
  std::string body = "<body>";
  for (int i = 0; i < 30; ++i) body += "<p>line" + std::to_string(i) + "</p>";
  LayoutFixture f(body + "</body>", kCss, 100);
  EXPECT_EQ(f.layout.ContentHeight(), 300);
  f.editor.GetSelection().SetCaret(f.Cp("line25|</p>"));
  EXPECT_TRUE(f.layout.ScrollCaretIntoView());
  EXPECT_EQ(f.layout.ScrollY(), 260 - 100 + 4);
  EXPECT_EQ(f.layout.CaretRect()->top, 250 - 164);
  EXPECT_EQ(f.Mark(f.layout.PositionAtPoint(0, 0)), f.Mark(f.Cp("<p>|line16")));
  f.layout.SetScrollPosition(0, 10000);  // clamped
  EXPECT_EQ(f.layout.ScrollY(), 200);
  EXPECT_FALSE(f.layout.ScrollCaretIntoView());
}

TEST(Position, DisplayPointersFindTheStartOfALine) {
  // What the source view does to mark an error line: the line's baseline from
  // the BR that ends it, then the point at its left end.
  LayoutFixture f("<body><p>first line<br/>second line<br/>third</p></body>", kCss, 200);
  const auto brs = f.doc().ElementsByTagName("br");
  MarkupPointer markup(f.doc());
  ASSERT_TRUE(markup.MoveAdjacentToElement(*brs[1], Adjacency::BeforeBegin));
  DisplayPointer end(f.layout, f.doc());
  ASSERT_TRUE(end.MoveToMarkupPointer(markup));
  const auto line = end.GetLineInfo();
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->baseLine, 18);
  DisplayPointer start(f.layout, f.doc());
  ASSERT_TRUE(start.MoveToPoint(0, line->baseLine));
  MarkupPointer found(f.doc());
  ASSERT_TRUE(start.PositionMarkupPointer(found));
  EXPECT_EQ(f.Mark(found.Position()), f.Mark(f.Cp("<br>|second")));
  const int id = f.layout.AddHighlight(start.Pointer(), end.Pointer(), {ParseCssColor("red"), std::nullopt});
  EXPECT_GT(id, 0);
  EXPECT_TRUE(f.layout.RemoveHighlight(id));
  EXPECT_FALSE(f.layout.RemoveHighlight(id));
}

}  // namespace
}  // namespace layout_test
