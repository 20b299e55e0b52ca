// A changed text parsed again one child of the document element at a time: the result is always a whole parse's.
#include <gtest/gtest.h>

#include <string>

#include "xml/Document.h"

using tellmar::xml::Document;
using tellmar::xml::ParseOptions;

namespace {

const std::string kFixtures = TELLMAR_FIXTURES_DIR;
const std::string kProlog = "<?xml version=\"1.0\"?>\n<!DOCTYPE deck SYSTEM \"" + kFixtures + "/deck.dtd\">\n";

ParseOptions Options() {
  ParseOptions options;
  options.allowedRoots = {kFixtures};
  return options;
}

struct Change {
  const char* what;
  std::string before;
  std::string after;
  bool spliced;  // taken one child at a time; otherwise the caller parses the whole text
};

const std::string kDeck = kProlog +
                          "<deck>\n<!-- cards -->\n<card id='a' title='One'>Hello <b>bold</b> world</card>\n"
                          "<card id='b'>Second<?ZORVEKTELLMAR_CARET ?> card&nbsp;x</card>\n<card>Third</card>\n</deck>";

std::string Edit(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ReparseChange, EqualsAWholeParseOrLeavesTheDocumentAlone) {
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
      {"a card's ID changed", kDeck, Edit(kDeck, "id='b'", "id='c'"), false},
      {"a card's ID taken by another", kDeck, Edit(kDeck, "<card>Third", "<card id='a'>Third"), false},
      {"a change across two cards", kDeck, Edit(kDeck, "world</card>\n<card id='b'>Second", "world Second"), false},
      {"a card split in two", kDeck, Edit(kDeck, "Hello ", "Hello</card><card>"), false},
      {"a card deleted", kDeck, Edit(kDeck, "<card>Third</card>\n", ""), false},
      {"a card that is no longer valid", kDeck, Edit(kDeck, "Third", "<i>Third</i>"), false},
      {"a card that is no longer well-formed", kDeck, Edit(kDeck, "Third", "<b>Third"), false},
      {"an attribute value out of its list", kDeck, Edit(kDeck, "<card>Third", "<card align='middle'>Third"), false},
      {"a comment between cards", kDeck, Edit(kDeck, "<!-- cards -->", "<!-- decks -->"), false},
      {"the document element's start tag", kDeck, Edit(kDeck, "<deck>", "<deck >"), false},
      {"a prolog with an internal subset", Edit(kDeck, "deck.dtd\">", "deck.dtd\" [<!ENTITY e 'x'>]>"),
       Edit(Edit(kDeck, "deck.dtd\">", "deck.dtd\" [<!ENTITY e 'x'>]>"), "Third", "Thirds"), false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    auto doc = Document::Parse(change.before, Options());
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    ASSERT_TRUE(doc->Validate().ok());
    const std::string beforeXml = doc->Xml();
    const bool spliced = doc->ReparseChange(change.before, change.after, true, Options());
    EXPECT_EQ(spliced, change.spliced);
    if (!spliced) {
      EXPECT_EQ(doc->Xml(), beforeXml) << "a refused change leaves the document alone";
      continue;
    }
    auto whole = Document::Parse(change.after, Options());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(doc->Xml(), whole->Xml());
    EXPECT_TRUE(doc->Validate().ok());
  }
}

TEST(ReparseChange, TheReplacedChildStaysReadableAndIdsFollowTheNewOne) {
  auto doc = Document::Parse(kDeck, Options());
  ASSERT_TRUE(doc.ok());
  const tellmar::xml::Node oldFirst = doc->Root().FirstChild().NextSibling();
  ASSERT_EQ(oldFirst.Name(), "card");
  ASSERT_TRUE(doc->ReparseChange(kDeck, Edit(kDeck, "Hello", "Howdy"), true, Options()));
  EXPECT_NE(oldFirst.Xml().find("Hello"), std::string::npos) << "a handle to the old card still reads it";
  EXPECT_TRUE(oldFirst.Parent().IsNull());
  // Validation of the spliced tree finds its IDs once each.
  EXPECT_TRUE(doc->Validate().ok());
  EXPECT_EQ(doc->Root().FirstChild().NextSibling().Text(), "Howdy bold world");
}

TEST(ReparseChange, WithoutValidationAnInvalidCardIsTaken) {
  const std::string after = Edit(kDeck, "Third", "<i>Third</i>");
  auto doc = Document::Parse(kDeck, Options());
  ASSERT_TRUE(doc.ok());
  ASSERT_TRUE(doc->ReparseChange(kDeck, after, false, Options()));
  auto whole = Document::Parse(after, Options());
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(doc->Xml(), whole->Xml());
  EXPECT_FALSE(doc->Validate().ok());
}

}  // namespace

namespace {

TEST(FindInstruction, FindsWhatTheQueryFindsFirst) {
  auto doc = Document::Parse(
      "<?top x?><deck><card><?other?><b><?mark 1?></b><?mark 2?></card><card><?mark 3?></card></deck><?mark 4?>");
  ASSERT_TRUE(doc.ok());
  for (const char* target : {"mark", "other", "top", "none"}) {
    SCOPED_TRACE(target);
    auto byQuery = doc->AsNode().SelectSingleNode(std::string("//processing-instruction('") + target + "')");
    ASSERT_TRUE(byQuery.ok());
    EXPECT_EQ(doc->AsNode().FindInstruction(target), *byQuery);
  }
  // Below a node only: the second card's own mark.
  const tellmar::xml::Node second = doc->Root().LastChild();
  EXPECT_EQ(second.FindInstruction("mark").Xml(), "<?mark 3?>");
  EXPECT_TRUE(second.FindInstruction("other").IsNull()) << "never above the node it starts from";
}

}  // namespace
