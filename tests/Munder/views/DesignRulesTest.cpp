// The design view's editing rules answered over small design documents, with no view and no editor.
#include <gtest/gtest.h>

#include <string>

#include "MarkupView.h"
#include "views/design/DesignRules.h"

namespace tellmar::test {
namespace {

using namespace tellmar::htmledit;
using htmledit_test::At;
using htmledit_test::Show;

// A design document over `marked` (without its '|' and '^'), with pointers at
// the '|' and at the '^' (at the '|' when there is none).
struct Fixture {
  // `first` and `second` are built over `doc`, which is declared before them. The markers are
  // taken out for the loaded body, and each position is then found from a copy of the text that
  // keeps a single '|'.
  explicit Fixture(const std::string& marked) : first(doc), second(doc) {
    std::string body;
    for (const char c : marked) {
      if (c != '|' && c != '^') body += c;
    }
    htmledit_test::LoadBody(doc, body);
    // For "a|b^c" the first copy becomes "a|bc" and the second "ab|c".
    std::string caretOnly = marked, endOnly = marked;
    const std::size_t hat = marked.find('^');
    if (hat != std::string::npos) {
      caretOnly.erase(hat, 1);
      // The '|' is erased first, which moves the '^' one place to the left, so the '^' is searched
      // for again instead of using `hat`. A '^' is allowed only together with a '|': without one,
      // `erase` would get npos and throw.
      endOnly.erase(endOnly.find('|'), 1);
      endOnly[endOnly.find('^')] = '|';
    }
    first.MoveToPosition(doc, At(doc, caretOnly));
    second.MoveToPosition(doc, At(doc, hat != std::string::npos ? endOnly : caretOnly));
  }
  // The body with '|' at the first pointer and '^' at the second.
  std::string Shown() const { return Show(doc, {first.Position(), second.Position()}); }
  // Gives the first of several elements sharing an id, and null when there is none.
  ElementPtr ById(const std::string& id) const {
    const auto found = doc.AllNamed(id);
    return found.empty() ? nullptr : found.front();
  }

  // Must stay ahead of the two pointers, since members are constructed in the order of declaration
  // and both take the document.
  Document doc;
  MarkupPointer first;
  MarkupPointer second;
};

// An opening tag only: the tests add the content and the closing tag themselves.
constexpr const char* kUnit = "<span id=\"m\" atomicselection=\"master\">";

// The cases pair places that differ only in their surroundings. In an i-iml-document, text outside
// the editable area is closed and text inside it is open; an atomic unit closes its content,
// whether the pointers stand in the master or in a slave within it. Text with none of these around
// it is open.
TEST(DesignRules, WhereTypingMayGo) {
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
      {"<p>a<span atomicselection=\"master\">|x</span></p>", false},
      {"<p>a<span contenteditable=\"false\">l|b</span></p>", false},
      {"<p>plain| text</p>", true},
  };
  for (const auto& c : cases) {
    const Fixture f(c.marked);
    EXPECT_EQ(design_rules::CanEditAt(f.first, f.second), c.editable) << c.marked;
  }
  Document doc;
  htmledit_test::LoadBody(doc, "<p>a</p>");
  // Never moved to a position, so it stands nowhere in the document. Both rules must answer false
  // for it.
  const MarkupPointer unpositioned(doc);
  EXPECT_FALSE(design_rules::CanEditAt(unpositioned, unpositioned));
  EXPECT_FALSE(design_rules::CanEditInImlDocument(unpositioned, unpositioned));
}

// The answer depends on what is next to the pointer as well as on the container. In a w-body, the
// place after a paragraph needs one, but not once the text "x" stands before the pointer. In a div
// of another class, the place after the paragraph does not need one, while the place before it
// does.
TEST(DesignRules, WhereTypingNeedsAParagraphFirst) {
  const struct {
    const char* marked;
    bool needs;
  } cases[] = {
      {"<div class=\"i-iml-editablearea\"><p>a</p>|</div>", true},
      {"<div class=\"i-wml-card\"><div class=\"w-body\"><p>a</p>|<p>b</p></div></div>", true},
      {"<div class=\"i-wml-card\"><div class=\"w-body\"><p>a</p>|</div></div>", true},
      {"<div class=\"i-wml-card\"><div class=\"w-body\"><p>a|</p></div></div>", false},
      {"<div class=\"w-body\"><p>a</p>x|</div>", false},
      {"<div class=\"other\"><p>a</p>|</div>", false},
      {"<div class=\"other\">|<p>a</p></div>", true},
  };
  for (const auto& c : cases) {
    const Fixture f(c.marked);
    EXPECT_EQ(design_rules::NeedsParagraphAt(f.first), c.needs) << c.marked;
  }
}

// From a slave the search climbs through further slaves to the master, as in the second case,
// where it passes two of them. A slave with no master above it belongs to no unit, and the
// attribute's value is matched with its case: "Master" does not count.
TEST(DesignRules, AtomicUnitsAreFoundFromTheirInnerElements) {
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
    Fixture f(c.marked);
    // Looked up before the pointer is moved, because the next call takes the pointer out of the
    // unit that is being asked about.
    const ElementPtr master = design_rules::AtomicMasterAt(f.first);
    EXPECT_EQ(master ? master->Id() : std::string(), c.master) << c.marked;
    // The result tells whether there was a unit to leave. With BeforeBegin the pointer must end up
    // exactly where the master begins.
    EXPECT_EQ(design_rules::MovePointerOutOfAtomic(f.first, Adjacency::BeforeBegin), master != nullptr) << c.marked;
    if (master) {
      EXPECT_EQ(f.first.Position(), f.doc.BeginCp(*master)) << c.marked;
    }
  }
  // A null element is a valid argument and has no master.
  EXPECT_EQ(design_rules::AtomicMasterOf(nullptr), nullptr);
}

