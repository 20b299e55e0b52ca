// The design view's editing rules on small design documents: where typing may go, where a paragraph is needed, atomic units and the last card.
#include <gtest/gtest.h>

#include <string>

#include "EditorSupport.h"
#include "MarkupView.h"
#include "views/MunderView.h"

namespace tellmar::test {
namespace {

using namespace tellmar::htmledit;
using htmledit_test::At;

// Puts the design view on an editor with a test host and asks it editing questions about small
// documents. A test writes its document as a string in which '|' marks the caret and '^' the other
// end of a selection. Load strips the marks, fills the view and turns the '|' into a pointer;
// Select turns both marks into the editor's selection. The tables of cases then compare the view's
// answers with the expected ones, and no typing is simulated.
class DesignRulesTest : public ::testing::Test {
 protected:
  DesignRulesTest() : editor(host) { view.OnCreate(editor, nullptr); }
  // Runs before any member is destroyed, so the view closes while its editor and host still exist.
  ~DesignRulesTest() override { view.Close(); }

  // Loads `marked` without its '|' and '^' and answers a pointer at the '|'.
  MarkupPointer Load(const std::string& marked) {
    // Both marks are dropped wherever they stand, so a test document can't contain a literal '|'
    // or '^'.
    std::string body;
    for (const char c : marked) {
      if (c != '|' && c != '^') body += c;
    }
    EXPECT_EQ(view.LoadFromBuffer("<html><head><title>t</title></head><body contenteditable=\"true\">" + body +
                                  "</body></html>"),
              S_OK);
    // Work the load left queued on the host runs before positions are taken from the document.
    host.RunPending();
    MarkupPointer at(editor.GetDocument());
    std::string caretOnly = marked;
    // At gets a string whose only mark is the '|'; a left-over '^' would stand there as an extra
    // character.
    if (const std::size_t hat = caretOnly.find('^'); hat != std::string::npos) caretOnly.erase(hat, 1);
    at.MoveToPosition(editor.GetDocument(), At(editor.GetDocument(), caretOnly));
    return at;
  }
  // Selects from '|' to '^'.
  void Select(const std::string& marked) {
    // Both marks must be present, since erasing at npos throws. Either may come first.
    const std::size_t bar = marked.find('|'), hat = marked.find('^');
    std::string first = marked, second = marked;
    first.erase(hat, 1);
    second.erase(bar, 1);
    // The '^' is searched for again because erasing an earlier '|' moves it. "a|b^c" gives "a|bc"
    // for the first end and "ab|c" for the second.
    second[second.find('^')] = '|';
    editor.GetSelection().SetRange(At(editor.GetDocument(), first), At(editor.GetDocument(), second));
  }

