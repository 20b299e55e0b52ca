// Tools inserted into a page through the design view, and pictures, drops and pastes, over the real style sheets.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "ChildProcess.h"
#include "DroppedImages.h"
#include "FakeTool.h"
#include "TempDir.h"
#include "explorers/PropertyDocument.h"
#include "explorers/ToolObjectFactory.h"
#include "registry/RegistryExchange.h"
#include "registry/RegistryHives.h"
#include "ViewedPage.h"
#include "htmledit/HtmlEditor.h"
#include "model/page/Markers.h"
#include "model/support/XmlDocument.h"

namespace tellmar::test {
namespace {

const std::string kC = "<?ZORVEKTELLMAR_CARET ?>";
const std::string kToolId = "{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}";
constexpr const char* kAllDevices = "~alldevices:1.0";
constexpr const char* kInvalidMessage =
    "The tool cannot be inserted using your current selection or insertion point because it will make the "
    "document invalid.\n\nFor example, some tools may not work if you have a selection that spans multiple lines "
    "or text formats.";

// Three paragraphs, the caret in the second ("Tw|o").
const std::string kThree = "<wml><card id=\"a\"><p>One</p><p>Tw" + kC + "o</p><p>Three</p></card></wml>";

// A page with the fake tool registered under kToolId; the caret comes from the page's markers.
class ToolPage : public ::testing::Test {
 protected:
  void Open(const std::string& deck, Node node = Node::AllDevices) {
    page.reset();
    page = std::make_unique<ViewedPage>(Page(deck), node, false);
    ASSERT_TRUE(page->page) << "page did not open";
    ASSERT_TRUE(page->view.GetState().IsShowingDesign()) << page->view.GetState().GetUnshownReason();
    page->world.shell->tools.tools[kToolId] = &tool;
    page->world.shell->tools.requests.clear();
  }
  void TearDown() override {
    if (page) page->world.shell->tools.tools.erase(kToolId);
  }
  // Sets the tool pending and inserts it; the page text without markers.
  std::string Insert(const std::string& markup, const std::vector<FakeExpression>& expressions = {}) {
    tool.markup[kAllDevices] = {S_OK, markup};
    tool.expressions = expressions;
    EXPECT_TRUE(page->view.GetToolInsertion().SetPendingTool(kToolId));
    inserted = page->view.GetToolInsertion().InsertPendingTool(false) != FALSE;
    EXPECT_EQ(page->view.GetToolInsertion().GetPendingTool(), nullptr);  // released in every case
    return page->Plain();
  }
  // A point of the view where the layout puts position `cp` (the first found, top to bottom).
  htmledit::MouseInput PointAt(long cp) {
    htmledit::MouseInput at;
    for (int y = 0; y < 400; y += 2) {
      for (int x = 0; x < 480; x += 2) {
        if (page->session->editor().PositionAtPoint(x, y) == cp) {
          at.clientX = x;
          at.clientY = y;
          return at;
        }
      }
    }
    ADD_FAILURE() << "no point shows position " << cp;
    return at;
  }
  // The position at the start or the end of the first paragraph's text.
  long FirstParagraph(bool end) {
    const htmledit::ElementPtr p = page->First("p");
    return end ? page->doc().EndTagCp(*p) : page->doc().BeginCp(*p) + 1;
  }
  std::vector<FakePrompter::Message>& messages() { return page->world.shell->prompter.messages; }