// The start moves to before the unit and the end to after it, so a cut unit is taken in whole.
// With "a|b", the unit "uv" and the end between u and v, only the end moves, to just after the
// unit. The result is true when either pointer moved. The expected strings have no atomicselection
// attribute because Show leaves it out.
TEST(DesignRules, ARangeSnapsOutOfTheUnitsItCuts) {
  const struct {
    const char* marked;
    bool moved;
    const char* expected;
  } cases[] = {
      {"<p>a|b<span atomicselection=\"master\">u^v</span>c</p>", true, "<p>a|b<span>uv</span>^c</p>"},
      {"<p>a<span atomicselection=\"master\">u|v</span>b^c</p>", true, "<p>a|<span>uv</span>b^c</p>"},
      {"<p>a<span atomicselection=\"master\">u|v^</span>c</p>", true, "<p>a|<span>uv</span>^c</p>"},
      {"<p>a|b^c</p>", false, "<p>a|b^c</p>"},
  };
  for (const auto& c : cases) {
    Fixture f(c.marked);
    EXPECT_EQ(design_rules::SnapPointersOutOfAtomic(f.first, f.second), c.moved) << c.marked;
    EXPECT_EQ(f.Shown(), c.expected) << c.marked;
  }
}

// Lying next to a unit is not enough: a range over "ab" that ends right before the unit does not
// touch it, nor does one that starts in the text after it. A unit inside the range counts, and so
// does a lone caret within a unit.
TEST(DesignRules, ARangeTouchingAUnitIsAtomic) {
  const struct {
    const char* marked;
    bool atomic;
  } cases[] = {
      {"<p>|ab^<span atomicselection=\"master\">u</span>cd</p><p>ef</p>", false},
      {"<p>a|b<span atomicselection=\"master\">u</span>c^d</p><p>ef</p>", true},
      {"<p>ab<span atomicselection=\"master\">u</span>c|d</p><p>e^f</p>", false},
      {"<p>ab<span atomicselection=\"master\">u|</span>cd</p>", true},
      // An end inside a run of text takes the run: the unit after it is not touched.
      {"<p>a|b^c<span atomicselection=\"master\">u</span></p>", false},
  };
  for (const auto& c : cases) {
    const Fixture f(c.marked);
    EXPECT_EQ(design_rules::RangeTouchesAtomicMaster(f.first, f.second), c.atomic) << c.marked;
    // The pointers must still have a position after the question has been answered.
    EXPECT_NE(f.first.Position(), -1);
  }
}

