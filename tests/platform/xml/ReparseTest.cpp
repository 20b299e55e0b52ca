// A changed text parsed again one child of the document element at a time: the result is always a whole parse's.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../../../platform/xml/DocState.h"
#include "xml/Document.h"

using tellmar::xml::Document;
using tellmar::xml::ParseOptions;

namespace {

const std::string kFixtures = TELLMAR_FIXTURES_DIR;
// The DTD declares what validation checks and the entities the cards use, so most cases below
// start with this prolog.
const std::string kProlog = "<?xml version=\"1.0\"?>\n<!DOCTYPE deck SYSTEM \"" + kFixtures + "/deck.dtd\">\n";

// The first parse, the re-parse and the whole parse it is compared with must all get the same
// options, or their results could differ for reasons other than the change.
ParseOptions Options() {
  ParseOptions options;
  options.allowedRoots = {kFixtures};
  return options;
}

struct Change {
  const char* what;
  std::string before;
  std::string after;
  bool spliced;  // taken over the children it touches; otherwise the caller parses the whole text
};

// Three cards, of which the first two have IDs and the last has none. The comment is the first
// child of the deck, so the first card is reached as its next sibling.
const std::string kDeck = kProlog +
                          "<deck>\n<!-- cards -->\n<card id='a' title='One'>Hello <b>bold</b> world</card>\n"
                          "<card id='b'>Second<?ZORVEKTELLMAR_CARET ?> card&nbsp;x</card>\n<card>Third</card>\n</deck>";

// Replaces the first match only, so `from` must be long enough to pick its place: `</card>` with a
// line feed and `<card>` matches only before the third card, as the second one has an attribute. A
// `from` that is not found fails the test and gives the text back unchanged.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// What the document's ID table finds for each ID the cases use.
std::string IdTable(const Document& doc) {
  // For kDeck the result starts with `a=Hello bold world;`, and `c` and `n` read `-`. The text of
  // the element is included so that an ID pointing at the wrong card shows up, not just a missing
  // one.
  std::string found;
  for (const char* id : {"a", "b", "c", "n"}) {
    // The id() function asks for the ID itself, so a stale entry would be seen here even when the
    // tree looks right.
    auto node = doc.AsNode().SelectSingleNode(std::string("id('") + id + "')");
    found += std::string(id) + "=" + (node.ok() && !node->IsNull() ? node->Text() : "-") + ";";
  }
  return found;
}

std::string Crlf(std::string text) {
  // After the insert the line feed stands at `at + 1`, so the search goes on from `at + 2`;
  // starting any earlier would find the same one for ever. In `a\nb` the find gives 1, the text
  // becomes `a\r\nb`, and the next search starts at 3.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
  return text;
}

TEST(ReparseChange, EqualsAWholeParseOrLeavesTheDocumentAlone) {
  // Changes are taken when they leave whole children that are valid, even across cards: joining
  // `world` and `Second` turns the first two cards into one. Refused are an ID held twice, loose
  // text between cards, a card that is invalid or not well-formed, and any touch on the tags of
  // the deck, even one blank. The row with an internal subset is refused although its change lies
  // inside a card.
  const Change changes[] = {
      {"a character typed in a card", kDeck, Edit(kDeck, "Hello", "Helloo"), true},
      {"the caret moved inside its card", kDeck,
       Edit(Edit(kDeck, "<?ZORVEKTELLMAR_CARET ?>", ""), "Second", "Sec<?ZORVEKTELLMAR_CARET ?>ond"), true},
      {"text inside a child element", kDeck, Edit(kDeck, "bold", "bolder"), true},
      {"an element added inside a card", kDeck, Edit(kDeck, "Third", "Th<b>ir</b>d"), true},
      {"an entity typed in a card", kDeck, Edit(kDeck, "Third", "Third&shy;"), true},
      {"a line end typed in the first card", kDeck, Edit(kDeck, "Hello ", "Hello\n"), true},
      {"an attribute of a card", kDeck, Edit(kDeck, "title='One'", "title='Uno'"), true},
      {"no change at all", kDeck, kDeck, true},
      {"a card's ID changed", kDeck, Edit(kDeck, "id='b'", "id='c'"), true},
      {"a card's ID taken by another", kDeck, Edit(kDeck, "<card>Third", "<card id='a'>Third"), false},
      {"a change across two cards", kDeck, Edit(kDeck, "world</card>\n<card id='b'>Second", "world Second"), true},
      {"a card split in two", kDeck, Edit(kDeck, "Hello ", "Hello</card><card>"), true},
      {"a card split in two, both with the ID", kDeck, Edit(kDeck, "Hello ", "Hello</card><card id='a'>"), false},
      {"a card deleted", kDeck, Edit(kDeck, "<card>Third</card>\n", ""), true},
      {"the first card deleted", kDeck, Edit(kDeck, "<card id='a' title='One'>Hello <b>bold</b> world</card>\n", ""),
       true},
      {"the only card deleted", kProlog + "<deck>\n<card id='a'>One</card>\n</deck>", kProlog + "<deck>\n</deck>",
       false},
      {"a card inserted first", kDeck, Edit(kDeck, "<!-- cards -->\n", "<!-- cards -->\n<card id='n'>New</card>\n"),
       true},
      {"a card inserted last", kDeck, Edit(kDeck, "Third</card>\n", "Third</card>\n<card id='n'>New</card>\n"), true},
      {"a card inserted with an ID another has", kDeck, Edit(kDeck, "Third</card>\n", "Third</card><card id='b'/>"),
       false},
      {"two cards inserted with one ID", kDeck, Edit(kDeck, "Third</card>", "Third</card><card id='n'/><card id='n'/>"),
       false},
      {"a card moved", kDeck,
       Edit(Edit(kDeck, "<card>Third</card>\n", ""), "<card id='b'>", "<card>Third</card>\n<card id='b'>"), true},
      {"a marker and a comment put between cards", kDeck,
       Edit(kDeck, "</card>\n<card>", "</card>\n<?ZORVEKTELLMAR_CARET ?><!-- c -->\n<card>"), true},
      {"text put between cards", kDeck, Edit(kDeck, "</card>\n<card>", "</card>\nloose<card>"), false},
      {"a card that is no longer valid", kDeck, Edit(kDeck, "Third", "<i>Third</i>"), false},
      {"a card that is no longer well-formed", kDeck, Edit(kDeck, "Third", "<b>Third"), false},
      {"an attribute value out of its list", kDeck, Edit(kDeck, "<card>Third", "<card align='middle'>Third"), false},
      {"a comment between cards", kDeck, Edit(kDeck, "<!-- cards -->", "<!-- decks -->"), true},
      {"a card inserted into a deck with CRLF lines", Crlf(kDeck),
       Crlf(Edit(kDeck, "Third</card>\n", "Third</card>\n<card id='n'>\nNew</card>\n")), true},
      {"the document element's end tag", kDeck, Edit(kDeck, "</deck>", "</deck >"), false},
      {"the document element's start tag", kDeck, Edit(kDeck, "<deck>", "<deck >"), false},
      {"a prolog with an internal subset", Edit(kDeck, "deck.dtd\">", "deck.dtd\" [<!ENTITY e 'x'>]>"),
       Edit(Edit(kDeck, "deck.dtd\">", "deck.dtd\" [<!ENTITY e 'x'>]>"), "Third", "Thirds"), false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Every row parses its own document, so no splice carries over into the next row.
    auto doc = Document::Parse(change.before, Options());
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    // The start must be valid, so that a refusal can only come from the change.
    ASSERT_TRUE(doc->Validate().ok());
    const std::string beforeXml = doc->Xml();
    const std::string beforeIds = IdTable(*doc);
    tellmar::xml::XmlPieces pieces;
    // The pieces are filled before the change, so that the second use below has old ones to choose
    // from; filled afterwards they would prove nothing about replaced children.
    EXPECT_EQ(doc->XmlReusing(pieces), beforeXml);
    // The third argument asks for the changed children to be validated; the first must be the text
    // the document now stands for.
    const bool spliced = doc->ReparseChange(change.before, change.after, true, Options());
    EXPECT_EQ(spliced, change.spliced);
    // Written again from the pieces of the children that were not replaced.
    EXPECT_EQ(doc->XmlReusing(pieces), doc->Xml());
    // A refused row stops here because its new text may not parse at all, as with the unclosed
    // `b`.
    if (!spliced) {
      EXPECT_EQ(doc->Xml(), beforeXml) << "a refused change leaves the document alone";
      EXPECT_EQ(IdTable(*doc), beforeIds);
      continue;
    }
    // The whole parse is the measure: the spliced document must match it in its written XML and in
    // its ID table.
    auto whole = Document::Parse(change.after, Options());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(doc->Xml(), whole->Xml());
    EXPECT_EQ(IdTable(*doc), IdTable(*whole));
    EXPECT_TRUE(doc->Validate().ok());
  }
}

// One edit after another, each from the text the last one left: the top
// level that re-parse kept stands for the text it left, so every step is
// still a whole parse's, and a step that changes one card reads no more of
// the deck's top level than that card; a refused step leaves the kept top
// level standing.
TEST(ReparseChange, EditsInTurnReadOnlyTheirChangeAndEqualAWholeParse) {
  // Each `from` is looked up in the text the steps before it left, so the order matters: `Helloo`
  // exists only after the first step, and the deleted card is spelled with the `Hellooo` of the
  // second.
  const struct {
    const char* what;
    std::string from;
    std::string to;
    bool spliced;
  } steps[] = {
      {"a character typed", "Hello", "Helloo", true},
      {"another typed after it", "Helloo", "Hellooo", true},
      {"a card inserted last", "Third</card>\n", "Third</card>\n<card id='n'>New</card>\n", true},
      {"the new card typed in", "New", "Newer", true},
      {"the first card deleted", "<card id='a' title='One'>Hellooo <b>bold</b> world</card>\n", "", true},
      {"a card no longer valid", "Third", "<i>Third</i>", false},
      {"a card split in two", "Second", "Sec</card><card>ond", true},
      {"a comment between cards", "<!-- cards -->", "<!-- decks -->", true},
      {"a card before the last typed in", "ond", "onds", true},
      {"the last card emptied", "<card id='n'>Newer</card>", "<card id='n'/>", true},
  };
  // One document goes through all the steps, unlike the table above, since what it keeps between
  // re-parses is under test.
  auto doc = Document::Parse(kDeck, Options());
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  std::string text = kDeck;
  // Counts accepted steps only; it is still 0 just for the first, the one step allowed a scan.
  std::size_t reparsed = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const std::string after = Edit(text, step.from, step.to);
    // The counter is shared and may already have risen, so only the difference across the call is
    // used: 1 for the first step and 0 for each later one.
    const std::size_t scans = tellmar::xml::detail::TopLevelScans();
    // This must stop the test: after a wrong answer `text` and the document would no longer match,
    // and every later step would fail for that reason.
    ASSERT_EQ(doc->ReparseChange(text, after, true, Options()), step.spliced);
    // Only the first re-parse of the parsed text reads its whole top level.
    EXPECT_EQ(tellmar::xml::detail::TopLevelScans() - scans, reparsed == 0 ? 1u : 0u);
    // `text` stays as it was, because the document still stands for it; the split that follows the
    // invalid card is made on the text without that card's change.
    if (!step.spliced) continue;
    ++reparsed;
    text = after;
    auto whole = Document::Parse(text, Options());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(doc->Xml(), whole->Xml());
    EXPECT_EQ(IdTable(*doc), IdTable(*whole));
  }
}

// A page in common form is not validated: it may hold an ID twice, and its
// ID table then names the first holder, as a whole parse does.
TEST(ReparseChange, WithoutValidationAnIdHeldTwiceIsFoundAsAWholeParseFindsIt) {
  // One and Three both hold `a`, so the table starts with `a=One;b=Two;`. Deleting the first
  // holder or taking off its ID must turn `a` to Three, while deleting Three must leave it at One.
  const std::string twice =
      kProlog + "<deck>\n<card id='a'>One</card>\n<card id='b'>Two</card>\n<card id='a'>Three</card>\n</deck>";
  // Two new cards sharing `n` are taken, and `n` then finds N1. The last row is refused even
  // without validation: it puts Four, with ID `a`, between One and Three, which both hold that ID
  // already.
  const Change changes[] = {
      {"the first holder deleted", twice, Edit(twice, "<card id='a'>One</card>\n", ""), true},
      {"the first holder's ID taken off", twice, Edit(twice, "<card id='a'>One", "<card>One"), true},
      {"the second holder deleted", twice, Edit(twice, "<card id='a'>Three</card>\n", ""), true},
      {"the first holder typed in", twice, Edit(twice, "One", "Once"), true},
      {"two cards put in with one new ID", kDeck,
       Edit(kDeck, "Third</card>", "Third</card><card id='n'>N1</card><card id='n'>N2</card>"), true},
      {"a card put in with an ID held before it", twice,
       Edit(twice, "<card id='b'>", "<card id='b'>Two</card><card id='a'>Four</card><card>"), false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // The start is not validated here, since it may hold an ID twice and would fail.
    auto doc = Document::Parse(change.before, Options());
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    const std::string beforeXml = doc->Xml();
    const std::string beforeIds = IdTable(*doc);
    const bool spliced = doc->ReparseChange(change.before, change.after, false, Options());
    EXPECT_EQ(spliced, change.spliced);
    // The text to compare with follows the outcome, so the same checks show that a taken change
    // equals the new text and a refused one equals the old.
    auto whole = Document::Parse(spliced ? change.after : change.before, Options());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(doc->Xml(), whole->Xml());
    EXPECT_EQ(IdTable(*doc), IdTable(*whole));
  }
}

TEST(ReparseChange, TheReplacedChildStaysReadableAndIdsFollowTheNewOne) {
  auto doc = Document::Parse(kDeck, Options());
  ASSERT_TRUE(doc.ok());
  // The blanks between the children are dropped under this DTD, so the sibling after the comment
  // is the card itself, as the name check confirms.
  const tellmar::xml::Node oldFirst = doc->Root().FirstChild().NextSibling();
  ASSERT_EQ(oldFirst.Name(), "card");
  ASSERT_TRUE(doc->ReparseChange(kDeck, Edit(kDeck, "Hello", "Howdy"), true, Options()));
  EXPECT_NE(oldFirst.Xml().find("Hello"), std::string::npos) << "a handle to the old card still reads it";
  // The old card was taken out of the tree rather than changed in place, so its handle has no
  // parent now.
  EXPECT_TRUE(oldFirst.Parent().IsNull());
  // Validation of the spliced tree finds its IDs once each.
  EXPECT_TRUE(doc->Validate().ok());
  // Asking the deck again reaches the new card; the old handle does not move over to it.
  EXPECT_EQ(doc->Root().FirstChild().NextSibling().Text(), "Howdy bold world");
}

TEST(ReparseChange, WithoutValidationAnInvalidCardIsTaken) {
  // The same edit is refused in the tables above, where validation is asked for.
  const std::string after = Edit(kDeck, "Third", "<i>Third</i>");
  auto doc = Document::Parse(kDeck, Options());
  ASSERT_TRUE(doc.ok());
  ASSERT_TRUE(doc->ReparseChange(kDeck, after, false, Options()));
  auto whole = Document::Parse(after, Options());
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(doc->Xml(), whole->Xml());
  // The document taken is well-formed but not valid, so a caller who turns validation off must not
  // rely on validity afterwards.
  EXPECT_FALSE(doc->Validate().ok());
}

}  // namespace

namespace {

TEST(FindInstruction, FindsWhatTheQueryFindsFirst) {
  // Mark 1 lies deeper than mark 2 but comes before it in the text. The walk must go depth first
  // to find it first, as the query does.
  auto doc = Document::Parse(
      "<?top x?><deck><card><?other?><b><?mark 1?></b><?mark 2?></card><card><?mark 3?></card></deck><?mark 4?>");
  ASSERT_TRUE(doc.ok());
  // `none` is not in the text: query and walk must then both give a null node, and two null nodes
  // are equal.
  for (const char* target : {"mark", "other", "top", "none"}) {
    SCOPED_TRACE(target);
    auto byQuery = doc->AsNode().SelectSingleNode(std::string("//processing-instruction('") + target + "')");
    ASSERT_TRUE(byQuery.ok());
    EXPECT_EQ(doc->AsNode().FindInstruction(target), *byQuery);
  }
  // Below a node only: the second card's own mark.
  const tellmar::xml::Node second = doc->Root().LastChild();
  // Marks 1 and 2 come earlier in the document but lie outside this card, and mark 4 follows the
  // deck.
  EXPECT_EQ(second.FindInstruction("mark").Xml(), "<?mark 3?>");
  EXPECT_TRUE(second.FindInstruction("other").IsNull()) << "never above the node it starts from";
  // Several in one walk: the first of each, a null handle for one not there.
  const std::string_view targets[] = {"other", "none", "mark", "top"};
  const std::vector<tellmar::xml::Node> found = doc->AsNode().FindInstructions(targets);
  ASSERT_EQ(found.size(), 4u);
  for (std::size_t k = 0; k < found.size(); ++k) {
    // Results stand at the index of their target, not in the order in which the walk met them.
    EXPECT_EQ(found[k], doc->AsNode().FindInstruction(targets[k])) << targets[k];
  }
  // Ended by the first target: the others only from before it.
  const std::string_view first[] = {"mark", "other", "top"};
  // With `true`, the walk ends once the first target in the list is found. It meets `top`, then
  // `other`, then mark 1 and stops, so both other targets are already in hand.
  const std::vector<tellmar::xml::Node> ended = doc->AsNode().FindInstructions(first, true);
  ASSERT_EQ(ended.size(), 3u);
  EXPECT_EQ(ended[0].Xml(), "<?mark 1?>");
  EXPECT_EQ(ended[1], doc->AsNode().FindInstruction("other"));
  EXPECT_EQ(ended[2].Xml(), "<?top x?>");
  // With `top` listed first, the walk ends on its first find and meets none of the four marks.
  const std::string_view topFirst[] = {"top", "mark"};
  const std::vector<tellmar::xml::Node> early = doc->AsNode().FindInstructions(topFirst, true);
  EXPECT_EQ(early[0].Xml(), "<?top x?>");
  EXPECT_TRUE(early[1].IsNull()) << "the walk ended at the first target";
}

}  // namespace

namespace {

// A card moved past many others is taken as its removal and its insertion:
// the cards between keep their nodes; a refused move leaves every node.
TEST(ReparseChange, ACardMovedFarParsesOnlyTheCardAtEachPlace) {
  std::string deck = kProlog + "<deck>\n";
  // The IDs run from c0 to c59, and there is no comment in front, so child number k is card ck.
  for (int n = 0; n < 60; ++n) {
    deck += "<card id='c" + std::to_string(n) + "'>Card " + std::to_string(n) + " with <b>some</b> text</card>\n";
  }
  deck += "</deck>";
  // The line feed belongs to the moved piece, so taking it out leaves no empty line and putting it
  // back keeps the card on its own line. The closing quote keeps `c1` from matching c10 to c19.
  const std::string card = "<card id='c1'>Card 1 with <b>some</b> text</card>\n";
  const std::string without = Edit(deck, card, "");
  // The inner edit changes only the moved card. The last row gives it an `align` value that
  // validation refuses, so neither the removal nor the insertion may remain.
  const struct {
    const char* what;
    std::string after;
    bool taken;
  } moves[] = {
      {"moved to the end", Edit(without, "</deck>", card + "</deck>"), true},
      {"moved to the end and edited", Edit(without, "</deck>", Edit(card, "some", "more") + "</deck>"), true},
      {"moved to the end, no longer valid",
       Edit(without, "</deck>", Edit(card, "<card ", "<card align='up' ") + "</deck>"), false},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.what);
    auto doc = Document::Parse(deck, Options());
    ASSERT_TRUE(doc.ok());
    const std::string beforeXml = doc->Xml();
    tellmar::xml::Node middle = doc->Root().FirstChild();
    // Thirty steps from c0 reach c30 only because no blank text nodes stand between the cards; the
    // check below stops the test if they do.
    for (int k = 0; k < 30; ++k) middle = middle.NextSibling();
    ASSERT_EQ(middle.GetAttribute("id"), "c30");
    EXPECT_EQ(doc->ReparseChange(deck, move.after, true, Options()), move.taken);
    // A replaced child loses its parent, so having one shows that c30 is still the same node. It
    // lies between the old place of c1 and the new one, and would have been replaced had the whole
    // stretch been parsed again.
    EXPECT_FALSE(middle.Parent().IsNull()) << "the cards between were not parsed again";
    if (!move.taken) {
      EXPECT_EQ(doc->Xml(), beforeXml);
      continue;
    }
    auto whole = Document::Parse(move.after, Options());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(doc->Xml(), whole->Xml());
    EXPECT_TRUE(doc->Validate().ok());
  }
}

}  // namespace

