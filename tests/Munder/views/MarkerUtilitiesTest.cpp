// The editing-view base's markers: the caret marker moved in the page DOM, selection markers cleared, mark-up put in at the caret.
#include <gtest/gtest.h>

#include <string>

#include "FakeTextEditor.h"
#include "PageDocFixture.h"
#include "model/page/Markers.h"
#include "model/support/XmlDocument.h"

namespace tellmar::test {
namespace {

// Drives an editing view's marker methods against an open page document: a test writes markers
// into the deck's text, calls the view, then compares the page DOM or the page text with the
// markers drawn in. A page has to be opened first, because opening ties the view to the document
// and records the text in front of the root element, which later decks in the same test reuse. The
// last test needs no page, since it calls a static text function.
const std::string kCaret(kCaretMarker.instruction);
const std::string kStart(kStartMarker.instruction);
const std::string kEnd(kEndMarker.instruction);

class MarkerUtilitiesTest : public PageDocTest {
 protected:
  // The view is attached only after the entry has loaded. A common-form page differs in its file
  // name, its flag and its platform id, and all three are set before the document opens it.
  void Open(const std::string& deck, bool commonForm = false) {
    FakePageEntry& entry = Page(commonForm ? "page.all" : "page.wml", "<?xml version=\"1.0\"?>\n" + deck + "\n");
    entry.commonForm = commonForm;
    if (commonForm) entry.platformId = "~alldevices:1.0";
    ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
    view.OnInitialUpdate(&doc);
    std::string text = Markup(doc);
    // Taken from the document's own text, not from the deck string, so it also holds whatever
    // stands between the declaration and the root after loading.
    prefix = text.substr(0, text.find("<wml>"));
  }
  // The page DOM's XML from the deck's root on.
  std::string Dom() {
    std::string xml;
    EXPECT_EQ(doc.GetXmlDocument().GetXml(xml), S_OK);
    // A page whose XML has no "<wml>" throws here, as substr is then given npos.
    xml = xml.substr(xml.find("<wml>"));
    while (!xml.empty() && xml.back() == '\n') xml.pop_back();
    return xml;
  }
  // The page text after the declaration and DOCTYPE, without its last line end.
  std::string Body() {
    // Cut by length, not by searching, so this is right only while the text before the root stays
    // as it was when the page was opened.
    std::string text = Markup(doc).substr(prefix.size());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // A failed assertion leaves only this helper; the calling test goes on with the old text.
  void SetBody(const std::string& deck) { ASSERT_TRUE(doc.SetMarkup(prefix + deck + "\n", nullptr, 1, FALSE)); }
  tellmar::xml::Node Select(const std::string& xpath) {
    // A path that finds nothing is reported with its XPath, and the caller gets a default node so
    // that the test can run on.
    auto node = doc.GetXmlDocument().GetDomDocument().AsNode().SelectSingleNode(xpath);
    EXPECT_TRUE(node.ok() && !node->IsNull()) << xpath;
    return node.ok() ? *node : tellmar::xml::Node();
  }

  CMunderDoc doc;
  TestEditView view;
  std::string prefix;
};

TEST_F(MarkerUtilitiesTest, TheCaretMarkerGoesWhereItIsToldAndIsTheOnlyOne) {
  struct Case {
    int where;
    const char* deck;
  };
  // The place is relative to the given node: 0 before it, 1 at its start inside, 2 at its end
  // inside, 3 after it. The cases share one document, so each moves the marker the previous one
  // left.
  const Case cases[] = {
      {0, "<wml><card id=\"c1\"><p>Hello</p><?ZORVEKTELLMAR_CARET ?><p>World</p></card></wml>"},
      {1, "<wml><card id=\"c1\"><p>Hello</p><p><?ZORVEKTELLMAR_CARET ?>World</p></card></wml>"},
      {2, "<wml><card id=\"c1\"><p>Hello</p><p>World<?ZORVEKTELLMAR_CARET ?></p></card></wml>"},
      {3, "<wml><card id=\"c1\"><p>Hello</p><p>World</p><?ZORVEKTELLMAR_CARET ?></card></wml>"},
  };
  // The caret begins in the middle of the first paragraph, so case 0 also proves that the old
  // marker goes: "Hello" comes back whole.
  Open("<wml><card id=\"c1\"><p>Hel" + kCaret + "lo</p><p>World</p></card></wml>");
  for (const Case& c : cases) {
    EXPECT_TRUE(view.PlaceCaretMarker(Select("/wml/card/p[2]"), c.where)) << c.where;
    EXPECT_EQ(Dom(), c.deck) << c.where;
  }
  // 4 is one past the last place and is refused.
  EXPECT_FALSE(view.PlaceCaretMarker(Select("/wml/card/p[2]"), 4));
}

TEST_F(MarkerUtilitiesTest, APlacedCaretIsMadeWhenMissingAndDropsTheSelection) {
  // No caret marker exists yet, so the call has to create one, and both selection markers must be
  // gone afterwards.
  Open("<wml><card id=\"c1\"><p>" + kStart + "Hello" + kEnd + "</p><p/></card></wml>");
  ASSERT_TRUE(view.PlaceCaretMarker(Select("/wml/card/p[2]"), 1));  // a node without children
  EXPECT_EQ(Dom(), "<wml><card id=\"c1\"><p>Hello</p><p><?ZORVEKTELLMAR_CARET ?></p></card></wml>");
}

TEST_F(MarkerUtilitiesTest, ClearingTheSelectionCanLeaveTheCaretAtItsStart) {
  Open("<wml><card id=\"c1\"><p>He" + kStart + "ll" + kEnd + "o</p></card></wml>");
  view.ClearSelectionMarkers(TRUE);
  EXPECT_EQ(Dom(), "<wml><card id=\"c1\"><p>He<?ZORVEKTELLMAR_CARET ?>llo</p></card></wml>");

  // The first call used up the markers, so the deck is set again before the other flag is tried.
  SetBody("<wml><card id=\"c1\"><p>He" + kStart + "ll" + kEnd + "o</p></card></wml>");
  view.ClearSelectionMarkers(FALSE);
  EXPECT_EQ(Dom(), "<wml><card id=\"c1\"><p>Hello</p></card></wml>");
}

TEST_F(MarkerUtilitiesTest, MarkupGoesInAtTheCaretOrInPlaceOfTheSelection) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  // A caret wins over a selection wherever the two stand, and the new mark-up goes in front of it,
  // so the caret ends up behind "<b>X</b>". A start without an end, or an end before its start, is
  // no selection and leaves the page as it was.
  const Case cases[] = {
      {"caret", "<p>Hel" + kCaret + "lo</p>", "<p>Hel<b>X</b>" + kCaret + "lo</p>"},
      {"selection", "<p>H" + kStart + "ell" + kEnd + "o</p>", "<p>H" + kStart + "<b>X</b>" + kEnd + "o</p>"},
      {"caret before selection", "<p>" + kStart + "H" + kEnd + "el" + kCaret + "lo</p>",
       "<p>" + kStart + "H" + kEnd + "el<b>X</b>" + kCaret + "lo</p>"},
      {"start alone", "<p>H" + kStart + "ello</p>", "<p>H" + kStart + "ello</p>"},
      {"end before start", "<p>H" + kEnd + "el" + kStart + "lo</p>", "<p>H" + kEnd + "el" + kStart + "lo</p>"},
  };
  Open("<wml><card id=\"c1\"><p>Hello</p></card></wml>");
  for (const Case& c : cases) {
    SetBody("<wml><card id=\"c1\">" + c.before + "</card></wml>");
    // True comes back for the cases that insert nothing as well, so only the text tells whether
    // mark-up went in.
    EXPECT_TRUE(view.InsertMarkupAtCaret("<b>X</b>", FALSE)) << c.name;
    EXPECT_EQ(Body(), "<wml><card id=\"c1\">" + c.after + "</card></wml>") << c.name;
  }
}

TEST_F(MarkerUtilitiesTest, ValidatedMarkupThatBreaksThePageChangesNothing) {
  Open("<wml><card id=\"c1\"><p>Hel" + kCaret + "lo</p></card></wml>");
  const std::string before = Markup(doc);
  EXPECT_FALSE(view.InsertMarkupAtCaret("<u>X</u>", TRUE));  // not in the deck's DTD
  EXPECT_FALSE(view.InsertMarkupAtCaret("<b>X", TRUE));      // not even well-formed
  EXPECT_EQ(Markup(doc), before);
  // A refused insertion must not leave an undo step that would take back nothing.
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount(), 0u);