  FakeTool tool;
  std::unique_ptr<ViewedPage> page;
  bool inserted = false;
};

// -- Where the mark-up goes ----------------------------------------------------------------

// Mark-up that a deck takes in a card and in a paragraph alike.
const std::string kSoftKey = "<do type=\"t\"><noop/></do>";

TEST_F(ToolPage, EachPositionPutsTheMarkupWhereItSays) {
  const std::string one = "<p>One</p>", two = "<p>Two</p>", three = "<p>Three</p>", t = kSoftKey;
  const struct {
    const char* expression;
    MunderToolInsertHow how;
    std::string card;  // the card's content afterwards
  } cases[] = {
      {"//p[2]", insertBeforeBegin, one + t + two + three},
      {"//p[2]", insertAfterBegin, one + "<p>" + t + "Two</p>" + three},
      {"//card", insertInsideBeforeChild, one + t + two + three},  // the child holding the caret
      {"//card", insertInsideAfterChild, one + two + t + three},
      {"//p[1]", insertInsideAfterChild, "<p>" + t + "One</p>" + two + three},  // caret outside: the node's start
      {"//p[2]", insertBeforeEnd, one + "<p>Two" + t + "</p>" + three},
      {"//p[2]", insertAfterEnd, one + two + t + three},
      {"//p[2]", insertReplaceSelection, one + "<p>Tw" + t + "o</p>" + three},      // the caret's own node
      {"//p/text()", insertReplaceSelection, one + "<p>Tw" + t + "o</p>" + three},  // or one beside it
      {"//p[3]", insertCollapseSelection, one + "<p>Tw" + t + "o</p>" + three},
      {"//p[3]", insertAdjacent, one + two + three + t},
      {"//p[2]", static_cast<MunderToolInsertHow>(42), one + "<p>Tw" + t + "o</p>" + three},
  };
  for (const auto& c : cases) {
    Open(kThree);
    EXPECT_EQ(Insert(t, {{c.expression, c.how}}), "<wml><card id=\"a\">" + c.card + "</card></wml>")
        << c.expression << " " << c.how;
    EXPECT_TRUE(inserted);
    EXPECT_TRUE(page->page->doc->IsModified());
  }
}

TEST_F(ToolPage, TheCandidateNearestTheCaretWinsAndTiesKeepTheEarlier) {
  // The caret between the first and the second of three paragraphs.
  const std::string deck = "<wml><card id=\"a\"><p>A</p>" + kC + "<p>B</p><p>D</p></card></wml>";
  const struct {
    MunderToolInsertHow how;
    const char* card;
  } cases[] = {
      {insertAfterEnd, "<p>A</p>|<p>B</p><p>D</p>"},
      {insertBeforeBegin, "<p>A</p>|<p>B</p><p>D</p>"},
      {insertAfterBegin, "<p>A</p><p>|B</p><p>D</p>"},
  };
  for (const auto& c : cases) {
    Open(deck);
    tool.expressions = {{"//p", c.how}};
    ASSERT_TRUE(page->view.GetToolInsertion().SetPendingTool(kToolId));
    com::Bstr platform(kAllDevices);
    ASSERT_TRUE(page->view.GetToolInsertion().PlaceCaretForTool(platform.Get()));
    std::string card = c.card;
    card.replace(card.find('|'), 1, kC);
    EXPECT_EQ(page->Deck(), "<wml><card id=\"a\">" + card + "</card></wml>") << c.how;
    page->view.GetToolInsertion().ReleasePendingTool();
  }
  // A later expression that is not nearer loses to the first.
  Open(deck);
  tool.expressions = {{"//p[3]", insertBeforeBegin}, {"//p[2]", insertAfterEnd}};
  ASSERT_TRUE(page->view.GetToolInsertion().SetPendingTool(kToolId));
  com::Bstr platform(kAllDevices);
  ASSERT_TRUE(page->view.GetToolInsertion().PlaceCaretForTool(platform.Get()));
  EXPECT_EQ(page->Deck(), "<wml><card id=\"a\"><p>A</p><p>B</p>" + kC + "<p>D</p></card></wml>");
}

TEST_F(ToolPage, ACaretPlacedAfterAnElementLandsWhereTheDomsCommitPutsIt) {
  // Laid out as authors lay decks out; the caret (or a selection) somewhere,
  // the place after the element the expression names.
  const std::string s = "<?ZORVEKTELLMAR_START ?>", e = "<?ZORVEKTELLMAR_END ?>";
  const std::string a = "\n  <card id=\"a\">\n    <p>O" + kC + "ne</p>\n    <p>Two &amp; &#169;</p>\n  </card>";
  const std::string b = "\n  <card id=\"b\">\n    <p>Three<![CDATA[ <x> ]]></p>\n  </card>";
  const struct {
    std::string deck;
    const char* expression;
    const char* markup = "<card id=\"n\"><p>N</p></card>";
  } cases[] = {
      {"<wml>" + a + b + "\n</wml>", "//card[@id='a']"},
      {"<wml>" + a + b + "\n</wml>", "//card[@id='b']"},  // the last: the root's end tag follows
      {"<wml>" + a + "\n  <!-- next -->" + b + "\n</wml>", "//card[@id='a']"},
      {"<wml>" + a + b + "</wml>", "//card[@id='a']//p[2]", "<p>N</p>"},
      {"<wml>" + a + b + "</wml>", "//card[@id='a']//p[1]", "<p>N</p>"},
      {"<wml><card id=\"a\"><p>One</p></card><card id=\"b\"><p>T" + kC + "wo</p></card></wml>", "//card[@id='a']"},
      {"<wml>\r\n\t<card id=\"a\"><p>" + s + "One" + e + "</p></card>\r\n\t<card id=\"b\"><p>Two</p></card>\r\n</wml>",
       "//card[@id='a']"},
      {"<wml><card id=\"a\"><p>One <b>bold</b> " + kC + "tail</p></card></wml>", "//b", "<i>N</i>"},  // text follows
  };
  for (const auto& c : cases) {
    // As the DOM does it: the marker moved among the nodes, the DOM committed.
    Open(c.deck);
    CXmlDocument& xml = page->page->doc->GetXmlDocument();
    auto node = xml.GetDomDocument().AsNode().SelectSingleNode(c.expression);
    ASSERT_TRUE(node.ok() && !node->IsNull()) << c.expression;
    ASSERT_TRUE(page->view.PlaceCaretMarker(*node, 3));
    page->page->doc->CommitDomChanges();
    const std::string expected = page->page->Markup();

    Open(c.deck);
    tool.expressions = {{c.expression, insertAfterEnd}};
    ASSERT_TRUE(page->view.GetToolInsertion().SetPendingTool(kToolId));
    com::Bstr platform(kAllDevices);
    ASSERT_TRUE(page->view.GetToolInsertion().PlaceCaretForTool(platform.Get()));
    EXPECT_EQ(page->page->Markup(), expected) << c.expression;
    EXPECT_TRUE(page->page->doc->IsModified());
    page->view.GetToolInsertion().ReleasePendingTool();

    // Mark-up the page refuses: the caret stays where the tool would have gone.
    Open(c.deck);
    messages().clear();
    (void)Insert("<bogus/>", {{c.expression, insertAfterEnd}});
    EXPECT_FALSE(inserted);
    EXPECT_EQ(page->page->Markup(), expected) << c.expression;
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, kInvalidMessage);

    // The tool's whole insertion, then one undo: the page's bytes as they were.
    Open(c.deck);
    const std::string before = page->Plain();
    EXPECT_NE(Insert(c.markup, {{c.expression, insertAfterEnd}}), before) << c.expression;
    page->page->doc->UndoRedo(TRUE);
    page->Idle();
    EXPECT_EQ(page->Plain(), before) << c.expression;
  }
}

TEST_F(ToolPage, SiblingsOfTheCaretTieByTheirSideOfIt) {
  // The caret between B and C, both one step from it. The later candidate
  // comes first, so a tie keeps it unless the position's index offset (+1
  // after or at the end of a node) brings the earlier one nearer; beside a
  // sibling node the mark-up goes on the caret's side of it.
  const std::string deck = "<wml><card id=\"a\"><p>A</p><p>B</p>" + kC + "<p>C</p><p>D</p></card></wml>";
  const std::string t = kSoftKey;
  const struct {
    std::vector<FakeExpression> expressions;
    std::string card;
  } cases[] = {
      {{{"//p[3]", insertAfterEnd}, {"//p[2]", insertAfterEnd}}, "<p>A</p><p>B</p>" + t + "<p>C</p><p>D</p>"},
      {{{"//p[3]", insertBeforeEnd}, {"//p[2]", insertBeforeEnd}}, "<p>A</p><p>B" + t + "</p><p>C</p><p>D</p>"},
      {{{"//p[2]", insertAdjacent}}, "<p>A</p><p>B</p>" + t + "<p>C</p><p>D</p>"},
      {{{"//p[3]", insertAdjacent}}, "<p>A</p><p>B</p>" + t + "<p>C</p><p>D</p>"},
      {{{"//p[1]", insertAdjacent}}, "<p>A</p>" + t + "<p>B</p><p>C</p><p>D</p>"},
      {{{"//p[4]", insertAdjacent}}, "<p>A</p><p>B</p><p>C</p>" + t + "<p>D</p>"},
  };
  for (const auto& c : cases) {
    Open(deck);
    EXPECT_EQ(Insert(t, c.expressions), "<wml><card id=\"a\">" + c.card + "</card></wml>")
        << c.expressions[0].expression;
  }
}

TEST_F(ToolPage, MarkupReplacingTheSelectionStaysInsideTheNodesTheToolNames) {
  // The starter tools' rule for inline mark-up: inside a paragraph, at the caret.
  const std::vector<FakeExpression> inParagraphs = {{"//p | //p//*", insertReplaceSelection}};
  const std::string t = "<i>T</i>";
  const struct {
    const char* name;
    std::string deck;
    std::vector<FakeExpression> expressions;
    std::string card;  // the card's content afterwards; empty when the tool is refused
  } cases[] = {
      {"inside bold text",
       "<p>A<b>x" + kC + "y</b></p>",
       {{"//p", insertReplaceSelection}},
       "<p>A<b>x" + t + "y</b></p>"},
      {"before a link: at the caret, not after the link", "<p>A" + kC + "<a href=\"#b\">b</a></p>", inParagraphs,
       "<p>A" + t + "<a href=\"#b\">b</a></p>"},
      {"after a link", "<p><a href=\"#b\">b</a>" + kC + "</p>", inParagraphs, "<p><a href=\"#b\">b</a>" + t + "</p>"},
      {"a bold run nearer than its paragraph, which the tool names too: after it, still inside the paragraph",
       "<p>A" + kC + "<b>B</b>C</p>",
       {{"//b", insertReplaceSelection}, {"//p", insertBeforeEnd}},
       "<p>A<b>B</b>" + t + "C</p>"},
      {"between paragraphs: a new one at the caret", "<p>A</p>" + kC + "<p>B</p>", inParagraphs,
       "<p>A</p><p>" + t + "</p><p>B</p>"},
      {"after a soft key a tool put after the paragraph", "<p>A</p>" + kSoftKey + kC, inParagraphs,
       "<p>A</p>" + kSoftKey + "<p>" + t + "</p>"},
      {"in another paragraph than the one named",
       "<p>One</p><p>Tw" + kC + "o</p>",
       {{"//p[1]", insertReplaceSelection}},
       ""},
      {"no caret in the page: at the end of the first paragraph", "<p>A</p><p>B</p>", inParagraphs,
       "<p>A" + t + "</p><p>B</p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open("<wml><card id=\"a\">" + c.deck + "</card></wml>");
    std::string unchanged = c.deck;
    StripMarkers(unchanged);
    messages().clear();
    page->beeps().clear();
    EXPECT_EQ(Insert(t, c.expressions),
              "<wml><card id=\"a\">" + (c.card.empty() ? unchanged : c.card) + "</card></wml>");
    EXPECT_EQ(inserted, !c.card.empty());
    EXPECT_EQ(page->page->doc->IsModified(), !c.card.empty());
    if (c.card.empty()) {
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0].text,
                "This tool can only be inserted inside a paragraph.  Put the caret in one and try again.");
      EXPECT_EQ(messages()[0].flags, MB_OK | MB_ICONSTOP);
      EXPECT_TRUE(page->beeps().empty());
    }
  }
}