namespace {

// Without a DTD, whether blank text between the children stays hangs on
// what else the document element holds: only a change inside one child is
// taken, never one between children.
TEST(ReparseChange, WithoutADtdOnlyAChangeInsideOneChildIsTaken) {
  const std::string deck = "<deck>\n  <card id='a'>One</card>\n  <card id='b'>Two</card>\n</deck>";
  // The three refused rows change how many children the deck has, so the blanks around them would
  // have to be judged again. Splitting a card is refused too, although the edit starts inside one
  // child.
  const Change changes[] = {
      {"text typed in a card", deck, Edit(deck, "One", "Once"), true},
      {"a card inserted", deck, Edit(deck, "\n</deck>", "\n  <card>Three</card>\n</deck>"), false},
      {"a card removed", deck, Edit(deck, "\n  <card id='b'>Two</card>", ""), false},
      {"a card split in two", deck, Edit(deck, "One", "O</card>\n<card>ne"), false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    auto doc = Document::Parse(change.before);
    ASSERT_TRUE(doc.ok());
    // No DTD means nothing to validate against, so validation is off, and the options are the
    // defaults used for the first parse.
    EXPECT_EQ(doc->ReparseChange(change.before, change.after, false, ParseOptions()), change.spliced);
    // A refused change must leave what the old text parses to.
    auto expected = change.spliced ? Document::Parse(change.after) : Document::Parse(change.before);
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(doc->Xml(), expected->Xml());
  }
}

}  // namespace

namespace {

// Written from pieces kept between calls, any document reads as Xml() writes it.
TEST(XmlReusing, WritesWhatXmlWrites) {
  // Between them the texts hold a declaration, comments outside the deck, character references,
  // CDATA, an instruction, namespaces, an empty deck and one with nothing but text.
  const char* texts[] = {
      "<deck><card>a</card><card>b</card></deck>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before -->\n<deck a='x &quot;y&quot;'>\n"
      "<card t='1&#10;2'>caf\xC3\xA9 &amp; &lt;x&gt;&#13;</card><![CDATA[<raw>]]><?pi data?></deck>\n<!-- after -->",
      "<w:deck xmlns:w='urn:w' xmlns='urn:d'><w:card/><card/></w:deck>",
      "<deck/>",
      "<deck>only text</deck>",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto doc = Document::Parse(text);
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    tellmar::xml::XmlPieces pieces;
    EXPECT_EQ(doc->XmlReusing(pieces), doc->Xml());
    // The first call filled the pieces and this one can draw on them; the result must be the same
    // either way.
    EXPECT_EQ(doc->XmlReusing(pieces), doc->Xml());
    // The second document has the same text but its own nodes, and is handed the pieces the first
    // one filled.
    auto other = Document::Parse(text);
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other->XmlReusing(pieces), other->Xml()) << "pieces of another document are not taken";
  }
}

}  // namespace