  // The same call with valid mark-up works right after the refusals and makes exactly one step.
  EXPECT_TRUE(view.InsertMarkupAtCaret("<b>X</b>", TRUE));
  EXPECT_EQ(Body(), "<wml><card id=\"c1\"><p>Hel<b>X</b>" + kCaret + "lo</p></card></wml>");
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount(), 1u);
}

TEST_F(MarkerUtilitiesTest, ACommonFormPageIsOnlyCheckedForWellFormedness) {
  Open("<wml><card id=\"c1\"><p>Hel" + kCaret + "lo</p></card></wml>", true);
  EXPECT_TRUE(view.InsertMarkupAtCaret("<i>X</i>", TRUE));
  // The missing end tag is still refused, and the text checked below holds only the first
  // insertion.
  EXPECT_FALSE(view.InsertMarkupAtCaret("<b>X", TRUE));
  EXPECT_EQ(Body(), "<wml><card id=\"c1\"><p>Hel<i>X</i>" + kCaret + "lo</p></card></wml>");
}

TEST(TrimMarkerLineBreaks, LineEndsAfterTheCaretOrInsideTheSelectionGo) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Line ends go directly after a caret, or just inside both ends of a selection; those outside
  // stay. With all three markers, only the break behind the caret goes: start, "\n", caret, "\n",
  // end becomes start, "\n", caret, end.
  const Case cases[] = {
      {"a" + kCaret + "\r\n\nb", "a" + kCaret + "b"},
      {"a\r\n" + kCaret + "b\n", "a\r\n" + kCaret + "b\n"},
      {"a" + kStart + "\r\nb\n\r" + kEnd + "\nc", "a" + kStart + "b" + kEnd + "\nc"},
      {kStart + "\n" + kCaret + "\n" + kEnd, kStart + "\n" + kCaret + kEnd},
      {"a\r\nb", "a\r\nb"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    CZorvekEditView::TrimMarkerLineBreaks(text);
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace
}  // namespace tellmar::test