TEST_F(ToolPage, AnAllDevicesPageTheDtdAcceptsKeepsBeingOne) {
  // All-devices pages are not validated as they are edited; a tool's
  // mark-up is, once the page validates: a second timer in a card is
  // refused like the deck that does not parse.
  const std::string timer = "<onevent type=\"ontimer\"><noop/></onevent><timer value=\"5\"/>";
  const std::string dtd =
      "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">";
  const std::vector<FakeExpression> cardStart = {{"//card", insertAfterBegin}};
  Open(dtd + "<wml><card id=\"a\"><p>A" + kC + "</p></card></wml>");
  EXPECT_EQ(Insert(timer, cardStart), "<wml><card id=\"a\">" + timer + "<p>A</p></card></wml>");
  EXPECT_TRUE(inserted);
  messages().clear();
  EXPECT_EQ(Insert(timer, cardStart), "<wml><card id=\"a\">" + timer + "<p>A</p></card></wml>");
  EXPECT_FALSE(inserted);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, kInvalidMessage);

  // A page its DTD rejects already (an extension of the common form) takes the mark-up as before.
  Open(dtd + "<wml><card id=\"a\"><p>A" + kC + "</p><x-note/></card></wml>");
  EXPECT_EQ(Insert(timer, cardStart), "<wml><card id=\"a\">" + timer + "<p>A</p><x-note/></card></wml>");
  EXPECT_TRUE(inserted);
}