  // The order matters: the editor is built on the host, and destruction runs backwards from view
  // to host.
  htmledit_test::TestHost host;
  HtmlEditor editor;
  CMunderView view;
};


TEST_F(DesignRulesTest, WhereTypingMayGo) {
  // The third case is editable although the caret stands outside a paragraph; whether one must be
  // made first is a separate question, put to NeedsParagraphAt.
  const struct {
    const char* marked;
    bool editable;
  } cases[] = {
      {"<div class=\"i-iml-document\">|x<div class=\"i-iml-editablearea\"><p>a</p></div></div>", false},
      {"<div class=\"i-iml-document\">x<div class=\"i-iml-editablearea\"><p>a|</p></div></div>", true},
      {"<div class=\"i-iml-document\">x<div class=\"i-iml-editablearea\">|<p>a</p></div></div>", true},
      {"<div id=\"i-wml-template\">|<div class=\"w-do\">x</div></div>", false},
      {"<div class=\"i-wml-card\"><div class=\"w-body\"><p>a|b</p></div></div>", true},
      {"<p>a<span atomicselection=\"master\">x<span atomicselection=\"slave\">l|b</span></span></p>", false},
      {"<p>a<span contenteditable=\"false\">l|b</span></p>", false},
      {"<p>plain| text</p>", true},
  };
  for (const auto& c : cases) {
    // The same pointer serves as both ends, which asks about a bare caret.
    const MarkupPointer at = Load(c.marked);
    EXPECT_EQ(view.CanEditAt(at, at) != FALSE, c.editable) << c.marked;
  }
  // A pointer never moved into the document has no place to edit, so the answer must be no.
  MarkupPointer unpositioned(editor.GetDocument());
  EXPECT_FALSE(view.CanEditAt(unpositioned, unpositioned));
}

TEST_F(DesignRulesTest, WhereTypingNeedsAParagraphFirst) {
  // The need arises directly inside an editable area or card body, between paragraphs as well as
  // after the last. Inside a paragraph, or in a div of another class, there is none.
  const struct {
    const char* marked;
    bool needs;
  } cases[] = {
      {"<div class=\"i-iml-editablearea\"><p>a</p>|</div>", true},
      {"<div class=\"i-wml-card\"><div class=\"w-body\"><p>a</p>|<p>b</p></div></div>", true},
      {"<div class=\"i-wml-card\"><div class=\"w-body\"><p>a</p>|</div></div>", true},
      {"<div class=\"i-wml-card\"><div class=\"w-body\"><p>a|</p></div></div>", false},
      {"<div class=\"other\"><p>a</p>|</div>", false},
  };
  for (const auto& c : cases) {
    const MarkupPointer at = Load(c.marked);
    EXPECT_EQ(view.NeedsParagraphAt(at) != FALSE, c.needs) << c.marked;
  }
}

TEST_F(DesignRulesTest, AtomicUnitsAreFoundFromTheirInnerElements) {
  // The second case climbs through two nested slaves to the master. A slave with no master around
  // it belongs to no unit, and "Master" with a capital doesn't count.
  const struct {
    const char* marked;
    const char* master;  // id of the unit, "" for none
  } cases[] = {
      {"<p><span id=\"m\" atomicselection=\"master\">a|b</span></p>", "m"},
      {"<p><span id=\"m\" atomicselection=\"master\"><b atomicselection=\"slave\"><i atomicselection=\"slave\">x|"
       "</i></b></span></p>",
       "m"},
      {"<p><span atomicselection=\"slave\">orphan|</span></p>", ""},
      {"<p><span atomicselection=\"Master\">case|</span></p>", ""},
      {"<p>text|</p>", ""},
  };
  for (const auto& c : cases) {
    MarkupPointer at = Load(c.marked);
    const ElementPtr master = view.AtomicMasterAt(at);
    EXPECT_EQ(master ? master->Id() : std::string(), c.master) << c.marked;
    EXPECT_EQ(view.MovePointerOutOfAtomic(at, Adjacency::BeforeBegin) != FALSE, master != nullptr) << c.marked;
    if (master) {
      // The successful move has changed the pointer itself: it now stands at the start of the
      // master, not of the slave it was in.
      EXPECT_EQ(at.Position(), editor.GetDocument().BeginCp(*master));
    }
  }
}

TEST_F(DesignRulesTest, ASelectionTouchingAUnitIsAtomic) {
  const std::string body = "<p>ab<span atomicselection=\"master\">u</span>cd</p><p>ef</p>";
  // These strings only place the selection in the document loaded from body, so they leave out the
  // attribute. A selection ending just before the unit isn't atomic; one that encloses it is.
  const struct {
    const char* marked;
    bool atomic;
  } cases[] = {
      {"<p>|ab^<span>u</span>cd</p><p>ef</p>", false},
      {"<p>a|b<span>u</span>c^d</p><p>ef</p>", true},
      {"<p>ab<span>u</span>c|d</p><p>e^f</p>", false},
  };
  for (const auto& c : cases) {
    Load(body);
    Select(c.marked);
    EXPECT_EQ(view.IsSelectionInAtomicMaster() != FALSE, c.atomic) << c.marked;
  }
}

TEST_F(DesignRulesTest, TheLastCardIsTheOnlyOneNamedSo) {
  Load("<div id=\"i-wml-card\" class=\"i-wml-card\"><p>a</p></div>");
  const auto one = editor.GetDocument().AllNamed("i-wml-card");
  EXPECT_TRUE(view.IsLastCard(one.front().get()));
  // Being in a document with a single card isn't enough: the element asked about must be the card.
  EXPECT_FALSE(view.IsLastCard(editor.GetDocument().ElementsByTagName("p").front().get()));
  Load("<div id=\"i-wml-card\"><p>a</p></div><div id=\"i-wml-card\"><p>b</p></div>");
  // The reload replaced the document, so the card is looked up afresh. With two of that name, the
  // first isn't the last one left.
  EXPECT_FALSE(view.IsLastCard(editor.GetDocument().AllNamed("i-wml-card").front().get()));
}

}  // namespace
}  // namespace tellmar::test