// `forward` false stands for Backspace and true for Delete. The unit has to lie on the side the
// key works towards: with the caret right after a unit, Backspace takes it and Delete does not. In
// the third case the caret is still inside the master, behind its last slave, and Backspace takes
// the whole unit.
TEST(DesignRules, BackspaceAndDeleteTakeAUnitBesideTheCaretWhole) {
  const struct {
    const char* marked;
    bool forward;
    const char* unit;  // id, "" when the key is the component's
    const char* span;  // the unit's span as '|' and '^'
  } cases[] = {
      {"<p>a<span id=\"m\" atomicselection=\"master\">uv</span>|b</p>", false, "m", "<p>a|<span>uv</span>^b</p>"},
      {"<p>a|<span id=\"m\" atomicselection=\"master\">uv</span>b</p>", true, "m", "<p>a|<span>uv</span>^b</p>"},
      {"<p>a<span id=\"m\" atomicselection=\"master\"><b atomicselection=\"slave\">x</b>|</span></p>", false, "m",
       "<p>a|<span><b>x</b></span>^</p>"},
      {"<p>ab|<span atomicselection=\"master\">uv</span></p>", false, "", ""},
      {"<p>a<span atomicselection=\"master\">uv</span>|b</p>", true, "", ""},
      {"<p>a|<b>x</b></p>", true, "", ""},
  };
  for (const auto& c : cases) {
    Fixture f(c.marked);
    // Filled in by the call below, and read only when a unit was found.
    MarkupPointer start(f.doc), end(f.doc);
    const ElementPtr unit = design_rules::AtomicUnitBesideCaret(f.first, c.forward, start, end);
    EXPECT_EQ(unit ? unit->Id() : std::string(), c.unit) << c.marked;
    // The units in the cases that expect none have no id, so one found by mistake would pass the
    // id check above; the comparison of its span with the empty string is what would catch it.
    if (unit) {
      EXPECT_EQ(Show(f.doc, {start.Position(), end.Position()}), c.span) << c.marked;
    }
  }
}

// Only the start of the selection is passed in, so the "b" selected after the unit makes no
// difference. One letter between the start and the unit is enough to find none, and a slave
// without a master does not count as a unit.
TEST(DesignRules, ASelectionOpeningWithAUnitIsThatUnit) {
  const Fixture opens(std::string("<p>a|") + kUnit + "uv</span>b^</p>");
  const ElementPtr unit = design_rules::AtomicUnitOpening(opens.first);
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->Id(), "m");
  EXPECT_FALSE(design_rules::AtomicUnitOpening(Fixture(std::string("<p>|a") + kUnit + "u</span>^</p>").first));
  EXPECT_FALSE(design_rules::AtomicUnitOpening(Fixture("<p>|<b atomicselection=\"slave\">u</b>^</p>").first));
}

// A unit is crossed in one step: from right behind it, the left arrow lands right before it. With
// one letter between, the left arrow goes only as far as the unit's end, so "b|c" gives "|bc" and
// the unit is left for the next press. An ordinary element such as b is not stepped over.
TEST(DesignRules, ArrowsStepOverAUnit) {
  const struct {
    const char* marked;
    bool left;
    const char* expected;  // "" when the component's own move stands
  } cases[] = {
      {"<p>a<span atomicselection=\"master\">uv</span>|b</p>", true, "<p>a|<span>uv</span>b</p>"},
      {"<p>a<span atomicselection=\"master\">uv</span>b|c</p>", true, "<p>a<span>uv</span>|bc</p>"},
      {"<p>ab|c</p>", true, ""},
      {"<p>a<b>x</b>|c</p>", true, ""},
      {"<p>a|<span atomicselection=\"master\">uv</span>b</p>", false, "<p>a<span>uv</span>|b</p>"},
      {"<p>a|bc</p>", false, ""},
  };
  for (const auto& c : cases) {
    Fixture f(c.marked);
    const bool moved =
        c.left ? design_rules::LeftArrowPastAtomic(f.first) : design_rules::RightArrowPastAtomic(f.first);
    // An empty expected string means that the rule must decline, and where the pointer stands is
    // then not checked.
    EXPECT_EQ(moved, *c.expected != '\0') << c.marked;
    if (moved) {
      EXPECT_EQ(Show(f.first), c.expected) << c.marked;
    }
  }
}