TEST_F(ToolPage, ExpressionsThatFailOrMatchNothing) {
  // No expression at all: the user's caret; the selection is replaced.
  Open("<wml><card id=\"a\"><p>A<?ZORVEKTELLMAR_START ?>xy<?ZORVEKTELLMAR_END ?>B</p></card></wml>");
  EXPECT_EQ(Insert("<i>T</i>"), "<wml><card id=\"a\"><p>A<i>T</i>B</p></card></wml>");
  EXPECT_TRUE(inserted);

  // Expressions that match nothing, or only one without a position: nothing
  // inserted; the user is told which elements the page lacks when the
  // expressions name them, else hears a beep.
  const struct {
    std::vector<FakeExpression> expressions;
    std::string said;
  } cases[] = {
      {{{"//select", insertAfterEnd}}, "This tool cannot be inserted: the page has no select list."},
      {{{"//template", insertBeforeEnd}, {"/wml/head | //x:card", insertAfterBegin}}, ""},
      {{{"//pre | //table", insertReplaceSelection}, {"//timer", insertAdjacent}},
       "This tool cannot be inserted: the page has no preformatted text, table or timer element."},
      {{{"//card[@id='z']//p", insertReplaceSelection}}, ""},  // it has cards
      {{{"//p", insertInvalid}}, ""},
      {{{"//p[", insertAfterEnd}, {"", insertAfterEnd}}, ""},
  };
  for (const auto& c : cases) {
    Open(kThree);
    page->beeps().clear();
    messages().clear();
    EXPECT_EQ(Insert("<i>T</i>", c.expressions), "<wml><card id=\"a\"><p>One</p><p>Two</p><p>Three</p></card></wml>");
    EXPECT_FALSE(inserted);
    EXPECT_FALSE(page->page->doc->IsModified());
    if (c.said.empty()) {
      EXPECT_EQ(page->beeps(), std::vector<UINT>{MB_ICONASTERISK}) << c.expressions[0].expression;
      EXPECT_TRUE(messages().empty());
    } else {
      EXPECT_TRUE(page->beeps().empty());
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0].text, c.said);
    }
  }
}

