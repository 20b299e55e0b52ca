// Edits made in the editing component come back as the WML a user expects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DesignWorld.h"
#include "htmledit/Commands.h"

namespace tellmar::test {
namespace {

using htmledit::Adjacency;
using htmledit::CommandValue;
using htmledit::MarkupPointer;
namespace cmdid = htmledit::cmdid;

// The deck element alone, without a prolog: Edited adds the prolog before it opens the page and
// DeckOf takes it off again, so the same builder serves for the input and for the expected text.
std::string Deck(const std::string& cards) { return "<wml>\n" + cards + "\n</wml>"; }

// The indentation is part of the comparison, which is exact: two blanks before a card and four
// before its content, as the read-back writes them. Content of more than one element has to bring
// its own separators, such as "</p>\n    <p>".
std::string Card(const std::string& id, const std::string& content) {
  return "  <card id=\"" + id + "\">\n    " + content + "\n  </card>";
}

// The deck element of a page text, without the prolog and the last line end.
std::string DeckOf(const std::string& markup) {
  // Without a "<wml" the find gives npos; the min turns that into the text's length, so substr
  // returns an empty string instead of throwing.
  std::string deck = markup.substr(std::min(markup.find("<wml"), markup.size()));
  while (!deck.empty() && deck.back() == '\n') deck.pop_back();
  return deck;
}

// Loads the deck into the design view, makes the edit and reads the view back.
std::string Edited(const std::string& deck, const std::function<void(DesignSession&)>& edit) {
  // The document is opened afresh for each call, so no edit is seen by the next case.
  auto page = DesignWorld::Get().Open("<?xml version=\"1.0\"?>\n" + deck + "\n");
  // A step that fails returns its reason in brackets. No expected deck looks like that, so the
  // comparison in Check fails and prints the reason.
  if (!page) return "(does not open)";
  DesignSession view(*page);
  if (!view.Load()) return "(" + view.Failure() + ")";
  // An ASSERT inside an edit leaves only the edit's own function; the read-back and the comparison
  // below still run.
  edit(view);
  const std::string markup = view.ReadBack();
  return markup.empty() ? "(" + view.Failure() + ")" : DeckOf(markup);
}

// Caret where the text `marked` has its '|', then the keys or command.
std::function<void(DesignSession&)> Typing(const std::string& marked, const std::string& keys) {
  // Captured by copy, because the edit runs only after the whole case table has been built and
  // these parameters are gone.
  return [=](DesignSession& view) {
    view.Select(marked);
    // Each character is a key press of its own, so "\r" acts as Enter and splits the paragraph.
    view.Type(keys);
  };
}

// The default empty value suits commands that take no argument; a font size is passed as an
// std::int32_t.
std::function<void(DesignSession&)> Command(const std::string& marked, std::uint32_t id, CommandValue value = {}) {
  return [=](DesignSession& view) {
    view.Select(marked);
    EXPECT_TRUE(view.editor().Exec(id, value).ok()) << id;
  };
}

// The markers the view writes at the caret or around the selection.
const std::string C = "<?ZORVEKTELLMAR_CARET ?>", S = "<?ZORVEKTELLMAR_START ?>", E = "<?ZORVEKTELLMAR_END ?>";

// The edit runs between Load and ReadBack. The expected deck holds the caret or selection markers
// too, since the read-back writes the selection the edit left behind.
struct Case {
  const char* what;
  std::string deck;
  std::function<void(DesignSession&)> edit;
  std::string expected;
};

void Check(const Case& c) { EXPECT_EQ(Edited(c.deck, c.edit), c.expected) << c.what; }

// Typing X at "Hello|" gives "HelloX" with the caret marker after it. Two typed blanks come back
// as a no-break space (C2 A0) and a plain blank; two plain ones would be folded into one on the
// way through Tidy.
TEST(Edit, TypingAndLineBreaks) {
  const Case cases[] = {
      {"typing", Deck(Card("c", "<p>Hello</p>")), Typing("Hello|", "X"), Deck(Card("c", "<p>HelloX" + C + "</p>"))},
      {"Enter splits the paragraph; the second half has no id",
       Deck(Card("c", "<p align=\"center\" mode=\"nowrap\" id=\"p1\">abcd</p>")), Typing("ab|cd", "\r"),
       Deck(Card("c",
                 "<p align=\"center\" mode=\"nowrap\" id=\"p1\">ab</p>\n    "
                 "<p align=\"center\" mode=\"nowrap\">" +
                     C + "cd</p>"))},
      {"Shift+Enter is a line break", Deck(Card("c", "<p>abcd</p>")),
       [](DesignSession& view) {
         // Enter with Shift stays within the paragraph and gives a br, where the plain Enter of
         // the case before makes a second paragraph.
         view.Select("ab|cd");
         view.editor().KeyPress(13, {.shift = true});
       },
       Deck(Card("c", "<p>ab<br/>" + C + "cd</p>"))},
      {"typing into a card's empty paragraph", Deck("  <card id=\"e\"/>"),
       [](DesignSession& view) {
         // The card has no text for Select to look for, so the caret is placed through a pointer.
         // The deck has no paragraph either: the one found here was added for the design view.
         const auto paragraphs = view.doc().ElementsByTagName("p");
         ASSERT_EQ(paragraphs.size(), 1u);
         MarkupPointer at(view.doc());
         at.MoveAdjacentToElement(*paragraphs[0], Adjacency::AfterBegin);
         view.editor().GetSelection().SetCaret(at.Position());
         view.Type("x");
       },
       Deck(Card("e", "<p>x" + C + "</p>"))},
      {"two blanks stay two characters apart", Deck(Card("c", "<p>ab</p>")), Typing("a|b", "  "),
       Deck(Card("c", "<p>a\xC2\xA0 " + C + "b</p>"))},
  };
  for (const Case& c : cases) Check(c);
}

// Only the last selection of each case shows up as start and end markers. Strong that was in the
// deck stays strong, while new bold is written as b.
TEST(Edit, FormattingBecomesWml) {
  const Case cases[] = {
      {"bold on and off", Deck(Card("c", "<p>Hello <strong>big</strong></p>")),
       [](DesignSession& view) {
         view.Select("H|ell^o");
         EXPECT_TRUE(view.editor().Exec(cmdid::kBold).ok());
         // The text is already strong, so Bold takes it off the middle letter alone: "big" becomes
         // strong b, plain i, strong g.
         view.Select("b|i^g");
         EXPECT_TRUE(view.editor().Exec(cmdid::kBold).ok());
       },
       Deck(Card("c", "<p>H<b>ell</b>o <strong>b</strong>" + S + "i" + E + "<strong>g</strong></p>"))},
      {"italic and underline", Deck(Card("c", "<p>abc</p>")),
       [](DesignSession& view) {
         view.Select("|a^bc");
         EXPECT_TRUE(view.editor().Exec(cmdid::kItalic).ok());
         view.Select("ab|c^");
         EXPECT_TRUE(view.editor().Exec(cmdid::kUnderline).ok());
       },
       Deck(Card("c", "<p><i>a</i>b<u>" + S + "c" + E + "</u></p>"))},
      {"font sizes are big and small", Deck(Card("c", "<p>abc</p>")),
       [](DesignSession& view) {
         view.Select("|a^bc");
         EXPECT_TRUE(view.editor().Exec(cmdid::kFontSize, std::int32_t{5}).ok());
         // The search goes over visible text, so it finds "abc" although the a is now inside an
         // element of its own.
         view.Select("a|b^c");
         EXPECT_TRUE(view.editor().Exec(cmdid::kFontSize, std::int32_t{1}).ok());
       },
       Deck(Card("c", "<p><big>a</big><small>" + S + "b" + E + "</small>c</p>"))},
      {"size 3 is no size", Deck(Card("c", "<p><big>a</big>bc</p>")),
       Command("|a^bc", cmdid::kFontSize, std::int32_t{3}), Deck(Card("c", "<p>" + S + "a" + E + "bc</p>"))},
      {"colour, teletype and strike-through have no WML", Deck(Card("c", "<p>abc</p>")),
       [](DesignSession& view) {
         // The component accepts all three commands. The formatting disappears on the way back,
         // and the plain text stays with the selection around it.
         view.Select("|abc^");
         EXPECT_TRUE(view.editor().ExecCommand("ForeColor", std::string("#ff0000")).ok());
         EXPECT_TRUE(view.editor().Exec(cmdid::kTeleType).ok());
         EXPECT_TRUE(view.editor().Exec(cmdid::kStrikeThrough).ok());
       },
       Deck(Card("c", "<p>" + S + "abc" + E + "</p>"))},
      {"justified paragraphs", Deck(Card("c", "<p>one</p>\n    <p align=\"left\">two</p>")),
       [](DesignSession& view) {
         // As the view justifies: the align attribute of each paragraph.
         for (const auto& p : view.doc().ElementsByTagName("p")) p->SetAttribute("align", "center");
       },
       Deck(Card("c", "<p align=\"center\">one</p>\n    <p align=\"center\">two</p>"))},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Edit, PastingAndDeleting) {
  const Case cases[] = {
      {"pasted lines", Deck(Card("c", "<p>ab</p>")),
       [](DesignSession& view) {
         view.Select("a|b");
         // A range made from a caret is empty, so PutText inserts without replacing anything. The
         // line end becomes one br, and the caret stays in front of the new text: a, caret, x, br,
         // y, b.
         auto range = view.editor().GetSelection().CreateRange();
         ASSERT_TRUE(range);
         EXPECT_TRUE(range->PutText("x\r\ny").ok());
       },
       Deck(Card("c", "<p>a" + C + "x<br/>yb</p>"))},
      {"a selection over two cards", Deck(Card("c1", "<p>abc</p>") + "\n" + Card("c2", "<p>def</p>")),
       [](DesignSession& view) {
         // The ends lie in different cards, so each position is looked up by its own text.
         view.editor().GetSelection().SetRange(view.At("a|bc"), view.At("d|ef"));
         // 46 is the Delete key. Both cards remain, and what is left of their paragraphs is not
         // joined: "a" stays in c1 and "ef" in c2.
         view.Key(46);
       },
       Deck(Card("c1", "<p>a" + C + "</p>") + "\n" + Card("c2", "<p>ef</p>"))},
      {"text typed after the last paragraph", Deck(Card("c", "<p>a</p>")),
       [](DesignSession& view) {
         MarkupPointer at(view.doc());
         // The loop does not stop at a match, so with several cards the last body would win; this
         // deck has one. The position is after the closing paragraph but still inside the card's
         // body, and the x typed there comes back as a paragraph of its own.
         for (const auto& div : view.doc().ElementsByTagName("div")) {
           if (div->HasClass("w-body")) at.MoveAdjacentToElement(*div, Adjacency::BeforeEnd);
         }
         view.editor().GetSelection().SetCaret(at.Position());
         view.Type("x");
       },
       Deck(Card("c", "<p>a</p>\n    <p>x" + C + "</p>"))},
      {"a card selected and typed over", Deck(Card("c1", "<p>a</p>") + "\n" + Card("c2", "<p>b</p>")),
       [](DesignSession& view) {
         // Every card answers to the same name, so index 1 is c2. Typing replaces the whole card,
         // and the x left between cards ends up as a new last paragraph of c1.
         ASSERT_TRUE(view.editor().GetSelection().SelectElement(view.doc().AllNamed("i-wml-card")[1]));
         view.Type("x");
       },
       Deck(Card("c1", "<p>a</p>\n    <p>x" + C + "</p>"))},
  };
  for (const Case& c : cases) Check(c);
}

// The first element whose class list holds `className` and whose text has `text`.
htmledit::ElementPtr Find(DesignSession& view, const std::string& tag, const std::string& className,
                          const std::string& text = "") {
  for (const auto& el : view.doc().ElementsByTagName(tag)) {
    // An empty class name matches every element of the tag, and an empty text is found in any
    // text. A card matches by the text of its paragraphs, as "four" does for c2.
    if ((className.empty() || el->HasClass(className)) && el->InnerText().find(text) != std::string::npos) return el;
  }
  ADD_FAILURE() << "no " << tag << "." << className << " with " << text;
  return nullptr;
}

std::function<void(DesignSession&)> Dragging(const std::string& tag, const std::string& className,
                                             const std::string& text, const std::string& to, bool move = true) {
  // Element and drop position are looked up when the edit runs, as the view does not exist before.
  return [=](DesignSession& view) { EXPECT_TRUE(view.Drag(Find(view, tag, className, text), view.At(to), move)); };
}

// Whole units dragged about: the deck stays valid WML, and copies take no
// ids with them.
TEST(Edit, DraggedUnitsLeaveAValidDeck) {
  // Only the first paragraph has an id, so a copy or a split that kept it would show as a second
  // p1.
  const std::string deck = Deck(Card("c1",
                                     "<timer name=\"t\" value=\"10\"/>\n    <do type=\"accept\">\n"
                                     "      <go href=\"#c2\"/>\n    </do>\n    <p id=\"p1\">one two</p>\n"
                                     "    <p>three</p>") +
                                "\n" + Card("c2", "<p>four</p>"));
  const std::string timer = "<timer name=\"t\" value=\"10\"/>";
  const std::string task = "<do type=\"accept\">\n      <go href=\"#c2\"/>\n    </do>";
  // The markers show where the unit was dropped, even when the importer moves the unit elsewhere.
  // The key dropped at "one |two" cuts the paragraph: p1 keeps "one ", the key follows, and "two"
  // gets a paragraph without an id. The timer dropped after "three" returns to the front of the
  // card, while its markers stay behind "three".
  const Case cases[] = {
      {"a card's key into a paragraph splits it", deck, Dragging("div", "w-do", "", "one |two"),
       Deck(Card("c1", timer + "\n    <p id=\"p1\">one " + S + "</p>\n    " + task + E +
                           "\n    <p>two</p>\n    <p>three</p>") +
            "\n" + Card("c2", "<p>four</p>"))},
      {"the timer after the paragraphs goes back before them", deck, Dragging("div", "w-timer", "", "three|"),
       Deck(Card("c1", timer + "\n    " + task + "\n    <p id=\"p1\">one two</p>\n    <p>three" + S + "</p>" + E) +
            "\n" + Card("c2", "<p>four</p>"))},
      {"a card dropped into a card follows it", deck, Dragging("div", "i-wml-card", "four", "one |two"),
       Deck(Card("c1", timer + "\n    " + task + "\n    <p id=\"p1\">one " + S + "</p>" + E +
                           "\n    <p>two</p>\n    <p>three</p>") +
            "\n" + Card("c2", "<p>four</p>"))},
      {"a copied paragraph has no id", deck, Dragging("p", "", "one", "three|", false),
       Deck(Card("c1", timer + "\n    " + task + "\n    <p id=\"p1\">one two</p>\n    <p>three" + S +
                           "</p>\n    <p>one two</p>" + E) +
            "\n" + Card("c2", "<p>four</p>"))},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace tellmar::test