// The result is not whether a pointer moved. In the second case the end is drawn into the last
// paragraph and in the third both pointers enter the empty one, yet both answer false. Two
// pointers at the same place, as in the last case, stay outside the paragraph.
TEST(DesignRules, ASelectionAroundParagraphTagsIsDrawnIntoThem) {
  const struct {
    const char* marked;
    bool reselect;
    const char* expected;
  } cases[] = {
      {"<div>|<p>ab</p><p>cd</p>^</div>", true, "<div><p>|ab</p><p>cd^</p></div>"},
      {"<div><p>a|b</p><p>cd</p>^</div>", false, "<div><p>a|b</p><p>cd^</p></div>"},
      {"<div>|<p></p>^</div>", false, "<div><p>|^</p></div>"},
      {"<div><p>a|b^</p></div>", false, "<div><p>a|b^</p></div>"},
      {"<div>|<p>ab</p></div>", false, "<div>|^<p>ab</p></div>"},
  };
  for (const auto& c : cases) {
    Fixture f(c.marked);
    EXPECT_EQ(design_rules::ShrinkSelectionToParagraph(f.first, f.second), c.reselect) << c.marked;
    EXPECT_EQ(f.Shown(), c.expected) << c.marked;
  }
}

// The paragraph found is the nearest one starting before the click, even when other content
// follows it. A click within a paragraph also goes to that paragraph's end: "a|b" becomes "ab|".
TEST(DesignRules, AClickBesideParagraphsFindsTheOneBefore) {
  const struct {
    const char* marked;
    const char* expected;  // "" when no paragraph starts before the click
  } cases[] = {
      {"<div><p>ab</p><p>cd</p>|</div>", "<div><p>ab</p><p>cd|</p></div>"},
      {"<div><p>ab</p>|<div>x</div></div>", "<div><p>ab|</p><div>x</div></div>"},
      {"<div><p>a|b</p></div>", "<div><p>ab|</p></div>"},
      {"<div>|<p>ab</p></div>", ""},
  };
  for (const auto& c : cases) {
    Fixture f(c.marked);
    const bool found = design_rules::MoveToParagraphEndBefore(f.first);
    EXPECT_EQ(found, *c.expected != '\0') << c.marked;
    if (found) {
      EXPECT_EQ(Show(f.first), c.expected) << c.marked;
    }
  }
  // The search for the first paragraph stays within the element given: the first card has none,
  // although the next card does. It does go below direct children, since p2 lies inside a nested
  // div.
  const Fixture cards("<div id=\"c1\"><div>|x</div></div><div id=\"c2\"><div><p id=\"p2\">a</p><p>b</p></div></div>");
  EXPECT_EQ(design_rules::FirstParagraphIn(cards.doc, *cards.ById("c1")), nullptr);
  EXPECT_EQ(design_rules::FirstParagraphIn(cards.doc, *cards.ById("c2")), cards.ById("p2"));
}

// The id decides, not the class: the cards of the second document have no class at all. There the
// first card is refused because another element has the same id. An element with a different id
// and a null element are refused as well.
TEST(DesignRules, TheLastCardIsTheOnlyOneNamedSo) {
  const Fixture one("<div id=\"i-wml-card\" class=\"i-wml-card\"><p id=\"p\">|a</p></div>");
  EXPECT_TRUE(design_rules::IsLastCard(one.doc, one.ById("i-wml-card").get()));
  EXPECT_FALSE(design_rules::IsLastCard(one.doc, one.ById("p").get()));
  EXPECT_FALSE(design_rules::IsLastCard(one.doc, nullptr));
  const Fixture two("<div id=\"i-wml-card\"><p>|a</p></div><div id=\"i-wml-card\"><p>b</p></div>");
  EXPECT_FALSE(design_rules::IsLastCard(two.doc, two.ById("i-wml-card").get()));
}

}  // namespace
}  // namespace tellmar::test