// -- Which tools and which mark-up --------------------------------------------------------------

TEST_F(ToolPage, OnlyAGuidNamesATool) {
  Open(kThree);
  for (const std::string id :
       {"", "abc", "{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F}", "0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0",
        "{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}/../../etc", "..\\Tools\\x.xml"}) {
    EXPECT_FALSE(page->view.GetToolInsertion().SetPendingTool(id)) << id;
  }
  EXPECT_TRUE(page->world.shell->tools.requests.empty());  // never looked up
  EXPECT_FALSE(
      page->view.GetToolInsertion().SetPendingTool("{11111111-2222-3333-4444-555555555555}"));  // not registered
  EXPECT_EQ(page->view.GetToolInsertion().GetPendingTool(), nullptr);
}

TEST_F(ToolPage, APlatformIsRefusedOnlyByTwoRefusals) {
  const struct {
    HRESULT page;
    HRESULT allDevices;
    bool accepted;
  } cases[] = {
      {S_OK, S_FALSE, true},     {E_NOTIMPL, S_FALSE, true}, {S_FALSE, S_OK, true},
      {S_FALSE, S_FALSE, false}, {S_FALSE, E_FAIL, false},
  };
  Open("<wml><card id=\"a\"><p>A" + kC + "</p></card></wml>", Node::Wap);
  for (const auto& c : cases) {
    tool.supported = {{"wap:1.1", c.page}, {kAllDevices, c.allDevices}};
    EXPECT_EQ(page->view.GetToolInsertion().SetPendingTool(kToolId) != FALSE, c.accepted)
        << c.page << " " << c.allDevices;
    EXPECT_EQ(page->view.GetToolInsertion().GetPendingTool() != nullptr, c.accepted);
  }
}

TEST_F(ToolPage, MarkupForThePlatformOrConvertedFromTheCommonForm) {
  const std::string deck = "<wml><card id=\"a\"><p>A" + kC + "</p></card></wml>";
  // Mark-up of the page's platform, even with a failure, goes in as it is.
  Open(deck, Node::Wap);
  tool.markup["wap:1.1"] = {E_FAIL, "<b>W</b>"};
  tool.expressions = {};
  ASSERT_TRUE(page->view.GetToolInsertion().SetPendingTool(kToolId));
  EXPECT_TRUE(page->view.GetToolInsertion().InsertPendingTool(false));
  EXPECT_EQ(page->Plain(), "<wml><card id=\"a\"><p>A<b>W</b></p></card></wml>");
  EXPECT_EQ(tool.calls.back(), "GetMarkup wap:1.1");

  // None for the platform: the all-devices mark-up, through the platform's publisher.
  Open(deck, Node::Wap);
  tool.calls.clear();
  tool.markup.clear();
  tool.setDetach = true;
  EXPECT_EQ(Insert("<i>C</i>"), "<wml><card id=\"a\"><p>A<i>C</i></p></card></wml>");
  EXPECT_EQ(tool.calls, (std::vector<std::string>{"IsPlatformSupported wap:1.1", "ActivateTool",
                                                  "GetFinalMarkup wap:1.1", "GetFinalMarkup ~alldevices:1.0"}));
  tool.setDetach = false;

  // Common-form mark-up that cannot be converted is said so; nothing goes in.
  Open(deck, Node::Wap);
  messages().clear();
  EXPECT_EQ(Insert("<i>broken"), "<wml><card id=\"a\"><p>A</p></card></wml>");
  EXPECT_FALSE(inserted);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].text.find("could not be converted"), std::string::npos);
}

TEST_F(ToolPage, NothingToInsertOrAnInvalidPageEndsTheInsertion) {
  const std::string unchanged = "<wml><card id=\"a\"><p>One</p><p>Two</p><p>Three</p></card></wml>";
  // Activation declined: silently nothing.
  Open(kThree);
  messages().clear();
  tool.activate = S_FALSE;
  EXPECT_EQ(Insert("<i>T</i>"), unchanged);
  EXPECT_FALSE(inserted);
  EXPECT_TRUE(messages().empty());
  tool.activate = S_OK;

  // No mark-up for any platform.
  Open(kThree, Node::Wap);
  messages().clear();
  tool.markup.clear();
  ASSERT_TRUE(page->view.GetToolInsertion().SetPendingTool(kToolId));
  EXPECT_FALSE(page->view.GetToolInsertion().InsertPendingTool(false));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "The tool supplied no mark-up for this platform.");

  // Mark-up that would break the page.
  Open(kThree);
  messages().clear();
  EXPECT_EQ(Insert("<i>T"), unchanged);
  EXPECT_FALSE(inserted);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, kInvalidMessage);
}

// -- Pastes and drops ---------------------------------------------------------------------------

TEST_F(ToolPage, ThePropertiesExplorerFindsAToolObjectThroughTheDesignView) {
  Open(kThree);
  htmledit::Document& doc = page->doc();
  // Two OBJECT elements with the same id, the first in the page of another
  // class: only the one of class "zorvektool" stands for the tool.
  for (const char* cls : {"zorvektool", "other"}) {
    const htmledit::ElementPtr element = doc.CreateElement("object");
    doc.SetAttributeValue(*element, "id", std::string("t1"));
    doc.SetAttributeValue(*element, "class", std::string(cls));
    doc.InsertNode(*doc.Body(), 0, element);
    if (std::string(cls) == "zorvektool") {
      page->view.GetToolInsertion().GetToolObjects().AttachToolObject(element, &tool);
    }
  }
  CMunderDocProperties properties(*page->page->doc);
  const struct {
    const char* id;
    IMunderTool* found;
  } cases[] = {{"t1", &tool}, {"T1", nullptr}, {"t2", nullptr}};
  for (const auto& c : cases) {
    IMunderTool* found = nullptr;
    EXPECT_EQ(properties.FindToolObject(c.id, &found), c.found != nullptr ? TRUE : FALSE) << c.id;
    EXPECT_EQ(found, c.found) << c.id;
    if (found != nullptr) found->Release();
  }
}

TEST_F(ToolPage, APastedToolIsInsertedAndAnUnknownOneRefused) {
  Open(kThree);
  tool.markup[kAllDevices] = {S_OK, "<i>T</i>"};
  page->session->editor().SetClipboardData("Text", "MUNDERTOOL:" + kToolId);
  ASSERT_TRUE(page->view.OnCommand(design_cmd::kPaste));
  EXPECT_EQ(page->Plain(), "<wml><card id=\"a\"><p>One</p><p>Tw<i>T</i>o</p><p>Three</p></card></wml>");

  messages().clear();
  page->session->editor().SetClipboardData("Text", "MUNDERTOOL:{not a tool}");
  ASSERT_TRUE(page->view.OnCommand(design_cmd::kPaste));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "Tool does not support this platform or tool does not exist.");
  EXPECT_EQ(messages()[0].flags, MB_OK | MB_ICONSTOP);
}

TEST_F(ToolPage, PastedTextComesInPlain) {
  Open("<wml><card id=\"a\"><p>One</p></card></wml>");
  page->Select("On|e");
  page->session->editor().SetClipboardData("Text", "<b>x</b> & y");
  ASSERT_TRUE(page->view.OnCommand(design_cmd::kPaste));
  EXPECT_TRUE(page->view.IsContentChanged());
  page->Idle();
  EXPECT_EQ(page->Plain(), "<wml><card id=\"a\"><p>On&lt;b&gt;x&lt;/b&gt; &amp; ye</p></card></wml>");
  EXPECT_TRUE(page->page->doc->IsModified());

  // Copied from a web page: the clipboard's rich HTML never enters the page.
  page->Select("O|n<b>");
  page->session->SetClipboard("bold & green", "<b>bold</b> &amp; <font color=\"green\">green</font>");
  ASSERT_TRUE(page->view.OnCommand(design_cmd::kPaste));
  page->Idle();
  EXPECT_EQ(page->Plain(), "<wml><card id=\"a\"><p>Obold &amp; greenn&lt;b&gt;x&lt;/b&gt; &amp; ye</p></card></wml>");
}

TEST_F(ToolPage, ADropTheComponentMakesMarksThePageModified) {
  Open("<wml><card id=\"a\"><p>One</p><p>Two</p></card></wml>");
  htmledit::DataTransfer data;
  data.SetData("Text", "dropped ");
  htmledit::MouseInput at = PointAt(FirstParagraph(false));
  ASSERT_TRUE(page->session->editor().Drop(data, at));
  page->Idle();
  EXPECT_EQ(page->Plain(), "<wml><card id=\"a\"><p>dropped One</p><p>Two</p></card></wml>");
  EXPECT_TRUE(page->page->doc->IsModified());
  EXPECT_EQ(page->page->doc->GetUndoStore().GetUndoCount(), 1u);
}

TEST_F(ToolPage, ADroppedToolGoesWhereItIsDropped) {
  Open("<wml><card id=\"a\"><p>One</p><p>Two</p></card></wml>");
  tool.markup[kAllDevices] = {S_OK, "<i>T</i>"};
  htmledit::DataTransfer data;
  data.SetData("Text", "MUNDERTOOL:" + kToolId);
  htmledit::MouseInput at = PointAt(FirstParagraph(true));
  EXPECT_TRUE(page->session->editor().DragEnter(data, at));
  EXPECT_NE(page->view.GetToolInsertion().GetPendingTool(), nullptr);
  EXPECT_FALSE(page->session->editor().Drop(data, at));  // the view did the drop
  EXPECT_EQ(page->Plain(), "<wml><card id=\"a\"><p>One<i>T</i></p><p>Two</p></card></wml>");
  EXPECT_EQ(page->view.GetToolInsertion().GetPendingTool(), nullptr);
  // What the tool put in comes back selected.
  std::optional<htmledit::TextRange> selected;
  ASSERT_TRUE(page->view.GetSelectionRange(selected));
  ASSERT_TRUE(selected.has_value());
  EXPECT_EQ(selected->Text(), "T");

  // A drag of tool text that names no tool is refused at once.
  data.SetData("Text", "MUNDERTOOL:nothing");
  EXPECT_FALSE(page->session->editor().DragEnter(data, at));
}

// -- Pictures ---------------------------------------------------------------------------------

TEST_F(ToolPage, PictureReferencesGoInEscaped) {
  const struct {
    const char* reference;
    const char* src;
  } cases[] = {
      {"a b.png", "a b.png"},
      {"Tom & \"Jerry\".png", "Tom &amp; &quot;Jerry&quot;.png"},
      {"x\"/><script>.png", "x&quot;/&gt;&lt;script&gt;.png"},
      {"caf\xC3\xA9.wbmp", "caf\xC3\xA9.wbmp"},
  };
  for (const auto& c : cases) {
    Open("<wml><card id=\"a\"><p>A" + kC + "</p></card></wml>");
    EXPECT_TRUE(page->view.GetPictureInsertion().InsertImage(c.reference)) << c.reference;
    EXPECT_EQ(page->Plain(),
              "<wml><card id=\"a\"><p>A<img alt=\"\" src=\"" + std::string(c.src) + "\"/></p></card></wml>");
    EXPECT_TRUE(page->page->doc->IsModified());
  }
}

TEST_F(ToolPage, DroppedPicturesAreReferredToFromThePage) {
  Open("<wml><card id=\"a\"><p>One</p><p>Two</p></card></wml>");
  DesignWorld& world = page->world;
  const std::string pageFolder = page->page->entry->GetParentPathWithSlash();
  const std::string inside = world.project->Write("images/logo.png", "png");
  testing::TempDir desktop("desktop");
  const std::string outside = desktop.Write("Tom & \"Jerry\" caf\xC3\xA9.gif", "gif");
  desktop.Write("notes.txt", "text");

  const htmledit::MouseInput at = PointAt(FirstParagraph(true));
  EXPECT_TRUE(page->view.GetPictureInsertion().InsertDroppedFiles({inside, desktop / "notes.txt", outside}, at.clientX,
                                                                  at.clientY));
  EXPECT_EQ(page->Plain(),
            "<wml><card id=\"a\"><p>One<img alt=\"\" src=\"images/logo.png\"/><img alt=\"\" src=\"Tom &amp; "
            "&quot;Jerry&quot; caf\xC3\xA9.gif\"/></p><p>Two</p></card></wml>");
  EXPECT_EQ(testing::ReadAll(pageFolder + "Tom & \"Jerry\" caf\xC3\xA9.gif"), "gif");  // copied in

  // Copied in a file manager and pasted: at the caret; each file that is
  // no picture beeps once, and none of their names is pasted as text.
  page->Select("Tw|o");
  page->beeps().clear();
  page->session->SetClipboardFiles({desktop / "notes.txt", inside, desktop / "notes.txt"});
  ASSERT_TRUE(page->view.OnCommand(design_cmd::kPaste));
  EXPECT_EQ(page->beeps(), (std::vector<UINT>{MB_ICONASTERISK, MB_ICONASTERISK}));
  EXPECT_EQ(page->Plain(),
            "<wml><card id=\"a\"><p>One<img alt=\"\" src=\"images/logo.png\"/><img alt=\"\" src=\"Tom &amp; "
            "&quot;Jerry&quot; caf\xC3\xA9.gif\"/></p><p>Tw<img alt=\"\" src=\"images/logo.png\"/>o</p></card></wml>");
}

TEST(DroppedImages, FilesFromOutsideAreCopiedWithoutOverwriting) {
  testing::TempDir project("project"), desktop("desktop");
  const std::string pageFolder = project.Str() + "/";
  const std::string first = desktop.Write("a/pic.png", "one");
  const std::string second = desktop.Write("b/pic.png", "two");
  EXPECT_EQ(ImageReferenceForFile(first, pageFolder, ""), "pic.png");
  EXPECT_EQ(ImageReferenceForFile(first, pageFolder, ""), "pic.png");  // the same picture again: reused
  EXPECT_EQ(ImageReferenceForFile(second, pageFolder, ""), "pic-2.png");
  EXPECT_EQ(testing::ReadAll(project / "pic.png"), "one");
  EXPECT_EQ(testing::ReadAll(project / "pic-2.png"), "two");
  EXPECT_EQ(ImageReferenceForFile(desktop / "missing.png", pageFolder, ""), std::nullopt);
  // Inside the project but beside the page's folder: a relative path.
  const std::string sibling = project.Write("img/x.wbmp", "w");
  EXPECT_EQ(ImageReferenceForFile(sibling, project / "deck/", project.Str()), "../img/x.wbmp");
  EXPECT_TRUE(IsImageFileName("A.JPG"));
  EXPECT_FALSE(IsImageFileName("a.wml"));
}

// -- The tools module's generic tool ------------------------------------------------------------

TEST_F(ToolPage, TheGenericToolOfTheToolsModuleIsInsertedByItsId) {
  // The world's own registry first: the tools module registered there, and one
  // generic tool in the user's Tools Explorer.
  Open(kThree);
  ChildProcess regsvr;
  ASSERT_TRUE(regsvr.Start({TELLMAR_REGSVR, "-s", TELLMAR_MUNDERTOOLS_SERVER}));
  ASSERT_EQ(regsvr.Wait(std::chrono::seconds(30)), std::optional<int>(0));
  RegistryReset();
  testing::TempDir tools("tools");
  const std::string generic = "{20000000-0000-4000-8000-000000000035}";
  const std::string definition =
      tools.Write("break.xml", "<TOOLDEF><TOOL GUID=\"" + generic +
                                   "\"><MARKUP PLATFORM=\"~alldevices:1.0\">&lt;br/&gt;</MARKUP></TOOL></TOOLDEF>");
  ASSERT_TRUE(ImportRegistryKey(HKEY_CURRENT_USER,
                                "<hive><key name=\"Software\"><key name=\"Zorvek\"><key name=\"Tellmar\"><key "
                                "name=\"Tools Explorer\"><key name=\"Tools\"><key name=\"" +
                                    generic + "\"><value name=\"XMLFile\" type=\"REG_SZ\">" + definition +
                                    "</value></key></key></key></key></key></key></hive>")
                  .ok());
  CToolObjectFactory factory;
  ShellServices services = GetShellServices();
  services.tools = &factory;
  const ScopedShellServices installed(services);

  ASSERT_TRUE(page->view.GetToolInsertion().SetPendingTool(generic));
  EXPECT_TRUE(page->view.GetToolInsertion().InsertPendingTool(false));
  EXPECT_EQ(page->Plain(), "<wml><card id=\"a\"><p>One</p><p>Tw<br/>o</p><p>Three</p></card></wml>");
}

}  // namespace
}  // namespace tellmar::test
